#include <string>

#include "DroskPlatform.h"
#include "JxStatusCode.h"
#include "jxLoadProfileFile.h"

// The wide name in the system's narrow form; a name that has no narrow form
// does not name a file here.
JxStatus JxProfileLoadProfileW(JxHandle context, const char16_t *path, std::uint32_t, JxHandle *profile) {
  if (profile != nullptr) *profile = 0;
  if (path == nullptr) return kJxBadArgument;
  std::string narrow;
  if (!drosk_platform::narrowFromWide(path, narrow)) return kJxFileNotOpened;
  return jxLoadProfileFile(context, narrow, profile);
}
