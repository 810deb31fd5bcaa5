// A message in place: two passes over its attachments (the body first, then
// every other ".qrn" document and the OLE objects), then the messages
// embedded in it, each decrypted the same way one level deeper.
#include <new>
#include <stdexcept>
#include <utility>

#include "attachment_props.h"
#include "messages.h"
#include "scratch_files.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailreceive {

namespace {

// Frees a row set with FreeProws, as needed for rows from HrQueryAllRows.
struct RowsDeleter {
    void operator()(LPSRowSet rows) const { FreeProws(rows); }
};
using Rows = std::unique_ptr<SRowSet, RowsDeleter>;

// The attachment numbers of the message; null after the message shown.
std::optional<std::vector<ULONG>> AttachmentNumbers(DecryptionRun& run, IMessage* message, const char* tableCode,
                                                    const char* rowsCode) {
    // A table failure is shown without an owner window; a row failure is shown with one.
    mapi::ComPtr<IMAPITable> table;
    if (FAILED(message->GetAttachmentTable(0, table.put())) || !table) {
        Show(PlainError(tableCode), ui::Icon::None, nullptr);
        return std::nullopt;
    }
    SizedSPropTagArray<1> columns{1, {PR_ATTACH_NUM}};
    LPSRowSet raw = nullptr;
    if (FAILED(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &raw))) {
        Show(PlainError(rowsCode), ui::Icon::None, run.owner());
        return std::nullopt;
    }
    Rows rows(raw);
    std::vector<ULONG> numbers;
    // Rows whose first column is not PR_ATTACH_NUM are skipped, so the list can be shorter than
    // the table.
    for (ULONG i = 0; rows && i < rows->cRows; ++i) {
        const SRow& row = rows->aRow[i];
        if (row.cValues > 0 && row.lpProps[0].ulPropTag == PR_ATTACH_NUM) {
            numbers.push_back(static_cast<ULONG>(row.lpProps[0].Value.l));
        }
    }
    return numbers;
}

// Empty when the read fails or the subject is missing.
std::string SubjectOf(IMessage* message) {
    SizedSPropTagArray<1> tags{1, {PR_SUBJECT}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    std::string subject;
    if (SUCCEEDED(message->GetProps(AsTagArray(tags), 0, &count, &values)) && values != nullptr && count == 1 &&
        values[0].ulPropTag == PR_SUBJECT && values[0].Value.lpszA != nullptr) {
        subject = values[0].Value.lpszA;
    }
    MAPIFreeBuffer(values);
    return subject;
}

// Kept across both passes and read by DecryptAttachments afterwards.
struct Walk {
    bool foundQrn = false;
    bool foundEmbedded = false;
};

// One pass; kDone to go on, else the result that ends the message.
int Pass(DecryptionRun& run, IMessage* message, int depth, int pass, Walk& walk) {
    // The numbers are read fresh on each pass, since pass 1 may delete and add attachments.
    const std::optional<std::vector<ULONG>> numbers = AttachmentNumbers(run, message, "313.1", "313.2.1");
    if (!numbers) return kFailed;
    for (const ULONG number : *numbers) {
        mapi::ComPtr<IAttach> attachment;
        if (FAILED(message->OpenAttach(number, nullptr, MAPI_BEST_ACCESS, attachment.put())) || !attachment) {
            Show(PlainError("313.2.2"), ui::Icon::Error, run.owner());
            run.state.handled = 1;
            return kOpenAttachFailed;
        }
        AttachmentInfo info;
        if (!ReadAttachmentInfo(attachment.get(), info)) {
            Show(AttachmentError("301.2.1"), ui::Icon::Error, run.owner());
            run.state.handled = 1;
            return kFailed;
        }
        if (info.method == ATTACH_BY_VALUE) {
            const std::optional<std::string> name = info.fileName();
            if (!name) {
                Show(AttachmentErrorCapital("301.7.14.1"), ui::Icon::Error, run.owner());
                return kFailed;
            }
            // The walk takes only the lower-case extension the sending side writes.
            if (ExtensionOf(*name) != ".qrn") continue;
            walk.foundQrn = true;
            // On Outlook major version 10, an unread message with highlightStatus 0 outside the
            // Decrypt command is not decrypted now: restoreHighlight is set and the walk ends as
            // kDeferred.
            if (run.settings.outlookMajorVersion == 10 && (run.state.messageFlags & MSGFLAG_READ) == 0 &&
                run.state.highlightStatus == 0 && run.state.decrypting == 0) {
                run.state.restoreHighlight = 1;
                return kDeferred;
            }
            // Pass 1 takes only stems that contain "MessageB", with case counting; pass 2 takes
            // every ".qrn" attachment still present.
            if (pass == 1 && StemOf(*name).find("MessageB") == std::string::npos) continue;
            // run.counted counts the attachments tried in this message; from the second one on,
            // bodyChanged is cleared.
            if (++run.counted >= 2) run.state.bodyChanged = 0;
            // The subject is read again before each attachment, for the password prompt.
            run.subject = SubjectOf(message);
            const int result = DecryptAttachment(run, message, depth, attachment.get(), number);
            if (pass == 1 && result == kDone) run.bodyDecrypted = true;
            // Only these answers end the message; kDone, kNotQrn, kWriteBackFailed and any other
            // answer move on to the next attachment.
            if (result == kFailed || result == kCancelledOrExpired || result == kBodyNotForUs) return result;
        } else if (info.method == ATTACH_EMBEDDED_MSG) {
            walk.foundEmbedded = true;
        } else if (info.method == ATTACH_OLE) {
            // OLE objects are handled only in pass 2 and only after this message's body was
            // decrypted; their result is not checked.
            if (pass == 2 && run.bodyDecrypted) DecryptOleObject(run, attachment.get());
        } else {
            // Other methods get a warning but do not stop the walk.
            Show(kUnsupportedAttachment, ui::Icon::Warning, run.owner());
        }
    }
    return kDone;
}

// The embedded messages, one level deeper; `result` becomes kDone when one
// was decrypted.
int EmbeddedMessages(DecryptionRun& run, IMessage* message, int depth, int& result) {
    // A fresh table is read, since both passes may have changed the attachments.
    const std::optional<std::vector<ULONG>> numbers = AttachmentNumbers(run, message, "313.1.1", "313.2.1.1");
    if (!numbers) return kFailed;
    for (const ULONG number : *numbers) {
        mapi::ComPtr<IAttach> attachment;
        if (FAILED(message->OpenAttach(number, nullptr, MAPI_BEST_ACCESS, attachment.put())) || !attachment) {
            Show(PlainError("313.2.2.1"), ui::Icon::Error, run.owner());
            run.state.handled = 1;
            return kOpenAttachFailed;
        }
        AttachmentInfo info;
        if (!ReadAttachmentInfo(attachment.get(), info)) {
            Show(AttachmentError("301.2.1.1"), ui::Icon::Error, run.owner());
            run.state.handled = 1;
            return kFailed;
        }
        if (info.method != ATTACH_EMBEDDED_MSG) continue;
        LPUNKNOWN opened = nullptr;
        if (FAILED(attachment->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_MODIFY, &opened)) ||
            opened == nullptr) {
            // An embedded message that will not open is skipped without a message.
            continue;
        }
        mapi::ComPtr<IMessage> embedded(static_cast<IMessage*>(opened));
        // The embedded message is saved and released before the attachment that holds it is saved.
        if (DecryptMessage(run, embedded.get(), depth + 1) == kDone) {
            embedded->SaveChanges(KEEP_OPEN_READWRITE);
            embedded.reset();
            attachment->SaveChanges(KEEP_OPEN_READWRITE);
            // Any embedded success makes the outer message count as decrypted, even when it has no
            // ".qrn" attachment of its own.
            result = kDone;
        }
    }
    return kDone;
}

