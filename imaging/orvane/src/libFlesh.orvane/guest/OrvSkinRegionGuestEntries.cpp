// Entries of the skin region labelling, detection and evidence, for the
// checks that hold the emulated DLL against the host build on the same
// planes.
#include <cstring>
#include <vector>

#include "Iem3DLut.h"
#include "IemImage.h"
#include "KorvelIMAuEntries.h"
#include "LabelPlane.h"
#include "OrvFleshSkinDetector.h"
#include "sRGBSkinRegionDetection.h"
#include "sdEvCollector.h"

namespace orv_skin_region_guest_entries {

// Each entry returns this value for a caught exception, so that none crosses the C boundary.
constexpr std::uint32_t kRaised = 0xFFFFFFFFu;
// The evidence entry refuses a plane with a larger label before it writes anything, so the last
// row of `values` it can start is row 254, at double 5080.
constexpr std::int32_t kMostRegions = 255;

// The samples are packed without gaps: with 5 columns, row 2 starts at sample 10. The copy goes
// row by row through getRow, so it assumes nothing about how the plane spaces its own rows.
IemTPlane<short> planeOf(const std::int16_t *samples, std::int32_t rows, std::int32_t cols) {
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t i = 0; i < rows; ++i)
    std::memcpy(plane.getRow(i), samples + static_cast<std::size_t>(i) * cols, sizeof(short) * cols);
  return plane;
}

// The size comes from the plane, so `out` must have room for that plane's rows times columns.
void copyOut(const IemTPlane<short> &plane, std::int16_t *out) {
  for (std::int32_t i = 0; i < plane.getRows(); ++i)
    std::memcpy(out + static_cast<std::size_t>(i) * plane.getCols(), plane.getRow(i), sizeof(short) * plane.getCols());
}

// The 2 x 2 x 2 table over bins 0 .. 31 on each axis, one output.
Iem3DLut cubeOf(const double *corners) {
  // The axis ends 0 and 31 are the lowest and highest bins the detection produces, so every bin
  // falls within the table. The arrays are handed to the table object and are not deleted here.
  double *axes[3];
  for (double *&axis : axes) {
    axis = new double[2];
    axis[0] = 0;
    axis[1] = 31;
  }
  double *table = new double[8];
  for (int k = 0; k < 8; ++k) table[k] = corners[k];
  return Iem3DLut(2, 2, 2, 1, axes[0], axes[1], axes[2], table);
}

}  // namespace orv_skin_region_guest_entries

