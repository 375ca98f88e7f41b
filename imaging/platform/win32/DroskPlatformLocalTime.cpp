// The local calendar and folders by wide name, on each target's own calls:
// GetLocalTime and CreateDirectoryW on Windows, the C library and POSIX on
// the host.
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#endif

#include "DroskPlatform.h"

namespace drosk_platform {

#ifdef _WIN32

namespace drosk_platform_local_time {

const wchar_t *asWideText(const std::u16string &text) { return reinterpret_cast<const wchar_t *>(text.c_str()); }

}  // namespace drosk_platform_local_time

LocalTime localTimeNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  LocalTime local;
  local.year = now.wYear;
  local.month = now.wMonth;
  local.day = now.wDay;
  local.hour = now.wHour;
  local.minute = now.wMinute;
  return local;
}

bool makeDirectoryWide(const std::u16string &path) {
  return CreateDirectoryW(drosk_platform_local_time::asWideText(path), nullptr) != 0;
}

bool folderReadWritable(const std::u16string &path) {
  const DWORD attributes = GetFileAttributesW(drosk_platform_local_time::asWideText(path));
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  return _waccess(drosk_platform_local_time::asWideText(path), 6) == 0;
}

#else

LocalTime localTimeNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  LocalTime local;
  if (localtime_r(&seconds, &parts) == nullptr) return local;
  local.year = parts.tm_year + 1900;
  local.month = parts.tm_mon + 1;
  local.day = parts.tm_mday;
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  return local;
}

bool makeDirectoryWide(const std::u16string &path) {
  std::string narrow;
  return narrowFromWide(path, narrow) && makeDirectory(narrow) == 0;
}

bool folderReadWritable(const std::u16string &path) {
  std::string narrow;
  if (!narrowFromWide(path, narrow)) return false;
  const std::string system = systemPath(narrow);
  struct stat status {};
  if (::stat(system.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  return ::access(system.c_str(), R_OK | W_OK) == 0;
}

#endif

}  // namespace drosk_platform
