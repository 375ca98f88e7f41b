#include "imaFileOpen.h"

#include "DroskEnv.h"

bool isNetworkName(const std::u16string &wideName) { return wideName.rfind(u"http:", 0) == 0; }

std::unique_ptr<drosk_platform::File> imaFileOpen(const std::u16string &wideName, const std::string &narrowName,
                                                  const char *mode) {
  const std::string openMode = mode == nullptr ? std::string() : std::string(mode);
  if (isNetworkName(wideName) || narrowName.rfind("http:", 0) == 0) return nullptr;
  std::unique_ptr<drosk_platform::File> file(new drosk_platform::File());
  bool opened = false;
  if (DroskEnv::get(u"OS") == u"Windows NT") {
    opened = file->openWide(wideName, drosk_platform::wideFromNarrow(openMode));
  } else {
    // A narrow name made from a wide one holds "?" for every character
    // without a single byte. Where the system's narrow calls take the wide
    // name whole (in UTF-8 on the host), that form names the file, so a
    // folder named in any script is found; the narrow name serves when the
    // wide one has no such form.
    std::string name;
    if (wideName.empty() || !drosk_platform::narrowFromWide(wideName, name)) name = narrowName;
    opened = !name.empty() && file->open(name, openMode.c_str());
  }
  if (!opened) return nullptr;
  return file;
}
