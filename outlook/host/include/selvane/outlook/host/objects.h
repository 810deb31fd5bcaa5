// MAPI objects over the in-memory mailbox. Each starts with one reference for
// the caller, consults the mailbox's failure table before every call, and
// acts on the stored records directly: a change is visible at once, and
// SaveChanges only counts (and can be made to fail).
#pragma once

#include <memory>

#include "selvane/mapi/exchext.h"
#include "selvane/outlook/host/store.h"

namespace selvane::outlook::host {

IMessage* newMessageObject(const SharedMailbox& mailbox, std::shared_ptr<MessageData> message);
IMAPIFolder* newFolderObject(const SharedMailbox& mailbox, std::shared_ptr<FolderData> folder);
IMsgStore* newStoreObject(const SharedMailbox& mailbox);
IAddrBook* newAddressBookObject(const SharedMailbox& mailbox);
IMAPISession* newSessionObject(const SharedMailbox& mailbox);

// The record behind a message object of this host; null for anything else.
std::shared_ptr<MessageData> messageRecord(IUnknown* object);

// Opens any store, folder, message or address-book entry by identifier.
HRESULT openEntry(const SharedMailbox& mailbox, ULONG size, const ENTRYID* id, ULONG* objectType,
                  LPUNKNOWN* object);

}  // namespace selvane::outlook::host
