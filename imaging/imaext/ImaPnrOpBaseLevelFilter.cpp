// The per-level noise removal of the Pnr kernel and the scrub mode's blend
// and re-rendering. The sigma filter always runs, in its portable form, for
// every window size the settings admit and on every processor.
#include <exception>

#include "COptimize.h"
#include "CSnowflake.h"
#include "CUSpace.h"
#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaICCEffectOp.h"
#include "ImaICCXForm.h"
#include "ImaLutOpT.h"
#include "ImaPadOpT.h"
#include "ImaPlaneView.h"
#include "ImaPnrOpBase.h"
#include "ImaSimpleValueOp.h"
#include "imaCompute.h"

namespace ima_pnr_op_base_level_filter {

const char *const kImaPnrOpBaseLevelFilterFile = "imaext\\h\\ImaPnrOp";

}  // namespace ima_pnr_op_base_level_filter

// Returns a new level of the same size and leaves the given one unchanged: the samples are padded
// into a larger buffer, filtered there in place, and the buffer's rectangle is then cut back.
ImaPnrOpBase::Level ImaPnrOpBase::filterLevel(const Level &level, const Tsc1DLutT<short> &table) {
  using ima_pnr_op_base_level_filter::kImaPnrOpBaseLevelFilterFile;
  const std::int32_t ws = settings.windowSize;
  const std::int32_t w = level->getRect().width;
  const std::int32_t h = level->getRect().height;
  // The window needs ws - 1 extra samples per axis. For ws = 5, a 100 x 80 level gets a 104 x 84
  // buffer, with a mirrored border of ws / 2 = 2.
  Level padded = makeLevel(w + ws - 1, h + ws - 1, level->getDataOrg()->numBands);
  DroskSmartPtr<Ima2DImage> image;
  try {
    image = DroskSmartPtr<Ima2DImage>(new Ima2DImage(level));
  } catch (const std::bad_alloc &) {
    throw ImaError(4, "Unable to allocate memory for Ima2DImg", kImaPnrOpBaseLevelFilterFile, __LINE__);
  }
  ImaPadOpT<short> pad(image, ws / 2, ImaPadOp::MIRROR, short(0));
  pad.genRect(*padded, 0);
  applyFilter_MMX(*padded, table);
  // This relies on the filter leaving its output in the first w samples of the first h rows, not
  // in the middle of the padded area.
  padded->setRect(ImaRect(0, 0, w, h));
  return padded;
}

