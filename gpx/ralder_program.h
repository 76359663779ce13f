// Ralder, the converter of GPX files (.gpx): the texts it is known by
// and its point source, for its main(), the page and the tests.
#ifndef TRACKS_GPX_RALDER_PROGRAM_H_
#define TRACKS_GPX_RALDER_PROGRAM_H_

#include "core/program_info.h"

namespace tracks {

// Ralder's banner, notice and usage line; it reports the point count.
extern const ProgramInfo kRalderProgram;

// Ralder as a whole: its name, texts and point source.
extern const Converter kRalderConverter;

}  // namespace tracks

#endif  // TRACKS_GPX_RALDER_PROGRAM_H_
