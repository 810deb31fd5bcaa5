// Attaching a file to a message by value.
#pragma once

#include <string>
#include <vector>

#include "selvane/mapi/objects.h"

namespace selvane::mailsend {

// Creates an attachment, copies the file into its data, sets PR_ATTACH_METHOD
// 1, PR_RENDERING_POSITION -1 and the given names, and saves it. `fileName`
// goes into PR_ATTACH_FILENAME; `longName`, when not empty, into
// PR_ATTACH_LONG_FILENAME and PR_DISPLAY_NAME. False at the first failed step.
bool AttachFile(IMessage* message, const std::string& path, const std::string& fileName,
                const std::string& longName = {});

}  // namespace selvane::mailsend
