// The settings shared by the Exif JPEG sinks. Their enumerations are held
// by the sinks' attributes and travel through the graph text format.
#pragma once

class ImaExifSinkCommon {
 public:
  enum dctMethod { DCT_ISLOW = 0, DCT_IFAST = 1, DCT_FLOAT = 2 };
  enum exifVersion { UNSPECIFIED_EXIF_VERSION = 0, EXIF_V2_0 = 1, EXIF_V2_1 = 2, EXIF_V2_2 = 3 };
};
