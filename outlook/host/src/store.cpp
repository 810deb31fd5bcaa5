/*
 * In-memory data for a host mailbox: entry ids, messages with recipients and attachments, a folder
 * store and an address book. An entry id is four zero flag bytes and a kind byte, followed by a
 * 4-byte little-endian number, or by the raw address text for one-off ids. MessageStore and
 * AddressBookData each number their objects from a single counter of their own and record those
 * numbers in PR_ENTRYID and PR_PARENT_ENTRYID. Lookups are linear scans, address matching is
 * whole-string and case-insensitive, and list expansion visits each nested distribution list at
 * most once.
 */
#include <algorithm>
#include <cctype>
#include <span>

#include "selvane/mapi/compressed_rtf.h"
#include "selvane/outlook/host/store.h"

namespace selvane::outlook::host {

namespace {

// Bytes 0 to 3 must all be zero for parseEntryId to accept an id; byte 4 holds the EntryKind.
constexpr std::size_t kIdHeader = 5;  // flag bytes and kind

}  // namespace

// The number is written low byte first: number 0x0102 yields 00 00 00 00, the kind byte, then 02
// 01 00 00, nine bytes in all.
Bytes makeEntryId(EntryKind kind, ULONG number) {
    Bytes id(kIdHeader + 4, 0);
    id[4] = static_cast<BYTE>(kind);
    for (int i = 0; i < 4; ++i) id[kIdHeader + static_cast<std::size_t>(i)] = static_cast<BYTE>(number >> (8 * i));
    return id;
}

// The numbered id is cut back to its header and the address bytes follow with no terminator, so
// "a@b" gives an 8-byte id.
Bytes makeOneOffEntryId(std::string_view address) {
    Bytes id = makeEntryId(EntryKind::OneOff, 0);
    id.resize(kIdHeader);
    id.insert(id.end(), address.begin(), address.end());
    return id;
}

std::optional<ParsedEntryId> parseEntryId(ULONG size, const ENTRYID* id) {
    // A short or null id is rejected before the copy, so the byte overload never sees fewer than
    // kIdHeader bytes from this path.
    if (id == nullptr || size < kIdHeader) return std::nullopt;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(id);
    return parseEntryId(Bytes(bytes, bytes + size));
}

std::optional<ParsedEntryId> parseEntryId(const Bytes& id) {
    if (id.size() < kIdHeader || id[0] != 0 || id[1] != 0 || id[2] != 0 || id[3] != 0) return std::nullopt;
    ParsedEntryId parsed{static_cast<EntryKind>(id[4])};
    switch (parsed.kind) {
        // A one-off takes every byte after the header as its address; an id of exactly five bytes
        // gives an empty address.
        case EntryKind::OneOff:
            parsed.oneOffAddress.assign(id.begin() + kIdHeader, id.end());
            return parsed;
        case EntryKind::Store:
        case EntryKind::Folder:
        case EntryKind::Message:
        case EntryKind::AddressEntry:
        case EntryKind::Container:
            // Numbered kinds must be exactly nine bytes long; both trailing and missing bytes are
            // rejected.
            if (id.size() != kIdHeader + 4) return std::nullopt;
            for (int i = 0; i < 4; ++i) parsed.number |= static_cast<ULONG>(id[kIdHeader + static_cast<std::size_t>(i)]) << (8 * i);
            return parsed;
    }
    // A kind byte that matches none of the listed EntryKind values ends here with no result.
    return std::nullopt;
}

// ---- Messages ----------------------------------------------------------------------

AttachmentData::~AttachmentData() {
    // The attachment holds one reference on its storage and gives it back when the attachment is
    // destroyed.
    if (storage != nullptr) storage->Release();
}

void MessageData::setBody(std::string_view text) { props.setString(PR_BODY, text); }
void MessageData::setHtmlBody(std::string_view html) { props.setString(PR_BODY_HTML, html); }

void MessageData::setRtfBody(std::string_view rtf) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(rtf.data());
    // The RTF is kept only in compressed form, under PR_RTF_COMPRESSED; rtfBody decompresses it on
    // every read.
    const std::vector<std::uint8_t> packed = mapi::rtf::compress(std::span<const std::uint8_t>(raw, rtf.size()));
    props.setBinary(PR_RTF_COMPRESSED, Bytes(packed.begin(), packed.end()));
}

