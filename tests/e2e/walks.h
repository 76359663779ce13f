// The three-point walk of kThreePoints as a file of each program's format,
// each made in its program's own test file.
#ifndef TRACKS_TESTS_E2E_WALKS_H_
#define TRACKS_TESTS_E2E_WALKS_H_

#include <string>

namespace tracks {

std::string tarrow_walk();  // .plt
std::string keswin_walk();  // .mps
std::string ralder_walk();  // .gpx

}  // namespace tracks

#endif  // TRACKS_TESTS_E2E_WALKS_H_
