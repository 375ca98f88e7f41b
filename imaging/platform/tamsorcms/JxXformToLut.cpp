#include <memory>
#include <new>
#include <vector>

#include "JxRegistry.h"
#include "JxStatusCode.h"
#include "jxLutShape.h"

namespace jx_xform_to_lut {

// Identity tables of 4096 entries keep 12-bit data exact through them.
constexpr std::uint16_t kTableEntries = 4096;

// The finest grid, for the input channel count, whose values stay below
// the shape limit: 255 nodes for one channel, 33 for three, 17 for four.
std::uint8_t gridPointsFor(std::uint8_t inputs, std::uint8_t outputs) {
  for (std::uint8_t points : {255, 65, 33, 17, 9, 5, 3, 2}) {
    JxLut probe = {};
    probe.kind = JxLutKind16;
    probe.inputChannels = inputs;
    probe.outputChannels = outputs;
    probe.gridPoints = points;
    probe.mft2.inputEntries = kTableEntries;
    probe.mft2.outputEntries = kTableEntries;
    JxLutShape shape;
    if (jxLutShape(probe, shape)) return points;
  }
  return 0;
}

std::uint16_t nodeValue(std::size_t index, std::size_t count) {
  return static_cast<std::uint16_t>((index * 65535 + (count - 1) / 2) / (count - 1));
}

void fillIdentity(std::uint16_t *tables, std::size_t channels, std::size_t entries) {
  for (std::size_t c = 0; c < channels; ++c)
    for (std::size_t e = 0; e < entries; ++e) tables[c * entries + e] = nodeValue(e, entries);
}

// Runs the transform over every grid node, the first input channel
// varying slowest, one row of nodes (the last channel) at a time.
void sampleGrid(const JxXform &xform, const JxLut &lut, std::uint16_t *grid) {
  const std::size_t inputs = lut.inputChannels, outputs = lut.outputChannels, points = lut.gridPoints;
  std::size_t rows = 1;
  for (std::size_t i = 0; i + 1 < inputs; ++i) rows *= points;
  std::vector<cmsUInt16Number> in(points * inputs);
  JxXform::Scratch scratch;
  for (std::size_t row = 0; row < rows; ++row) {
    std::size_t rest = row;
    for (std::size_t c = inputs - 1; c-- > 0;) {
      const std::uint16_t value = nodeValue(rest % points, points);
      rest /= points;
      for (std::size_t p = 0; p < points; ++p) in[p * inputs + c] = value;
    }
    for (std::size_t p = 0; p < points; ++p) in[p * inputs + inputs - 1] = nodeValue(p, points);
    xform.run(in.data(), grid + row * points * outputs, static_cast<cmsUInt32Number>(points), scratch);
  }
}

}  // namespace jx_xform_to_lut

// Always the 16-bit kind: identity input and output tables around a grid
// sampled from the transform, so that callers may rewrite the tables to
// fold curves in.
JxStatus JxXformToLut(JxHandle xform, JxLut *lut, std::uint32_t *inputSpace, std::uint32_t *outputSpace,
                      std::uint32_t *profileClass, std::uint32_t *style, JxXYZ *whitePoint, JxXYZ *blackPoint,
                      std::uint32_t *reserved1, std::uint32_t *reserved2) {
  using namespace jx_xform_to_lut;
  if (lut == nullptr || inputSpace == nullptr || outputSpace == nullptr || profileClass == nullptr ||
      style == nullptr || whitePoint == nullptr || blackPoint == nullptr || reserved1 == nullptr ||
      reserved2 == nullptr)
    return kJxBadArgument;
  *lut = JxLut{};
  const std::shared_ptr<JxXform> item = JxRegistry::instance().find<JxXform>(xform);
  if (item == nullptr) return kJxBadXformHandle;
  JxLut made = {};
  made.kind = JxLutKind16;
  made.inputChannels = static_cast<std::uint8_t>(item->desc.inputChannels);
  made.outputChannels = static_cast<std::uint8_t>(item->desc.outputChannels);
  made.gridPoints = gridPointsFor(made.inputChannels, made.outputChannels);
  for (int i = 0; i < 3; ++i) made.matrix[4 * i] = 0x10000;
  made.mft2.inputEntries = kTableEntries;
  made.mft2.outputEntries = kTableEntries;
  JxLutShape shape;
  if (!jxLutShape(made, shape)) return kJxBadLut;
  try {
    std::unique_ptr<std::uint16_t[]> inputTables(new std::uint16_t[made.inputChannels * shape.inputEntries]);
    std::unique_ptr<std::uint16_t[]> grid(new std::uint16_t[shape.gridValues]);
    std::unique_ptr<std::uint16_t[]> outputTables(new std::uint16_t[made.outputChannels * shape.outputEntries]);
    fillIdentity(inputTables.get(), made.inputChannels, shape.inputEntries);
    fillIdentity(outputTables.get(), made.outputChannels, shape.outputEntries);
    sampleGrid(*item, made, grid.get());
    made.mft2.inputTables = inputTables.release();
    made.mft2.grid = grid.release();
    made.mft2.outputTables = outputTables.release();
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
  *lut = made;
  *inputSpace = item->desc.inputSpace;
  *outputSpace = item->desc.outputSpace;
  *profileClass = item->desc.profileClass;
  *style = static_cast<std::uint32_t>(item->style);
  // The D50 illuminant of the profile connection space, and a black of 0.
  *whitePoint = JxXYZ{0xF6D6, 0x10000, 0xD32D};
  *blackPoint = JxXYZ{0, 0, 0};
  *reserved1 = 0;
  *reserved2 = 0;
  return kJxOk;
}
