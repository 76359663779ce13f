// How a run ends early: whoever meets a fatal condition throws a
// StatusError, and the run catches it in one place, prints the message,
// closes what is open and ends with the status.
#ifndef TRACKS_CORE_RUN_ERROR_H_
#define TRACKS_CORE_RUN_ERROR_H_

#include <stdexcept>
#include <string>

#include "core/exit_status.h"

namespace tracks {

// `Status` is the program's own enum of exit statuses, so that only a
// named status can be thrown.
template <typename Status>
class StatusError : public std::runtime_error {
 public:
  StatusError(Status status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  Status status_;
};

// The converters' fatal condition.
using RunError = StatusError<ExitStatus>;

}  // namespace tracks

#endif  // TRACKS_CORE_RUN_ERROR_H_
