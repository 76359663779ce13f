// How a run ends early: whoever meets a fatal condition throws RunError, and
// the run catches it in one place, prints the message, closes what is open
// and ends with the status.
#ifndef TRACKS_CORE_RUN_ERROR_H_
#define TRACKS_CORE_RUN_ERROR_H_

#include <stdexcept>
#include <string>

#include "core/exit_status.h"

namespace tracks {

class RunError : public std::runtime_error {
 public:
  RunError(ExitStatus status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  ExitStatus status_;
};

}  // namespace tracks

#endif  // TRACKS_CORE_RUN_ERROR_H_