void ImaPnrOpBase::applyFilter_MMX(ImaRectBuffer &padded, const Tsc1DLutT<short> &table) {
  using ima_pnr_op_base_level_filter::kImaPnrOpBaseLevelFilterFile;
  const std::int32_t ws = settings.windowSize;
  const std::int32_t hp = padded.getRect().height;
  // Undoes filterLevel's enlargement: 104 - 5 + 1 = 100 output samples per row.
  const std::int32_t w = padded.getRect().width - ws + 1;
  const std::int32_t h = hp - ws + 1;
  // Mode 1 filters the three bands jointly with the short cubes and does not use the table
  // argument; the other modes filter band by band with it.
  if (settings.mode == 1) {
    try {
      const ImaPlaneView<std::int16_t> red(padded, 0), green(padded, 1), blue(padded, 2);
      // The scratch planes have the padded level's size because a single line length is passed for
      // both sets of planes.
      const Level scratch = makeLevel(padded.getRect().width, hp, 3);
      const ImaPlaneView<std::int16_t> lum(*scratch, 0), gm(*scratch, 1), ill(*scratch, 2);
      const CUSpace space;
      // The planes' own line length: the padded level's rows.
      const std::int32_t line = red.line;
      // Conversion covers all hp rows, border included, since windows near the bottom reach past
      // the h rows that are filtered. It must precede the filter, which receives the converted
      // planes too.
      space.RGBToLCC(red.base, green.base, blue.base, lum.base, gm.base, ill.base, line, hp);
      CSnowflake filter(red.base, green.base, blue.base, lum.base, gm.base, ill.base, line, h,
                        static_cast<std::int16_t>(ws), shortCubes[0], shortCubes[1], shortCubes[2], true, true);
      filter.LccMode();
      space.LCCToRGB(red.base, green.base, blue.base, lum.base, gm.base, ill.base, line, hp);
    } catch (const char *text) {
      throw ImaError(4, std::string("ImaPnrOp<TYPE>::applyFilter_MMX rethrowing - ") + text,
                     kImaPnrOpBaseLevelFilterFile, __LINE__);
    } catch (...) {
      throw ImaError(4, "ImaPnrOp<TYPE>::applyFilter_MMX threw EXCEPTION", kImaPnrOpBaseLevelFilterFile, __LINE__);
    }
    return;
  }
  try {
    // checkNoiseTable has made sure that the table has at least as many channels as the image has
    // bands, so table.channel(band) exists.
    for (std::int32_t band = 0; band < padded.getDataOrg()->numBands; ++band) {
      const ImaPlaneView<std::int16_t> plane(padded, band);
      // Each band's sigmas are its own channel's entries: a sample past
      // them reads the channel's last entry, never the next channel.
      CSnowflake filter(static_cast<std::int16_t>(ws), plane.pixel, plane.line, table.channel(band),
                        table.numEntries, plane.base);
      for (std::int32_t y = 0; y < h; ++y) {
        filter.filterRow(w);
        // Skips the rest of the padded row after w outputs: with a line of 104, a pixel stride of
        // 1 and w = 100, that is 4 samples. Without it the next row would start inside the border.
        filter.advance(plane.line / plane.pixel - w);
      }
    }
  } catch (const char *text) {
    throw ImaError(4, std::string("ImaPnrOp<TYPE>::applyFilter_MMX rethrowing - ") + text,
                   kImaPnrOpBaseLevelFilterFile, __LINE__);
  } catch (...) {
    throw ImaError(4, "CSnowflake::RGB/SCRUB threw EXCEPTION", kImaPnrOpBaseLevelFilterFile, __LINE__);
  }
}

void ImaPnrOpBase::ScaleImaRectBuffer(ImaRectBuffer &buffer, float f) {
  using ima_pnr_op_base_level_filter::kImaPnrOpBaseLevelFilterFile;
  // A factor of exactly 1 would leave the samples as they are, so the pass is skipped.
  if (f == 1.0f) return;
  try {
    const COptimize rows;
    for (std::int32_t band = 0; band < buffer.getDataOrg()->numBands; ++band) {
      const ImaPlaneView<std::int16_t> plane(buffer, band);
      // Source and target are the same row: the buffer is scaled in place.
      for (std::int32_t y = 0; y < plane.height; ++y) rows.Scale16(plane.row(y), f, plane.row(y), plane.width);
    }
  } catch (const char *text) {
    throw ImaError(10, std::string("ImaPnrOp::ScaleImaRectBuffer rethrowing ") + text, kImaPnrOpBaseLevelFilterFile,
                   __LINE__);
  } catch (...) {
    throw ImaError(10, "ImaPnrOp::ScaleImaRectBuffer EXCEPTION", kImaPnrOpBaseLevelFilterFile, __LINE__);
  }
}

// Gives (unfiltered - filtered) x scrubbingScaleFactor in a new buffer, so neither argument
// changes. It uses two step numbers, firstStep and firstStep + 1, and callers must continue after
// them.
ImaPnrOpBase::Level ImaPnrOpBase::scaledResidual(const Level &unfiltered, const Level &filtered, std::int32_t &iLoc,
                                                 std::int32_t firstStep) {
  iLoc = firstStep;
  const Level residual = sub2x_MMX(unfiltered, filtered);
  iLoc = firstStep + 1;
  ScaleImaRectBuffer(*residual, settings.scrubbingScaleFactor);
  return residual;
}