int DecryptAttachments(DecryptionRun& run, IMessage* message, int depth) {
    Walk walk;
    for (int pass = 1; pass <= 2; ++pass) {
        const int result = Pass(run, message, depth, pass, walk);
        if (result != kDone) return result;
    }
    // kNotEncrypted when neither pass saw a ".qrn" attachment, unless an embedded message changes
    // it.
    int result = walk.foundQrn ? kDone : kNotEncrypted;
    if (walk.foundEmbedded) {
        const int embedded = EmbeddedMessages(run, message, depth, result);
        if (embedded != kDone) return embedded;
    }
    return result;
}

}  // namespace

int DecryptMessage(DecryptionRun& run, IMessage* message, int depth) {
    int result = kFailed;
    bool madeFolder = false;
    // Only the outermost message makes the working folder; embedded messages share it.
    if (depth == 1) {
        run.workingFolder = CreateWorkingFolder();
        madeFolder = !run.workingFolder.empty();
    }
    // Each message, embedded ones included, counts its own attachments and body.
    const bool outerBody = std::exchange(run.bodyDecrypted, false);
    const int outerCount = std::exchange(run.counted, 0);
    try {
        // An empty folder name goes to the same error as any thrown exception.
        if (run.workingFolder.empty()) throw std::runtime_error("no working folder");
        result = DecryptAttachments(run, message, depth);
    } catch (const std::exception&) {
        Show(PlainError("319.3.2"), ui::Icon::Error, run.owner());
        result = kFailed;
    }
    // The outer message's counters are put back after an embedded message, on every path.
    run.bodyDecrypted = outerBody;
    run.counted = outerCount;
    // The folder is removed only by the call that made it.
    if (depth == 1 && madeFolder) {
        RemoveWorkingFolder(run.workingFolder);
        run.workingFolder.clear();
    }
    // Message passwords are cleared whenever a message finishes, embedded ones included; the
    // add-in list in state stays.
    run.messagePasswords.clear();
    return result;
}

}  // namespace selvane::mailreceive
