// Finding bytes in a buffer: the inner loops of the text readers.  Sixteen
// bytes at a time where SSE2 is at hand, else eight in a 64-bit word or one
// by one.
//
// Each way is a struct of its own (PlainSearch, WordSearch, Sse2Search) so
// that tests run every one of them on any machine that has it; the free
// functions below use the fastest the build has.
#ifndef TRACKS_CORE_BYTE_SEARCH_H_
#define TRACKS_CORE_BYTE_SEARCH_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tracks {

// One byte at a time: the reference, and the tail of the others.
struct PlainSearch {
  // The first byte in [p, stop) that equals one of kBytes, or nullptr.
  template <unsigned char... kBytes>
  static const unsigned char* find_first_of(const unsigned char* p,
                                            const unsigned char* stop) {
    for (; p < stop; ++p) {
      if (((*p == kBytes) || ...)) return p;
    }
    return nullptr;
  }

  // Where each of kBytes stands among the 64 bytes from p: in masks[i], bit
  // j is set when p[j] == kBytes[i].  Fewer bytes are looked at when stop is
  // nearer; the bits past it stay clear.
  template <unsigned char... kBytes>
  static void byte_masks_64(const unsigned char* p, const unsigned char* stop,
                            std::uint64_t (&masks)[sizeof...(kBytes)]) {
    for (std::uint64_t& mask : masks) mask = 0;
    std::ptrdiff_t n = stop - p < 64 ? stop - p : 64;
    for (std::ptrdiff_t j = 0; j < n; ++j) {
      std::size_t i = 0;
      ((masks[i++] |= std::uint64_t{p[j] == kBytes} << j), ...);
    }
  }

  // The first place in [p, limit) where the three bytes of `word` stand in
  // a row, or nullptr.
  static const char* find_three(const char* p, const char* limit,
                                const char word[3]) {
    for (; limit - p >= 3; ++p) {
      if (p[0] == word[0] && p[1] == word[1] && p[2] == word[2]) return p;
    }
    return nullptr;
  }
};

// Eight bytes in a 64-bit word, little-endian machines only: the path of
// builds without SSE2, the WebAssembly page among them.  find_three has no
// word form.
struct WordSearch : PlainSearch {
  template <unsigned char... kBytes>
  static const unsigned char* find_first_of(const unsigned char* p,
                                            const unsigned char* stop) {
    // A byte of x is zero where this sets its top bit; bits can be set
    // wrongly only above a true zero, so the lowest one is right.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    while (stop - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      std::uint64_t hits = (zero_bytes(w ^ (kOnes * kBytes)) | ...);
      if (hits != 0) return p + std::countr_zero(hits) / 8;
      p += 8;
    }
    return PlainSearch::find_first_of<kBytes...>(p, stop);
  }

  template <unsigned char... kBytes>
  static void byte_masks_64(const unsigned char* p, const unsigned char* stop,
                            std::uint64_t (&masks)[sizeof...(kBytes)]) {
    if (stop - p < 64) {
      PlainSearch::byte_masks_64<kBytes...>(p, stop, masks);
      return;
    }
    // A byte of x is zero exactly where `zeros` sets its top bit: the low
    // seven bits are added without a carry into the next byte.  `gather`
    // packs the eight top bits into eight bits in byte order.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    auto zeros = [](std::uint64_t x) {
      return ~(((x & kLow7) + kLow7) | x) & ~kLow7;
    };
    auto gather = [](std::uint64_t highs) {
      return ((highs >> 7) * 0x0102040810204080ull) >> 56;
    };
    for (std::uint64_t& mask : masks) mask = 0;
    for (int b = 0; b < 8; ++b) {
      std::uint64_t x;
      std::memcpy(&x, p + 8 * b, sizeof x);
      std::size_t i = 0;
      ((masks[i++] |= gather(zeros(x ^ (kOnes * kBytes))) << (8 * b)), ...);
    }
  }
};

