// Tarrow, the converter of OziExplorer track files (.plt): the texts it is
// known by and its point source, for its main(), the page and the tests.
#ifndef TRACKS_PLT_TARROW_PROGRAM_H_
#define TRACKS_PLT_TARROW_PROGRAM_H_

#include "core/program_info.h"

namespace tracks {

// Tarrow's banner, notice and usage line.
extern const ProgramInfo kTarrowProgram;

// Tarrow as a whole: its name, texts and point source.
extern const Converter kTarrowConverter;

}  // namespace tracks

#endif  // TRACKS_PLT_TARROW_PROGRAM_H_
