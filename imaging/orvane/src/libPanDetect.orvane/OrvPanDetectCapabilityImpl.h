// Pan detection of one frame: reduces the analysis image to 36 x 24 cells
// and asks whether its first and last rows lie at film-base density with
// exposed picture two rows further in. Stored as a tag group 9999.
#pragma once

#include <cstdint>

#include "OrvCapabilityParameterPack.h"
#include "OrvCapabilityTagStore.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvPanDetectParams.h"
#include "OrvScene.h"

class OrvPanDetectCapabilityImpl : public OrvObject, public OrvCapabilityTagStore {
 public:
  static constexpr std::int32_t kGroupTag = 9999;
  static constexpr std::int32_t kColumns = 36;
  static constexpr std::int32_t kRows = 24;

  // With a record, that record; else the file of the scene's metric
  // ("pan-pden12", "pan-rim12", "pan-rom12"), else "pan-default", else the
  // defaults.
  OrvPanDetectCapabilityImpl(const OrvScenePtr &scene, const char *key, const OrvPanDetectParams *params);
  ~OrvPanDetectCapabilityImpl() override;

  void analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image);
  // Empties the caller's pack reference: nothing to export.
  void exportPack(OrvErrorPtr &error, OrvCapabilityParameterPackPtr &pack);

  // The verdict: enough modulation for the edge density, or edges at film
  // base alone, and never below the least modulation.
  static bool isPanoramic(const OrvPanDetectParams &params, float densityPercent, float modPercent);
  // A threshold in neutral units as a limit on the sum of three bands.
  static std::int16_t sumThreshold(std::int16_t threshold);

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  std::int32_t extractTags(TagPacker &packer) override;
  std::int32_t readTags(TagPacker &packer) { return extractTags(packer); }

  OrvPanDetectParams params;
  OrvPanDetectResults results;
};
