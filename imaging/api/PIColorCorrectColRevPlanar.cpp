// Reversal film: the optional colour-negative correction, then the planes
// converted through the reversal profile (profile path 4 of PIBegin).
#include <string>

#include "DroskPlatform.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaICCEffectOperation.h"
#include "ImaICCXForm.h"
#include "PIExports.h"
#include "droskFormat.h"
#include "imaPlanarSamples.h"
#include "piColNegCorrection.h"
#include "piExportGuard.h"
#include "piInterfaceState.h"
#include "piReturnCode.h"

namespace pi_color_correct_col_rev_planar {

constexpr const char *kPIColorCorrectColRevPlanarFile = "api/PIColorCorrectColRevPlanar";
constexpr std::int32_t kRenderingStyle = 2;
constexpr std::int32_t kTransformType = 1;
constexpr std::int32_t kBands = 3;

// Checked before any sample changes: an unusable profile would otherwise
// fail in the middle of the render, after the correction had already
// rewritten the planes.
ConstDroskSmartPtr<ImaICCXForm> reversalTransform() {
  // The index counts from zero, so 3 is the fourth profile name. The path is read at each call and
  // so follows the latest one stored in the interface state.
  const std::u16string &path = piInterfaceState().profilePaths[3];
  const ConstDroskSmartPtr<ImaICCXForm> xform(new ImaICCXForm(path, kRenderingStyle, kTransformType));
  if (xform->isValid()) return xform;
  std::string name;
  drosk_platform::narrowFromWide(path.c_str(), name);
  throw ImaError(13, droskFormat("The reversal profile '%s' gives no usable colour transform", name.c_str()),
                 kPIColorCorrectColRevPlanarFile, __LINE__);
}

std::int32_t correct(std::uint16_t *planes, std::int32_t width, std::int32_t height, PIColorCorrectParams *params,
                     const std::uint32_t *table) {
  const ConstDroskSmartPtr<ImaICCXForm> xform = reversalTransform();
  // Without a table the correction is skipped and the record is not used at all.
  if (table != nullptr) piColNegCorrection(planes, width, height, params, table);
  // An empty image counts as success, but only after the profile check: with an unusable profile
  // even a 0 x 0 call fails.
  if (width <= 0 || height <= 0) return kPISuccess;
  // The unsigned planes are handled as signed 16-bit samples; the working range of 0 to 4095 reads
  // the same either way.
  const ImaDataType type(ImaDataType::Short);
  const DroskSmartPtr<ImaTransform> source = imaPlanarSource(
      planes, type, width, height, kBands, ConstDroskSmartPtr<ImaColorSpace>(new ImaRPDColorSpace(0, 4095)));
  const DroskSmartPtr<ImaTransform> effect(new ImaICCEffectOperation(source, xform));
  // The planes are both source and target. This works because the render is done aside and copied
  // over whole, so no strip is read after it was overwritten.
  imaRenderPlanar(effect, type, width, height, kBands, planes);
  return kPISuccess;
}

}  // namespace pi_color_correct_col_rev_planar

extern "C" std::int32_t PI_EXPORT PIColorCorrectColRevPlanar(std::uint16_t *planes, std::int32_t width,
                                                             std::int32_t height, PIColorCorrectParams *params,
                                                             const std::uint32_t *table) {
  // The guard turns the error thrown for an unusable profile into a logged return code.
  return piGuardedExport("ColorCorrectColRevPlanar", [&] {
    return pi_color_correct_col_rev_planar::correct(planes, width, height, params, table);
  });
}
