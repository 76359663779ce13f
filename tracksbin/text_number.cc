#include "tracksbin/text_number.h"

#include "core/decimal.h"

namespace tracks {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool field_number(const char* begin, const char* end, double& value) {
  while (begin < end && is_blank(*begin)) ++begin;
  const char* after = begin;
  value = decimal_value(begin, end, &after);
  // A sign or a full stop alone is no number.
  bool digit = false;
  for (const char* p = begin; p < after && !digit; ++p) {
    digit = *p >= '0' && *p <= '9';
  }
  if (!digit) return false;
  while (after < end && is_blank(*after)) ++after;
  return after == end;
}

}  // namespace tracks
