// The question before replying to or forwarding a message still encrypted.
#include "messages.h"
#include "property_streams.h"
#include "recipient_rows.h"
#include "selvane/mailward/encrypt_on_send.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_stream.h"

namespace selvane::mailsend {

namespace {

// The body is searched as raw bytes, HTML included, so the sentence must appear unbroken to be
// found.
constexpr const char* kNoticeSentence = "You have been sent a message that has been encrypted by Selvane.";
// This is the tail of kNoticeSentence, and it is looked for only in the cached decrypted body.
constexpr const char* kDecryptedMarker = "sent a message that has been encrypted by Selvane.";

// The message of a read window, or the first selected one of a main window.
mapi::ComPtr<IMAPIProp> SelectedOrOpenMessage(IExchExtCallback* callback) {
    mapi::ComPtr<IMAPIProp> object;
    // The read window's object is used only if it answers to IMessage. Otherwise the first
    // selected item of the main window is opened through the session.
    if (SUCCEEDED(callback->GetObject(nullptr, object.put())) && mapi::queryInterface<IMessage>(object.get(), IID_IMessage)) {
        return object;
    }
    ULONG count = 0;
    if (FAILED(callback->GetSelectionCount(&count)) || count == 0) return {};
    ULONG size = 0;
    LPENTRYID rawId = nullptr;
    ULONG type = 0;
    // Only item 0 is read, whatever the selection count is.
    if (FAILED(callback->GetSelectionItem(0, &size, &rawId, &type, nullptr, 0, nullptr, 0)) || rawId == nullptr) return {};
    // The entry id is a MAPI buffer and is freed by MapiPtr when the function returns.
    MapiPtr<ENTRYID> id(rawId);
    mapi::ComPtr<IMAPISession> session;
    if (FAILED(callback->GetSession(session.put(), nullptr)) || !session) return {};
    mapi::ComPtr<IMAPIProp> message;
    if (FAILED(session->OpenEntry(size, id.get(), nullptr, 0, &type, message.putAs<IUnknown>()))) return {};
    return message;
}

std::string TextBody(IExchExtCallback* callback) {
    if (callback == nullptr) return {};
    mapi::ComPtr<IMAPIProp> message = SelectedOrOpenMessage(callback);
    if (!message) return {};
    // The HTML body is tried first. The plain body is tried only when the HTML stream cannot be
    // opened or read. The bytes are copied as they are, without decoding.
    for (ULONG tag : {PR_BODY_HTML, PR_BODY}) {
        mapi::ComPtr<IStream> stream(OpenPropertyStream(message.get(), tag, 0));
        std::vector<BYTE> bytes;
        if (stream && SUCCEEDED(mapi::readWholeStream(stream.get(), bytes))) return std::string(bytes.begin(), bytes.end());
    }
    return {};
}

bool Contains(const std::string* text, const char* part) {
    return text != nullptr && text->find(part) != std::string::npos;
}

}  // namespace

bool ConfirmReplyOrForward(IExchExtCallback* callback, UINT command, int outlookMajorVersion, int defaultDecrypt,
                           const std::string* cachedDecryptedBody, bool wordEditorInForce, HWND topWindow) {
    std::string body;
    // When the major version is 11 and defaultDecrypt is 1, the message is not read at all, and
    // only the cached decrypted body is searched.
    if (!(outlookMajorVersion == 11 && defaultDecrypt == 1)) body = TextBody(callback);
    const bool encrypted = Contains(cachedDecryptedBody, kDecryptedMarker) ||
                           body.find(kNoticeSentence) != std::string::npos ||
                           Contains(cachedDecryptedBody, kNoticeSentence);
    // A message containing neither sentence goes ahead without a question.
    if (!encrypted) return true;
    const bool forward = command == EECMDID_ComposeForward;
    std::string text = forward ? "You are forwarding an encrypted email. You will loose the email "
                                 "trail if you forward an encrypted email.\nPlease decrypt the email and then "
                                 "forward it."
                               : "You are replying to an encrypted email. You will loose the email "
                                 "trail if you reply to an encrypted email.\nPlease decrypt the email and then reply.";
    text += "\n\n Continue sending email?";
    HWND window = nullptr;
    // The host's own window owns the box unless the word editor is in force or no window comes
    // back; in those cases topWindow is used.
    const bool ownWindow =
        !wordEditorInForce && callback != nullptr && SUCCEEDED(callback->GetWindow(&window)) && window != nullptr;
    if (!ownWindow) window = topWindow;
    const OwnerWindow owner(window);
    // Any answer other than No lets the reply or forward go on.
    return ShowMessage(text, ui::Icon::Warning, owner.get(), ui::Buttons::YesNo) != ui::kAnswerNo;
}

}  // namespace selvane::mailsend
