// Reading UTF-8: the one place that says which bytes form a character.
//
// A well-formed sequence is one to four bytes as Unicode defines them: no
// overlong forms, no surrogates, nothing past U+10FFFF.  An ill-formed one
// ends before the first byte that cannot continue it, and that byte starts
// afresh, as Unicode recommends.
#ifndef TRACKS_CORE_UTF8_H_
#define TRACKS_CORE_UTF8_H_

#include <cstddef>

namespace tracks {

struct Utf8Sequence {
  char32_t code_point;  // when well formed
  std::size_t length;   // bytes taken, at least 1
  bool well_formed;
};

// The sequence at the start of `n` bytes, n >= 1.
Utf8Sequence utf8_sequence(const unsigned char* bytes, std::size_t n);

}  // namespace tracks

#endif  // TRACKS_CORE_UTF8_H_