extern "C" {

// Returns the number of regions found, even when it exceeds `capacity`; the caller compares the
// two to learn whether records were left out. `labels` is filled for the whole plane either way.
std::uint32_t IMA_CDECL OrvSkinLabelPlane(const float *values, std::int32_t rows, std::int32_t cols,
                                          std::int32_t connectivity, const std::int32_t *area, std::uint32_t flags,
                                          std::uint32_t *labels, std::int32_t *records, std::uint32_t capacity) {
  try {
    IemTPlane<float> source(rows, cols);
    for (std::int32_t i = 0; i < rows; ++i)
      std::memcpy(source.getRow(i), values + static_cast<std::size_t>(i) * cols, sizeof(float) * cols);
    // Bits 0 and 1 of `flags` are two independent switches, so 3 sets both; higher bits are
    // ignored.
    const LabelPlane<float> labelling(source, connectivity, area, (flags & 1) != 0, (flags & 2) != 0);
    const iuPlaneLite<std::uint32_t> &plane = labelling.getLabelPlane();
    for (std::int32_t i = 0; i < plane.rows(); ++i)
      std::memcpy(labels + static_cast<std::size_t>(i) * plane.cols(), plane[i], 4 * static_cast<std::size_t>(plane.cols()));
    const auto &regions = labelling.getRegions();
    // With 12 regions and a capacity of 10, the loop fills 10 records of 9 words each and the
    // entry still returns 12.
    for (std::size_t r = 0; r < regions.size() && r < capacity; ++r) {
      std::int32_t *out = records + 9 * r;
      const auto &region = regions[r];
      std::int32_t total = 0;
      // Word 7 of a record is the number of contact entries, word 8 the sum of their second
      // members.
      for (const auto &contact : region.contacts) total += contact.second;
      const std::int32_t words[9] = {region.depth,   region.count,   static_cast<std::int32_t>(region.value),
                                     region.firstCol, region.firstRow, region.lastCol,
                                     region.lastRow,  static_cast<std::int32_t>(region.contacts.size()), total};
      std::memcpy(out, words, sizeof words);
    }
    return static_cast<std::uint32_t>(regions.size());
  } catch (...) {
    return orv_skin_region_guest_entries::kRaised;
  }
}

// `rgb` holds three packed planes one after another, `settings` 11 numbers and `tables` three runs
// of 32. The outputs are written only after the detection has finished, so a failure inside it
// leaves both untouched.
std::uint32_t IMA_CDECL OrvSkinRegionDetect(const std::int16_t *rgb, std::int32_t rows, std::int32_t cols,
                                            const double *settings, const double *tables, const double *cube,
                                            std::int16_t *regions, std::int16_t *likelihood) {
  using namespace orv_skin_region_guest_entries;
  try {
    IemImage input(IemShort, 3, rows, cols);
    for (std::int32_t k = 0; k < 3; ++k)
      input.getPlane(k) = planeOf(rgb + static_cast<std::size_t>(k) * rows * cols, rows, cols);
    sRGBSkinRegionDetection::Settings s;
    s.loff = static_cast<std::int16_t>(settings[0]);
    s.soff = static_cast<std::int16_t>(settings[1]);
    s.toff = static_cast<std::int16_t>(settings[2]);
    s.lscale = settings[3];
    s.sscale = settings[4];
    s.tscale = settings[5];
    s.useAdvanced = static_cast<std::int32_t>(settings[6]);
    s.growThreshold = settings[7];
    s.regionThreshold = settings[8];
    s.stOnly = static_cast<std::int32_t>(settings[9]);
    s.oneDTable = static_cast<std::int32_t>(settings[10]);
    // Only pointers are stored, so `tables` must stay alive until the detection below is built.
    s.lCondProb = tables;
    s.sCondProb = tables + 32;
    s.tCondProb = tables + 64;
    // The choice of path rests on `oneDTable` alone: a null cube gives an empty table but does not
    // switch the detection to the one-dimensional tables.
    const Iem3DLut lut = s.oneDTable || cube == nullptr ? Iem3DLut() : cubeOf(cube);
    IemTPlane<short> regionPlane(rows, cols);
    IemPlane likelihoodPlane;
    std::int32_t threshold = 0;
    // The region plane must already have the input's size, since the detection checks it; the
    // likelihood plane may start empty because it is assigned.
    const sRGBSkinRegionDetection detection(input, regionPlane, likelihoodPlane, &threshold, lut, s, nullptr,
                                            "guest");
    (void)detection;
    copyOut(regionPlane, regions);
    copyOut(IemTPlane<short>(likelihoodPlane), likelihood);
    return static_cast<std::uint32_t>(threshold);
  } catch (...) {
    return kRaised;
  }
}

// Returns the largest label n and fills n rows of 20 doubles; a plane with no label above 0 writes
// nothing and returns 0.
std::uint32_t IMA_CDECL OrvSkinRegionEvidence(const std::int16_t *regions, const std::int16_t *likelihood,
                                              std::int32_t rows, std::int32_t cols, double *values) {
  using namespace orv_skin_region_guest_entries;
  try {
    const IemTPlane<short> regionPlane = planeOf(regions, rows, cols);
    const IemTPlane<short> likelihoodPlane = planeOf(likelihood, rows, cols);
    // This is the largest label, not the number of distinct ones: labels 1 and 7 alone give 7, and
    // the unused numbers between them get rows too.
    const std::int32_t n = sdEvCollector::maxLabel(regionPlane);
    if (n > kMostRegions) return kRaised;
    std::vector<std::vector<OrvFleshEvidence>> evidence;
    OrvFleshSkinDetector::instance().regionEvidence(regionPlane, likelihoodPlane, n, evidence);
    // Evidence is indexed by region number while the rows start at 0, so region 3 starts at double
    // 40. The values of one region's evidences follow each other without gaps and must fit in 20
    // together.
    for (std::int32_t r = 1; r <= n; ++r) {
      double *out = values + 20 * static_cast<std::size_t>(r - 1);
      for (const OrvFleshEvidence &one : evidence[r])
        for (double value : one.values) *out++ = value;
    }
    return static_cast<std::uint32_t>(n);
  } catch (...) {
    return kRaised;
  }
}

}  // extern "C"
