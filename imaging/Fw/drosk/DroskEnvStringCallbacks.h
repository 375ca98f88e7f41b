// The callbacks that the settings' start-up registers, one per setting.
#pragma once

#include <string>

#include "DroskFlagStringCallback.h"
#include "DroskUnreadStringCallback.h"

namespace drosk_env_apply {
void optimization(const std::u16string &value);
void integerKernel(const std::u16string &value);
void intelJpeg(const std::u16string &value);
void tiffMemMap(const std::u16string &value);
void disableThumbnail(const std::u16string &value);
void exifValidation(const std::u16string &value);
void platform(const std::u16string &value);
void os(const std::u16string &value);
}  // namespace drosk_env_apply

using DroskOptimizationStringCallback = DroskFlagStringCallback<drosk_env_apply::optimization>;
using DroskIntegerKernelStringCallback = DroskFlagStringCallback<drosk_env_apply::integerKernel>;
using DroskUseIntelJpegStringCallback = DroskFlagStringCallback<drosk_env_apply::intelJpeg>;
using DroskUseTiffMemMapStringCallback = DroskFlagStringCallback<drosk_env_apply::tiffMemMap>;
using DroskDisableThumbnailStringCallback = DroskFlagStringCallback<drosk_env_apply::disableThumbnail>;
using DroskExifValidationStringCallback = DroskFlagStringCallback<drosk_env_apply::exifValidation>;
using DroskPlatformStringCallback = DroskFlagStringCallback<drosk_env_apply::platform>;
using DroskOSStringCallback = DroskFlagStringCallback<drosk_env_apply::os>;
// Settings whose values no part of the library reads (a processor
// identification change leaves "Platform" as it is).
using DroskUseZnTiffStringCallback = DroskUnreadStringCallback;
using DroskProcessorInfoStringCallback = DroskUnreadStringCallback;
using DroskOSMajorVersionStringCallback = DroskUnreadStringCallback;
using DroskOSMinorVersionStringCallback = DroskUnreadStringCallback;
using DroskRevisionStringCallback = DroskUnreadStringCallback;
