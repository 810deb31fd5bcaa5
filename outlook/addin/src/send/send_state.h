// What the destructor of a compose window's object does about the sending
// side's state: a send cleans up after itself however it ends, but should a
// scratch folder still be recorded, the object goes back and removes it.
#pragma once

#include "selvane/mailward/send_state.h"

namespace selvane::mailward {

// Goes back to the previous folder, removes the scratch folder (trying twice)
// and forgets the file names.
void ReleaseSendState(mailsend::SendState& state);

}  // namespace selvane::mailward