std::optional<std::string> MessageData::body() const { return props.string(PR_BODY); }
std::optional<std::string> MessageData::htmlBody() const { return props.string(PR_BODY_HTML); }

std::optional<std::string> MessageData::rtfBody() const {
    const std::optional<Bytes> packed = props.binary(PR_RTF_COMPRESSED);
    if (!packed) return std::nullopt;
    const mapi::rtf::DecodeResult decoded = mapi::rtf::decompress(*packed);
    // A blob that fails to decompress reads as no RTF body rather than as an error.
    if (!decoded.ok()) return std::nullopt;
    return std::string(decoded.data.begin(), decoded.data.end());
}

RecipientData& MessageData::addRecipient(ULONG type, std::string_view displayName, std::string_view address,
                                         std::string_view addressType) {
    RecipientData recipient;
    // Row ids come from a counter on the message, so they stay distinct within that message.
    recipient.rowId = nextRowId++;
    recipient.props.setLong(PR_RECIPIENT_TYPE, static_cast<LONG>(type));
    recipient.props.setString(PR_DISPLAY_NAME, displayName);
    recipient.props.setString(PR_EMAIL_ADDRESS, address);
    recipient.props.setString(PR_ADDRTYPE, addressType);
    recipient.props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_MAILUSER));
    recipient.props.setLong(PR_DISPLAY_TYPE, static_cast<LONG>(DT_MAILUSER));
    // The entry id is a one-off built from the address, so this recipient does not depend on any
    // address book entry.
    recipient.props.setBinary(PR_ENTRYID, makeOneOffEntryId(address));
    recipients.push_back(std::move(recipient));
    return recipients.back();
}

RecipientData& MessageData::addRecipientFrom(const AddressEntry& entry, ULONG type) {
    RecipientData recipient;
    recipient.rowId = nextRowId++;
    // All of the entry's properties are copied, its PR_ENTRYID included, and only the recipient
    // type is set on top of them.
    recipient.props = entry.props;
    recipient.props.setLong(PR_RECIPIENT_TYPE, static_cast<LONG>(type));
    recipients.push_back(std::move(recipient));
    return recipients.back();
}

AttachmentData& MessageData::newAttachment() {
    auto attachment = std::make_shared<AttachmentData>();
    // Numbers come from a per-message counter and serve both as the map key and as PR_ATTACH_NUM,
    // so a new attachment never replaces an old one.
    attachment->number = nextAttachNum++;
    attachment->props.setLong(PR_ATTACH_NUM, static_cast<LONG>(attachment->number));
    attachment->props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_ATTACH));
    // The reference is taken before the pointer is moved into the map; the move changes the owner,
    // not where the object lives.
    AttachmentData& added = *attachment;
    attachments[attachment->number] = std::move(attachment);
    return added;
}

AttachmentData& MessageData::addFileAttachment(std::string_view fileName, const Bytes& data,
                                               std::string_view longFileName) {
    AttachmentData& attachment = newAttachment();
    attachment.props.setLong(PR_ATTACH_METHOD, ATTACH_BY_VALUE);
    attachment.props.setString(PR_ATTACH_FILENAME, fileName);
    // The long name is stored only when given, and the display name falls back to the short file
    // name.
    if (!longFileName.empty()) attachment.props.setString(PR_ATTACH_LONG_FILENAME, longFileName);
    attachment.props.setString(PR_DISPLAY_NAME, longFileName.empty() ? fileName : longFileName);
    attachment.props.setBinary(PR_ATTACH_DATA_BIN, data);
    attachment.props.setLong(PR_RENDERING_POSITION, -1);
    return attachment;
}

std::shared_ptr<MessageData> MessageData::addEmbeddedMessage(std::string_view displayName) {
    AttachmentData& attachment = newAttachment();
    attachment.props.setLong(PR_ATTACH_METHOD, ATTACH_EMBEDDED_MSG);
    attachment.props.setString(PR_DISPLAY_NAME, displayName);
    // The embedded message is a fresh MessageData with no store id, marked read, with the display
    // name as its subject; the caller shares ownership with the attachment.
    attachment.embedded = std::make_shared<MessageData>();
    attachment.embedded->props.setString(PR_MESSAGE_CLASS, "IPM.Note");
    attachment.embedded->props.setString(PR_SUBJECT, displayName);
    attachment.embedded->props.setLong(PR_MESSAGE_FLAGS, static_cast<LONG>(MSGFLAG_READ));
    return attachment.embedded;
}

