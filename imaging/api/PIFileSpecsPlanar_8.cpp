// The host asks for a file's pixel size before it allocates the planes
// PIFileOpenPlanar fills.
#include "DroskSmartPtr.h"
#include "ImaAnyImageSource.h"
#include "PIFileExports.h"
#include "imaPlanarSamples.h"
#include "piExportGuard.h"
#include "piReturnCode.h"

namespace pi_file_specs_planar_8 {

std::int32_t specs(std::int32_t *width, std::int32_t *height, std::int32_t *bands, const char16_t *fileName) {
  const DroskSmartPtr<ImaAnyImageSource> source(
      new ImaAnyImageSource(fileName != nullptr ? std::u16string(fileName) : std::u16string(), true));
  imaRequireGoodStatus(*source);
  const DroskSmartPtr<ImaImageFileSource> file = source->getFileSource();
  const std::int32_t w = file->width();
  const std::int32_t h = file->height();
  // Written together once the file was read, so that a failure leaves the
  // host's integers as they were.
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  // The planes are always red, green and blue, whatever the file holds.
  if (bands != nullptr) *bands = 3;
  return kPISuccess;
}

}  // namespace pi_file_specs_planar_8

extern "C" std::int32_t PI_EXPORT PIFileSpecsPlanar_8(std::int32_t *width, std::int32_t *height, std::int32_t *bands,
                                                      const char16_t *fileName) {
  return piGuardedExport("FileSpecsPlanar_8",
                         [&] { return pi_file_specs_planar_8::specs(width, height, bands, fileName); });
}
