// A sink that writes the file an image file source of its own graph reads
// renders into a new file beside it; only a render that succeeded replaces
// the target, in one step, so the target is never lost or half written.
// Names stay wide from the sink's attribute to the system's calls, so that
// a folder named in any script is the folder the new file goes into.
#include <string>

#include "DroskPlatform.h"
#include "DroskTextConversion.h"
#include "ImaError.h"
#include "ImaFilenameAttribute.h"
#include "ImaGraphIterator.h"
#include "ImaImageFileSource.h"
#include "ImaSink.h"

namespace ima_sink_output_file {

const char *const kImaSinkOutputFileFile = "ImaSink";

// The folder part of a path, with its separator; empty for a bare name.
std::u16string folderOf(const std::u16string &path) {
  const std::size_t end = path.find_last_of(u"\\/:");
  return end == std::u16string::npos ? std::u16string() : path.substr(0, end + 1);
}

// A new empty file in the folder that nobody else made: the name is taken
// only when the system creates the file for us.
std::u16string createTemporaryFile(const std::u16string &folder) {
  static drosk_platform::Atomic32 counter{0};
  const std::u16string stem =
      folder + drosk_platform::wideFromNarrow(".korvel" + std::to_string(drosk_platform::currentProcessId()) + "_");
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::u16string name = stem + drosk_platform::wideFromNarrow(std::to_string(counter.fetch_add(1)) + ".tmp");
    if (drosk_platform::createNewFileWide(name)) return name;
  }
  return std::u16string();
}

// A name for a message: whole where it converts, "?" for what does not.
std::string shown(const std::u16string &wide) {
  std::string narrow;
  return drosk_platform::narrowFromWide(wide, narrow) ? narrow : narrowFromWide(wide, '?');
}

std::string moveError(const std::u16string &from, const std::u16string &to) {
  return "Error moving temporary output file from '" + shown(from) + "' to '" + shown(to);
}

}  // namespace ima_sink_output_file

void ImaSink::prepareOutputFile() {
  using namespace ima_sink_output_file;
  fileSource = nullptr;
  auto *named = dynamic_cast<ImaFilenameAttribute *>(this);
  if (named == nullptr) return;
  const std::u16string wide = named->getWideName();
  if (wide.empty()) return;
  ImaImageFileSource *reader = nullptr;
  for (ImaGraphIterator walk(this, true, false); walk.current() != nullptr && reader == nullptr; walk.next()) {
    auto *source = dynamic_cast<ImaImageFileSource *>(walk.current());
    if (source != nullptr && source->getWideName() == wide) reader = source;
  }
  if (reader == nullptr) return;
  const std::u16string temporary = createTemporaryFile(folderOf(wide));
  if (temporary.empty()) return;
  fileSource = reader;
  targetName = wide;
  named->setWideName(temporary);
}

void ImaSink::commitOutputFile() {
  using namespace ima_sink_output_file;
  if (targetName.empty()) return;
  auto *named = dynamic_cast<ImaFilenameAttribute *>(this);
  const std::u16string temporary = named->getWideName();
  std::int64_t size = 0;
  if (!drosk_platform::fileSizeWide(temporary, size)) {
    const std::uint32_t number = drosk_platform::lastErrorCode();
    const std::string message =
        moveError(temporary, targetName) + "'. stat failed (on temp file) with errno " + std::to_string(number);
    restoreOutputFile();
    throw ImaError(130, message, kImaSinkOutputFileFile, __LINE__);
  }
  if (fileSource != nullptr) fileSource->closeFile();
  if (!drosk_platform::replaceFileWide(temporary, targetName)) {
    const std::uint32_t number = drosk_platform::lastErrorCode();
    // The target is untouched and the new output stays under the
    // temporary name the message gives; the sink names its target again.
    fileSource = nullptr;
    const std::u16string wideTarget = targetName;
    targetName.clear();
    named->setWideName(wideTarget);
    throw ImaError(130, moveError(temporary, wideTarget) + "'. rename failed with errno " + std::to_string(number),
                   kImaSinkOutputFileFile, __LINE__);
  }
  // The temporary name no longer exists: restoring removes nothing.
  restoreOutputFile();
}

void ImaSink::restoreOutputFile() {
  if (targetName.empty()) return;
  auto *named = dynamic_cast<ImaFilenameAttribute *>(this);
  drosk_platform::deleteFileWide(named->getWideName());
  const std::u16string target = targetName;
  targetName.clear();
  named->setWideName(target);
  fileSource = nullptr;
}
