// The scratch folder of a send and the unique file names inside it.
#pragma once

#include <optional>
#include <string>

#include "selvane/mailward/scratch_files.h"
#include "selvane/mailward/send_state.h"

namespace selvane::mailsend {

// Creates the send's folder when there is none: the temporary folder + "/QRN"
// + a counter in lower-case hexadecimal from 1, the first that can be
// created; mode 0700. Records the current folder to return to. Then makes it
// the current folder. False when no folder could be made or entered.
bool EnterWorkingFolder(SendState& state);

// Goes back to the previous folder and removes the working folder with
// whatever is left in it (a second attempt when the first fails).
void LeaveWorkingFolder(SendState& state);

}  // namespace selvane::mailsend