AttachmentData& MessageData::addOleAttachment(std::string_view displayName, const std::map<std::string, Bytes>& streams) {
    AttachmentData& attachment = newAttachment();
    attachment.props.setLong(PR_ATTACH_METHOD, ATTACH_OLE);
    attachment.props.setString(PR_DISPLAY_NAME, displayName);
    attachment.storage = mapi::MemoryStorage::create(std::string(displayName));
    // Each map entry becomes one named stream in the attachment's own storage, which the
    // attachment releases in its destructor.
    for (const auto& [name, data] : streams) attachment.storage->putStream(name, data);
    return attachment;
}

AttachmentData& MessageData::addReferenceAttachment(LONG method, std::string_view path) {
    AttachmentData& attachment = newAttachment();
    // The method value is stored exactly as passed, and the path serves as both the long file name
    // and the display name.
    attachment.props.setLong(PR_ATTACH_METHOD, method);
    attachment.props.setString(PR_ATTACH_LONG_FILENAME, path);
    attachment.props.setString(PR_DISPLAY_NAME, path);
    return attachment;
}

// Returns shared pointers, so callers can keep an attachment alive even after the message drops
// it.
std::vector<std::shared_ptr<AttachmentData>> MessageData::attachmentList() const {
    std::vector<std::shared_ptr<AttachmentData>> list;
    for (const auto& [number, attachment] : attachments) list.push_back(attachment);
    return list;
}

// ---- Store ----------------------------------------------------------------------------

MessageStore::MessageStore() {
    props.setString(PR_DISPLAY_NAME, "Mailbox");
    // The store's own id always carries number 1 and does not take a number from nextId_.
    props.setBinary(PR_ENTRYID, makeEntryId(EntryKind::Store, 1));
    props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_STORE));
    props.setLong(PR_STORE_SUPPORT_MASK, 0);
    // The root must be added first, because addFolder makes the first folder in the list its own
    // parent and every later folder a child of it.
    addFolder(kRootFolder);
    for (const char* name : {kInbox, kOutbox, kSentItems, kDrafts, kDeletedItems}) addFolder(name);
}

std::shared_ptr<FolderData> MessageStore::addFolder(std::string_view name) {
    auto folder = std::make_shared<FolderData>();
    // Folders and messages draw from the same counter, so no folder id equals a message id.
    folder->id = nextId_++;
    folder->props.setString(PR_DISPLAY_NAME, name);
    folder->props.setBinary(PR_ENTRYID, makeEntryId(EntryKind::Folder, folder->id));
    folder->props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_FOLDER));
    // Every folder hangs below the first one, the root, which is its own parent.
    const ULONG parent = folders_.empty() ? folder->id : folders_.front()->id;
    folder->props.setBinary(PR_PARENT_ENTRYID, makeEntryId(EntryKind::Folder, parent));
    folder->props.setLong(PR_ACCESS, static_cast<LONG>(MAPI_ACCESS_MODIFY | MAPI_ACCESS_READ | MAPI_ACCESS_DELETE));
    folders_.push_back(folder);
    return folder;
}

// Linear scan; with duplicate names the earliest folder wins, and an unknown name gives nullptr.
std::shared_ptr<FolderData> MessageStore::folder(std::string_view name) const {
    for (const auto& folder : folders_) {
        if (folder->name() == name) return folder;
    }
    return nullptr;
}

std::shared_ptr<FolderData> MessageStore::folderById(ULONG id) const {
    for (const auto& folder : folders_) {
        if (folder->id == id) return folder;
    }
    return nullptr;
}

