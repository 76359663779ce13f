// Keswin, the converter of MapSource record files (.mps): the texts it is
// known by, shared by its main() and the tests.
#ifndef TRACKS_MPS_KESWIN_PROGRAM_H_
#define TRACKS_MPS_KESWIN_PROGRAM_H_

#include "core/program_info.h"

namespace tracks {

// Keswin's banner, notice and usage line.
extern const ProgramInfo kKeswinProgram;

}  // namespace tracks

#endif  // TRACKS_MPS_KESWIN_PROGRAM_H_
