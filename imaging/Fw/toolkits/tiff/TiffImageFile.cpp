/*
 * Opens a TIFF file from a name, a handle or memory, keeps its list of main directories and writes
 * them back on close. The three ways of opening drop the old state, build a TiffIO and meet in
 * setUp, which reads or writes the header and then loads the directory chain. Directories are
 * found by a path of steps, and setting a tag creates the missing ones. They hold a plain pointer
 * to io_, so it must outlive their use of it.
 */
#include "TiffImageFile.h"

#include <cstring>

#include "DroskPlatform.h"
#include "TiffError.h"
#include "TiffIO.h"

namespace tiff_image_file {

// Both bytes of each mark are equal, so the comparison works on any host before the byte order is
// known.
const std::uint16_t kLittleEndian = 0x4949;  // "II"
const std::uint16_t kBigEndian = 0x4D4D;     // "MM"

}  // namespace tiff_image_file

TiffImageFile::TiffImageFile() = default;

// The directories go first because they point to io_. Nothing is saved here; close() is what calls
// writeDirectories.
TiffImageFile::~TiffImageFile() {
  directories_.clear();
  io_.reset();
}

void TiffImageFile::open(const std::string &name, const std::string &mode) {
  directories_.clear();
  io_.reset();
  name_ = name;
  io_ = TiffIO::openFile(name, mode);
  if (io_ == nullptr)
    TIFF_THROW(4001, "Problem opening file, %s, TiffIO instance returned as NULL; possible memory allocation failure",
               name.c_str());
  setUp(mode);
}

void TiffImageFile::openHandle(std::unique_ptr<drosk_platform::File> handle, const std::string &name,
                               const std::string &mode) {
  directories_.clear();
  io_.reset();
  name_ = name;
  io_.reset(new TiffIO(std::move(handle), name, mode));
  setUp(mode);
}

void TiffImageFile::openMemory(void *buffer, std::uint32_t size, const std::string &mode) {
  directories_.clear();
  io_.reset();
  name_.clear();
  // Only the first 19 letters count, and 'M' is lowered before TiffIO or setUp sees the mode: "rM"
  // is used as "rm".
  std::string memoryMode = mode.substr(0, 19);
  for (char &letter : memoryMode)
    if (letter == 'M') letter = 'm';
  io_.reset(new TiffIO(buffer, size, memoryMode));
  setUp(memoryMode);
}

void TiffImageFile::readHeader() {
  unsigned char header[8];
  if (io_->readLimit() < 8 || !io_->seekTo(0) || io_->read(header, 8) != 8)
    TIFF_THROW(5001, "Could not read TIFF header from file: %s", name_.c_str());
  std::memcpy(&byteOrder_, header, 2);
  std::memcpy(&magic_, header + 2, 2);
  std::memcpy(&firstOffset_, header + 4, 4);
  // The swap flag must be settled before the swab calls, which obey it. In an "MM" file the bytes
  // 00 2A load as 0x2A00 on a little-endian host and swab to 42.
  if (byteOrder_ == tiff_image_file::kBigEndian) {
    io_->setBigEndian(true);
    io_->set(TiffIO::kSwap);
  } else if (byteOrder_ == tiff_image_file::kLittleEndian) {
    io_->setBigEndian(false);
    io_->clear(TiffIO::kSwap);
  } else {
    TIFF_THROW(5001, "Tiff magic number not found: %s", name_.c_str());
  }
  io_->swab(magic_);
  io_->swab(firstOffset_);
  if (magic_ != 42) TIFF_THROW(5001, "Not a TIFF file: %s", name_.c_str());
}

