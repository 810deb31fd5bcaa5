// Attachments of a message being encrypted: files by value are replaced by
// their encrypted copies, embedded messages are encrypted in turn, OLE objects
// stream by stream; attachments by reference are refused.
#include <unistd.h>

#include "attach_file.h"
#include "messages.h"
#include "pre_encrypted_dialog.h"
#include "property_streams.h"
#include "recipient_rows.h"
#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/memory_stream.h"
#include "send_run.h"
#include "text_rules.h"
#include "working_folder.h"

namespace selvane::mailsend {

namespace {

// Shown for a plain attachment whose name contains MessageBody. That name belongs to the body
// attachment, and at the top level an encrypted attachment with it is deleted as an earlier body.
constexpr const char* kReservedName =
    "No attachment name can contain 'MessageBody'.\n Please delete/re-name this attachment and try again.";

// A by-value attachment collected in the first pass. Its attachment object stays open, so
// SecondPass can read its data after every row was examined.
struct FileAttachment {
    ULONG number = 0;
    std::string shortName;
    std::string longName;
    mapi::ComPtr<IAttach> attachment;
};

// Opens the embedded message, encrypts it one level down and saves it.
PassResult EncryptEmbeddedMessage(SendRun& run, IAttach* attachment, int level) {
    LPUNKNOWN opened = nullptr;
    if (FAILED(attachment->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_MODIFY, &opened)) ||
        opened == nullptr) {
        return PassResult::Success;  // nothing that can be opened is left as it is
    }
    mapi::ComPtr<IMessage> embedded(static_cast<IMessage*>(opened));
    // level + 1 marks the nested message. SecondPass uses the level to decide whether MessageBody
    // attachments are old bodies and whether pre-encrypted files give Kept.
    if (!EncryptMessage(run, embedded.get(), level + 1)) return PassResult::Failure;
    // The encrypted copy must reach the sent message; a copy that cannot be
    // saved would leave the plain one in it.
    if (FAILED(embedded->SaveChanges(KEEP_OPEN_READWRITE)) || FAILED(attachment->SaveChanges(KEEP_OPEN_READWRITE))) {
        ShowAttachmentError("201.4", run.owner);
        return PassResult::Failure;
    }
    return PassResult::Success;
}

// Writes the attachment's data to a new file in the working folder.
std::optional<UniqueFile> SaveAttachment(SendRun& run, IAttach* attachment, const std::string& base,
                                         const std::string& extension) {
    // The whole attachment is read into memory before the working folder is entered or any file is
    // created, so an unreadable attachment leaves nothing on disk.
    mapi::ComPtr<IStream> data(OpenPropertyStream(attachment, PR_ATTACH_DATA_BIN, 0));
    std::vector<BYTE> bytes;
    if (!data || FAILED(mapi::readWholeStream(data.get(), bytes))) return std::nullopt;
    if (!EnterWorkingFolder(run.state)) return std::nullopt;
    std::optional<UniqueFile> file = CreateUniqueFile(run.state.workingFolder, base, extension);
    if (!file) return std::nullopt;
    if (!WriteBytes(file->fd.Get(), bytes)) {
        ::unlink(file->path.c_str());
        return std::nullopt;
    }
    // Closes the descriptor before the file is handed on by its path.
    file->fd.Reset();
    return file;
}

// Replaces one file attachment by its encrypted copy.
bool ReplaceWithEncrypted(SendRun& run, IMessage* message, const FileAttachment& item, const std::string& base,
                          const std::string& extension) {
    std::optional<UniqueFile> saved = SaveAttachment(run, item.attachment.get(), base, extension);
    if (!saved) {
        ShowAttachmentError("201.8", run.owner);
        return false;
    }
    // The encrypted copy sits beside the saved file with .qrn added: report[1].pdf becomes
    // report[1].pdf.qrn, and that name becomes the new attachment's short name.
    const std::string encryptedName = saved->name + ".qrn";
    const std::string encryptedPath = saved->path + ".qrn";
    auto removeBoth = [&] {
        ::unlink(saved->path.c_str());
        ::unlink(encryptedPath.c_str());
    };
    if (EncryptFileForRun(run, saved->path, encryptedPath) != 0) {
        removeBoth();
        ShowAttachmentError("201.6", run.owner);
        return false;
    }
    // The original is deleted only after the encrypted file exists, and the encrypted file is
    // attached only after the deletion succeeded.
    if (FAILED(message->DeleteAttach(item.number, 0, nullptr, 0))) {
        removeBoth();
        ShowAttachmentError("201.7.2", run.owner);
        return false;
    }
    if (!AttachFile(message, encryptedPath, encryptedName)) {
        removeBoth();
        ShowAttachmentError("201.7.3", run.owner);
        return false;
    }
    // Both files are removed once attached, since AttachFile copied the bytes into the
    // attachment's own stream.
    removeBoth();
    return true;
}

// Handles the by-value attachments collected by ProcessAttachments; embedded messages and OLE
// objects were already done during the row loop. Returns Kept only when level is 2 or more and
// some attachment already ends in .qrn.
PassResult SecondPass(SendRun& run, IMessage* message, const std::vector<FileAttachment>& files, int level) {
    PassResult result = PassResult::Success;
    for (const FileAttachment& item : files) {
        // The long name wins over the short one, and the last dot splits base from extension.
        // notes.v2.txt gives notes.v2 and .txt; a name with no dot has an empty extension.
        const std::string name = BaseName(item.longName.empty() ? item.shortName : item.longName);
        const std::size_t dot = name.find_last_of('.');
        const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        const bool encrypted = extension == ".qrn";
        // Only at the top level is an encrypted attachment whose name contains MessageBody.
        // treated as an earlier body. In nested messages it falls through to the pre-encrypted
        // branch.
        if (level == 1 && encrypted && name.find("MessageBody.") != std::string::npos) {
            // The body of an earlier encryption of this message: the body is encrypted afresh.
            if (FAILED(message->DeleteAttach(item.number, 0, nullptr, 0))) {
                ShowAttachmentError("201.7.1", run.owner);
                return PassResult::Failure;
            }
            continue;
        }
        // Tested after the branch above, so only a plain attachment carrying the reserved name
        // stops the send.
        if (name.find("MessageBody") != std::string::npos && !encrypted) {
            ShowMessage(kReservedName, ui::Icon::None, run.owner);
            return PassResult::Failure;
        }
        if (encrypted) {
            // An already encrypted file is left as it is only when ConfirmPreEncrypted, given the
            // send state, agrees; otherwise the whole send stops.
            if (!ConfirmPreEncrypted(run.state, run.owner)) return PassResult::Failure;
            if (level >= 2) result = PassResult::Kept;
            continue;
        }
        // Only an empty name leaves both parts empty, so it is saved under the base Attachment. A
        // name like .profile keeps an empty base with the extension .profile.
        if (!ReplaceWithEncrypted(run, message, item, base.empty() && extension.empty() ? "Attachment" : base,
                                  extension)) {
            return PassResult::Failure;
        }
    }
    return result;
}

}  // namespace

