/*
 * Defines the Ralder converter's two constants: its program texts and a source factory that
 * ignores the Console it is given and returns a new GpxSource owned by the caller.
 */
#include "gpx/ralder_program.h"

#include <memory>

#include "gpx/gpx_source.h"

namespace tracks {

const ProgramInfo kRalderProgram = {
    "Navitel .gpx track to Navitel Traks.bin file converter V1.20 \n",
    "Converts the track points of a GPX file (.gpx) into a Navitel "
    "Tracks.bin file.\n",
    "Ralder InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
    true,
};

namespace {

// The Console argument is unused; every call builds a fresh GpxSource.
std::unique_ptr<PointSource> make_source(Console&) {
  return std::make_unique<GpxSource>();
}

}  // namespace

const Converter kRalderConverter = {"Ralder", ".gpx", &kRalderProgram,
                                    make_source};

}  // namespace tracks
