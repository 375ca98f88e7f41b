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
    std::string name = narrowName;
    if (name.empty() && !drosk_platform::narrowFromWide(wideName, name)) name.clear();
    opened = !name.empty() && file->open(name, openMode.c_str());
  }
  if (!opened) return nullptr;
  return file;
}