std::shared_ptr<MessageData> MessageStore::createMessage(FolderData& folder, ULONG flags) {
    auto message = std::make_shared<MessageData>();
    message->id = nextId_++;
    message->props.setBinary(PR_ENTRYID, makeEntryId(EntryKind::Message, message->id));
    message->props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_MESSAGE));
    message->props.setString(PR_MESSAGE_CLASS, "IPM.Note");
    message->props.setLong(PR_MESSAGE_FLAGS, static_cast<LONG>(flags));
    message->props.setLong(PR_ACCESS, static_cast<LONG>(MAPI_ACCESS_MODIFY | MAPI_ACCESS_READ | MAPI_ACCESS_DELETE));
    message->props.setLong(PR_ACCESS_LEVEL, 1);
    message->props.setLong(PR_MSG_STATUS, 0);
    message->props.setString(PR_SUBJECT, "");
    folder.messages.push_back(message);
    // Only a reference was passed, so the owning pointer is looked up again by id; a folder not
    // held by this store leaves the message's folder link empty.
    message->folder = folderById(folder.id);
    message->props.setBinary(PR_PARENT_ENTRYID, makeEntryId(EntryKind::Folder, folder.id));
    return message;
}

std::shared_ptr<MessageData> MessageStore::message(ULONG id) const {
    for (const auto& folder : folders_) {
        for (const auto& message : folder->messages) {
            if (message->id == id) return message;
        }
    }
    return nullptr;
}

void MessageStore::move(const std::shared_ptr<MessageData>& message, FolderData& to) {
    // If the old folder has already gone, nothing is removed; otherwise the message leaves its
    // list, and its entry in that folder's status map is dropped.
    if (auto from = message->folder.lock()) {
        auto& list = from->messages;
        list.erase(std::remove(list.begin(), list.end(), message), list.end());
        from->status.erase(message->id);
    }
    // Moving into the same folder removes the message and appends it again at the end, clearing
    // its status entry.
    to.messages.push_back(message);
    message->folder = folderById(to.id);
    message->props.setBinary(PR_PARENT_ENTRYID, makeEntryId(EntryKind::Folder, to.id));
}

// ---- Address book -----------------------------------------------------------------------

namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Characters go through unsigned char before tolower, because passing a negative
               // char value is undefined; the comparison is byte by byte, so there is no
               // multi-byte case folding.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The Global Address List is created first, and entries added with container 0 fall into it.
AddressBookData::AddressBookData() { gal_ = addContainer("Global Address List", DT_GLOBAL); }

ULONG AddressBookData::addContainer(std::string_view name, ULONG displayType) {
    AddressContainer container;
    // Containers and entries share one counter, so their ids never collide.
    container.id = nextId_++;
    container.props.setString(PR_DISPLAY_NAME, name);
    container.props.setLong(PR_DISPLAY_TYPE, static_cast<LONG>(displayType));
    container.props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_ABCONT));
    container.props.setBinary(PR_ENTRYID, makeEntryId(EntryKind::Container, container.id));
    containers_.push_back(std::move(container));
    return containers_.back().id;
}

AddressEntry& AddressBookData::add(AddressEntry entry, ULONG container) {
    entry.id = nextId_++;
    entry.container = container == 0 ? gal_ : container;
    // The entry id can only be built once the id has been assigned just above.
    entry.props.setBinary(PR_ENTRYID, entry.entryId());
    const ULONG id = entry.id;
    // The id is fresh, so this always inserts a new element and returns a reference to the copy
    // held in the map.
    return entries_[id] = std::move(entry);
}

AddressEntry& AddressBookData::addMailUser(std::string_view displayName, std::string_view smtpAddress, ULONG container) {
    AddressEntry entry;
    entry.props.setString(PR_DISPLAY_NAME, displayName);
    entry.props.setString(PR_EMAIL_ADDRESS, smtpAddress);
    entry.props.setString(PR_ADDRTYPE, "SMTP");
    entry.props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_MAILUSER));
    entry.props.setLong(PR_DISPLAY_TYPE, static_cast<LONG>(DT_MAILUSER));
    return add(std::move(entry), container);
}

