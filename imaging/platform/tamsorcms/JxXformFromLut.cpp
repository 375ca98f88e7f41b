/*
 * Builds a registered transform from a table record. The shape check gives the array sizes, the
 * tables and grid are copied as 16-bit values, and lcms2 joins them in a pipeline as curves, grid,
 * curves. That pipeline is written into an in-memory device link from which the transform is made,
 * and both are dropped afterwards. The record's own arrays are only read and stay the caller's.
 */
#include <memory>
#include <new>
#include <vector>

#include "JxRegistry.h"
#include "JxStatusCode.h"
#include "jxLutShape.h"

namespace jx_xform_from_lut {

// 8-bit entries widened to the full 16-bit range.
std::vector<cmsUInt16Number> widened(const JxLut &lut, const std::uint8_t *bytes, const std::uint16_t *words,
                                     std::size_t count) {
  std::vector<cmsUInt16Number> values(count);
  // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes 65535.
  // Only the array of the record's kind is read, so the other may be null.
  for (std::size_t i = 0; i < count; ++i)
    values[i] = lut.kind == JxLutKind8 ? static_cast<cmsUInt16Number>(bytes[i] * 257u) : words[i];
  return values;
}

// One tone curve per channel from consecutive tables; null on failure.
cmsStage *curvesStage(const std::vector<cmsUInt16Number> &tables, std::size_t channels, std::size_t entries) {
  std::vector<cmsToneCurve *> curves(channels, nullptr);
  bool made = true;
  // Stops at the first curve that fails; the entries after it stay null, which the freeing loop
  // skips.
  for (std::size_t c = 0; c < channels && made; ++c) {
    curves[c] = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(entries), &tables[c * entries]);
    made = curves[c] != nullptr;
  }
  cmsStage *stage =
      made ? cmsStageAllocToneCurves(nullptr, static_cast<cmsUInt32Number>(channels), curves.data()) : nullptr;
  // lcms2 copies the curves into the stage, so these are freed whether or not the stage was made.
  for (cmsToneCurve *curve : curves)
    if (curve != nullptr) cmsFreeToneCurve(curve);
  return stage;
}

// A header colour space must have the channel count of its side; a space
// that does not is replaced by the generic one of that count ("3CLR").
cmsColorSpaceSignature spaceFor(std::uint32_t given, std::size_t channels) {
  const auto space = static_cast<cmsColorSpaceSignature>(given);
  if (given != 0 && cmsChannelsOf(space) == channels) return space;
  if (channels == 1) return cmsSigGrayData;
  // Ten channels take the hexadecimal digit 'A'; three give 0x33434C52.
  const std::uint32_t digit = channels < 10 ? '0' + channels : 'A' + (channels - 10);
  return static_cast<cmsColorSpaceSignature>((digit << 24) | 0x434C52u);
}

// Interleaved 16-bit samples with no colour space named, which lcms2 accepts for any space; three
// channels give 3 << 3 | 2 = 26.
cmsUInt32Number formatFor(std::size_t channels) {
  return CHANNELS_SH(static_cast<cmsUInt32Number>(channels)) | BYTES_SH(2);
}

