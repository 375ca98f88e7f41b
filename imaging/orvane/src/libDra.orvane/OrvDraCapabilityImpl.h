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

#include "OrvDraParams.h"
#include "OrvDraResults.h"
#include "OrvObject.h"
#include "TagStoreAble.h"

class OrvDraCapabilityImpl : public OrvObject, public TagStoreAble {
 public:
  // The record is copied and validated; a failure is the status (105).
  explicit OrvDraCapabilityImpl(const OrvDraParams &record);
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

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  std::int32_t extractTags(TagPacker &packer) override;
  std::int32_t readTags(TagPacker &packer) { return extractTags(packer); }

  OrvDraParams params;
  OrvDraResults results;
  // Three header bytes of the tagged form; the implementation never has
  // one of its own.
  std::uint8_t *tagHeader = nullptr;

 private:
  // One histogram through the remap table, coarse bins and range.
  void rangeOf(std::int32_t *hist, std::int32_t *largeHist, std::int32_t *cumHist, const std::int16_t *remap,
               std::int32_t &total, std::int16_t &low, std::int16_t &high);
};
