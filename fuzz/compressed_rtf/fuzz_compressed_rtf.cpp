// Compressed rich text from a message store: decoding, the stream wrapper
// and plain-text reading must never fault; what decodes must re-encode to
// the same bytes, and any bytes must survive an encode and decode.
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "selvane/mapi/com_ptr.h"
#include "selvane/mapi/compressed_rtf.h"
#include "selvane/mapi/memory_stream.h"
#include "selvane/mapi/rtf_text.h"

namespace rtf = selvane::mapi::rtf;

namespace {

void requireRoundTrip(std::span<const std::uint8_t> raw)
{
    const auto again = rtf::decompress(rtf::compress(raw));
    if (!again.ok() || !std::equal(again.data.begin(), again.data.end(), raw.begin(), raw.end())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    const auto decoded = rtf::decompress(input);
    if (decoded.ok()) {
        requireRoundTrip(decoded.data);
        (void)rtf::plainTextOf(std::string_view(reinterpret_cast<const char*>(decoded.data.data()),
                                                decoded.data.size()));
    }

    // The same bytes through the stream wrapper, as a message body is read.
    selvane::mapi::ComPtr<IStream> stored(
        selvane::mapi::MemoryStream::create(std::vector<BYTE>(input.begin(), input.end())));
    selvane::mapi::ComPtr<IStream> plain;
    const HRESULT hr = WrapCompressedRTFStream(stored.get(), 0, plain.put());
    if (SUCCEEDED(hr) != (decoded.ok() || size == 0)) {
        std::abort();
    }

    // Most damaged data fails the checksum; check the decoder behind it too.
    if (size >= rtf::kHeaderSize) {
        std::vector<std::uint8_t> patched(input.begin(), input.end());
        const std::uint32_t crc = rtf::crc32(std::span<const std::uint8_t>(patched).subspan(rtf::kHeaderSize));
        for (int i = 0; i < 4; ++i) {
            patched[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        const auto result = rtf::decompress(patched);
        if (result.ok()) {
            requireRoundTrip(result.data);
        }
    }

    requireRoundTrip(input);
    (void)rtf::plainTextOf(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
