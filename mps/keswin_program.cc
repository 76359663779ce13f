#include "mps/keswin_program.h"

namespace tracks {

const ProgramInfo kKeswinProgram = {
    "Navitel .mps track to Navitel Traks.bin file converter V1.20 \n",
    "Converts the tracks of a MapSource file (.mps) into a Navitel "
    "Tracks.bin file.\n",
    "Keswin InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
    false,
};

}  // namespace tracks
