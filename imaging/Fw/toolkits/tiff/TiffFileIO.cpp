#include "TiffFileIO.h"

#include "DroskPlatform.h"
#include "TiffError.h"
#include "TiffIO.h"

void TiffFileIO::switchTo(LastTransfer next) {
  if (last_ != LastTransfer::kNone && last_ != next) io_.file()->seek(0, 1);
  last_ = next;
}

std::uint32_t TiffFileIO::read(void *buffer, std::uint32_t count) {
  drosk_platform::File *file = io_.file();
  if (file == nullptr || count == 0) return 0;
  switchTo(LastTransfer::kRead);
  return static_cast<std::uint32_t>(file->read(buffer, count));
}

std::uint32_t TiffFileIO::write(const void *buffer, std::uint32_t count) {
  drosk_platform::File *file = io_.file();
  if (file == nullptr || count == 0) return 0;
  switchTo(LastTransfer::kWrite);
  return static_cast<std::uint32_t>(file->write(buffer, count));
}

std::int64_t TiffFileIO::seek(std::int64_t offset, int whence) {
  drosk_platform::File *file = io_.file();
  if (file == nullptr) return -1;
  last_ = LastTransfer::kNone;
  if (!file->seek(offset, whence)) return -1;
  return file->tell();
}

std::uint64_t TiffFileIO::size() {
  drosk_platform::File *file = io_.file();
  if (file == nullptr) return 0;
  // Written bytes count once the runtime's buffer is out.
  if (io_.writable()) file->flush();
  const std::int64_t size = file->size();
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

void TiffFileIO::close() {
  drosk_platform::File *file = io_.file();
  if (file == nullptr) return;
  const bool flushed = !io_.writable() || file->flush();
  io_.releaseFile();
  if (!flushed) TIFF_THROW(4001, "Could not close file: %s", io_.name().c_str());
}
