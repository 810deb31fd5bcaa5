// The payload: the document cut into 64 KiB chunks, each sealed with AES-256-GCM.
// A chunk's nonce is its index and a flag marking the last chunk, and every chunk
// carries the header MAC as associated data, so reordered, dropped, truncated or
// transplanted chunks fail to open. An empty document is one empty last chunk.
#pragma once

#include "byte_stream.h"
#include "crypto.h"

#include <cstdint>
#include <span>

namespace selvane::engine::detail {

inline constexpr std::size_t kChunkSize = 64 * 1024;
inline constexpr std::size_t kSealedChunkSize = kChunkSize + kTagSize;

Nonce chunkNonce(std::uint64_t index, bool last);

// kOk or kIoError.
int sealPayload(ByteSource& document, ByteSink& container, const Key& payloadKey, std::span<const std::uint8_t> aad);
// kOk, kDamaged or kIoError. Only chunks that authenticated reach `document`.
int openPayload(ByteSource& container, ByteSink& document, const Key& payloadKey, std::span<const std::uint8_t> aad);

}  // namespace selvane::engine::detail