#if defined(__SSE2__)
// Sixteen bytes at a time.
struct Sse2Search : PlainSearch {
  template <unsigned char... kBytes>
  static const unsigned char* find_first_of(const unsigned char* p,
                                            const unsigned char* stop) {
    while (stop - p >= 16) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i hits = _mm_setzero_si128();
      ((hits = _mm_or_si128(
            hits,
            _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(kBytes))))),
       ...);
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (mask != 0) return p + std::countr_zero(mask);
      p += 16;
    }
    return PlainSearch::find_first_of<kBytes...>(p, stop);
  }

  template <unsigned char... kBytes>
  static void byte_masks_64(const unsigned char* p, const unsigned char* stop,
                            std::uint64_t (&masks)[sizeof...(kBytes)]) {
    if (stop - p < 64) {
      PlainSearch::byte_masks_64<kBytes...>(p, stop, masks);
      return;
    }
    const __m128i blocks[4] = {
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48))};
    std::size_t i = 0;
    ((masks[i++] = equal_mask_64(blocks, static_cast<char>(kBytes))), ...);
  }

  static const char* find_three(const char* p, const char* limit,
                                const char word[3]) {
    // Sixteen places at a time.
    const __m128i first = _mm_set1_epi8(word[0]);
    const __m128i second = _mm_set1_epi8(word[1]);
    const __m128i third = _mm_set1_epi8(word[2]);
    auto at = [](const char* q) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    };
    while (limit - p >= 18) {
      __m128i hits =
          _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at(p), first),
                                      _mm_cmpeq_epi8(at(p + 1), second)),
                        _mm_cmpeq_epi8(at(p + 2), third));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (mask != 0) return p + std::countr_zero(mask);
      p += 16;
    }
    return PlainSearch::find_three(p, limit, word);
  }

 private:
  // Bit j of the result is set where byte j of the four blocks equals
  // `byte`.
  static std::uint64_t equal_mask_64(const __m128i (&blocks)[4], char byte) {
    const __m128i wanted = _mm_set1_epi8(byte);
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      mask |= static_cast<std::uint64_t>(static_cast<unsigned>(
                  _mm_movemask_epi8(_mm_cmpeq_epi8(blocks[i], wanted))))
              << (16 * i);
    }
    return mask;
  }
};

using BuildSearch = Sse2Search;
#else
using BuildSearch =
    std::conditional_t<std::endian::native == std::endian::little, WordSearch,
                       PlainSearch>;
#endif

// The first byte in [p, stop) that equals one of kBytes, or nullptr.
template <unsigned char... kBytes>
const unsigned char* find_first_of(const unsigned char* p,
                                   const unsigned char* stop) {
  return BuildSearch::find_first_of<kBytes...>(p, stop);
}

template <unsigned char... kBytes>
const char* find_first_of(const char* p, const char* stop) {
  return reinterpret_cast<const char*>(
      find_first_of<kBytes...>(reinterpret_cast<const unsigned char*>(p),
                               reinterpret_cast<const unsigned char*>(stop)));
}

// Where each of kBytes stands among the 64 bytes from p: in masks[i], bit j
// is set when p[j] == kBytes[i].  Fewer bytes are looked at when stop is
// nearer; the bits past it stay clear.
template <unsigned char... kBytes>
void byte_masks_64(const unsigned char* p, const unsigned char* stop,
                   std::uint64_t (&masks)[sizeof...(kBytes)]) {
  BuildSearch::byte_masks_64<kBytes...>(p, stop, masks);
}

// The first place in [p, limit) where the three bytes of `word` stand in a
// row, or nullptr.
inline const char* find_three(const char* p, const char* limit,
                              const char word[3]) {
  return BuildSearch::find_three(p, limit, word);
}

}  // namespace tracks

#endif  // TRACKS_CORE_BYTE_SEARCH_H_
