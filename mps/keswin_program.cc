/*
 * Defines Keswin's banner, notice and usage text, and the Converter that pairs its name and the
 * ".mps" extension with those texts and a factory. The factory builds an MpsSource writing to the
 * given console.
 */
#include "mps/keswin_program.h"

#include <memory>

#include "mps/mps_source.h"

namespace tracks {

const ProgramInfo kKeswinProgram = {
    "Navitel .mps track to Navitel Traks.bin file converter V1.20 \n",
    "Converts the tracks of a MapSource file (.mps) into a Navitel "
    "Tracks.bin file.\n",
    "Keswin InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
    false,
};

namespace {

std::unique_ptr<PointSource> make_source(Console& console) {
  return std::make_unique<MpsSource>(console);
}

}  // namespace

const Converter kKeswinConverter = {"Keswin", ".mps", &kKeswinProgram,
                                    make_source};

}  // namespace tracks
