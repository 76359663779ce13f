/*
 * Splits a byte stream into numbered, non-empty lines and converts six-digit DDMMYY and HHMMSS
 * fields into days and milliseconds. LogLines::next is called repeatedly. ends_ and after_cr_
 * carry across calls, so a CR that ends one line and an LF that opens the next call count as one
 * line end. The line end that stops a line is left in the input and counted at the start of the
 * following call.
 */
#include "logtext/log_lines.h"

#include "core/byte_search.h"

namespace tracks {

bool LogLines::next(std::string& line) {
  line.clear();
  overlong_ = false;
  cut_ = false;
  // Line ends left from the line before, and empty lines.
  for (;;) {
    const unsigned char* p = input_.data();
    const unsigned char* end = input_.end();
    for (; p < end && (*p == '\n' || *p == '\r'); ++p) {
      // A CR always counts. An LF counts only when it does not follow a CR, so CR LF counts once.
      // For "\r\n\na": CR makes 1, the LF after it adds nothing, the lone LF makes 2, and "a" is
      // numbered 3.
      if (*p == '\r' || !after_cr_) ++ends_;
      after_cr_ = *p == '\r';
    }
    input_.advance(static_cast<std::size_t>(p - input_.data()));
    // A byte that ends no line starts the line. If only line ends remain and no refill comes, the
    // input is over.
    if (p < end) break;
    if (!input_.refill()) return false;
  }
  // A content byte breaks any CR LF pairing, so an LF after this line counts on its own.
  after_cr_ = false;
  // The line end after this line is not yet counted; it is counted by the next call.
  number_ = ends_ + 1;
  for (;;) {
    const unsigned char* p = input_.data();
    const unsigned char* q = find_first_of<'\n', '\r'>(p, input_.end());
    if (q == nullptr) q = input_.end();
    std::size_t n = static_cast<std::size_t>(q - p);
    // line.size() never exceeds kept_, because every append is capped at room.
    std::size_t room = kept_ - line.size();
    // With kept 3 and "abcdef": n is 6 and room is 3, so "abc" is kept and overlong_ is set. Later
    // blocks of the same line find room 0.
    if (n > room) overlong_ = true;
    line.append(reinterpret_cast<const char*>(p), n < room ? n : room);
    input_.advance(n);
    // The line end stays unconsumed for the skip loop of the next call.
    if (q < input_.end()) return true;
    if (!input_.refill()) {
      // The input ended without a line end: the line is returned but marked cut.
      cut_ = true;
      return true;
    }
  }
}

std::string tally_warning(const LineTally& tally, const char* one,
                          const char* many, const char* what) {
  std::string text = std::to_string(tally.count) + " ";
  text += tally.count == 1 ? one : many;
  text += " ";
  text += what;
  text += tally.count == 1 ? ", at line " : ", the first at line ";
  return text + std::to_string(tally.first_line);
}

bool digits_value(const char* text, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool ddmmyy_days(const char* text, std::int64_t& days) {
  int day, month, yy;
  if (!digits_value(text, 2, day) || !digits_value(text + 2, 2, month) ||
      !digits_value(text + 4, 2, yy)) {
    return false;
  }
  // 80 to 99 give 1980 to 1999, and 00 to 79 give 2000 to 2079. For example, "311279" is
  // 2079-12-31.
  int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30,
                                       31, 31, 30, 31, 30, 31};
  // The table allows 29 February. It is refused below unless the year is leap: 2000 is leap
  // (divisible by 400) and 2023 is not.
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] ||
      (month == 2 && day == 29 && !leap)) {
    return false;
  }
  days = days_from_civil(year, month, day);
  return true;
}

bool hhmmss_ms(const char* text, std::int64_t& ms) {
  int hours, minutes, seconds;
  if (!digits_value(text, 2, hours) || !digits_value(text + 2, 2, minutes) ||
      !digits_value(text + 4, 2, seconds) || hours > 23 || minutes > 59 ||
      seconds > 59) {
    return false;
  }
  // The final multiply is in 64 bits. For example, 23:59:59 gives 86399 * 1000 = 86399000.
  ms = ((hours * 60 + minutes) * 60 + seconds) * std::int64_t{1000};
  return true;
}

}  // namespace tracks
