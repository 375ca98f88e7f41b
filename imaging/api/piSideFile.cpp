#include "piSideFile.h"

#include <sstream>
#include <stdexcept>

#include "DroskPlatform.h"
#include "ImaError.h"
#include "droskFormat.h"
#include "droskPathInside.h"
#include "piInterfaceState.h"
#include "pmtReadInstance.h"
#include "pmtWriteInstance.h"

namespace pi_side_file {

constexpr const char *kPiSideFileFile = "api/piSideFile";
// Far above any side file the library writes.
constexpr std::size_t kMaxBytes = 16u << 20;

[[noreturn]] void refuse(const char *why, std::int32_t line) {
  throw ImaError(13, droskFormat("The side-file name %s", why), kPiSideFileFile, line);
}

std::string instanceText(const ZnSmartPtr<PmtMetadata> &tree) {
  std::ostringstream text;
  pmtWriteInstance(text, tree);
  return text.str();
}

void mergeInstance(const std::string &bytes, ZnSmartPtr<PmtMetadata> &tree) {
  std::istringstream text(bytes);
  if (!pmtReadInstance(text, tree))
    throw std::runtime_error("The side file is not a metadata instance the toolkit can read");
}

}  // namespace pi_side_file

std::u16string piSideFilePath(const char16_t *sideFileName) {
  std::u16string name;
  if (sideFileName == nullptr) pi_side_file::refuse("is missing", __LINE__);
  if (!piBoundedText(sideFileName, PIInterfaceState::kPathUnits, name)) pi_side_file::refuse("is too long", __LINE__);
  // The device and character rules of every name from a caller's data
  // read the name's ASCII; no other character makes a device.
  std::string ascii;
  for (const char16_t c : name) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '_');
  if (name.empty() || name == u"." || name.find_first_of(u"\\/") != std::u16string::npos ||
      name.find(u"..") != std::u16string::npos || !drosk_path_inside::isPlainPart(ascii))
    pi_side_file::refuse("must be a plain base name", __LINE__);
  std::u16string path = piInterfaceState().baseFolder + u"\\exif\\" + name + u".xml";
  if (path.size() >= PIInterfaceState::kPathUnits) pi_side_file::refuse("is too long", __LINE__);
  return path;
}

void piWriteSideFile(const std::u16string &path, const ZnSmartPtr<PmtMetadata> &tree) {
  const std::string bytes = pi_side_file::instanceText(tree);
  drosk_platform::File file;
  if (!file.openWide(path, u"wb") || file.write(bytes.data(), bytes.size()) != bytes.size())
    throw ImaError(130, "The side file could not be written", pi_side_file::kPiSideFileFile, __LINE__);
}

bool piReadSideFile(const std::u16string &path, ZnSmartPtr<PmtMetadata> &tree) {
  drosk_platform::File file;
  std::string bytes;
  // A side file is a few kilobytes of text; one that cannot be read whole,
  // or is far too large to be one, is left alone like a missing one.
  if (!file.openWide(path, u"rb") || !file.readRest(bytes, pi_side_file::kMaxBytes)) return false;
  pi_side_file::mergeInstance(bytes, tree);
  return true;
}
