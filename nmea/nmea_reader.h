// The track of an NMEA 0183 log, for tracksbin make.
//
// The log is text, one sentence a line:
//
//   $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//   $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//
//   $        starts the sentence; a line may carry bytes before it (the last
//            $ of a line counts)
//   GPRMC    the address: a two-byte talker (GP, GN, GL, GA, BD, ...) and
//            the sentence type; RMC and GGA are read, others passed over
//   ,...     comma-separated fields
//   *HH      optional: two hex digits, the XOR of every byte between $ and *
//   CR LF    ends the line (LF or CR alone are taken too)
//
// RMC fields: time hhmmss[.ss], status (A valid, V not), latitude
// ddmm.mmmm, N/S, longitude dddmm.mmmm, E/W, speed, course, date ddmmyy
// (yy from 80 on is 19yy, else 20yy), ...
// GGA fields: time, latitude, N/S, longitude, E/W, fix quality (0 no fix),
// satellites, HDOP, altitude, ...
//
// A fix is taken from an RMC of status A and a GGA of quality above 0, once
// per time of day: the RMC and GGA of one fix give one point.  Times are
// UTC; the date comes from the last RMC, and moves on a day when a GGA's
// time of day falls back by more than 12 hours (midnight crossed before the
// next RMC).  GGA fixes before the first RMC date wait for it and are dated
// back from it; when no RMC ever gives a date, they keep no time.
//
// The whole log is one track.
#ifndef TRACKS_NMEA_NMEA_READER_H_
#define TRACKS_NMEA_NMEA_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether the first bytes of a file begin an NMEA log: the first line, or
// the second after a first line cut at its start, is a sentence with a
// well-formed address (and a right checksum when it has one).
bool looks_like_nmea(const FileHead& head);

// Reads the log's fixes from the stream's start into `file`.  Throws
// TrackFileError when it holds no valid fix.
void read_nmea(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_NMEA_NMEA_READER_H_
