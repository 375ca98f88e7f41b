// The image check every path makes of an analysis image: the formats it
// accepts and the refusal it gives for the others. An accepted format
// also needs its samples unless the path says otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "OrvImageData.h"
#include "orvGuard.h"

struct OrvAcceptedImageFormat {
  // One bit per accepted metric code (1 << ORV_ROM12 ...); 0 accepts any.
  std::uint32_t metrics;
  OrvImagePacking packing;
  std::int32_t bitsPerPixel;
  // Whether an accepted format without samples is refused.
  bool needsSamples;
  // Whether the refusal's format block has its metric line.
  bool printsMetric;
};

// Beyond the accepted fields, every path asks for pixel-, line- or
// band-interleaved layout, width and height of at least 1, three bands
// and a line stride that is not negative. A refused format: code 1, the
// image format block followed by `refusal`; an accepted one without
// samples (when they are needed): code 1 "No image data (m_pImage pointer
// is NULL).".
OrvErrorPtr orvVerifyImageFormat(const OrvImageData &image, const OrvAcceptedImageFormat &accepted,
                                 const std::string &refusal, const OrvGuardSite &site);

// The closing sentence naming a path: "is not supported by the <name>
// path, version <version>" and `ending`.
std::string orvPathRefusal(const std::string &name, const std::string &version, const char *ending);