AddressEntry& AddressBookData::addExchangeUser(std::string_view displayName, std::string_view exchangeAddress,
                                               const std::vector<std::string>& proxyAddresses, ULONG container) {
    AddressEntry entry;
    entry.props.setString(PR_DISPLAY_NAME, displayName);
    entry.props.setString(PR_EMAIL_ADDRESS, exchangeAddress);
    entry.props.setString(PR_ADDRTYPE, "EX");
    entry.props.setStrings(PR_EMS_AB_PROXY_ADDRESSES, proxyAddresses);
    entry.props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_MAILUSER));
    entry.props.setLong(PR_DISPLAY_TYPE, static_cast<LONG>(DT_MAILUSER));
    return add(std::move(entry), container);
}

AddressEntry& AddressBookData::addDistList(std::string_view displayName, const std::vector<ULONG>& members,
                                           ULONG container) {
    AddressEntry entry;
    entry.isList = true;
    entry.members = members;
    entry.props.setString(PR_DISPLAY_NAME, displayName);
    entry.props.setString(PR_ADDRTYPE, "MAPIPDL");
    entry.props.setLong(PR_OBJECT_TYPE, static_cast<LONG>(MAPI_DISTLIST));
    entry.props.setLong(PR_DISPLAY_TYPE, static_cast<LONG>(DT_DISTLIST));
    return add(std::move(entry), container);
}

AddressEntry* AddressBookData::entry(ULONG id) {
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

const AddressEntry* AddressBookData::entry(ULONG id) const {
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

AddressContainer* AddressBookData::container(ULONG id) {
    for (AddressContainer& container : containers_) {
        if (container.id == id) return &container;
    }
    return nullptr;
}

// Returns pointers into the map, in the map's iteration order; they stay tied to entries that
// remain in the map.
std::vector<const AddressEntry*> AddressBookData::entriesIn(ULONG container) const {
    std::vector<const AddressEntry*> list;
    for (const auto& [id, entry] : entries_) {
        if (entry.container == container) list.push_back(&entry);
    }
    return list;
}

std::string AddressBookData::smtpAddress(const AddressEntry& entry) {
    for (const std::string& proxy : entry.props.strings(PR_EMS_AB_PROXY_ADDRESSES)) {
        if (proxy.rfind("SMTP:", 0) == 0) return proxy.substr(5);
    }
    return entry.props.string(PR_EMAIL_ADDRESS).value_or("");
}

std::vector<const AddressEntry*> AddressBookData::match(std::string_view text) const {
    std::vector<const AddressEntry*> found;
    for (const auto& [id, entry] : entries_) {
        // A hit needs the whole display name, e-mail address or SMTP proxy address to equal the
        // text, ignoring case; a partial name such as "Chris" does not match "Chris One".
        bool hit = sameText(entry.props.string(PR_DISPLAY_NAME).value_or(""), text) ||
                   sameText(entry.props.string(PR_EMAIL_ADDRESS).value_or(""), text);
        for (const std::string& proxy : entry.props.strings(PR_EMS_AB_PROXY_ADDRESSES)) {
            // The second substr runs only after the first test has shown a five-character prefix,
            // so it never starts past the end of the string.
            if (sameText(proxy.substr(0, 5), "smtp:") && sameText(proxy.substr(5), text)) hit = true;
        }
        if (hit) found.push_back(&entry);
    }
    return found;
}

// Breadth-first walk over nested lists. The visited list stops loops and lists reached twice, but
// a user who sits in two lists is added twice. An id that is not a list gives an empty result, and
// for Team {Ann, Bob, Inner {Carl, Team}} the order is Ann, Bob, Carl.
std::vector<std::string> AddressBookData::expand(ULONG listId) const {
    std::vector<std::string> addresses;
    std::vector<ULONG> visited;
    std::vector<ULONG> pending{listId};
    while (!pending.empty()) {
        const ULONG id = pending.front();
        pending.erase(pending.begin());
        if (std::find(visited.begin(), visited.end(), id) != visited.end()) continue;
        visited.push_back(id);
        const AddressEntry* list = entry(id);
        if (list == nullptr || !list->isList) continue;
        for (ULONG member : list->members) {
            const AddressEntry* found = entry(member);
            // Member ids with no entry are skipped silently.
            if (found == nullptr) continue;
            if (found->isList) {
                pending.push_back(member);
            } else {
                addresses.push_back(smtpAddress(*found));
            }
        }
    }
    return addresses;
}

}  // namespace selvane::outlook::host
