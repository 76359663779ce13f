/*
 * Lists the converters in one table with its length, and finds one by exact name with a linear
 * search.
 */
#include "programs/converters.h"

#include "gpx/ralder_program.h"
#include "mps/keswin_program.h"
#include "plt/tarrow_program.h"

namespace tracks {

const Converter* const kConverters[] = {
    &kTarrowConverter,
    &kRalderConverter,
    &kKeswinConverter,
};
const std::size_t kConverterCount = sizeof kConverters / sizeof kConverters[0];

// Case matters; an unknown name gives nullptr.
const Converter* find_converter(std::string_view name) {
  for (const Converter* converter : kConverters) {
    if (name == converter->name) return converter;
  }
  return nullptr;
}

}  // namespace tracks
