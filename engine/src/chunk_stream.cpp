#include "chunk_stream.h"

#include "bytes.h"
#include "selvane/engine/engine.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace selvane::engine::detail {
namespace {

// Reads and writes move this many chunks at a time: few system calls, bounded memory.
constexpr std::size_t kChunksPerBatch = 4;
// Buffers start this small and grow to a full batch only when the data needs it,
// so a run over many small files does not fill and wipe a quarter MiB per file.
constexpr std::size_t kFirstBufferSize = 16 * 1024;

// Uninitialised bytes that are wiped whenever they are let go, since they may
// hold document text.
class WipedBuffer {
public:
    explicit WipedBuffer(std::size_t size) : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}
    ~WipedBuffer() { wipe(bytes_.get(), size_); }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;

    std::uint8_t* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }

    // Enlarges to `size`, keeping the first `keep` bytes.
    void grow(std::size_t size, std::size_t keep) {
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        std::memcpy(larger.get(), bytes_.get(), keep);
        wipe(bytes_.get(), size_);
        bytes_ = std::move(larger);
        size_ = size;
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
};

// Hands out fixed-size chunks and tells whether any byte follows each one.
class ChunkReader {
public:
    ChunkReader(ByteSource& source, std::size_t chunkSize)
        : source_(source), chunkSize_(chunkSize), buffer_(std::min(kFirstBufferSize, chunkSize * kChunksPerBatch)) {}

    // false on a read error. The chunk stays valid until the next call.
    bool next(std::span<const std::uint8_t>& chunk, bool& last) {
        if (end_ - begin_ <= chunkSize_ && !atEnd_ && !refill()) return false;
        const std::size_t count = std::min(chunkSize_, end_ - begin_);
        chunk = std::span<const std::uint8_t>(buffer_.data() + begin_, count);
        begin_ += count;
        last = atEnd_ && begin_ == end_;
        return true;
    }

private:
    bool refill() {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        for (;;) {
            const long got = readFully(source_, buffer_.data() + end_, buffer_.size() - end_);
            if (got < 0) return false;
            end_ += static_cast<std::size_t>(got);
            atEnd_ = end_ < buffer_.size();
            if (atEnd_ || buffer_.size() >= chunkSize_ * kChunksPerBatch) return true;
            buffer_.grow(chunkSize_ * kChunksPerBatch, end_);
        }
    }

    ByteSource& source_;
    std::size_t chunkSize_;
    WipedBuffer buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// Collects output and passes it on in batches.
class BatchWriter {
public:
    BatchWriter(ByteSink& sink, std::size_t chunkSize)
        : sink_(sink), fullSize_(chunkSize * kChunksPerBatch), buffer_(std::min(kFirstBufferSize, fullSize_)) {}

    // Room for `size` (at most one chunk) more bytes, flushing first if needed; null on a write error.
    std::uint8_t* reserve(std::size_t size) {
        if (used_ + size > buffer_.size()) {
            if (buffer_.size() < fullSize_) {
                buffer_.grow(fullSize_, used_);
            }
            if (used_ + size > buffer_.size() && !flush()) return nullptr;
        }
        return buffer_.data() + used_;
    }
    void commit(std::size_t size) { used_ += size; }
    bool flush() {
        const bool ok = sink_.write(std::span<const std::uint8_t>(buffer_.data(), used_));
        used_ = 0;
        return ok;
    }

private:
    ByteSink& sink_;
    std::size_t fullSize_;
    WipedBuffer buffer_;
    std::size_t used_ = 0;
};

}  // namespace

Nonce chunkNonce(std::uint64_t index, bool last) {
    Nonce nonce{};
    storeU64(nonce.data(), index);
    nonce[8] = last ? 1 : 0;
    return nonce;
}

int sealPayload(ByteSource& document, ByteSink& container, const Key& payloadKey, std::span<const std::uint8_t> aad) {
    Gcm gcm(payloadKey, true);
    if (!gcm.ok()) return kIoError;
    ChunkReader reader(document, kChunkSize);
    BatchWriter writer(container, kSealedChunkSize);
    bool last = false;
    for (std::uint64_t index = 0; !last; ++index) {
        std::span<const std::uint8_t> chunk;
        if (!reader.next(chunk, last)) return kIoError;
        std::uint8_t* out = writer.reserve(chunk.size() + kTagSize);
        if (out == nullptr || !gcm.seal(chunkNonce(index, last), aad, chunk, out)) return kIoError;
        writer.commit(chunk.size() + kTagSize);
    }
    return writer.flush() ? kOk : kIoError;
}

int openPayload(ByteSource& container, ByteSink& document, const Key& payloadKey, std::span<const std::uint8_t> aad) {
    Gcm gcm(payloadKey, false);
    if (!gcm.ok()) return kIoError;
    ChunkReader reader(container, kSealedChunkSize);
    BatchWriter writer(document, kChunkSize);
    bool last = false;
    for (std::uint64_t index = 0; !last; ++index) {
        std::span<const std::uint8_t> chunk;
        if (!reader.next(chunk, last)) return kIoError;
        if (chunk.size() < kTagSize) return kDamaged;
        const std::size_t textSize = chunk.size() - kTagSize;
        std::uint8_t* out = writer.reserve(textSize);
        if (out == nullptr) return kIoError;
        if (!gcm.open(chunkNonce(index, last), aad, chunk, out)) {
            wipe(out, textSize);  // never committed, never written
            return kDamaged;
        }
        writer.commit(textSize);
    }
    return writer.flush() ? kOk : kIoError;
}

}  // namespace selvane::engine::detail
