// run_make with the readers of every known format; kept apart so that a
// test can run make over readers of its own without linking these.
#include "tracksbin/make.h"

namespace tracks {

int run_make(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err) {
  return run_make(args, out, err, read_track_file);
}

}  // namespace tracks
