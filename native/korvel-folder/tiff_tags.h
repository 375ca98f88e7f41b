// The TIFF and DNG tags and types the road reads a DNG's raw image by.
#pragma once

#include <cstdint>

namespace korvel::tiff {

// Names the tag and field-type codes of TIFF directory entries, so that values read from a file
// can be compared with them. The numbers belong to the file format and cannot be renumbered. Both
// enums are 16 bits wide, as those fields are in an entry, and being unscoped they compare
// directly with integers.
enum Tag : std::uint16_t {
  kNewSubfileType = 254,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kMake = 271,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kPlanarConfig = 284,
  kTileWidth = 322,
  kTileLength = 323,
  kTileOffsets = 324,
  kTileByteCounts = 325,
  kSubDirectories = 330,
  kSampleFormat = 339,
  kCfaRepeatPatternDim = 33421,
  kCfaPattern = 33422,
  kExifDirectory = 34665,
  kGpsDirectory = 34853,
  kMakerNote = 37500,
  kInteroperabilityDirectory = 40965,
  kDngVersion = 50706,
  kCfaPlaneColor = 50710,
  kCfaLayout = 50711,
  kBlackLevelRepeatDim = 50713,
  kBlackLevel = 50714,
  kBlackLevelDeltaH = 50715,
  kBlackLevelDeltaV = 50716,
  kLinearizationTable = 50712,
  kWhiteLevel = 50717,
  kDngPrivateData = 50740,
  kActiveArea = 50829,
  kMaskedAreas = 50830,
};

// A rational, signed or not, is a pair of 32-bit numbers and takes eight bytes; kIfd is a 32-bit
// offset stored like kLong.
enum Type : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSbyte = 6,
  kUndefined = 7,
  kSshort = 8,
  kSlong = 9,
  kSrational = 10,
  kFloat = 11,
  kDouble = 12,
  kIfd = 13,
};

}  // namespace korvel::tiff
