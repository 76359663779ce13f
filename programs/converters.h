// The three converters by name, for the page and for harnesses that run
// them in-process or wrap their point sources.
#ifndef TRACKS_PROGRAMS_CONVERTERS_H_
#define TRACKS_PROGRAMS_CONVERTERS_H_

#include <cstddef>
#include <string_view>

#include "core/program_info.h"

namespace tracks {

// Every converter: Tarrow, Ralder, Keswin.
extern const Converter* const kConverters[];
extern const std::size_t kConverterCount;

// The converter of that name, or nullptr.
const Converter* find_converter(std::string_view name);

}  // namespace tracks

#endif  // TRACKS_PROGRAMS_CONVERTERS_H_
