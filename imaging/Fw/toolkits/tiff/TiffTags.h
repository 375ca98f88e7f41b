// Field types and the tag numbers the toolkit itself looks at.
#pragma once

#include <cstdint>

namespace tiff_tags {

enum FieldType : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSByte = 6,
  kUndefined = 7,
  kSShort = 8,
  kSLong = 9,
  kSRational = 10,
  kFloat = 11,
  kDouble = 12,
};

// Bytes per value; 0 outside the known types.
inline std::uint32_t fieldSize(std::uint32_t type) {
  switch (type) {
    case kByte: case kAscii: case kSByte: case kUndefined: return 1;
    case kShort: case kSShort: return 2;
    case kLong: case kSLong: case kFloat: return 4;
    case kRational: case kSRational: case kDouble: return 8;
    default: return 0;
  }
}

constexpr std::uint32_t kNewSubfileType = 254;
constexpr std::uint32_t kImageWidth = 256;
constexpr std::uint32_t kImageLength = 257;
constexpr std::uint32_t kBitsPerSample = 258;
constexpr std::uint32_t kCompression = 259;
constexpr std::uint32_t kPhotometric = 262;
constexpr std::uint32_t kThreshholding = 263;
constexpr std::uint32_t kFillOrder = 266;
constexpr std::uint32_t kStripOffsets = 273;
constexpr std::uint32_t kOrientation = 274;
constexpr std::uint32_t kSamplesPerPixel = 277;
constexpr std::uint32_t kRowsPerStrip = 278;
constexpr std::uint32_t kStripByteCounts = 279;
constexpr std::uint32_t kPlanarConfig = 284;
constexpr std::uint32_t kGrayResponseUnit = 290;
constexpr std::uint32_t kResolutionUnit = 296;
constexpr std::uint32_t kTileWidth = 322;
constexpr std::uint32_t kTileLength = 323;
constexpr std::uint32_t kTileOffsets = 324;
constexpr std::uint32_t kTileByteCounts = 325;
constexpr std::uint32_t kSubIFDs = 330;
constexpr std::uint32_t kYCbCrSubsampling = 530;
constexpr std::uint32_t kImageDepth = 32997;
constexpr std::uint32_t kTileDepth = 32998;
constexpr std::uint32_t kMakerDirectory = 33424;
constexpr std::uint32_t kSoundDirectory = 33426;
constexpr std::uint32_t kExifDirectory = 34665;
constexpr std::uint32_t kGpsDirectory = 34853;
constexpr std::uint32_t kInteroperabilityDirectory = 40965;

// In a sound directory: the audio byte counts and offsets.
constexpr std::uint32_t kAudioByteCounts = 259;
constexpr std::uint32_t kAudioOffsets = 260;

constexpr std::uint32_t kCompressionNone = 1;
constexpr std::uint32_t kCompressionPackBits = 32773;
constexpr std::uint32_t kPhotometricYCbCr = 6;

// The RowsPerStrip that a directory without the entry answers before its
// value is derived, and the value that means "the whole image".
constexpr std::uint32_t kDefaultRowsPerStrip = 2147483647u;
constexpr std::uint32_t kWholeImage = 4294967295u;

}  // namespace tiff_tags
