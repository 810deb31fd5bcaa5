/*
 * Opens the two contact-exchange dialogs modally over the given owner window, both titled with the
 * program's caption. Each dialog gets its own form address: the invitation form for sending
 * Tobrin, the contact form for one's own details.
 */
#include "selvane/addressbook/contact_exchange.h"

#include "selvane/addressbook/messages.h"
#include "selvane/contacts/contact_info_dialog.h"
#include "selvane/contacts/send_tobrin_dialog.h"
#include "selvane/contacts/web_form.h"

namespace selvane::addressbook {

void openSendTobrin(ui::Window* owner) {
    contacts::CSendTobrinDialog dialog(std::string(text::kCaption), contacts::InvitationFormAddress());
    dialog.DoModal(owner);
}

void openSendMyContactInfo(ui::Window* owner) {
    contacts::CContactInfoDialog dialog(std::string(text::kCaption), contacts::ContactFormAddress());
    dialog.DoModal(owner);
}

}  // namespace selvane::addressbook
