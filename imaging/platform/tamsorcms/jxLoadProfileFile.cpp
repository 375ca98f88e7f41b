#include "jxLoadProfileFile.h"

#include <cstdio>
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

// The whole file; false when it cannot be read.
bool readFile(const std::string &path, std::vector<unsigned char> &bytes) {
  std::FILE *file = std::fopen(drosk_platform::systemPath(path).c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size > 0 && size <= kMostProfileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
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
