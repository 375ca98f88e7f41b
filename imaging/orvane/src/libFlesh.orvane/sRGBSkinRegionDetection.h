// The skin region detection of one frame: every pixel's colour becomes a
// skin likelihood 0 .. 255, a threshold is picked from the likelihoods
// along strong edges, and the mask of likelier pixels is cleaned, grown and
// (in advanced mode) split into numbered regions. All the work happens in
// the constructor; the object keeps nothing.
//
// Failures raise the plane toolkit's IemError (or a DroskError of the 3-D
// table) to the caller; a failure of the 3-D table is reported first
// (reportSkinTableFailure).
#pragma once

#include <cstdint>
#include <string>

#include "DebugHandler.h"
#include "Iem3DLut.h"
#include "IemImage.h"
#include "IemPlane.h"
#include "IemTPlane.h"

class sRGBSkinRegionDetection {
 public:
  // The fields of the flesh parameter record that the detection reads.
  struct Settings {
    std::int16_t loff = 0, soff = 0, toff = 0;
    double lscale = 1, sscale = 1, tscale = 1;
    // 32 entries each, by bin.
    const double *lCondProb = nullptr;
    const double *sCondProb = nullptr;
    const double *tCondProb = nullptr;
    std::int32_t useAdvanced = 0;
    double growThreshold = 0;
    double regionThreshold = 0;
    std::int32_t stOnly = 0;
    std::int32_t oneDTable = 0;
    bool writeIntermediateImages = false;
  };

  template <class Params>
  static Settings settingsOf(const Params &p) {
    Settings s;
    s.loff = p.loff;
    s.soff = p.soff;
    s.toff = p.toff;
    s.lscale = p.lscale;
    s.sscale = p.sscale;
    s.tscale = p.tscale;
    s.lCondProb = static_cast<const double *>(p.lCondProb);
    s.sCondProb = static_cast<const double *>(p.sCondProb);
    s.tCondProb = static_cast<const double *>(p.tCondProb);
    s.useAdvanced = p.useAdvanced;
    s.growThreshold = p.growThreshold;
    s.regionThreshold = p.regionThreshold;
    s.stOnly = p.stOnly;
    s.oneDTable = p.oneDTable;
    s.writeIntermediateImages = p.writeIntermediateImages != 0;
    return s;
  }

  // `input`: at least three 16-bit planes (red, green, blue code values);
  // `regions`: a 16-bit plane of the input's size, overwritten with region
  // numbers (0 and 255 outside advanced mode); `likelihood` is made to
  // share the likelihood plane; `threshold` receives T. The 3-D table is
  // used when the record's `oneDTable` is 0; `debug` may be null.
  sRGBSkinRegionDetection(const IemImage &input, IemTPlane<short> &regions, IemPlane &likelihood,
                          std::int32_t *threshold, const Iem3DLut &lut, const Settings &settings,
                          DebugHandler *debug, const std::string &frameName);
  // The same with the flesh parameter record (any record with the fields
  // of Settings under their names).
  template <class Params>
  sRGBSkinRegionDetection(const IemImage &input, IemTPlane<short> &regions, IemPlane &likelihood,
                          std::int32_t *threshold, const Iem3DLut &lut, const Params &params, DebugHandler *debug,
                          const std::string &frameName)
      : sRGBSkinRegionDetection(input, regions, likelihood, threshold, lut, settingsOf(params), debug, frameName) {}

  // The likelihood plane (16-bit, 0 .. 255) of the input's colours.
  static IemTPlane<short> skinLikelihood(const IemImage &input, const Iem3DLut &lut, const Settings &settings);
};
