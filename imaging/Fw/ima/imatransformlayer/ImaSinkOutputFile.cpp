// A sink that writes the file an image file source of its own graph reads
// renders into a new file beside it; only a render that succeeded replaces
// the target, in one step, so the target is never lost or half written.
#include <string>

#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaFilenameAttribute.h"
#include "ImaGraphIterator.h"
#include "ImaImageFileSource.h"
#include "ImaSink.h"

namespace ima_sink_output_file {

const char *const kImaSinkOutputFileFile = "ImaSink";

// The folder part of a path, with its separator; empty for a bare name.
std::string folderOf(const std::string &path) {
  const std::size_t end = path.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// A new empty file in the folder that nobody else made: the name is taken
// only when the system creates the file for us.
std::string createTemporaryFile(const std::string &folder) {
  static drosk_platform::Atomic32 counter{0};
  const std::string stem = folder + ".korvel" + std::to_string(drosk_platform::currentProcessId()) + "_";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = stem + std::to_string(counter.fetch_add(1)) + ".tmp";
    if (drosk_platform::createNewFile(name)) return name;
  }
  return std::string();
}

// A wide name whole in the system's narrow form (UTF-8 on the host), which
// the file calls take: a folder named in any script stays that folder.
// False when some character has no narrow form there.
bool systemName(const std::u16string &wide, std::string &narrow) { return drosk_platform::narrowFromWide(wide, narrow); }

std::string moveError(const std::string &from, const std::string &to) {
  return "Error moving temporary output file from '" + from + "' to '" + to;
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
  // A name the narrow form cannot hold gets no new file, as a folder that
  // takes none.
  std::string narrowName;
  if (!systemName(wide, narrowName)) return;
  const std::string temporary = createTemporaryFile(folderOf(narrowName));
  if (temporary.empty()) return;
  fileSource = reader;
  targetName = wide;
  named->setWideName(drosk_platform::wideFromNarrow(temporary));
}

void ImaSink::commitOutputFile() {
  using namespace ima_sink_output_file;
  if (targetName.empty()) return;
  auto *named = dynamic_cast<ImaFilenameAttribute *>(this);
  std::string temporary, target;
  systemName(named->getWideName(), temporary);
  systemName(targetName, target);
  std::int64_t size = 0;
  if (!drosk_platform::fileSize(temporary, size)) {
    const std::uint32_t number = drosk_platform::lastErrorCode();
    restoreOutputFile();
    throw ImaError(130,
                   moveError(temporary, target) + "'. stat failed (on temp file) with errno " + std::to_string(number),
                   kImaSinkOutputFileFile, __LINE__);
  }
  if (fileSource != nullptr) fileSource->closeFile();
  if (!drosk_platform::replaceFile(temporary, target)) {
    const std::uint32_t number = drosk_platform::lastErrorCode();
    // The target is untouched and the new output stays under the
    // temporary name the message gives; the sink names its target again.
    fileSource = nullptr;
    const std::u16string wideTarget = targetName;
    targetName.clear();
    named->setWideName(wideTarget);
    throw ImaError(130, moveError(temporary, target) + "'. rename failed with errno " + std::to_string(number),
                   kImaSinkOutputFileFile, __LINE__);
  }
  // The temporary name no longer exists: restoring removes nothing.
  restoreOutputFile();
}

void ImaSink::restoreOutputFile() {
  if (targetName.empty()) return;
  auto *named = dynamic_cast<ImaFilenameAttribute *>(this);
  std::string temporary;
  if (ima_sink_output_file::systemName(named->getWideName(), temporary)) drosk_platform::deleteFile(temporary);
  const std::u16string target = targetName;
  targetName.clear();
  named->setWideName(target);
  fileSource = nullptr;
}
