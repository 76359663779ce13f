// Keswin, the converter of MapSource record files (.mps): the texts it is
// known by and its point source, for its main(), the page and the tests.
#ifndef TRACKS_MPS_KESWIN_PROGRAM_H_
#define TRACKS_MPS_KESWIN_PROGRAM_H_

#include "core/program_info.h"

namespace tracks {

// Keswin's banner, notice and usage line.
extern const ProgramInfo kKeswinProgram;

// Keswin as a whole: its name, texts and point source.
extern const Converter kKeswinConverter;

}  // namespace tracks

#endif  // TRACKS_MPS_KESWIN_PROGRAM_H_
