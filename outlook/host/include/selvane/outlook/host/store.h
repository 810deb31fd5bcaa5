// The in-memory mailbox behind the host's MAPI objects: a message store with
// folders, messages (bodies, recipients, attachments of every method) and an
// address book with containers, users and distribution lists. Tests build
// and inspect these records directly; the add-in reaches them only through
// the MAPI objects of objects.h.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/mapi/memory_storage.h"
#include "selvane/outlook/host/failures.h"
#include "selvane/outlook/host/property_bag.h"

namespace selvane::outlook::host {

// Entry identifiers: four zero flag bytes, a kind byte and a 32-bit number
// (a one-off address carries its address instead of the number).
enum class EntryKind : BYTE { Store = 'S', Folder = 'F', Message = 'M', AddressEntry = 'A', Container = 'C', OneOff = 'O' };
Bytes makeEntryId(EntryKind kind, ULONG number);
Bytes makeOneOffEntryId(std::string_view address);
struct ParsedEntryId {
    EntryKind kind;
    ULONG number = 0;
    std::string oneOffAddress;
};
std::optional<ParsedEntryId> parseEntryId(ULONG size, const ENTRYID* id);
std::optional<ParsedEntryId> parseEntryId(const Bytes& id);

struct MessageData;
struct FolderData;
struct AddressEntry;

struct AttachmentData {
    AttachmentData() = default;
    AttachmentData(const AttachmentData&) = delete;
    AttachmentData& operator=(const AttachmentData&) = delete;
    ~AttachmentData();

    ULONG number = 0;
    PropertyBag props;
    std::shared_ptr<MessageData> embedded;        // ATTACH_EMBEDDED_MSG
    mapi::MemoryStorage* storage = nullptr;       // ATTACH_OLE (one reference held)
};

struct RecipientData {
    ULONG rowId = 0;
    PropertyBag props;
};

struct MessageData {
    ULONG id = 0;  // 0 for a message embedded in an attachment
    PropertyBag props;
    std::vector<RecipientData> recipients;
    ULONG nextRowId = 1;
    std::map<ULONG, std::shared_ptr<AttachmentData>> attachments;  // by attachment number
    ULONG nextAttachNum = 0;
    std::weak_ptr<FolderData> folder;
    unsigned saves = 0;  // successful SaveChanges calls

    // Builders for tests.
    void setBody(std::string_view text);
    void setHtmlBody(std::string_view html);
    void setRtfBody(std::string_view rtf);  // stored compressed
    std::optional<std::string> body() const;
    std::optional<std::string> htmlBody() const;
    std::optional<std::string> rtfBody() const;  // decompressed; nothing when absent or undecodable
    RecipientData& addRecipient(ULONG type, std::string_view displayName, std::string_view address,
                                std::string_view addressType = "SMTP");
    // A recipient taken from the address book (a user or a distribution
    // list), with its entry id, object type and proxy addresses.
    RecipientData& addRecipientFrom(const AddressEntry& entry, ULONG type = MAPI_TO);
    AttachmentData& addFileAttachment(std::string_view fileName, const Bytes& data,
                                      std::string_view longFileName = {});
    // An attached message (method 5); the new message is returned.
    std::shared_ptr<MessageData> addEmbeddedMessage(std::string_view displayName);
    // An OLE object (method 6) whose storage holds the given streams.
    AttachmentData& addOleAttachment(std::string_view displayName, const std::map<std::string, Bytes>& streams);
    // Methods 2, 3 and 4: a path, no data.
    AttachmentData& addReferenceAttachment(LONG method, std::string_view path);
    AttachmentData& newAttachment();
    std::vector<std::shared_ptr<AttachmentData>> attachmentList() const;
    ULONG messageFlags() const { return static_cast<ULONG>(props.number(PR_MESSAGE_FLAGS).value_or(0)); }
};

struct FolderData {
    ULONG id = 0;
    PropertyBag props;
    std::vector<std::shared_ptr<MessageData>> messages;
    std::map<ULONG, ULONG> status;  // message id -> MSGSTATUS bits
    std::string name() const { return props.string(PR_DISPLAY_NAME).value_or(""); }
};

inline constexpr const char* kRootFolder = "Top of Information Store";
inline constexpr const char* kInbox = "Inbox";
inline constexpr const char* kOutbox = "Outbox";
inline constexpr const char* kSentItems = "Sent Items";
inline constexpr const char* kDrafts = "Drafts";
inline constexpr const char* kDeletedItems = "Deleted Items";

class MessageStore {
public:
    // A store named "Mailbox": a root folder holding Inbox, Outbox, Sent
    // Items, Drafts and Deleted Items.
    MessageStore();