// Reads the attachment table once, opens each row's attachment and acts by its method. Embedded
// messages and OLE objects are encrypted at once, and by-value files are collected for SecondPass.
// Any reference kind or unknown method stops the send with its numbered error.
PassResult ProcessAttachments(SendRun& run, IMessage* message, int level) {
    mapi::ComPtr<IMAPITable> table;
    if (FAILED(message->GetAttachmentTable(0, table.put())) || !table) {
        ShowAttachmentError("201.1", run.owner);
        return PassResult::Failure;
    }
    SizedSPropTagArray<4> columns{4, {PR_ATTACH_NUM, PR_ATTACH_METHOD, PR_ATTACH_FILENAME, PR_ATTACH_LONG_FILENAME}};
    LPSRowSet raw = nullptr;
    // All rows are read before any attachment is deleted, so the deletions in SecondPass happen
    // after the table was walked.
    if (FAILED(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &raw)) || raw == nullptr) {
        ShowAttachmentError("201.2", run.owner);
        return PassResult::Failure;
    }
    RowSetPtr rows(raw);

    std::vector<FileAttachment> files;
    for (ULONG i = 0; i < rows->cRows; ++i) {
        const RecipientRow row{rows->aRow[i].cValues, rows->aRow[i].lpProps};
        const SPropValue* number = FindProp(row, PR_ATTACH_NUM);
        mapi::ComPtr<IAttach> attachment;
        // A row without an attachment number, or one that cannot be opened, ends the whole send
        // instead of skipping that attachment.
        if (number == nullptr ||
            FAILED(message->OpenAttach(number->Value.ul, nullptr, MAPI_BEST_ACCESS, attachment.put())) ||
            !attachment) {
            ShowAttachmentError("201.3.1", run.owner, ui::Icon::Warning);
            return PassResult::Failure;
        }
        const SPropValue* method = FindProp(row, PR_ATTACH_METHOD);
        // A missing method becomes -1, which lands in the default branch with error 201.3.5.
        switch (method == nullptr ? -1 : method->Value.l) {
            case ATTACH_BY_VALUE:
                // Missing names become empty strings; SecondPass then falls back from the long
                // name to the short one.
                files.push_back({number->Value.ul, FindString(row, PR_ATTACH_FILENAME).value_or(""),
                                 FindString(row, PR_ATTACH_LONG_FILENAME).value_or(""), attachment});
                break;
            case ATTACH_BY_REFERENCE:
                ShowAttachmentError("201.3.2", run.owner, ui::Icon::Warning);
                return PassResult::Failure;
            case ATTACH_BY_REF_RESOLVE:
                ShowAttachmentError("201.3.3", run.owner, ui::Icon::Warning);
                return PassResult::Failure;
            case ATTACH_BY_REF_ONLY:
                ShowAttachmentError("201.3.4", run.owner, ui::Icon::Warning);
                return PassResult::Failure;
            case ATTACH_EMBEDDED_MSG:
                if (EncryptEmbeddedMessage(run, attachment.get(), level) == PassResult::Failure) {
                    return PassResult::Failure;
                }
                break;
            case ATTACH_OLE:
                if (!EncryptOleObject(run, attachment.get())) return PassResult::Failure;
                break;
            default: ShowAttachmentError("201.3.5", run.owner, ui::Icon::Warning); return PassResult::Failure;
        }
    }
    return SecondPass(run, message, files, level);
}

}  // namespace selvane::mailsend
