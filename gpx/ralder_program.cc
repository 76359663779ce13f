#include "gpx/ralder_program.h"

namespace tracks {

const ProgramInfo kRalderProgram = {
    "Navitel .gpx track to Navitel Traks.bin file converter V1.20 \n",
    "Converts the track points of a GPX file (.gpx) into a Navitel "
    "Tracks.bin file.\n",
    "Ralder InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
    true,
};

}  // namespace tracks
