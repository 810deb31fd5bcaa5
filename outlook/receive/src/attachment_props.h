// The properties the decryption reads from every attachment, and the
// attachment's file name chosen from them.
#pragma once

#include <optional>
#include <string>

#include "selvane/mapi/objects.h"

namespace selvane::mailreceive {

struct AttachmentInfo {
    LONG method = 0;
    std::optional<std::string> shortName;
    std::optional<std::string> longName;
    // The long name when present and not empty, else the short one.
    std::optional<std::string> fileName() const;
};

// Reads method, tag, rendering position, short and long file name and display
// name; false when GetProps answers anything but success or missing values.
bool ReadAttachmentInfo(IAttach* attachment, AttachmentInfo& info);

// The extension of a name with its dot ("" without one) and the part before it.
std::string ExtensionOf(const std::string& name);
std::string StemOf(const std::string& name);
std::string Upper(std::string text);

// Attaches the file by value: method 1, rendering position -1 and its name as
// PR_ATTACH_FILENAME; false at the first failed step.
bool AttachFile(IMessage* message, const std::string& path, const std::string& fileName);

}  // namespace selvane::mailreceive