void TiffImageFile::writeHeader() {
  if (io_->has(TiffIO::kMapped)) io_->mapFile(0);
  byteOrder_ = io_->has(TiffIO::kSwap) ? tiff_image_file::kBigEndian : tiff_image_file::kLittleEndian;
  io_->setBigEndian(byteOrder_ == tiff_image_file::kBigEndian);
  magic_ = 42;
  firstOffset_ = 0;
  // A copy is swapped, so magic_ keeps its plain value. The last four header bytes stay 0, meaning
  // no directory yet; they lie at offset 4, where TiffIO's last link starts.
  std::uint16_t magic = magic_;
  io_->swab(magic);
  unsigned char header[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(header, &byteOrder_, 2);
  std::memcpy(header + 2, &magic, 2);
  if (!io_->seekTo(0) || io_->write(header, 8) != 8)
    TIFF_THROW(5001, "Could not write TIFF header to file: %s", name_.c_str());
}

// The order matters: setFlags replaces all flags, the mode letters adjust them, and readHeader
// then sets the swap flag from the file itself. A writable file whose header cannot be read gets a
// new one and starts without directories.
void TiffImageFile::setUp(const std::string &mode) {
  std::uint32_t flags = TiffIO::kFillMsbFirst;
  if (io_->mode() == TiffIO::kReadOnly) flags |= TiffIO::kMapped | TiffIO::kChop;
  io_->setFlags(flags);
  io_->applyModeLetters(mode);
  if (io_->writable()) {
    bool fresh = io_->mode() == TiffIO::kReadWriteCreateTruncate;
    if (!fresh) {
      try {
        readHeader();
      } catch (const TiffError &) {
        fresh = true;
      }
    }
    if (fresh) {
      writeHeader();
      return;
    }
  } else {
    readHeader();
  }
  io_->set(TiffIO::kOwnBuffer);
  if (io_->has(TiffIO::kMapped)) io_->mapFile(0);
  readDirectories();
}

// The size is taken after the directories are written, so it includes them, and is capped at
// 0xFFFFFFFF. Moving io_ out before closing makes a second call return at once.
void TiffImageFile::close(std::uint32_t *sizeOut) {
  if (io_ == nullptr) return;
  if (io_->writable()) writeDirectories();
  if (sizeOut != nullptr) {
    const std::uint64_t size = io_->size();
    *sizeOut = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
  }
  for (auto &directory : directories_) directory->deleteImage();
  std::unique_ptr<TiffIO> io(std::move(io_));
  io->close();
}

TiffDirectory *TiffImageFile::getDirectory(std::uint32_t index) const {
  return index < directories_.size() ? directories_[index].get() : nullptr;
}

TiffDirectory *TiffImageFile::createMainDirectory() {
  directories_.emplace_back(new TiffDirectory(io_.get(), 0, static_cast<std::uint32_t>(directories_.size())));
  return directories_.back().get();
}

TiffDirectory *TiffImageFile::findDirectory(const DirPath &path) const {
  if (path.empty()) TIFF_THROW(1, "empty DirPath");
  TiffDirectory *directory = getDirectory(path[0].index);
  for (std::size_t i = 1; i < path.size() && directory != nullptr; ++i)
    directory = directory->getSubDirectory(path[i].tag, path[i].index);
  return directory;
}

TiffTagEntry *TiffImageFile::getTag(std::uint32_t tag, const DirPath &path) const {
  TiffDirectory *directory = findDirectory(path);
  return directory != nullptr ? directory->getTag(tag) : nullptr;
}

// Unlike getTag, which returns null for a missing directory, this creates the path and looks it up
// again.
void TiffImageFile::setTag(const TiffTagEntry &entry, const DirPath &path) {
  TiffDirectory *directory = findDirectory(path);
  if (directory == nullptr) {
    setGenericTag(path);
    directory = findDirectory(path);
  }
  directory->setTag(entry);
}

// Each step may reuse a directory or create the next one, but not skip: with 2 main directories,
// index 1 is reused, 2 is created and 3 throws.
void TiffImageFile::setGenericTag(DirPath path) {
  if (path.empty()) TIFF_THROW(1, "empty DirPath");
  const auto mains = static_cast<std::uint32_t>(directories_.size());
  const std::uint32_t first = path[0].index;
  if (first > mains)
    TIFF_THROW(1, "TiffImageFile::setGenericTag - the next main directory to create should be %d instead of %d",
               static_cast<int>(mains), static_cast<int>(first));
  TiffDirectory *directory = first == mains ? createMainDirectory() : directories_[first].get();
  for (std::size_t i = 1; i < path.size(); ++i) {
    std::vector<TiffDirectory *> list;
    directory->getSubDirectories(path[i].tag, list);
    const auto existing = static_cast<std::uint32_t>(list.size());
    if (path[i].index > existing)
      TIFF_THROW(1, "TiffImageFile::setGenericTag - the index of the next sub IFD(%d) to create should be %d instead of %d",
                 static_cast<int>(path[i].tag), static_cast<int>(existing), static_cast<int>(path[i].index));
    directory = path[i].index == existing ? directory->createSubDirectory(path[i].tag) : list[path[i].index];
  }
}

void TiffImageFile::readDirectories() {
  directories_.clear();
  // Offsets left from an earlier reading would make this chain look as if it returned to a
  // directory already read.
  io_->directoriesRead().clear();
  std::uint32_t offset = firstOffset_;
  while (offset != 0) {
    std::unique_ptr<TiffDirectory> directory(
        new TiffDirectory(io_.get(), 0, offset, static_cast<std::uint32_t>(directories_.size())));
    TiffDirectory *read = directory.get();
    directories_.push_back(std::move(directory));
    read->readDirectory();
    offset = read->nextOffset();
  }
}

void TiffImageFile::writeDirectories() {
  for (auto &directory : directories_) directory->writeDirectory();
}
