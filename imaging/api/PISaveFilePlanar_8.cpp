// The host saves its 8-bit planes; the type code picks the writer.
#include "PIFileExports.h"
#include "piExportGuard.h"
#include "piInterfaceState.h"
#include "piReturnCode.h"
#include "piSaveWriters.h"

namespace pi_save_file_planar_8 {

// These values are the host's type codes, so they are fixed numbers rather than a running count; 3
// is not among them and is answered with kPIFileTypeUnknown.
enum SaveType : std::int32_t { kJpeg = 0, kTiff = 1, kBmp = 2, kExifJpeg = 4 };

std::int32_t save(const PISaveRequest &request, std::int32_t type, const PIImageInfo *info) {
  switch (type) {
    case kJpeg:
      piSaveJpeg(request);
      break;
    case kTiff:
      piSaveTiff(request);
      break;
    case kBmp:
      piSaveBmp(request);
      break;
    // Only kExifJpeg gets this far, because the export turns away the other codes first. A type
    // added to the export's test but not to this switch would be written as an Exif JPEG.
    default:
      piSaveExifJpeg(request, info);
      break;
  }
  return kPISuccess;
}

}  // namespace pi_save_file_planar_8

extern "C" std::int32_t PI_EXPORT PISaveFilePlanar_8(const std::uint8_t *planes, std::int32_t width,
                                                     std::int32_t height, std::int32_t bands,
                                                     const char16_t *fileName, std::int32_t type,
                                                     std::int32_t quality, std::int32_t resolution,
                                                     const PIImageInfo *info) {
  using namespace pi_save_file_planar_8;
  // Refused before anything is logged or touched.
  if (type != kJpeg && type != kTiff && type != kBmp && type != kExifJpeg) return kPIFileTypeUnknown;
  return piGuardedExport("SaveFile", [&] {
    std::u16string name;
    // The null test comes first, so piBoundedText is never handed a null pointer; the throw
    // happens inside the guarded call, which makes it the guard's to answer.
    if (fileName == nullptr || !piBoundedText(fileName, PIInterfaceState::kPathUnits, name))
      throw ImaError(13, "No file name, or one too long, given to the save", "api/PISaveFilePlanar_8", __LINE__);
    return save(PISaveRequest{planes, width, height, bands, name, quality, resolution}, type, info);
  });
}
