// The enumerations of the JPEG codec library (znjpegi) that its callers
// pass and receive.
#pragma once

#include <cstdint>

// Which implementation a codec object uses. Both select the one codec this
// library has.
enum JpegImpl : std::int32_t {
  JpegImplStandard = 0,
  JpegImplIntel = 1,
};

// 0 is success; any other value names the failure.
enum JpegStatus : std::int32_t {
  JpegOk = 0,
  // A call out of order, or an argument the codec cannot take.
  JpegBadCall = 1,
  // The coder refused the data (a corrupt or unsupported stream).
  JpegCodecError = 2,
  // A named file did not open.
  JpegCannotOpen = 3,
  // The stream is cut short or its data is damaged.
  JpegCorruptData = 4,
  // The output buffer is too small for the compressed stream.
  JpegBufferFull = 5,
  // The frame's sample precision is not 8 bits.
  JpegUnsupportedPrecision = 6,
  // The stream does not carry what was asked for.
  JpegNotPresent = 7,
};

enum JpegState : std::int32_t {
  JpegStateIdle = 0,
  JpegStateStarted = 1,
  JpegStateFailed = 3,
};

enum JpegColorSpace : std::int32_t {
  JpegRGB = 0,
  JpegColorSpace1 = 1,
  JpegYCbCr = 2,
  JpegYCC = 3,
  JpegRGBA = 4,
  JpegRGBA2 = 5,
  JpegYCbCrA = 6,
  JpegYCbCrALegacy = 7,
  JpegYCCA = 8,
  JpegYCCK = 9,
  JpegCMYK = 10,
  JpegGrayscale = 11,
  JpegOther = 12,
  JpegColorSpace13 = 13,
};

enum JpegDCTMethod : std::int32_t {
  JpegDCTSlowInteger = 0,
  JpegDCTFastInteger = 1,
  JpegDCTFloat = 2,
};

// Full size, then a half, a quarter and an eighth of it.
enum JpegScaleFactor : std::int32_t {
  JpegScaleFull = 0,
  JpegScaleHalf = 1,
  JpegScaleQuarter = 2,
  JpegScaleEighth = 3,
};

// How the chroma of a colour image is sampled when it is compressed.
enum JpegSubSampling : std::int32_t {
  // Chroma at half width and half height (the codec's default).
  JpegSubSampling420 = 0,
  // Chroma at half width.
  JpegSubSampling422 = 1,
  // Chroma at full size.
  JpegSubSampling444 = 2,
};
