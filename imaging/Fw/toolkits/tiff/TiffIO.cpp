#include "TiffIO.h"

#include <utility>

#include "DroskPlatform.h"
#include "TiffError.h"
#include "TiffFileIO.h"
#include "TiffMemMapIO.h"
#include "TiffMemoryIO.h"

TiffIO::TiffIO(std::unique_ptr<drosk_platform::File> file, const std::string &name, const std::string &mode)
    : name_(name), mode_(parseMode(mode)), file_(std::move(file)) {
  backEnd_.reset(new TiffFileIO(*this));
}

TiffIO::TiffIO(void *buffer, std::uint32_t size, const std::string &mode) : mode_(parseMode(mode)) {
  backEnd_.reset(new TiffMemoryIO(static_cast<unsigned char *>(buffer), size));
}

TiffIO::~TiffIO() {
  try {
    close();
  } catch (const TiffError &) {
    // A destructor reports nothing; the file is released either way.
  }
}

TiffIO::Mode TiffIO::parseMode(const std::string &mode) {
  const char first = mode.empty() ? '\0' : mode[0];
  switch (first) {
    case 'r': return mode.size() > 1 && mode[1] == '+' ? kReadWrite : kReadOnly;
    case 'a': return kReadWriteCreate;
    case 'w': return kReadWriteCreateTruncate;
    default: TIFF_THROW(4001, "Invalide file mode specification: %c", first);
  }
}

void TiffIO::applyModeLetters(const std::string &mode) {
  const bool creates = mode_ == kReadWriteCreate || mode_ == kReadWriteCreateTruncate;
  for (const char letter : mode) {
    switch (letter) {
      case 'B':
      case 'H': flags_ = (flags_ & ~kFillOrderBits) | kFillMsbFirst; break;
      case 'L': flags_ = (flags_ & ~kFillOrderBits) | kFillLsbFirst; break;
      case 'b':
        if (creates) flags_ |= kSwap;
        break;
      case 'M': flags_ |= kMapped; break;
      case 'm': flags_ &= ~kMapped; break;
      case 'C':
        if (mode_ == kReadOnly) flags_ |= kChop;
        break;
      case 'c':
        if (mode_ == kReadOnly) flags_ &= ~kChop;
        break;
      default: break;
    }
  }
}

std::unique_ptr<TiffIO> TiffIO::openFile(const std::string &name, const std::string &mode) {
  const Mode parsed = parseMode(mode);
  std::unique_ptr<drosk_platform::File> file(new drosk_platform::File());
  bool opened = false;
  switch (parsed) {
    case kReadOnly: opened = file->open(name, "rb"); break;
    case kReadWrite:
      // Opened, or made when missing.
      opened = file->open(name, "rb+") || (drosk_platform::createNewFile(name) && file->open(name, "rb+"));
      break;
    case kReadWriteCreate: opened = drosk_platform::createNewFile(name) && file->open(name, "rb+"); break;
    case kReadWriteCreateTruncate: opened = file->open(name, "wb+"); break;
  }
  if (!opened) TIFF_THROW(4001, "Could not open file: %s", name.c_str());
  return std::unique_ptr<TiffIO>(new TiffIO(std::move(file), name, mode));
}

bool TiffIO::mapFile(std::uint32_t size) {
  if (file_ == nullptr) {
    clear(kMapped);
    return false;
  }
  std::uint64_t wanted = size;
  if (wanted == 0) wanted = backEnd_->size();
  std::unique_ptr<drosk_platform::FileView> view(new drosk_platform::FileView());
  if (wanted == 0 || wanted >= 0xFFFFFFFFu || !view->map(*file_, static_cast<std::uint32_t>(wanted), writable())) {
    clear(kMapped);
    return false;
  }
  backEnd_.reset(new TiffMemMapIO(*this, std::move(view)));
  return true;
}

unsigned char *TiffIO::mappedBase() const {
  const auto *mapped = dynamic_cast<const TiffMemMapIO *>(backEnd_.get());
  return mapped != nullptr ? mapped->base() : nullptr;
}

void TiffIO::close() {
  if (backEnd_ == nullptr) return;
  std::unique_ptr<TiffHandleIO> backEnd(std::move(backEnd_));
  backEnd->close();
}

void TiffIO::releaseFile() { file_.reset(); }

void TiffIO::swab(std::uint16_t &value) const {
  if (has(kSwap)) value = static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

void TiffIO::swab(std::uint32_t &value) const {
  if (has(kSwap))
    value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void TiffIO::swabArray(std::uint16_t *values, std::uint32_t count) const {
  if (!has(kSwap)) return;
  for (std::uint32_t i = 0; i < count; ++i) values[i] = static_cast<std::uint16_t>((values[i] >> 8) | (values[i] << 8));
}

void TiffIO::swabArray(std::uint32_t *values, std::uint32_t count) const {
  if (!has(kSwap)) return;
  for (std::uint32_t i = 0; i < count; ++i) swab(values[i]);
}

void TiffIO::swabArray(double *values, std::uint32_t count) const {
  if (!has(kSwap)) return;
  unsigned char *bytes = reinterpret_cast<unsigned char *>(values);
  for (std::uint32_t i = 0; i < count; ++i, bytes += 8)
    for (int j = 0; j < 4; ++j) {
      const unsigned char t = bytes[j];
      bytes[j] = bytes[7 - j];
      bytes[7 - j] = t;
    }
}
