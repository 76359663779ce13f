// The exit statuses of the converters, named once for the code and the
// tests.  A failure that ends a run takes its status with it in a RunError.
#ifndef TRACKS_CORE_EXIT_STATUS_H_
#define TRACKS_CORE_EXIT_STATUS_H_

namespace tracks {

enum ExitStatus : int {
  kExitWritten = 0,           // the output file was written
  kExitUsage = 1,             // bad command line; the usage text was shown
  kExitOpenOrFormat = 2,      // input open or read, header, or output open
  kExitWriteFailure = 3,      // the output file could not be written
  kExitNoStartPosition = 11,  // where the points begin cannot be had
  kExitTooFewPoints = 12,     // fewer than 2 points
  kExitConvertingPass = 13,   // seek back failed, or a point missing the
                              // second time
};

}  // namespace tracks

#endif  // TRACKS_CORE_EXIT_STATUS_H_
