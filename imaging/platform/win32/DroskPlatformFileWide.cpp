// Files by wide name, on each target's own calls: the system's wide calls
// on Windows, the narrow ones with the name in UTF-8 on the host, so that a
// name in any script reaches its file on both.
#ifdef _WIN32
#include <windows.h>
#endif

#include "DroskPlatform.h"

namespace drosk_platform {

#ifdef _WIN32

namespace drosk_platform_file_wide {

const wchar_t *asWideText(const std::u16string &text) { return reinterpret_cast<const wchar_t *>(text.c_str()); }

}  // namespace drosk_platform_file_wide

using drosk_platform_file_wide::asWideText;

bool deleteFileWide(const std::u16string &path) { return DeleteFileW(asWideText(path)) != 0; }

bool replaceFileWide(const std::u16string &from, const std::u16string &to) {
  return MoveFileExW(asWideText(from), asWideText(to), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool createNewFileWide(const std::u16string &path) {
  const HANDLE file =
      CreateFileW(asWideText(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool fileSizeWide(const std::u16string &path, std::int64_t &size) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(asWideText(path), GetFileExInfoStandard, &data) == 0) return false;
  size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  return true;
}

#else

bool deleteFileWide(const std::u16string &path) {
  std::string narrow;
  return narrowFromWide(path, narrow) && deleteFile(narrow);
}

bool replaceFileWide(const std::u16string &from, const std::u16string &to) {
  std::string narrowFrom, narrowTo;
  return narrowFromWide(from, narrowFrom) && narrowFromWide(to, narrowTo) && replaceFile(narrowFrom, narrowTo);
}

bool createNewFileWide(const std::u16string &path) {
  std::string narrow;
  return narrowFromWide(path, narrow) && createNewFile(narrow);
}

bool fileSizeWide(const std::u16string &path, std::int64_t &size) {
  std::string narrow;
  return narrowFromWide(path, narrow) && fileSize(narrow, size);
}

#endif

}  // namespace drosk_platform
