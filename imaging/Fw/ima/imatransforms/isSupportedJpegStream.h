// Whether a file holds a JPEG stream of a frame type the codec decodes:
// baseline, extended or progressive Huffman (SOF0, SOF1, SOF2) or
// arithmetic (SOF9, SOF10). Lossless and hierarchical frames, and streams
// that end before a frame, are not. A length word below 2 ends the walk
// with "no": it would step backwards.
#pragma once

#include "DroskPlatform.h"

bool isSupportedJpegStream(drosk_platform::File &file);
