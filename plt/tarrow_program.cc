/*
 * Defines Tarrow's texts and its converter entry, which pairs the name and the .plt extension with
 * a factory that makes a new PltSource on each call.
 */
#include "plt/tarrow_program.h"

#include <memory>

#include "plt/plt_source.h"

namespace tracks {

const ProgramInfo kTarrowProgram = {
    "OziExplorer .plt to Navitel Traks.bin file converter V1.20 \n",
    "Converts an OziExplorer track (.plt) into a Navitel Tracks.bin file.\n",
    "Tarrow InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
    false,
};

namespace {

// The console is not used.
std::unique_ptr<PointSource> make_source(Console&) {
  return std::make_unique<PltSource>();
}

}  // namespace

const Converter kTarrowConverter = {"Tarrow", ".plt", &kTarrowProgram,
                                    make_source};

}  // namespace tracks
