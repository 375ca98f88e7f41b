#include "readWholeFile.h"

#include <new>

#include "DroskPlatform.h"

std::int32_t readWholeFile(const std::string &path, std::uint8_t *&block, std::size_t &size) {
  block = nullptr;
  size = 0;
  drosk_platform::File file;
  if (!file.open(path, "rb")) return -1;
  if (!file.seek(0, 2)) return -1;
  const std::int64_t end = file.tell();
  if (end < 0) return -1;
  const auto bytes = static_cast<std::size_t>(end);
  // One byte more than the file so that an empty file still gets a block.
  auto *data = new (std::nothrow) std::uint8_t[bytes + 1];
  if (data == nullptr) return -2;
  file.seek(0, 0);
  file.clearErrorIndicator();
  if (file.read(data, bytes) != bytes) {
    delete[] data;
    return -1;
  }
  block = data;
  size = bytes;
  return 0;
}
