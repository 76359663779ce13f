// Ralder, the converter of GPX files (.gpx): the texts it is known by,
// shared by its main() and the tests.
#ifndef TRACKS_GPX_RALDER_PROGRAM_H_
#define TRACKS_GPX_RALDER_PROGRAM_H_

#include "core/program_info.h"

namespace tracks {

// Ralder's banner, notice and usage line; it reports the point count.
extern const ProgramInfo kRalderProgram;

}  // namespace tracks

#endif  // TRACKS_GPX_RALDER_PROGRAM_H_
