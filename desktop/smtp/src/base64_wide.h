#pragma once

#include <cstddef>

namespace selvane::smtp::detail {

// Encodes `lines` whole lines of 57 input bytes into 76 characters plus
// "\r\n" each, using vector instructions where the processor has them.
// Returns false (writing nothing) when it cannot, so the caller encodes the
// plain way.
bool EncodeWholeLines(const unsigned char* in, std::size_t lines, char* out);

}  // namespace selvane::smtp::detail
