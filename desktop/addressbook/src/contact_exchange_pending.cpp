#include "selvane/addressbook/contact_exchange.h"

#include "selvane/addressbook/notify.h"

namespace selvane::addressbook {

// Used only while the contact-exchange dialogs are not part of the build.
void openSendTobrin(ui::Window* owner) {
    tell("Sending Tobrin is not available in this build.", ui::Icon::Information, ui::Buttons::Ok, owner);
}

void openSendMyContactInfo(ui::Window* owner) {
    tell("Sending contact information is not available in this build.", ui::Icon::Information, ui::Buttons::Ok,
         owner);
}

}  // namespace selvane::addressbook
