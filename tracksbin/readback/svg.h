// The picture of an image's tracks, as a self-contained SVG document (no
// fonts, scripts or files from elsewhere).
//
// Projection: longitudes are scaled by the cosine of the middle latitude
// of the picture, so shapes keep their proportions there.  When the
// tracks lie across the 180th meridian, the picture runs across it, with
// labels in true longitudes, so such tracks are drawn in one piece.  Each
// track has its own colour, a circle at its start and a square at its
// end.  A light graticule with degree labels, a scale bar
// in km (on the sphere of decoded_image.h) and a caption with the summary
// go with it; the scale bar and the caption lie below the plot, so they
// never cover a track, in text about 11 px high when the picture is shown
// 390 px wide.  Points that, unwound, span more than a turn are drawn in
// their box instead, each meridian labelled once.
#ifndef TRACKS_TRACKSBIN_READBACK_SVG_H_
#define TRACKS_TRACKSBIN_READBACK_SVG_H_

#include <string>

#include "tracksbin/readback/decoded_image.h"

namespace tracks {

// `name` is the file's name, shown in the caption.
std::string svg_text(const DecodedImage& image, const std::string& name);

// `text` fit for XML character data or an attribute: markup characters
// escaped, control characters and bytes that are not UTF-8 replaced by '?'.
std::string xml_text(const std::string& text);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_SVG_H_
