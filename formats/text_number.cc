#include "formats/text_number.h"

#include <cstring>

#include "core/decimal.h"

namespace tracks {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool text_number(const char* text, double& value) {
  while (is_blank(*text)) ++text;
  const char* after = text;
  // The end stays at the start when no number stands there: a sign or a
  // full stop alone is none.
  value = decimal_value(text, text + std::strlen(text), &after);
  if (after == text) return false;
  while (is_blank(*after)) ++after;
  return *after == '\0';
}

bool field_number(const char* begin, const char* end, double& value) {
  while (begin < end && is_blank(*begin)) ++begin;
  const char* after = begin;
  value = decimal_value(begin, end, &after);
  if (after == begin) return false;
  while (after < end && is_blank(*after)) ++after;
  return after == end;
}

}  // namespace tracks
