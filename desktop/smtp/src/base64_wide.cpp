#include "base64_wide.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace selvane::smtp::detail {

#if defined(__x86_64__) || defined(__i386__)

namespace {

constexpr std::size_t kLineInput = 57;
constexpr std::size_t kLineOutput = 78;

// 12 input bytes (of a 16-byte load) to 16 characters. Each 3-byte group is
// spread over a 32-bit lane, its four 6-bit values moved into separate bytes
// with two multiplies, and every value turned into its character by adding
// an offset chosen by the value's range.
// `spread_mask` picks the 12 bytes out of the 16 loaded.
__attribute__((target("ssse3"))) inline __m128i EncodeBlock(__m128i input, __m128i spread_mask) {
  const __m128i spread = _mm_shuffle_epi8(input, spread_mask);
  const __m128i high = _mm_mulhi_epu16(_mm_and_si128(spread, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
  const __m128i low = _mm_mullo_epi16(_mm_and_si128(spread, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
  const __m128i values = _mm_or_si128(high, low);
  // Range index: 0 for 26..51, 1..10 for the digits, 11 "+", 12 "/", 13 for 0..25.
  __m128i range = _mm_subs_epu8(values, _mm_set1_epi8(51));
  range = _mm_or_si128(range, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), values), _mm_set1_epi8(13)));
  const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                        '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  return _mm_add_epi8(values, _mm_shuffle_epi8(offsets, range));
}

__attribute__((target("ssse3"))) void EncodeLinesSsse3(const unsigned char* in, std::size_t lines, char* out) {
  const __m128i head_mask = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // The same spread for the last 12 bytes of a 16-byte load.
  const __m128i tail_mask = _mm_setr_epi8(5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 14, 13, 15, 14);
  for (; lines > 0; --lines, in += kLineInput, out += kLineOutput) {
    // Four blocks cover bytes 0..47, each load staying within the line; a
    // fifth covers bytes 45..56 from a load of bytes 41..56, rewriting the
    // characters of bytes 45..47 with the same values.
    for (int block = 0; block < 4; ++block) {
      __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12 * block));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * block), EncodeBlock(input, head_mask));
    }
    __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kLineInput - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 60), EncodeBlock(tail, tail_mask));
    out[76] = '\r';
    out[77] = '\n';
  }
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

}  // namespace

bool EncodeWholeLines(const unsigned char* in, std::size_t lines, char* out) {
  if (!HasSsse3()) return false;
  EncodeLinesSsse3(in, lines, out);
  return true;
}

#else

bool EncodeWholeLines(const unsigned char*, std::size_t, char*) { return false; }

#endif

}  // namespace selvane::smtp::detail
