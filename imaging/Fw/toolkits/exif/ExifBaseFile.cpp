/*
 * Wraps one stdio stream together with the name, flags and scan buffer that belong to it. Streams
 * are taken in through adoptStream and given up through ExifClose, mostly by way of dropStream,
 * which keeps `fp` and `isOpen` in step. Temporary files add a flag and a private folder; both
 * must still describe the old file when its stream is dropped, so the opening methods drop first
 * and reset afterwards. Reading and writing methods check for a missing stream themselves.
 */
#include "ExifBaseFile.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "DroskPlatform.h"

namespace exif_base_file {

// Names differ by process, by call and by time, but their safety rests on
// the exclusive creation, not on being hard to guess.
std::atomic<std::uint32_t> gTempCounter{0};

// The first variable that is set and not empty wins; the folder is not checked for existence here.
std::string temporaryFolder() {
  for (const char *variable : {"TMP", "TEMP", "TMPDIR"}) {
    const char *value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
#ifdef _WIN32
  return "c:\\temp";
#else
  return "/tmp";
#endif
}

void appendNumber(std::string &text, std::uint64_t number) {
  // A 64-bit number has at most 20 decimal digits, so the conversion cannot run out of room.
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// Gives null both for a null text and when memory runs out; the caller owns the result and frees
// it with delete[].
char *copyText(const char *text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  char *copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace exif_base_file

ExifBaseFile::ExifBaseFile() = default;

ExifBaseFile::ExifBaseFile(const ExifBaseFile &other) { copyFrom(other); }

ExifBaseFile &ExifBaseFile::operator=(const ExifBaseFile &other) {
  if (this == &other) return *this;
  // The old stream goes first, while `fileName` and `tempFolder` still name the temporary file to
  // be deleted.
  dropStream(1);
  isTempFile = 0;
  tempFolder.clear();
  releaseParseBuffer();
  delete[] fileName;
  fileName = nullptr;
  copyFrom(other);
  return *this;
}

// Expects an object without a stream, name or owned buffer, as the constructor and the assignment
// provide. `ownsParseBuffer_` stays false, so a shared memory pointer is not freed by the copy.
void ExifBaseFile::copyFrom(const ExifBaseFile &other) {
  fileName = exif_base_file::copyText(other.fileName);
  memData = other.memData;
  memSize = other.memSize;
  fileMode = other.fileMode;
  // The caller's memory may be shared; an owned scan block may not.
  parseBuffer = other.fileMode == 0 ? other.parseBuffer : nullptr;
}

ExifBaseFile::~ExifBaseFile() {
  dropStream(1);
  releaseParseBuffer();
  delete[] fileName;
}

void ExifBaseFile::dropStream(int removeTemp) {
  if (fp != nullptr) ExifClose(removeTemp);
  fp = nullptr;
  isOpen = 0;
}

void ExifBaseFile::adoptStream(std::FILE *stream) {
  if (stream != fp) dropStream(1);
  fp = stream;
  isOpen = stream != nullptr ? 1 : 0;
}

void ExifBaseFile::setFileName(const char *name) {
  // Copying before freeing allows `name` to be the current `fileName`.
  char *copy = exif_base_file::copyText(name);
  delete[] fileName;
  fileName = copy;
}

// `size` counts only when the block is first allocated; later calls return the existing block, so
// callers must keep to one size until it is released.
bool ExifBaseFile::ensureOwnedParseBuffer(int size) {
  if (ownsParseBuffer_ && parseBuffer != nullptr) return true;
  parseBuffer = new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
  ownsParseBuffer_ = parseBuffer != nullptr;
  return ownsParseBuffer_;
}

void ExifBaseFile::releaseParseBuffer() {
  if (ownsParseBuffer_) delete[] parseBuffer;
  ownsParseBuffer_ = false;
  parseBuffer = nullptr;
}

// Builds names such as /tmp/exif1234_1_56789/image.tmp from the process number, a counter and the
// low 20 bits of the time. A folder that cannot be made leads to another try, up to 100; a file
// that cannot be made or opened removes the new folder and gives up.
int ExifBaseFile::ExifOpenAsTempFile() {
  const std::string folder = exif_base_file::temporaryFolder();
  const char last = folder.empty() ? '\0' : folder.back();
  const bool separated = last == '/' || last == '\\';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string own = folder;
    if (!separated) own += '/';
    own += "exif";
    exif_base_file::appendNumber(own, drosk_platform::currentProcessId());
    own += '_';
    exif_base_file::appendNumber(own, exif_base_file::gTempCounter.fetch_add(1) + 1);
    own += '_';
    exif_base_file::appendNumber(own, static_cast<std::uint64_t>(drosk_platform::calendarTimeNow()) & 0xFFFFFu);
    // A folder that exists already is someone else's: try another name.
    if (drosk_platform::makePrivateDirectory(own) != 0) continue;
    const std::string name = own + "/image.tmp";
    std::FILE *stream = nullptr;
    if (drosk_platform::createNewFile(name)) {
      // The file is ours now: reopening it cannot land on someone else's.
      stream = std::fopen(drosk_platform::systemPath(name).c_str(), "w+b");
      if (stream == nullptr) drosk_platform::deleteFile(name);
    }
    if (stream == nullptr) {
      drosk_platform::removeDirectory(own);
      return 0;
    }
    // Adopting comes before the new name is stored, because it may close and delete an earlier
    // temporary file through the old name and folder.
    adoptStream(stream);
    setFileName(name.c_str());
    isTempFile = 1;
    tempFolder = own;
    return 1;
  }
  return 0;
}

int ExifBaseFile::ExifOpenByFileName(const char *name, NIFOpenMode mode) {
  if (name == nullptr) return 0;
  dropStream(1);
  isTempFile = 0;
  tempFolder.clear();
  setFileName(name);
  return ExifOpen(mode);
}

int ExifBaseFile::ExifOpen(NIFOpenMode mode) {
  if (fileName == nullptr) return 0;
  // A temporary file reopened by name stays temporary: it is still deleted
  // when finally closed.
  dropStream(0);
  // Through the file layer, which opens only a regular file and never waits
  // on a FIFO or a device put in its place.
  drosk_platform::File opened;
  const bool read = opened.open(fileName, mode == NIF_OPEN_UPDATE ? "rb+" : "rb");
  // release() hands the stream over to this object; otherwise the local `opened` would still hold
  // it on return.
  adoptStream(read ? static_cast<std::FILE *>(opened.release()) : nullptr);
  return isOpen;
}

int ExifBaseFile::ExifCreateByFileName(const char *name) {
  if (name == nullptr) return 0;
  dropStream(1);
  isTempFile = 0;
  tempFolder.clear();
  // `fileName` is left alone, so a later ExifOpen reopens the name kept before, not this file.
  adoptStream(std::fopen(drosk_platform::systemPath(name).c_str(), "wb"));
  return isOpen;
}

// With `removeTemp` zero the file and its temporary flag survive, which lets ExifOpen reopen it
// and a later close delete it. The answer reflects only the closing of the stream, not the
// deletion.
int ExifBaseFile::ExifClose(int removeTemp) {
  if (fp == nullptr) return 0;
  std::FILE *stream = fp;
  fp = nullptr;
  isOpen = 0;
  const bool closed = std::fclose(stream) == 0;
  if (isTempFile != 0 && removeTemp != 0 && fileName != nullptr) {
    // The file must go before its folder, since only an empty folder can be removed.
    drosk_platform::deleteFile(fileName);
    if (!tempFolder.empty()) drosk_platform::removeDirectory(tempFolder);
    tempFolder.clear();
    isTempFile = 0;
  }
  return closed ? 1 : 0;
}

int ExifBaseFile::ExifSeek(int offset, int whence) {
  if (fp == nullptr) return -1;
  return std::fseek(fp, offset, whence);
}

int ExifBaseFile::ExifFpos() {
  if (fp == nullptr) return -1;
  const long position = std::ftell(fp);
  // `long` may have 64 bits; positions past 2,147,483,647 do not fit the result and count as
  // unknown.
  return position < 0 || position > 0x7FFFFFFFL ? -1 : static_cast<int>(position);
}

int ExifBaseFile::ExifWrite(const unsigned char *data, int len) {
  if (fp == nullptr || len < 0 || (data == nullptr && len > 0)) return 0;
  // Zero bytes are answered here because fwrite returns 0 for an empty item, which would look like
  // a failure.
  if (len == 0) return 1;
  return std::fwrite(data, static_cast<std::size_t>(len), 1, fp) == 1 ? 1 : 0;
}

int ExifBaseFile::ExifReadSome(unsigned char *buf, int len) {
  if (fp == nullptr || len < 0 || (buf == nullptr && len > 0)) return -1;
  const std::size_t got = std::fread(buf, 1, static_cast<std::size_t>(len), fp);
  if (got < static_cast<std::size_t>(len) && std::ferror(fp) != 0) return -1;
  return static_cast<int>(got);
}

int ExifBaseFile::ExifRead(unsigned char *buf, int len) {
  const int got = ExifReadSome(buf, len);
  if (got == len) return 1;
  // With 4 bytes left and `len` 10, bytes 4 to 9 are zeroed and the answer is 0. After a stream
  // error (-1) nothing is filled in.
  if (got >= 0) std::memset(buf + got, 0, static_cast<std::size_t>(len - got));
  return 0;
}

// The end is reported only after a read has run into it, not when the position merely reaches it.
int ExifBaseFile::ExifEOF() { return fp == nullptr ? 1 : std::feof(fp); }
