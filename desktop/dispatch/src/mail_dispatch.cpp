/*
 * Sends a job's containers by mail. When HasMapiLibrary reports a library, Send uses the Simple
 * MAPI default client; otherwise, or when the user agrees after a failure, it uses the SMTP
 * dialog. Both routes match the Recipients rows against the address book for addresses and list
 * the containers to attach, warning when that list was cut. A failed client send becomes a Yes/No
 * question whose Yes opens the SMTP dialog. A thrown failure first shows an error box before that
 * question.
 */
#include "selvane/dispatch/mail_dispatch.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "mapi_message.h"
#include "selvane/dispatch/container_list.h"
#include "selvane/dispatch/mail_texts.h"
#include "selvane/job/chosen_recipients.h"
#include "selvane/send/send_dialog.h"

namespace selvane::dispatch {

using namespace platform::mapi;

namespace {

// Every message box carries the program caption; returns the button the user pressed.
int tell(std::string_view message, ui::Icon icon, ui::Buttons buttons, ui::Window* owner) {
    return ui::current().messageBox(message, text::kCaption, buttons, icon, owner);
}

// A step of the client conversation that cannot be made.
class ClientFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

SmtpDialogRunner DefaultSmtpDialogRunner() {
    // The default runner; any other SmtpDialogRunner can be handed to the constructor instead.
    return [](const std::string& toText, const std::string& attachText, ui::Window* owner) {
        return send::RunSendSmtpDialog(toText, attachText, owner);
    };
}

MailDispatch::MailDispatch(SmtpDialogRunner smtpDialog) : smtpDialog_(std::move(smtpDialog)) {}

int MailDispatch::LoadMapi(ui::Window* owner, const std::string& library) {
    // The user is told of a failed load here; the caller gets the result to act on.
    const int result = library_.Load(library);
    if (result != kMapiLoaded) tell(text::kMapiInitFailed, ui::Icon::Error, ui::Buttons::Ok, owner);
    return result;
}

void MailDispatch::UnloadMapi() { library_.Unload(); }

void MailDispatch::Send(const DispatchRequest& request) {
    if (HasMapiLibrary()) {
        SendWithDefaultClient(request);
    } else {
        SendWithSmtpDialog(request);
    }
}

void MailDispatch::SendWithDefaultClient(const DispatchRequest& request) {
    // Too many rows ends the send outright: no client call and no fallback question.
    if (request.recipientRows.size() > kMaxRecipients) {
        tell(text::kTooManyRecipients, ui::Icon::Error, ui::Buttons::Ok, request.owner);
        return;
    }
    // The two flags separate three outcomes: sent, refused by the client (question only), and
    // thrown (error box, then question).
    bool sent = false;
    bool raised = false;
    try {
        const auto addresses = RecipientAddresses(*request.store, request.recipientRows);
        const auto containers = ContainersToAttach(request);
        // A ClientFailure or out-of-memory while gathering addresses and containers, or while
        // building the message, lands in the handlers below instead of leaving Send.
        sent = sendThroughClient(addresses, containers);
    } catch (const ClientFailure&) {
        raised = true;
    } catch (const std::bad_alloc&) {
        raised = true;
    }
    if (sent) return;
    if (raised) tell(text::kClientFailed, ui::Icon::None, ui::Buttons::Ok, request.owner);
    if (tell(text::kAskAlternate, ui::Icon::Warning, ui::Buttons::YesNo, request.owner) == ui::kAnswerYes) {
        SendWithSmtpDialog(request);
    }
}

bool MailDispatch::sendThroughClient(const std::vector<std::string>& addresses,
                                     const std::vector<std::string>& containers) {
    // All three entry points are checked before any call, so an incomplete library calls nothing
    // and fails by exception.
    const MapiEntryPoints& entry = library_.entry_points();
    if (entry.MAPILogon == nullptr || entry.MAPISendMail == nullptr || entry.MAPILogoff == nullptr)
        throw ClientFailure("Simple MAPI entry point missing");
    // The message owns every text its pointers reach and must outlive MAPISendMail, so it is built
    // before logon.
    MapiOutgoingMessage message(addresses, containers, kMaxRecipients);
    LHANDLE session = 0;
    // A refused logon returns false before any send or logoff call.
    if (entry.MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI | MAPI_NEW_SESSION, 0, &session) != SUCCESS_SUCCESS)
        return false;
    const ULONG result = entry.MAPISendMail(session, 0, message.get(), MAPI_DIALOG, 0);
    // Logoff runs whatever the send returned, before the result is judged.
    entry.MAPILogoff(session, 0, 0, 0);
    // Closing the compose window without sending is the user's choice, not a failure.
    return result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT;
}

void MailDispatch::SendWithSmtpDialog(const DispatchRequest& request) {
    // Addresses and containers are gathered afresh here, so a fallback from the client route runs
    // the matching and the attachment warning again.
    const auto addresses = RecipientAddresses(*request.store, request.recipientRows);
    const auto containers = ContainersToAttach(request);
    // Addresses are joined by ';' and container paths by ','.
    smtpDialog_(JoinTexts(addresses, ';'), JoinTexts(containers, ','), request.owner);
    // The owner window is shown again once the dialog returns.
    if (request.owner != nullptr) request.owner->setWindowVisible(true);
}

std::vector<std::string> RecipientAddresses(addressbook::AddressBookStore& store,
                                            const std::vector<addressbook::ContactRecord>& rows) {
    // Clears and refills the store's chosen list, so the addresses come back in row order and the
    // store keeps that list afterwards.
    job::ChooseRecipients(store, rows);
    std::vector<std::string> addresses;
    for (const auto& contact : store.chosen()) addresses.push_back(contact.email.str());
    return addresses;
}

namespace {

std::vector<std::string> Attachable(ContainerList list, ui::Window* owner) {
    // The warning only informs; the cut list is still returned.
    if (list.overLimit) tell(text::kTooManyAttachments, ui::Icon::Warning, ui::Buttons::Ok, owner);
    return std::move(list.paths);
}

}  // namespace

std::vector<std::string> ContainersToAttach(const job::JobSettings& settings, ui::Window* owner) {
    return Attachable(ListContainers(settings), owner);
}

std::vector<std::string> ContainersToAttach(const DispatchRequest& request) {
    // Containers given with the request are used as they are; otherwise they are listed from the
    // job settings.
    return Attachable(request.containers ? *request.containers : ListContainers(request.settings), request.owner);
}

// The separator goes only between items: {} gives "", and {"a@x","b@y"} with ';' gives "a@x;b@y".
std::string JoinTexts(const std::vector<std::string>& texts, char separator) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += texts[i];
    }
    return joined;
}

}  // namespace selvane::dispatch
