// Ralder: GPX track (.gpx) to Navitel Tracks.bin.
#include <cstdio>

#include "core/run.h"
#include "gpx/ralder_program.h"

int main(int argc, char** argv) {
  return tracks::run_converter(tracks::kRalderConverter,
                               tracks::program_arguments(argc, argv), stdout);
}
