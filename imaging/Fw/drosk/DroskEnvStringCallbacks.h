// The callbacks that the settings' start-up registers, one per setting.
#pragma once

#include <string>

#include "DroskFlagStringCallback.h"

namespace drosk_env_apply {
void optimization(const std::u16string &value);
void integerKernel(const std::u16string &value);
void intelJpeg(const std::u16string &value);
void tiffMemMap(const std::u16string &value);
void disableThumbnail(const std::u16string &value);
void exifValidation(const std::u16string &value);
void platform(const std::u16string &value);
void os(const std::u16string &value);
void znTiff(const std::u16string &value);
void osMajorVersion(const std::u16string &value);
void osMinorVersion(const std::u16string &value);
void osRevision(const std::u16string &value);
// The two words "0x%08lx 0x%08lx" (signature, features): keeps feature bit
// 15 and, when bit 23 (MMX) disagrees with the cached MMX flag, stores
// "INTEL_MMX" or "INTEL_PC" under "Platform", whose own callback then
// follows. A text that is not two numbers changes nothing.
void processorInfo(const std::u16string &value);
}  // namespace drosk_env_apply

using DroskOptimizationStringCallback = DroskFlagStringCallback<drosk_env_apply::optimization>;
using DroskIntegerKernelStringCallback = DroskFlagStringCallback<drosk_env_apply::integerKernel>;
using DroskUseIntelJpegStringCallback = DroskFlagStringCallback<drosk_env_apply::intelJpeg>;
using DroskUseTiffMemMapStringCallback = DroskFlagStringCallback<drosk_env_apply::tiffMemMap>;
using DroskDisableThumbnailStringCallback = DroskFlagStringCallback<drosk_env_apply::disableThumbnail>;
using DroskExifValidationStringCallback = DroskFlagStringCallback<drosk_env_apply::exifValidation>;
using DroskPlatformStringCallback = DroskFlagStringCallback<drosk_env_apply::platform>;
using DroskOSStringCallback = DroskFlagStringCallback<drosk_env_apply::os>;
using DroskUseZnTiffStringCallback = DroskFlagStringCallback<drosk_env_apply::znTiff>;
using DroskOSMajorVersionStringCallback = DroskFlagStringCallback<drosk_env_apply::osMajorVersion>;
using DroskOSMinorVersionStringCallback = DroskFlagStringCallback<drosk_env_apply::osMinorVersion>;
using DroskRevisionStringCallback = DroskFlagStringCallback<drosk_env_apply::osRevision>;

// Not a flag callback: it writes another setting, which it must not do while
// holding the settings lock (the lock order puts the store after it, and
// the "Platform" callback takes the lock itself).
class DroskProcessorInfoStringCallback : public DroskEnvCallback {
 public:
  void valueChanged(const std::u16string &, const std::u16string &value) override {
    if (DroskEnv::updatingOnThisThread()) return;
    drosk_env_apply::processorInfo(value);
  }
};