    PropertyBag props;
    std::shared_ptr<FolderData> folder(std::string_view name) const;
    std::shared_ptr<FolderData> folderById(ULONG id) const;
    const std::vector<std::shared_ptr<FolderData>>& folders() const { return folders_; }
    std::shared_ptr<FolderData> addFolder(std::string_view name);

    // A new message in the folder: IPM.Note, modifiable, flags as given.
    std::shared_ptr<MessageData> createMessage(FolderData& folder, ULONG flags = MSGFLAG_READ);
    std::shared_ptr<MessageData> message(ULONG id) const;
    void move(const std::shared_ptr<MessageData>& message, FolderData& to);

private:
    ULONG nextId_ = 1;
    std::vector<std::shared_ptr<FolderData>> folders_;
};

// ---- Address book ---------------------------------------------------------------

struct AddressEntry {
    ULONG id = 0;
    ULONG container = 0;
    bool isList = false;
    PropertyBag props;          // as a recipient row shows the entry
    std::vector<ULONG> members; // distribution lists
    Bytes entryId() const { return makeEntryId(EntryKind::AddressEntry, id); }
};

struct AddressContainer {
    ULONG id = 0;
    PropertyBag props;
};

class AddressBookData {
public:
    // Starts with the global address list (DT_GLOBAL).
    AddressBookData();

    ULONG globalAddressList() const { return gal_; }
    ULONG addContainer(std::string_view name, ULONG displayType);
    AddressEntry& addMailUser(std::string_view displayName, std::string_view smtpAddress, ULONG container = 0);
    // An Exchange user: address type "EX", its Exchange address and proxy
    // addresses such as "SMTP:primary@x" and "smtp:secondary@x".
    AddressEntry& addExchangeUser(std::string_view displayName, std::string_view exchangeAddress,
                                  const std::vector<std::string>& proxyAddresses, ULONG container = 0);
    AddressEntry& addDistList(std::string_view displayName, const std::vector<ULONG>& members,
                              ULONG container = 0);

    AddressEntry* entry(ULONG id);
    const AddressEntry* entry(ULONG id) const;
    AddressContainer* container(ULONG id);
    const std::vector<AddressContainer>& containers() const { return containers_; }
    std::vector<const AddressEntry*> entriesIn(ULONG container) const;

    // Entries whose display name, address or an SMTP proxy equals the text
    // (letter case ignored).
    std::vector<const AddressEntry*> match(std::string_view text) const;
    // The SMTP addresses of a list's members, nested lists expanded, each
    // list visited once.
    std::vector<std::string> expand(ULONG listId) const;
    // The SMTP address of a user: its primary proxy for Exchange users.
    static std::string smtpAddress(const AddressEntry& entry);

private:
    AddressEntry& add(AddressEntry entry, ULONG container);
    ULONG nextId_ = 1;
    ULONG gal_ = 0;
    std::vector<AddressContainer> containers_;
    std::map<ULONG, AddressEntry> entries_;
};

// A message opened in its own window through the session's ShowForm.
struct ShownForm {
    ULONG messageId = 0;
    ULONG status = 0;
    ULONG messageFlags = 0;
    ULONG access = 0;
    std::string messageClass;
};

// Everything the MAPI objects share: the store, the address book, the
// failures to inject and what the session was asked to show.
struct Mailbox {
    MessageStore store;
    AddressBookData addressBook;
    SharedFailures failures = std::make_shared<FailureTable>();
    std::vector<ShownForm> shownForms;
    std::map<ULONG, std::shared_ptr<MessageData>> preparedForms;  // token -> message
    ULONG nextFormToken = 1;
};
using SharedMailbox = std::shared_ptr<Mailbox>;

}  // namespace selvane::outlook::host
