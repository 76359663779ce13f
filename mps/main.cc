// Keswin: MapSource record file (.mps) to Navitel Tracks.bin.
#include <cstdio>

#include "core/run.h"
#include "mps/keswin_program.h"

int main(int argc, char** argv) {
  return tracks::run_converter(tracks::kKeswinConverter,
                               tracks::program_arguments(argc, argv), stdout);
}
