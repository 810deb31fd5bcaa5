/*
 * Builds a Simple MAPI outgoing message from address and container lists and keeps every string it
 * points to in its own storage. Each address becomes a To recipient and each container path an
 * attachment, both capped at the limit. A fixed originator, an empty subject and note, and a set
 * received date complete the message. The pointers into recipients_, files_ and texts_ stay valid
 * because the vectors are not added to once the constructor has set the pointers.
 */
#include "mapi_message.h"

#include <algorithm>

#include "selvane/dispatch/mail_texts.h"

namespace selvane::dispatch {

using namespace platform::mapi;

MapiOutgoingMessage::MapiOutgoingMessage(const std::vector<std::string>& addresses,
                                         const std::vector<std::string>& containers, std::size_t limit) {
    // With 3 addresses and a limit of 2, only the first 2 become recipients; the extra entries are
    // dropped without notice.
    const std::size_t recipientCount = std::min(addresses.size(), limit);
    const std::size_t fileCount = std::min(containers.size(), limit);
    for (std::size_t i = 0; i < recipientCount; ++i) {
        MapiRecipDesc recipient{};
        recipient.ulReserved = 0;
        recipient.ulRecipClass = MAPI_TO;
        recipient.lpszName = keep(addresses[i]);
        recipient.lpszAddress = keep(std::string(text::kAddressPrefix) + addresses[i]);
        recipient.ulEIDSize = 0;
        recipient.lpEntryID = nullptr;
        recipients_.push_back(recipient);
    }
    for (std::size_t i = 0; i < fileCount; ++i) {
        MapiFileDesc file{};
        file.ulReserved = 0;
        file.flFlags = 0;
        file.nPosition = kNoPosition;
        file.lpszPathName = keep(containers[i]);
        file.lpszFileName = keep("");
        file.lpFileType = nullptr;
        files_.push_back(file);
    }

    originator_.ulReserved = 0;
    originator_.ulRecipClass = MAPI_ORIG;
    originator_.lpszName = keep(std::string(text::kOriginatorName));
    originator_.lpszAddress = nullptr;
    originator_.ulEIDSize = 0;
    originator_.lpEntryID = nullptr;

    message_.ulReserved = 0;
    message_.lpszSubject = keep("");
    message_.lpszNoteText = keep("");
    message_.lpszMessageType = nullptr;
    message_.lpszDateReceived = keep(std::string(text::kDateReceived));
    message_.lpszConversationID = nullptr;
    message_.flFlags = MAPI_UNREAD;
    message_.lpOriginator = &originator_;
    message_.nRecipCount = static_cast<ULONG>(recipients_.size());
    // Empty tables give a null pointer with a zero count rather than a pointer into an empty
    // vector.
    message_.lpRecips = recipients_.empty() ? nullptr : recipients_.data();
    message_.nFileCount = static_cast<ULONG>(files_.size());
    message_.lpFiles = files_.empty() ? nullptr : files_.data();
}

char* MapiOutgoingMessage::keep(std::string text) {
    // Each call adds a new string even for equal texts, so no two fields share a buffer that the
    // library is handed as writable.
    texts_.push_back(std::move(text));
    return texts_.back().data();
}

}  // namespace selvane::dispatch
