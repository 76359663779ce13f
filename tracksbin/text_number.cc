#include "tracksbin/text_number.h"

#include "core/decimal.h"

namespace tracks {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether [begin, after), the text that the conversion took as a number,
// holds a digit: a sign or a full stop alone is no number.
bool has_digit(const char* begin, const char* after) {
  for (const char* p = begin; p < after; ++p) {
    if (*p >= '0' && *p <= '9') return true;
  }
  return false;
}

}  // namespace

bool text_number(const char* text, double& value) {
  while (is_blank(*text)) ++text;
  const char* after = text;
  value = decimal_value(text, &after);
  if (!has_digit(text, after)) return false;
  while (is_blank(*after)) ++after;
  return *after == '\0';
}

bool field_number(const char* begin, const char* end, double& value) {
  while (begin < end && is_blank(*begin)) ++begin;
  const char* after = begin;
  value = decimal_value(begin, end, &after);
  if (!has_digit(begin, after)) return false;
  while (after < end && is_blank(*after)) ++after;
  return after == end;
}

}  // namespace tracks
