#include "gpx/tag_scanner.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/byte_search.h"

namespace tracks {
namespace {

// The most characters of a tag's text that are kept.
constexpr std::size_t kTagLimit = kGpxTagSize - 2;

// Where the bytes '<', '>', 'k' and NUL stand among the 64 buffered bytes
// from `base` (fewer at the end of the buffered bytes; the bits past it are
// clear).  Bit i stands for base[i].  Made once for every 64 bytes, these
// masks give most tags' ends, and tell most tags from a point tag, without
// a look at their bytes.
struct Window {
  const unsigned char* base;
  std::uint64_t open;   // '<'
  std::uint64_t close;  // '>'
  std::uint64_t k;
  std::uint64_t nul;
};

inline void load(Window& w, const unsigned char* p, const unsigned char* stop) {
  w.base = p;
  std::uint64_t masks[4];
  byte_masks_64<'<', '>', 'k', '\0'>(p, stop, masks);
  w.open = masks[0];
  w.close = masks[1];
  w.k = masks[2];
  w.nul = masks[3];
}

// What the 'k' at k says of a tag's text [text, end): whether it is the 'k'
// of "trkpt" (kName), of "/trkpt" (kEndName) or neither.  A point tag's
// text holds "trkpt", and not "/trkpt", before its first NUL; every
// "trkpt" is found by its 'k'.
enum class KSays { kNeither, kName, kEndName };

inline KSays what_k_says(const char* text, const char* k, const char* end) {
  if (k - text < 2 || end - k < 3 || std::memcmp(k - 2, "trkpt", 5) != 0) {
    return KSays::kNeither;
  }
  return k - text >= 3 && k[-3] == '/' ? KSays::kEndName : KSays::kName;
}

// Whether the tag's text [text, end) is a point tag.  `limit` receives where
// the searched text ends (the first NUL, or end) when it is one.  A text too
// short to hold the word is passed over at once, as are most tags (ele,
// time and their end tags).
bool is_point_tag(const char* text, const char* end, const char** limit) {
  if (end - text < 5) return false;
  bool found = false;
  const char* p = text;
  while ((p = find_first_of<'k', '\0'>(p, end)) != nullptr && *p != '\0') {
    KSays says = what_k_says(text, p, end);
    if (says == KSays::kEndName) return false;
    if (says == KSays::kName) found = true;
    ++p;
  }
  *limit = p != nullptr ? p : end;
  return found;
}

// is_point_tag for a tag whose text is the window's bytes [text, end), from
// the masks: only the 'k's before the first NUL are looked at.
bool is_point_tag(const Window& w, std::size_t text, std::size_t end,
                  const char** limit) {
  std::uint64_t range = ((std::uint64_t{1} << (end - text)) - 1) << text;
  std::uint64_t ks = w.k & range;
  std::uint64_t nuls = w.nul & range;
  if (nuls != 0) {
    end = static_cast<std::size_t>(std::countr_zero(nuls));
    ks &= (nuls & -nuls) - 1;
  }
  const char* base = reinterpret_cast<const char*>(w.base);
  bool found = false;
  for (; ks != 0; ks &= ks - 1) {
    KSays says =
        what_k_says(base + text, base + std::countr_zero(ks), base + end);
    if (says == KSays::kEndName) return false;
    if (says == KSays::kName) found = true;
  }
  *limit = base + end;
  return found;
}

}  // namespace

int read_tag(InputStream& input, char* buffer, int size) {
  buffer[0] = '\0';
  buffer[size - 1] = '\0';

  // Drop everything up to and including the next '<', a buffered block at a
  // time.
  for (;;) {
    const unsigned char* p = input.data();
    std::size_t available = static_cast<std::size_t>(input.end() - p);
    const auto* open =
        static_cast<const unsigned char*>(std::memchr(p, '<', available));
    if (open != nullptr) {
      input.advance(static_cast<std::size_t>(open - p) + 1);
      break;
    }
    input.advance(available);
    if (!input.refill()) return -1;
  }

  // Keep the text up to the '>' or the limit.  At the limit the next byte is
  // not read: the rest of a long tag stays in the input.
  const std::size_t room = static_cast<std::size_t>(size - 2);
  std::size_t count = 0;
  while (count < room) {
    const unsigned char* p = input.data();
    std::size_t available = static_cast<std::size_t>(input.end() - p);
    if (available == 0) {
      if (!input.refill()) return -2;
      continue;
    }
    std::size_t take = available < room - count ? available : room - count;
    const auto* close =
        static_cast<const unsigned char*>(std::memchr(p, '>', take));
    if (close != nullptr) {
      std::size_t n = static_cast<std::size_t>(close - p);
      std::memcpy(buffer + count, p, n);
      count += n;
      input.advance(n + 1);  // the '>' is consumed, not kept
      break;
    }
    std::memcpy(buffer + count, p, take);
    count += take;
    input.advance(take);
  }
  buffer[count] = '\0';
  return 0;
}

// Three ways to a tag, fastest first: whole in the 64-byte window, from its
// masks; in place in the buffered block, found with memchr; through read_tag
// and the tag buffer when the block's end cuts it.  p is the scan pointer
// (see the note in the header): the stream is told how far it got only
// before a return, a refill or a read_tag.
bool TagScanner::next_point_tag(InputStream& input, PointTag& tag) {
  const unsigned char* p = input.data();  // outside a tag
  const unsigned char* stop = input.end();
  Window w;
  load(w, p, stop);
  for (;;) {
    // Most tags lie whole in the window: their ends come from the masks, and
    // a tag without a 'k' is passed over without a look at its text.  p
    // lies within the window or just past it.
    std::size_t offset = static_cast<std::size_t>(p - w.base);
    std::uint64_t opens = offset < 64 ? w.open >> offset : 0;
    if (opens == 0) {
      p = stop - w.base > 64 ? w.base + 64 : stop;
      if (p == stop) {
        input.advance(static_cast<std::size_t>(stop - input.data()));
        if (!input.refill()) return false;
        p = input.data();
        stop = input.end();
      }
      load(w, p, stop);
      continue;
    }
    const unsigned char* open = p + std::countr_zero(opens);
    std::size_t text = static_cast<std::size_t>(open - w.base) + 1;
    std::uint64_t closes = text < 64 ? w.close >> text : 0;
    if (closes != 0) {
      // Shorter than 63 characters, so within the limit.
      int length = std::countr_zero(closes);
      const unsigned char* begin = w.base + text;
      p = begin + length + 1;
      const char* limit;
      if (is_point_tag(w, text, text + static_cast<std::size_t>(length),
                       &limit)) {
        input.advance(static_cast<std::size_t>(p - input.data()));
        tag.text = reinterpret_cast<const char*>(begin);
        tag.limit = limit;
        return true;
      }
      continue;
    }
    // The tag runs past the window: look again from its '<', once.
    if (open != w.base && stop - open >= 64) {
      load(w, open, stop);
      p = open;
      continue;
    }

    // A long tag, or one near the end of the buffered block.  It is taken
    // in place where its '>' or its limit lies in the block; else it goes
    // through the tag buffer.
    const unsigned char* first = open + 1;
    std::size_t available = static_cast<std::size_t>(stop - first);
    std::size_t window = available < kTagLimit ? available : kTagLimit;
    const auto* close =
        static_cast<const unsigned char*>(std::memchr(first, '>', window));
    const char* begin;
    const char* end;
    if (close != nullptr || available >= kTagLimit) {
      std::size_t length = close != nullptr
                               ? static_cast<std::size_t>(close - first)
                               : kTagLimit;
      begin = reinterpret_cast<const char*>(first);
      end = begin + length;
      // The '>' is consumed; at the limit the rest of the tag stays.
      p = first + length + (close != nullptr ? 1 : 0);
      input.advance(static_cast<std::size_t>(p - input.data()));
    } else {
      input.advance(static_cast<std::size_t>(open - input.data()));
      if (read_tag(input, tag_buffer_, kGpxTagSize) != 0) return false;
      begin = tag_buffer_;
      end = begin + std::strlen(begin);
      p = input.data();
      stop = input.end();
    }
    const char* limit;
    if (is_point_tag(begin, end, &limit)) {
      tag.text = begin;
      tag.limit = limit;
      return true;
    }
    load(w, p, stop);
  }
}

}  // namespace tracks
