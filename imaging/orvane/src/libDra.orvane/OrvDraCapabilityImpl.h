// The working part of the dynamic-range adjustment: from a frame's
// luminance histogram, and optionally its edge histogram, the effective
// tonal range, and from that a table of maxValue + 1 entries that keeps the
// mid-tones and fits the range onto the paper through the lighting's
// curves.
//
// The native library lays this object out itself in guest memory and runs
// generateLut on it, so generateLut reads only `params` and `results`,
// allocates nothing, throws nothing and takes no lock.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvCapability.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvDraParams.h"
#include "OrvImageData.h"
#include "OrvScene.h"
#include "OrvDraResults.h"
#include "OrvObject.h"
#include "TagStoreAble.h"

class OrvDraCapabilityImpl : public OrvObject, public TagStoreAble {
 public:
  // The record is copied and validated; a failure is the status (105).
  explicit OrvDraCapabilityImpl(const OrvDraParams &record);
  // Without a record, the one the cache holds under "dra-default-default"
  // (the default record when it holds none); the scene must belong to an
  // order. The key is not used.
  OrvDraCapabilityImpl(const OrvScenePtr &scene, const std::string &key, const OrvDraParams *record = nullptr);
  ~OrvDraCapabilityImpl() override;

  // Zeroes the results and allocates the histograms asked for, the work
  // histogram and the table for `count` fine bins; on failure nothing is
  // left allocated.
  OrvErrorPtr &allocateMemory(OrvErrorPtr &error, std::int32_t count, bool withLuminance, bool withEdges);
  void freeMemory();
  // Everything but the table.
  void freeHistograms();

  // The table from the histograms in `results`, moved through `remap`
  // (null: as they are) first. Curve entries and bins outside the tables
  // are taken as the nearest entry. Never fails.
  OrvErrorPtr &generateLut(OrvErrorPtr &error, std::int32_t lightingType, const std::int16_t *remap);

  // The table from the luminance of the analysis image (three signed
  // 16-bit samples a pixel) and the scene's lighting. Unless the facade
  // keeps data, only the table survives.
  OrvErrorPtr analyze(const OrvScenePtr &scene, OrvCapability *facade, const OrvImageData &image);
  // The table from the caller's histograms (maxValue + 1 counts each,
  // either may be null) moved through `remap`, composed with `remap` after.
  OrvErrorPtr analyzeData(const OrvScenePtr &scene, OrvCapability *facade, const std::int32_t *luminance,
                          const std::int32_t *edges, const std::int16_t *remap);
  // A new pack "dra": the forward matrix, the 4096-entry table, the
  // inverse matrix.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr getParams(OrvDraParams &record) const;
  // The pointers still name the implementation's arrays.
  OrvErrorPtr getResults(OrvDraResults &record) const;
  static std::ostream &printResults(std::ostream &stream, const OrvDraResults &results);

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  std::int32_t extractTags(TagPacker &packer) override;
  std::int32_t readTags(TagPacker &packer) { return extractTags(packer); }

  OrvDraParams params;
  OrvDraResults results;
  // The tag header: the facade whose isAnalysisEnabled, isExportEnabled
  // and isAnalysisComplete the tagged form carries as tags 2 to 4 (and
  // stores back when read). Null after construction; the facade sets it.
  // Without one, a fresh facade's flags (1, 1, 0) are written and the read
  // ones dropped.
  OrvCapability *tagHeader = nullptr;

 private:
  // One histogram through the remap table, coarse bins and range.
  // Validation, then everything freed and allocated afresh.
  OrvErrorPtr prepare(bool withLuminance, bool withEdges);
  // The lighting from the scene, the table, and what survives.
  OrvErrorPtr finish(const OrvScenePtr &scene, OrvCapability *facade, const std::int16_t *remap);
  void rangeOf(std::int32_t *hist, std::int32_t *largeHist, std::int32_t *cumHist, const std::int16_t *remap,
               std::int32_t &total, std::int16_t &low, std::int16_t &high);
};