ImaPnrOpBase::Level ImaPnrOpBase::AddBackScaledResidual(const Level &unfiltered, const Level &filtered,
                                                        std::int32_t &iLoc) {
  try {
    // With an unfiltered sample of 1000, a filtered one of 960 and a factor of 0.5, the residual
    // is 40, scaled to 20, and the blend becomes 980. Steps 90 and 91 are set inside the call.
    const Level residual = scaledResidual(unfiltered, filtered, iLoc, 90);
    iLoc = 92;
    const Level blended = add2x_MMX(filtered, residual);
    iLoc = 93;
    return blended;
  } catch (...) {
    throw ImaError(10, "ImaPnrOp::AddBackScaledResidual::iLoc EXCEPTION = " + std::to_string(iLoc),
                   ima_pnr_op_base_level_filter::kImaPnrOpBaseLevelFilterFile, __LINE__);
  }
}

ImaPnrOpBase::Level ImaPnrOpBase::iccRendered(const Level &blended) const {
  using ima_pnr_op_base_level_filter::kImaPnrOpBaseLevelFilterFile;
  const DroskSmartPtr<ImaICCXForm> transform(new ImaICCXForm(settings.profileString, 1, 1));
  // An unusable profile stops here, before an effect op is built on the transform.
  if (!transform->isValid())
    throw ImaError(4, "The scrub profile '" + settings.profileString + "' gives no colour transform.",
                   kImaPnrOpBaseLevelFilterFile, __LINE__);
  // The range values are the kernel's own pair, maximum then minimum, as
  // the scrub profiles were made for: the blend goes in as 16-bit data
  // and the rendering comes out as 12-bit data.
  const DroskSmartPtr<ImaImageOp> effect(new ImaICCEffectOp(
      DroskSmartPtr<Ima2DImage>(new Ima2DImage(blended)),
      DroskSmartPtr<ImaICCEffectOp::XformOp>(new ImaSimpleValueOp<ConstDroskSmartPtr<ImaICCXForm>>(
          ConstDroskSmartPtr<ImaICCXForm>(transform.get()))),
      ImaDataType::Short, 3, 32767.0, 0.0));
  return imaComputeOrThrow(effect, Level(), 0);
}

ImaPnrOpBase::Level ImaPnrOpBase::fugcMapped(const Level &rendered) const {
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(rendered));
  // The table is applied to the rendered samples as signed 16-bit values, so it has to follow
  // iccRendered.
  return imaComputeOrThrow(DroskSmartPtr<ImaImageOp>(new ImaLutOpT<short>(image, settings.fugcLut)),
                           DroskSmartPtr<ImaRectBuffer>(), 0);
}

ImaPnrOpBase::Level ImaPnrOpBase::ApplyScrubbingMode(const Level &unfiltered, const Level &blended,
                                                     std::int32_t &iLoc) {
  try {
    // This second residual is measured against the blend, not the filtered image: for 1000 and a
    // blend of 980 at a factor of 0.5 it is 20, scaled to 10. Steps 30 and 31 belong to this call.
    const Level residual = scaledResidual(unfiltered, blended, iLoc, 30);
    iLoc = 32;
    const Level rendered = iccRendered(blended);
    iLoc = 33;
    const Level mapped = fugcMapped(rendered);
    iLoc = 34;
    // The residual is added after both mappings, so the detail it carries passes through neither
    // the colour transform nor the table.
    const Level result = add2x_MMX(mapped, residual);
    iLoc = 35;
    return result;
  } catch (...) {
    // iLoc still holds the last step begun: 32 means the colour rendering failed, 33 the table
    // mapping.
    throw ImaError(10, "ImaPnrOp::ApplyScrubbingMode::iLoc EXCEPTION = " + std::to_string(iLoc),
                   ima_pnr_op_base_level_filter::kImaPnrOpBaseLevelFilterFile, __LINE__);
  }
}
