#include "jxLoadProfileFile.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "DroskPlatform.h"
#include "JxRegistry.h"
#include "JxStatusCode.h"
#include "jxLoadProfileBytes.h"

namespace jx_load_profile_file {

// Larger than any profile the engine ships, small enough to read at once.
constexpr long kMostProfileBytes = kJxMostProfileBytes;

// The whole file; false when it cannot be read. Opened through the file
// layer, so a FIFO or a device named as a profile is refused at once.
bool readFile(const std::string &path, std::vector<unsigned char> &bytes) {
  drosk_platform::File file;
  if (!file.open(path, "rb")) return false;
  bool ok = file.seek(0, 2);
  const std::int64_t size = ok ? file.tell() : -1;
  ok = ok && size > 0 && size <= kMostProfileBytes && file.seek(0, 0);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = file.read(bytes.data(), bytes.size()) == bytes.size();
  }
  return ok;
}

}  // namespace jx_load_profile_file

JxStatus jxLoadProfileFile(JxHandle context, const std::string &path, JxHandle *profile) {
  if (profile == nullptr) return kJxBadArgument;
  *profile = 0;
  if (JxRegistry::instance().find<JxContext>(context) == nullptr) return kJxBadContext;
  try {
    std::vector<unsigned char> bytes;
    if (!jx_load_profile_file::readFile(path, bytes)) return kJxFileNotOpened;
    return jxLoadProfileBytes(context, bytes.data(), bytes.size(), profile);
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
