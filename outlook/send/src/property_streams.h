// Streams of message and attachment properties: reading, overwriting, and
// copying files into them.
#pragma once

#include <string>
#include <vector>

#include "selvane/mapi/objects.h"

namespace selvane::mailsend {

// The step of an overwrite (seek to the start, write, set the size, commit)
// that failed, or Done.
enum class OverwriteStep { Done, Seek, Write, SetSize, Commit };
OverwriteStep Overwrite(IStream* stream, const void* data, ULONG size);

// Opens a property as a stream; null when it cannot be opened.
IStream* OpenPropertyStream(IMAPIProp* object, ULONG tag, ULONG flags);

// Copies a file into the stream in reads of 128 bytes.
bool CopyFileToStream(const std::string& path, IStream* stream);

// Writes the bytes to a file descriptor's file whole.
bool WriteBytes(int fd, const std::vector<BYTE>& bytes);

}  // namespace selvane::mailsend
