/*
 * Answers a file's type, size and Exif facts in a freshly reset record. The extension alone picks
 * the type and the reader; inquire then opens the file, and for a JPEG two metadata items may
 * raise the type to Exif JPEG and set the flags. Exceptions end in iGetImageFileInfo, which turns
 * them into log entries and return codes.
 */
#include "iGetImageFileInfo.h"

#include <new>
#include <string>
#include <vector>

#include "DroskError.h"
#include "ImaBMPImageSource.h"
#include "ImaExifImageSource.h"
#include "ImaTiffImageSource.h"
#include "PmtMetadataT.h"
#include "piErrorLog.h"
#include "piQueryItem.h"
#include "piReturnCode.h"

namespace i_get_image_file_info {

// The Exif version's four ASCII digits, read as a number from the leading
// digits ("0221" is 221).
std::int32_t exifVersion(const ZnSmartPtr<PmtMetadata> &version) {
  if (version.isNull() || !version->mValueSet) return 0;
  std::string text;
  if (const auto *bytes = dynamic_cast<PmtMetadataT<std::vector<std::uint8_t>> *>(version.get()))
    text.assign(bytes->mValue.begin(), bytes->mValue.end());
  else if (const auto *chars = dynamic_cast<PmtMetadataT<std::string> *>(version.get()))
    text = chars->mValue;
  else
    for (char16_t c : version->getValueText()) text.push_back(static_cast<char>(c));
  std::int32_t number = 0;
  for (char c : text) {
    // Stops at the first other character, and also once the number passes 100000, which keeps it
    // below 1000010 and clear of overflow.
    if (c < '0' || c > '9' || number > 100000) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool nonzeroUnsigned16(const ZnSmartPtr<PmtMetadata> &node) {
  // A missing node or one of another type yields null from the cast, so both count as false.
  const auto *typed = dynamic_cast<PmtMetadataT<std::uint16_t> *>(node.get());
  return typed != nullptr && typed->mValueSet && typed->mValue != 0;
}

void inquire(const std::u16string &name, ImageFileInfo &info) {
  info.fileType = piFileTypeFromExtension(name);
  DroskSmartPtr<ImaImageFileSource> source;
  if (info.fileType == kPIFileBmp)
    source = DroskSmartPtr<ImaImageFileSource>(new ImaBMPImageSource(name, true));
  else if (info.fileType == kPIFileTiff)
    source = DroskSmartPtr<ImaImageFileSource>(new ImaTiffImageSource(name, true));
  else
    source = DroskSmartPtr<ImaImageFileSource>(new ImaExifImageSource(name, 0, true));
  source->ensureSetUp();
  // A bad status is no error to the caller: the call still returns kPISuccess, with the type from
  // the extension and the other fields at their reset values.
  if (!source->isStatusGood()) return;
  if (info.fileType == kPIFileJpeg) {
    info.enhanced = nonzeroUnsigned16(piQueryItem(*source, "DigitalProcess.EnhancementPathUtilized"));
    const std::int32_t version = exifVersion(piQueryItem(*source, "ImageContainer.ExifVersion"));
    if (version > 0) info.fileType = kPIFileExifJpeg;
    // "0220" gives an Exif JPEG with this flag false; "0230" sets it.
    info.exifVersion221 = version >= 221;
  }
  info.width = source->width();
  info.height = source->height();
}

}  // namespace i_get_image_file_info

std::int32_t iGetImageFileInfo(const char16_t *fileName, ImageFileInfo &info) {
  info = ImageFileInfo();
  try {
    i_get_image_file_info::inquire(fileName != nullptr ? std::u16string(fileName) : std::u16string(), info);
    return kPISuccess;
  } catch (const DroskError &error) {
    return piLogDroskError("iGetImageFileInfo DroskError", error);
  } catch (const std::bad_alloc &) {
    piLogUnknownError("iGetImageFileInfo bad_alloc");
    return kPIOutOfMemory;
  } catch (const char *) {
    // A thrown text is logged and leaves the answer at 0.
    piLogUnknownError("iGetImageFileInfo");
    return kPISuccess;
  } catch (...) {
    return piLogUnknownError("iGetImageFileInfo");
  }
}
