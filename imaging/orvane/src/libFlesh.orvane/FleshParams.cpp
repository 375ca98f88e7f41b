/*
 * Fills a flesh parameter record with its starting values and prints it as text. The constructor
 * sets the numeric settings in its initializer list and the text buffers in its body, while the
 * table pointers, bn and spare take the null and zero initializers of the class. Nothing here
 * allocates or frees memory, so copies of a record share the tables it points to.
 */
#include "FleshParams.h"

#include <cstring>

FleshParams::FleshParams()
    : axialProb(0.25),
      clipAmount(0.3),
      loff(198),
      soff(-280),
      toff(-1000),
      lscale(384.0),
      sscale(70.0),
      tscale(50.0),
      useAdvanced(1),
      growThreshold(0.0),
      regionThreshold(0.05),
      stOnly(1),
      tSpace(false),
      oneDTable(0),
      beta(0.361),
      frontLitBeta(0.361),
      backLitBeta(0.361),
      fleshPrefAdj(0.0),
      fleshNeutralAim(1640.0),
      fleshCountThresh(0.0125),
      percentFleshAdj(0.5),
      exposureLimit(-4.0),
      writeIntermediateImages(0),
      useSmallAnalysisImage(true),
      darkenOnly(false) {
  // The arrays decay to char pointers in this list, so sizeof text would give the size of a
  // pointer; kTextSize clears the full 4096 bytes. This also leaves a terminator in each buffer,
  // which print relies on for its two text fields.
  for (char *text : {lCondProbKey, sCondProbKey, tCondProbKey, bayesianNetKey, threeDLutKey, intermediateImageDir})
    std::memset(text, 0, kTextSize);
  // Must follow the clearing: the 0 already in the next byte ends the one-character path.
  intermediateImageDir[0] = '.';
}

FleshParams::~FleshParams() = default;

std::ostream &FleshParams::print(std::ostream &stream) const {
  // Pointers are shown as set or unset, so the output does not vary with addresses.
  const auto set = [](const void *pointer) { return pointer != nullptr ? "NOT-NULL" : "NULL"; };
  // The flags go through int because a std::uint8_t would be streamed as a character;
  // writeIntermediateImages is also folded to 0 or 1, so a stored 2 prints as 1.
  return stream << "FleshParams:\n"
                << "clipAmount = " << clipAmount << "\n"
                << "loff = " << loff << "\n"
                << "soff = " << soff << "\n"
                << "toff = " << toff << "\n"
                << "lscale = " << lscale << "\n"
                << "sscale = " << sscale << "\n"
                << "tscale = " << tscale << "\n"
                << "lCondProb = " << set(lCondProb) << "\n"
                << "sCondProb = " << set(sCondProb) << "\n"
                << "tCondProb = " << set(tCondProb) << "\n"
                << "useAdvanced = " << useAdvanced << "\n"
                << "growThreshold = " << growThreshold << "\n"
                << "regionThreshold = " << regionThreshold << "\n"
                << "stOnly = " << stOnly << "\n"
                << "tSpace = " << int{tSpace} << "\n"
                << "oneDTable = " << oneDTable << "\n"
                << "bn = " << set(bn) << "\n"
                << "3dLlutKey = " << threeDLutKey << "\n"
                << "beta = " << beta << "\n"
                << "frontLitBeta = " << frontLitBeta << "\n"
                << "backLitBeta = " << backLitBeta << "\n"
                << "fleshPrefAdj = " << fleshPrefAdj << "\n"
                << "fleshNeutralAim = " << fleshNeutralAim << "\n"
                << "fleshCountThresh = " << fleshCountThresh << "\n"
                << "percentFleshAdj = " << percentFleshAdj << "\n"
                << "exposureLimit = " << exposureLimit << "\n"
                << "intermediateImageDir = " << intermediateImageDir << "\n"
                << "writeIntermediateImages = " << int{writeIntermediateImages != 0} << "\n"
                << "useSmallAnalysisImage = " << int{useSmallAnalysisImage} << "\n"
                << "darkenOnly = " << int{darkenOnly} << "\n";
}

