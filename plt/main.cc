// Tarrow: OziExplorer track point file (.plt) to Navitel Tracks.bin.
#include <cstdio>

#include "core/run.h"
#include "plt/tarrow_program.h"

int main(int argc, char** argv) {
  return tracks::run_converter(tracks::kTarrowConverter,
                               tracks::program_arguments(argc, argv), stdout);
}
