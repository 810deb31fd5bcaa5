// Whole containers over byte streams: header, entries and payload together, in
// the order of checks that gives callers their result codes.
#pragma once

#include "byte_stream.h"
#include "header.h"
#include "selvane/engine/engine.h"

#include <cstdint>
#include <string_view>

namespace selvane::engine::detail {

int sealContainer(ByteSource& document, ByteSink& container, const EncryptOptions& options,
                  std::string_view extension, std::int64_t now);
int openContainer(ByteSource& container, ByteSink& document, const DecryptOptions& options, ContainerInfo* info);

ContainerInfo describe(const Header& header);
// Listing codes over a header: kOk, kForeignEntry or kNoEntries.
int listedIds(const Header& header, std::vector<std::string>& ids);

std::int64_t currentTime();

}  // namespace selvane::engine::detail
