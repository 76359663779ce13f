// tracksbin: makes a Navitel Tracks.bin from track files, and reads one
// back as a summary, GPX, GeoJSON or a picture.
#include <cstdio>

#include "core/run.h"
#include "tracksbin/tracksbin.h"

int main(int argc, char** argv) {
  return tracks::run_tracksbin(tracks::program_arguments(argc, argv), stdout,
                               stderr);
}
