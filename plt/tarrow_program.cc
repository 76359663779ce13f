#include "plt/tarrow_program.h"

namespace tracks {

const ProgramInfo kTarrowProgram = {
    "OziExplorer .plt to Navitel Traks.bin file converter V1.20 \n",
    "Converts an OziExplorer track (.plt) into a Navitel Tracks.bin file.\n",
    "Tarrow InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
    false,
};

}  // namespace tracks
