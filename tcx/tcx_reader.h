// The tracks of a TCX file (Garmin Training Center XML), for tracksbin make.
//
// The file is XML whose root element is `TrainingCenterDatabase` (TCX v2,
// with or without a namespace prefix).  Elements count in the root's
// namespace alone, so extensions never add points:
//
//   TrainingCenterDatabase / Activities / Activity / Lap / Track / Trackpoint
//   TrainingCenterDatabase / Courses / Course / Track / Trackpoint
//
// and the Activity of each FirstSport and NextSport of an
// Activities / MultiSportSession alike.
//
// Each Activity and each Course is one track; the laps and Track elements
// within it split one recording and start no track of their own.  A
// Trackpoint holds
//
//   Time                                  ISO 8601, e.g. 2024-05-01T08:30:15Z
//   Position / LatitudeDegrees            decimal degrees, -90..90
//   Position / LongitudeDegrees           decimal degrees, -180..180
//
// A Trackpoint without a Position (no fix at the time), or whose
// coordinates are no numbers or lie off the globe, is passed over; one
// whose Time is missing or unreadable keeps its place without a time.
// Everything else (laps' totals, heart rate, extensions, a course's
// points of interest) is not read.  A file that breaks off after some
// points keeps them with a warning; one that breaks off before any point
// is refused.
#ifndef TRACKS_TCX_TCX_READER_H_
#define TRACKS_TCX_TCX_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Reads the file's tracks from where the stream stands into `file`.
// Throws TrackFileError when the root element is not TrainingCenterDatabase
// or the XML breaks off before the first point.
void read_tcx(InputStream& input, const ReadOptions& options, TrackFile& file);

// Whether the file's root element is TrainingCenterDatabase.
bool looks_like_tcx(const FileHead& head);

}  // namespace tracks

#endif  // TRACKS_TCX_TCX_READER_H_
