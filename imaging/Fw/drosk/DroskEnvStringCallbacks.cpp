#include "DroskEnvStringCallbacks.h"

#include "DroskEnvFlags.h"

namespace drosk_env_apply {

void optimization(const std::u16string &value) { DroskEnvFlags::optimization = value == u"true"; }
void integerKernel(const std::u16string &value) { DroskEnvFlags::integerKernel = value == u"true"; }
void intelJpeg(const std::u16string &value) { DroskEnvFlags::intelJpeg = value == u"true"; }
void tiffMemMap(const std::u16string &value) { DroskEnvFlags::tiffMemMap = value == u"true"; }
void disableThumbnail(const std::u16string &value) { DroskEnvFlags::disableThumbnail = value == u"true"; }

void exifValidation(const std::u16string &value) {
  DroskEnvFlags::exifValidation = value == u"ExifIgnoreMetadata" ? 0 : value == u"ExifRejectMetadata" ? 2 : 1;
}

void platform(const std::u16string &value) { DroskEnvFlags::intelMmx = value == u"INTEL_MMX"; }
void os(const std::u16string &value) { DroskEnvFlags::wideFileNames = value == u"Windows NT"; }

}  // namespace drosk_env_apply
