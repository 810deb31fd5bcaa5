// The streams of an OLE object's storage that hold its data, which sending
// encrypts and receiving decrypts; the object's own bookkeeping streams
// ("RichEditFlags", "?MailStream", "?Ole...") stay as they are.
#pragma once

#include <string>
#include <vector>

#include "selvane/mapi/storage.h"

namespace selvane::mailsend {

// The names of the data streams listed by `elements`, in their order.
std::vector<std::string> DataStreamNames(IEnumSTATSTG& elements);

}  // namespace selvane::mailsend
