// A Simple MAPI message with the storage behind its pointers.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "selvane/platform/simple_mapi.h"

namespace selvane::dispatch {

class MapiOutgoingMessage {
public:
    // One "To" recipient per address ("SMTP:" address), one attachment per
    // container path; the tables hold at most `limit` entries each.
    MapiOutgoingMessage(const std::vector<std::string>& addresses, const std::vector<std::string>& containers,
                        std::size_t limit);
    MapiOutgoingMessage(const MapiOutgoingMessage&) = delete;
    MapiOutgoingMessage& operator=(const MapiOutgoingMessage&) = delete;

    platform::mapi::MapiMessage* get() { return &message_; }

private:
    // Simple MAPI takes writable texts; each lives in its own string here.
    char* keep(std::string text);

    std::deque<std::string> texts_;  // a deque never moves what it holds
    std::vector<platform::mapi::MapiRecipDesc> recipients_;
    std::vector<platform::mapi::MapiFileDesc> files_;
    platform::mapi::MapiRecipDesc originator_{};
    platform::mapi::MapiMessage message_{};
};

}  // namespace selvane::dispatch
