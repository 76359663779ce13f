// The values of the options of `tracksbin make` that choose what goes into
// the image: each parser takes the option's text and returns its value, or
// a message for the user that names the text but not the option (the
// caller puts the option's name in front, as in "--gap: ...").
//
//   UTC offset   +H, +HH, +HHMM or +HH:MM, the sign required (- for west),
//                from -12:00 to +14:00, minutes 00..59: "+3", "+03:00",
//                "-0330".  "Z" and "0" mean +00:00.
//   WHEN         YYYY-MM-DD, or that followed by T (or a blank) and HH:MM or
//                HH:MM:SS, on the local clock; year 0001..9999, a real date,
//                hour 00..23.  As the end of a span it stands for the whole
//                last unit given: a date to the end of that day, HH:MM to
//                the end of that minute.
//   MINUTES      a positive decimal number with a full stop for fractions
//                ("0.5" is 30 s), up to 10^7 (19 years), taken to the
//                millisecond; no sign, no exponent.
//   KM/H         a positive decimal number as above, up to 10^6.
#ifndef TRACKS_TRACKSBIN_MAKE_OPTION_VALUES_H_
#define TRACKS_TRACKSBIN_MAKE_OPTION_VALUES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tracks {

// A parsed value or the message that says why the text is none.
template <typename T>
class OptionValue {
 public:
  OptionValue(T value) : result_(std::move(value)) {}
  static OptionValue error(std::string message) {
    return OptionValue(std::move(message), 0);
  }

  bool ok() const { return result_.index() == 0; }
  const T& value() const { return std::get<0>(result_); }
  const std::string& message() const { return std::get<1>(result_); }

 private:
  OptionValue(std::string message, int) : result_(std::move(message)) {}
  std::variant<T, std::string> result_;
};

// The offset east of UTC in minutes.
OptionValue<std::int32_t> parse_utc_offset(std::string_view text);

// A WHEN as the span it names on the local clock, in local milliseconds
// (see local_time.h): [begin, end), end the start of the next day, minute
// or second after the last unit given.
struct LocalSpan {
  std::int64_t begin;
  std::int64_t end;
};
OptionValue<LocalSpan> parse_when(std::string_view text);

// MINUTES in milliseconds, at least 1.
OptionValue<std::int64_t> parse_minutes(std::string_view text);

// KM/H as given.
OptionValue<double> parse_speed(std::string_view text);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_OPTION_VALUES_H_