// The tables and grid as a device link, and a transform from it.
cmsHTRANSFORM makeTransform(const JxLut &lut, const JxLutShape &shape, cmsColorSpaceSignature in,
                            cmsColorSpaceSignature out) {
  const bool eightBit = lut.kind == JxLutKind8;
  const std::size_t inputs = lut.inputChannels, outputs = lut.outputChannels;
  const std::vector<cmsUInt16Number> inputTables =
      widened(lut, eightBit ? lut.mft1.inputTables : nullptr, eightBit ? nullptr : lut.mft2.inputTables,
              inputs * shape.inputEntries);
  const std::vector<cmsUInt16Number> grid =
      widened(lut, eightBit ? lut.mft1.grid : nullptr, eightBit ? nullptr : lut.mft2.grid, shape.gridValues);
  const std::vector<cmsUInt16Number> outputTables =
      widened(lut, eightBit ? lut.mft1.outputTables : nullptr, eightBit ? nullptr : lut.mft2.outputTables,
              outputs * shape.outputEntries);
  cmsPipeline *pipeline =
      cmsPipelineAlloc(nullptr, static_cast<cmsUInt32Number>(inputs), static_cast<cmsUInt32Number>(outputs));
  if (pipeline == nullptr) return nullptr;
  cmsStage *stages[3] = {
      curvesStage(inputTables, inputs, shape.inputEntries),
      cmsStageAllocCLut16bit(nullptr, lut.gridPoints, static_cast<cmsUInt32Number>(inputs),
                             static_cast<cmsUInt32Number>(outputs), grid.data()),
      curvesStage(outputTables, outputs, shape.outputEntries),
  };
  bool built = true;
  // An inserted stage belongs to the pipeline. After the first failure the remaining stages are
  // freed here instead, since all three were allocated up front.
  for (cmsStage *stage : stages) {
    if (stage == nullptr || !built) {
      built = false;
      if (stage != nullptr) cmsStageFree(stage);
      continue;
    }
    built = cmsPipelineInsertStage(pipeline, cmsAT_END, stage) != 0;
    if (!built) cmsStageFree(stage);
  }
  cmsHTRANSFORM transform = nullptr;
  cmsHPROFILE link = built ? cmsCreateProfilePlaceholder(nullptr) : nullptr;
  if (link != nullptr) {
    // lcms2 picks the tag's type by the profile version, and below 4 it stores this pipeline as a
    // 16-bit table, so the version is set before cmsWriteTag.
    cmsSetProfileVersion(link, 2.1);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    cmsSetColorSpace(link, in);
    cmsSetPCS(link, out);
    if (cmsWriteTag(link, cmsSigAToB0Tag, pipeline))
      transform =
          cmsCreateTransform(link, formatFor(inputs), nullptr, formatFor(outputs), INTENT_PERCEPTUAL, kJxLinkFlags);
    cmsCloseProfile(link);
  }
  // The tag holds its own copy, so the pipeline is freed on success and failure alike.
  cmsPipelineFree(pipeline);
  return transform;
}

}  // namespace jx_xform_from_lut

// The matrix of the record is not applied: it only acts on XYZ input, and
// the tables JxXformToLut makes carry the identity.
JxStatus JxXformFromLut(JxHandle, JxLut lut, std::uint32_t inputSpace, std::uint32_t outputSpace,
                        std::uint32_t profileClass, std::uint32_t style, JxXYZ, JxXYZ, std::uint32_t, std::uint32_t,
                        JxHandle *xform) {
  using namespace jx_xform_from_lut;
  if (xform == nullptr) return kJxBadArgument;
  *xform = 0;
  JxLutShape shape;
  // Has to pass before any table is read: it bounds the channels and sets the lengths the caller's
  // arrays must have.
  if (!jxLutShape(lut, shape)) return kJxBadLut;
  const bool eightBit = lut.kind == JxLutKind8;
  if (eightBit ? lut.mft1.inputTables == nullptr || lut.mft1.grid == nullptr || lut.mft1.outputTables == nullptr
               : lut.mft2.inputTables == nullptr || lut.mft2.grid == nullptr || lut.mft2.outputTables == nullptr)
    return kJxBadLut;
  try {
    const cmsColorSpaceSignature in = spaceFor(inputSpace, lut.inputChannels);
    const cmsColorSpaceSignature out = spaceFor(outputSpace, lut.outputChannels);
    cmsHTRANSFORM transform = makeTransform(lut, shape, in, out);
    if (transform == nullptr) return kJxNoTransform;
    // Records the spaces spaceFor settled on, which may differ from the ones the caller gave.
    const JxXformDesc desc = {profileClass, static_cast<std::uint32_t>(in), lut.inputChannels, lut.outputChannels,
                              static_cast<std::uint32_t>(out)};
    std::shared_ptr<JxXform> made;
    // Nothing owns the transform until make_shared returns, so a throw deletes it here before the
    // outer handler turns it into a status.
    try {
      made = std::make_shared<JxXform>(transform, desc, static_cast<std::int32_t>(style));
    } catch (...) {
      cmsDeleteTransform(transform);
      throw;
    }
    const JxHandle handle = JxRegistry::instance().add(std::move(made));
    if (handle == 0) return kJxNoMemory;
    *xform = handle;
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
