/*
 * Attach loads the parser's contents list and extension list into working buffers and, in update
 * mode, copies the segments that UpdateAPP2 does not rebuild into a temporary file. Writes and
 * deletions then change those working copies and set `modified`, `audioChanged` and
 * `extendedImageChanged`, while the parser's own fields go on describing the source file.
 * UpdateAPP2 turns the result into segments: contents list, extension list, audio, extended image,
 * then the kept segments; CreateAPP2 takes over when the source has no FlashPix data. Attach has
 * to come first, and scans of the source through visitSegments move the parser's stream.
 */
#include "NIFExifAPP2Manager.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>

#include "ExifFpxrPropertySets.h"
#include "ExifFpxrSegment.h"
#include "ExifParser.h"
#include "exifMemWriters.h"

namespace nif_exif_app2_manager {

// Zeroed bytes that Attach allocates behind a copied list and leaves out of its size field: a
// contents list of 100 bytes gets a buffer of 612 while `contentsListSize` stays 100.
constexpr int kContentsListSpare = 512;
constexpr int kExtensionListSpare = 1280;
constexpr int kCopyBlock = 65536;

std::int64_t systemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

int bigEndianWord(const unsigned char *p) { return p[0] << 8 | p[1]; }

// Property values are stored little-endian, while the segment heads read by the two big-endian
// functions around this one are not; swapping them would give wrong sizes and offsets.
std::uint32_t littleEndianDWord(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t bigEndianDWord(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A fresh temporary file with the bytes and position of `source`.
int copyTempFile(ExifBaseFile &source, std::unique_ptr<ExifBaseFile> &copy) {
  // On a 2 or 3 `copy` may still hold a partly filled file, so the caller has to drop it, as
  // copyFrom does.
  copy.reset(new (std::nothrow) ExifBaseFile());
  if (!copy) return 7;
  if (copy->ExifOpenAsTempFile() == 0) return 2;
  // Reading moves the source, and the position carries meaning: GetCrntAudioSize takes it as the
  // length of the audio written. It is therefore noted here and set again on both files at the
  // end.
  const int position = source.ExifFpos();
  if (position < 0 || source.ExifSeek(0, SEEK_SET) != 0) return 3;
  std::vector<unsigned char> block(kCopyBlock);
  for (;;) {
    const int got = source.ExifReadSome(block.data(), kCopyBlock);
    if (got < 0) return 3;
    if (got == 0) break;
    if (copy->ExifWrite(block.data(), got) == 0) return 2;
  }
  if (source.ExifSeek(position, SEEK_SET) != 0 || copy->ExifSeek(position, SEEK_SET) != 0) return 3;
  return 0;
}

}  // namespace nif_exif_app2_manager

NIFExifAPP2Manager::NIFExifAPP2Manager() = default;

NIFExifAPP2Manager::NIFExifAPP2Manager(const NIFExifAPP2Manager &other) { copyFrom(other); }

NIFExifAPP2Manager &NIFExifAPP2Manager::operator=(const NIFExifAPP2Manager &other) {
  // copyFrom closes this object's temporary files before it copies, so assigning a manager to
  // itself would lose them without this test.
  if (this != &other) copyFrom(other);
  return *this;
}

NIFExifAPP2Manager::~NIFExifAPP2Manager() {
  if (audioTempFile) audioTempFile->ExifClose(1);
  if (segmentTempFile) segmentTempFile->ExifClose(1);
}

void NIFExifAPP2Manager::copyFrom(const NIFExifAPP2Manager &other) {
  modified = other.modified;
  audioChanged = other.audioChanged;
  extendedImageChanged = other.extendedImageChanged;
  // The parser is shared, not copied: both managers then read through the same stream and depend
  // on the same parser staying alive. The same holds for `output`.
  parser = other.parser;
  mode = other.mode;
  if (audioTempFile) audioTempFile->ExifClose(1);
  if (segmentTempFile) segmentTempFile->ExifClose(1);
  audioTempFile.reset();
  segmentTempFile.reset();
  // A copy that cannot get its own files goes without them, as a manager
  // that never made one; the source keeps its own.
  if (other.audioTempFile && nif_exif_app2_manager::copyTempFile(*other.audioTempFile, audioTempFile) != 0)
    audioTempFile.reset();
  if (other.segmentTempFile && nif_exif_app2_manager::copyTempFile(*other.segmentTempFile, segmentTempFile) != 0)
    segmentTempFile.reset();
  // The count describes what is in `segmentTempFile`; without that file it must be 0, or it would
  // announce segments that cannot be read.
  keptSegmentCount = segmentTempFile ? other.keptSegmentCount : 0;
  segmentBuffer = other.segmentBuffer;
  extendedImageData = other.extendedImageData;
  extendedImageDataSize = other.extendedImageDataSize;
  extendedInfoProp2 = other.extendedInfoProp2;
  extendedInfoProp3 = other.extendedInfoProp3;
  contentsList = other.contentsList;
  contentsListSize = other.contentsListSize;
  contentsEntryCount = other.contentsEntryCount;
  extensionListSegment = other.extensionListSegment;
  extensionListSegmentSize = other.extensionListSegmentSize;
  // The readers point into the source's buffers: they are reopened on use.
  listReader = ExifSSPropertySetHandler();
  listWriter = ExifSSPropertySetHandler();
  extensionListIndex = other.extensionListIndex;
  hasAudio = other.hasAudio;
  audioStreamIndex = other.audioStreamIndex;
  hasScreenNail = other.hasScreenNail;
  screenNailIndex = other.screenNailIndex;
  hasExtendedImage = other.hasExtendedImage;
  extendedImageIndex = other.extendedImageIndex;
  extendedImageInfoIndex = other.extendedImageInfoIndex;
  output = other.output;
  clock_ = other.clock_;
}

// A clock given to setClock takes precedence over the system time, so a fixed clock gives the same
// stored times on each write.
std::uint64_t NIFExifAPP2Manager::now() const {
  return exif_fpxr::fileTimeFromUnixSeconds(clock_ != nullptr ? clock_() : nif_exif_app2_manager::systemClock());
}

// An existing file is kept with its contents and position, which is what lets successive audio
// writes append. A file that fails to open is dropped again, so a non-null pointer stands for an
// opened file.
int NIFExifAPP2Manager::ensureTempFile(std::unique_ptr<ExifBaseFile> &file) {
  if (file) return 0;
  file.reset(new (std::nothrow) ExifBaseFile());
  if (!file) return 7;
  if (file->ExifOpenAsTempFile() == 0) {
    file.reset();
    return 2;
  }
  return 0;
}

// An `output` stream takes precedence over the parser's. An empty piece succeeds even when there
// is no destination, and a short fwrite counts as a failed write.
int NIFExifAPP2Manager::writeOut(const unsigned char *data, int n) {
  if (n <= 0) return 0;
  if (output != nullptr) return std::fwrite(data, 1, static_cast<std::size_t>(n), output) == static_cast<std::size_t>(n) ? 0 : 2;
  if (parser == nullptr) return 2;
  return parser->ExifWrite(data, n) != 0 ? 0 : 2;
}

// Detaches the manager and hands back the status it was given, so that a caller can clean up and
// return in one statement. The change flags, the has/index fields and the extended-image data are
// left alone; Attach, which also uses this as its reset, sets those itself.
int NIFExifAPP2Manager::ErrorHandle_Attach(int status) {
  if (audioTempFile) audioTempFile->ExifClose(1);
  if (segmentTempFile) segmentTempFile->ExifClose(1);
  audioTempFile.reset();
  segmentTempFile.reset();
  keptSegmentCount = 0;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<unsigned char>().swap(segmentBuffer);
  std::vector<unsigned char>().swap(contentsList);
  std::vector<unsigned char>().swap(extensionListSegment);
  contentsListSize = 0;
  contentsEntryCount = 0;
  extensionListSegmentSize = 0;
  listReader = ExifSSPropertySetHandler();
  parser = nullptr;
  return status;
}

// The length field counts itself but not the two marker bytes. A length of 1015 thus means a
// segment of 1017 bytes, 17 of them head and 1000 data, which is the length - 15 used by the
// visitors. The parser must be attached, the segments must follow one another from `fpxrOffset`,
// and the first non-zero status from `visit` ends the scan.
template <class Visit>
int NIFExifAPP2Manager::visitSegments(Visit visit) {
  if (parser->ParseSeek(parser->fpxrOffset) != kExifOk) return 3;
  for (int i = 0; i < parser->fpxrCount; ++i) {
    unsigned char head[exif_fpxr::kHeadSize];
    if (parser->ParseRead(head, exif_fpxr::kHeadSize) < 0) return 3;
    const int length = nif_exif_app2_manager::bigEndianWord(head + 2);
    // Five bytes are compared so that the zero after "FPXR" is checked too. A length below 15
    // would give the visitors a negative data count.
    if (head[0] != 0xFF || head[1] != 0xE2 || std::memcmp(head + 4, "FPXR", 5) != 0 || length < 15) return 3;
    const int status = visit(head, length);
    if (status != 0) return status;
  }
  return 0;
}

int NIFExifAPP2Manager::Attach(ExifParser *p, NIFAPP2ManipulationMode m) {
  if (p == nullptr || (m != APP2_CREATE && m != APP2_READ && m != APP2_UPDATE)) return 19;
  // A second attachment starts afresh: nothing of the first is kept.
  ErrorHandle_Attach(0);
  // ErrorHandle_Attach does not touch these, so they are cleared here; a leftover flag would make
  // UpdateAPP2 write changes belonging to the previous file.
  modified = audioChanged = extendedImageChanged = 0;
  std::vector<unsigned char>().swap(extendedImageData);
  extendedImageDataSize = extendedInfoProp2 = extendedInfoProp3 = 0;
  parser = p;
  mode = m;
  if (mode == APP2_UPDATE) {
    const int status = ensureTempFile(segmentTempFile);
    if (status != 0) return ErrorHandle_Attach(status);
  }
  // Holds one segment at a time for the scans below and for the property sets built in UpdateAPP2.
  // The scans rely on it having room for what a 16-bit length field can describe, up to 65535 + 2
  // bytes.
  segmentBuffer.assign(exif_fpxr::kSegmentBufferSize, 0);
  // The parser checked the contents list against its own length field.
  const int listSize = std::max(0, parser->contentsList != nullptr ? parser->contentsListSize : 0);
  contentsList.assign(static_cast<std::size_t>(listSize) + nif_exif_app2_manager::kContentsListSpare, 0);
  if (listSize > 0) std::memcpy(contentsList.data(), parser->contentsList, static_cast<std::size_t>(listSize));
  contentsListSize = listSize;
  contentsEntryCount = listSize > 0 ? parser->contentsEntryCount : 0;
  const int extensionSize = parser->extensionList != nullptr ? std::max(0, parser->extensionListSize) : 0;
  extensionListSegment.assign(
      static_cast<std::size_t>(extensionSize) + exif_fpxr::kHeadSize + nif_exif_app2_manager::kExtensionListSpare, 0);
  if (extensionSize > 0) {
    extensionListIndex = parser->extensionListIndex;
    storeExtensionList(parser->extensionList, extensionSize, extensionListIndex);
  } else {
    // A size of 0 makes UpdateAPP2 leave the extension-list segment out.
    extensionListIndex = 0;
    extensionListSegmentSize = 0;
  }
  // From here on these are working values that deletions change. The parser's fields of the same
  // names keep the state of the source, and scans of the source must use those, since its segments
  // still carry the old indexes.
  hasAudio = parser->hasAudio;
  audioStreamIndex = parser->audioStreamIndex;
  hasScreenNail = parser->hasScreenNail;
  screenNailIndex = parser->screenNailIndex;
  hasExtendedImage = parser->hasExtendedImage;
  extendedImageIndex = parser->extendedImageIndex;
  extendedImageInfoIndex = parser->extendedImageInfoIndex;
  keptSegmentCount = 0;
  if (parser->fpxrCount <= 0) return 0;

  unsigned char *segment = segmentBuffer.data();
  const int status = visitSegments([&](const unsigned char *head, int length) {
    const int type = head[10];
    const int index = nif_exif_app2_manager::bigEndianWord(head + 11);
    // These segments are written anew from the working lists, the audio file or the image data, so
    // keeping them as well would put them into the output twice. Others, among them the audio and
    // extended-image Info segments, are kept byte for byte.
    const bool known = type == exif_fpxr::kContentsListType ||
                       (type == exif_fpxr::kStreamDataType &&
                        ((hasAudio && index == audioStreamIndex) || (extensionSize > 0 && index == extensionListIndex) ||
                         (hasExtendedImage && index == extendedImageIndex)));
    if (known) return parser->ParseSkip(length - 15) == kExifOk ? 0 : 3;
    std::memcpy(segment, head, exif_fpxr::kHeadSize);
    if (parser->ParseRead(segment + exif_fpxr::kHeadSize, length - 15) < 0) return 3;
    // Done in each mode, so GetExtendedImageDataInfo also answers for a file opened for reading. A
    // set that cannot be opened, or lacks a property, leaves the value at 0 and does not fail the
    // attachment.
    if (type == exif_fpxr::kStreamDataType && extendedImageInfoIndex > 0 && index == extendedImageInfoIndex) {
      ExifSSPropertySetHandler info;
      int n = 0;
      if (info.ROpenEntryMap(segment + exif_fpxr::kHeadSize, length - 15, n)) {
        const unsigned char *prop2 = info.RGetValueBufPtr(2);
        const unsigned char *prop3 = info.RGetValueBufPtr(3);
        // The value lies four bytes into the property, behind its type, so eight bytes must remain
        // before it may be read.
        if (prop2 != nullptr && info.RBytesFrom(prop2) >= 8) extendedInfoProp2 = nif_exif_app2_manager::littleEndianDWord(prop2 + 4);
        if (prop3 != nullptr && info.RBytesFrom(prop3) >= 8) extendedInfoProp3 = nif_exif_app2_manager::littleEndianDWord(prop3 + 4);
      }
    }
    if (mode == APP2_UPDATE) {
      // The length field leaves out the marker, hence the 2 extra bytes. The count rises only
      // after a complete write and so matches the file.
      if (segmentTempFile->ExifWrite(segment, length + 2) == 0) return 2;
      ++keptSegmentCount;
    }
    return 0;
  });
  return status == 0 ? 0 : ErrorHandle_Attach(status);
}

// For changed audio the size is the temporary file's position, not its length: two writes of 4000
// bytes give 8000, and a later seek changes the answer. For unchanged audio it is the source's
// stream size without the stream header.
unsigned NIFExifAPP2Manager::GetCrntAudioSize() {
  if (modified && audioChanged) {
    if (!audioTempFile) return 0;
    const int position = audioTempFile->ExifFpos();
    return position < 0 ? 0 : static_cast<unsigned>(position);
  }
  if (parser != nullptr && parser->hasAudio && parser->audioStreamSize > exif_fpxr::kStreamHeaderSize)
    return static_cast<unsigned>(parser->audioStreamSize - exif_fpxr::kStreamHeaderSize);
  return 0;
}

unsigned NIFExifAPP2Manager::GetCrntExtendedImageDataSize() {
  if (modified && extendedImageChanged) return extendedImageDataSize;
  if (parser != nullptr && parser->hasExtendedImage && parser->extendedImageSize > exif_fpxr::kStreamHeaderSize)
    return static_cast<unsigned>(parser->extendedImageSize - exif_fpxr::kStreamHeaderSize);
  return 0;
}

// Joins the data of the source's audio segments into one continuous file, without the stream
// header that opens the first of them, and rewinds it so that reading starts at the first audio
// byte. In create mode there is no source audio to load and the file stays empty.
int NIFExifAPP2Manager::WriteAudioToTempFile() {
  int status = ensureTempFile(audioTempFile);
  if (status != 0) return ErrorHandle_Attach(status);
  if (parser == nullptr || parser->fpxrCount <= 0) return 0;
  if (mode != APP2_CREATE) {
    bool first = true;
    unsigned char *segment = segmentBuffer.data();
    status = visitSegments([&](const unsigned char *head, int length) {
      const int dataBytes = length - 15;
      if (head[10] != exif_fpxr::kStreamDataType || !parser->hasAudio ||
          nif_exif_app2_manager::bigEndianWord(head + 11) != parser->audioStreamIndex)
        return parser->ParseSkip(dataBytes) == kExifOk ? 0 : 3;
      if (parser->ParseRead(segment, dataBytes) < 0) return 3;
      const int skip = first ? exif_fpxr::kStreamHeaderSize : 0;
      if (dataBytes < skip) return 3;
      first = false;
      // A first segment that holds nothing but the stream header has no audio to write and counts
      // as success.
      return dataBytes == skip || audioTempFile->ExifWrite(segment + skip, dataBytes - skip) != 0 ? 0 : 2;
    });
    // A failed read detaches the manager; a failed write to the temporary file is reported with
    // the parser still attached.
    if (status == 3) return ErrorHandle_Attach(status);
    if (status != 0) return status;
  }
  return audioTempFile->ExifSeek(0, SEEK_SET) == 0 ? 0 : 3;
}

int NIFExifAPP2Manager::prepareAudio() {
  if (parser == nullptr) return 19;
  // A file that is already there is used as it stands, so audio written by the caller is read back
  // in place of the source's.
  return audioTempFile ? 0 : WriteAudioToTempFile();
}

int NIFExifAPP2Manager::ReadAudioStream(unsigned char *buf, unsigned n) {
  // The limit is there because ExifRead takes an int. Reading goes on from the current position,
  // so repeated calls walk through the audio.
  if (buf == nullptr || n > 0x7FFFFFFFu) return 19;
  const int status = prepareAudio();
  if (status != 0) return status;
  return n == 0 || audioTempFile->ExifRead(buf, static_cast<int>(n)) != 0 ? 0 : 3;
}

int NIFExifAPP2Manager::SeekAudioStream(unsigned pos) {
  if (pos > 0x7FFFFFFFu) return 19;
  const int status = prepareAudio();
  if (status != 0) return status;
  return audioTempFile->ExifSeek(static_cast<int>(pos), SEEK_SET) == 0 ? 0 : 19;
}

int NIFExifAPP2Manager::WriteAudioStream(unsigned char *data, unsigned n) {
  if (parser == nullptr || (data == nullptr && n > 0) || n > 0x7FFFFFFFu) return 19;
  // prepareAudio is not used here: with no earlier read or seek the file starts empty, and the new
  // audio replaces the source's instead of following it. Data goes in at the current position.
  const int status = ensureTempFile(audioTempFile);
  if (status != 0) return status;
  if (n > 0 && audioTempFile->ExifWrite(data, static_cast<int>(n)) == 0) return 2;
  modified = 1;
  audioChanged = 1;
  return 0;
}

int NIFExifAPP2Manager::GetAudioStreamSize(unsigned &size) {
  size = 0;
  if (!hasAudio) return 19;
  size = GetCrntAudioSize();
  return 0;
}

int NIFExifAPP2Manager::WriteExtendedImageData(unsigned char *data, unsigned size, unsigned prop2, unsigned prop3) {
  if (data == nullptr && size > 0) return 19;
  // The copy is complete before anything is changed, so running out of memory leaves the earlier
  // image and flags as they were. Afterwards the caller may release `data`.
  std::vector<unsigned char> copy;
  try {
    copy.assign(data, data + size);
  } catch (const std::bad_alloc &) {
    return 2;
  }
  extendedImageData.swap(copy);
  extendedImageDataSize = size;
  extendedInfoProp2 = prop2;
  extendedInfoProp3 = prop3;
  modified = 1;
  extendedImageChanged = 1;
  return 0;
}

int NIFExifAPP2Manager::GetExtendedImageDataInfo(unsigned *prop2, unsigned *prop3) {
  if (prop2 != nullptr) *prop2 = extendedInfoProp2;
  if (prop3 != nullptr) *prop3 = extendedInfoProp3;
  return 0;
}

// Reads the image from the source file, even after WriteExtendedImageData has supplied a new one.
// `dst` must have room for the source's declared stream size less the stream header.
int NIFExifAPP2Manager::ReadExtendedImageData(unsigned char *dst) {
  if (parser == nullptr || dst == nullptr) return 19;
  // The pieces land inside the stream's declared size, never beyond.
  const std::uint64_t size = parser->hasExtendedImage && parser->extendedImageSize > exif_fpxr::kStreamHeaderSize
                                 ? static_cast<std::uint64_t>(parser->extendedImageSize - exif_fpxr::kStreamHeaderSize)
                                 : 0;
  bool first = true;
  unsigned char *segment = segmentBuffer.data();
  const int status = visitSegments([&](const unsigned char *head, int length) {
    const int dataBytes = length - 15;
    if (head[10] != exif_fpxr::kStreamDataType || !parser->hasExtendedImage ||
        nif_exif_app2_manager::bigEndianWord(head + 11) != parser->extendedImageIndex)
      return parser->ParseSkip(dataBytes) == kExifOk ? 0 : 3;
    if (parser->ParseRead(segment, dataBytes) < 0) return 3;
    // The offset counts from the start of the stream, header included, while `dst` starts behind
    // the header. If the first segment brings 60000 image bytes, the next has offset 60000 +
    // kStreamHeaderSize and lands at dst + 60000.
    const std::uint64_t offset = nif_exif_app2_manager::bigEndianDWord(head + 13);
    if (first) {
      first = false;
      if (dataBytes < exif_fpxr::kStreamHeaderSize ||
          static_cast<std::uint64_t>(dataBytes - exif_fpxr::kStreamHeaderSize) > size)
        return 3;
      std::memcpy(dst, segment + exif_fpxr::kStreamHeaderSize,
                  static_cast<std::size_t>(dataBytes - exif_fpxr::kStreamHeaderSize));
      return 0;
    }
    // The first test keeps the unsigned subtraction from wrapping below zero, and 64-bit
    // arithmetic keeps an offset near 4 GB plus the data count from wrapping back into range.
    if (offset < exif_fpxr::kStreamHeaderSize || offset - exif_fpxr::kStreamHeaderSize + dataBytes > size) return 3;
    std::memcpy(dst + (offset - exif_fpxr::kStreamHeaderSize), segment, static_cast<std::size_t>(dataBytes));
    return 0;
  });
  return status == 0 ? 0 : ErrorHandle_Attach(status);
}

// `audioChanged` stops GetCrntAudioSize from reporting the source's audio. `hasAudio` is cleared
// only once both lists have lost their entries, so a failure in between leaves it set.
int NIFExifAPP2Manager::DeleteAudio() {
  if (mode != APP2_CREATE && mode != APP2_UPDATE) return 70;
  if (!hasAudio) return 0;
  modified = 1;
  audioChanged = 1;
  int status = DelAudioEntryFromFPXExtensionListPropertySet();
  if (status == 0) status = DelAudioEntryFromEXIFContentsList();
  if (status != 0) return status;
  hasAudio = 0;
  return 0;
}

int NIFExifAPP2Manager::DeleteScreenNail() {
  if (mode != APP2_CREATE && mode != APP2_UPDATE) return 70;
  // The audio the caller wrote is measured by the temporary file's
  // position, so that file is left where it is.
  modified = 1;
  int status = DelScreenNailEntryFromEXIFContentsList();
  if (status == 0) status = DelScreenNailEntryFromFPXExtensionListPropertySet();
  if (status != 0) return status;
  hasScreenNail = 0;
  return 0;
}

int NIFExifAPP2Manager::DeleteAPP2Entry(int) { return 0; }

int NIFExifAPP2Manager::CreateAPP2(unsigned &written) {
  written = 0;
  if (parser == nullptr) return 19;
  // GetCrntAudioSize turns a failed position query into 0, which would silently leave the audio
  // out; the failure is caught here first.
  if (modified && audioChanged && audioTempFile && audioTempFile->ExifFpos() < 0) return 3;
  const bool audio = GetCrntAudioSize() > 0;
  const bool extended = extendedImageChanged != 0;
  unsigned part = 0;
  unsigned audioIndex = 0;
  unsigned extendedIndex = 0;
  // Comes first because it supplies the stream indexes that the audio and extended-image segments
  // are then written under.
  int status = createAPP2ContentsList(audio, extended, part, audioIndex, extendedIndex);
  written += part;
  if (status == 0 && audio) {
    status = createAPP2Audio(part, audioIndex);
    written += part;
  }
  if (status == 0 && extended) {
    status = createAPP2ExtendedImageData(part, extendedIndex);
    written += part;
  }
  return status;
}

int NIFExifAPP2Manager::UpdateAPP2(unsigned &written, std::FILE *out) {
  written = 0;
  output = out;
  if (mode != APP2_UPDATE || parser == nullptr) return 19;
  // Without changes nothing is written and `written` stays 0, which the caller must tell apart
  // from a rewritten set.
  if (!modified) return 0;
  if (parser->fpxrTotalSize == 0) return CreateAPP2(written);
  // Taken before the Add calls, to decide later about Info segments. After DeleteAudio and a new
  // WriteAudioStream, for example, `hadAudio` is false, so the new audio gets an entry and an Info
  // segment of its own.
  const bool hadAudio = hasAudio != 0;
  const bool hadExtendedImage = hasExtendedImage != 0;
  int status = 0;
  int streamIndex = 0;
  int infoIndex = 0;
  // The entries must be right before the contents list goes out as the first segment. Their sizes
  // include the stream header, so 5000 bytes of audio are entered as 5000 + kStreamHeaderSize.
  const auto setEntrySize = [&](const char *name, std::uint32_t size) {
    unsigned char *entry = GetContentsListPtrOfSpecifiedIndex(contentsList.data(), workingIndexOf(name));
    if (entry != nullptr) MemWriteJPEGDWord(entry, size);
  };
  if (audioChanged) {
    if (hasAudio)
      setEntrySize(exif_fpxr::kAudioStreamName, GetCrntAudioSize() + exif_fpxr::kStreamHeaderSize);
    else if (audioTempFile && (status = AddAudio(streamIndex, infoIndex)) != 0)
      return status;
  }
  if (extendedImageChanged) {
    if (hasExtendedImage)
      setEntrySize(exif_fpxr::kExtendedImageStreamName, GetCrntExtendedImageDataSize() + exif_fpxr::kStreamHeaderSize);
    else if ((status = AddExtendedImageData(streamIndex, infoIndex)) != 0)
      return status;
  }
  // Attach did not keep the source's audio segments, so unchanged audio has to be loaded now or it
  // would be missing from the output. If it was read earlier, the file is already there.
  if (hasAudio && !audioChanged && !audioTempFile && (status = WriteAudioToTempFile()) != 0) return status;
  // Unchanged image data was not kept by Attach either; it is read back into memory and written
  // out like a new image.
  if (hasExtendedImage && !extendedImageChanged) {
    try {
      extendedImageData.assign(GetCrntExtendedImageDataSize(), 0);
    } catch (const std::bad_alloc &) {
      return 7;
    }
    extendedImageDataSize = GetCrntExtendedImageDataSize();
    if ((status = ReadExtendedImageData(extendedImageData.data())) != 0) {
      std::vector<unsigned char>().swap(extendedImageData);
      extendedImageDataSize = 0;
      return status;
    }
  }

  // Each step adds what it wrote; the first failure ends the write.
  const auto step = [&](auto run) {
    if (status != 0) return;
    unsigned part = 0;
    status = run(part);
    written += part;
  };
  // A property-set segment built in the work buffer, written whole.
  const auto writeBuilt = [&](unsigned &part, int built) {
    // The Make call is an argument and has run by now, so `part` arrives holding the size it
    // built. It is cleared at once so that a failed build or write adds nothing to `written`.
    const unsigned size = part;
    part = 0;
    if (built != 0) return built;
    const int s = writeOut(segmentBuffer.data(), static_cast<int>(size));
    if (s == 0) part = size;
    return s;
  };
  if (contentsListSize > 0)
    step([&](unsigned &part) {
      const int s = writeOut(contentsList.data(), contentsListSize);
      if (s == 0) part = static_cast<unsigned>(contentsListSize);
      return s;
    });
  if (extensionListSegmentSize > 0) step([&](unsigned &part) { return writeExtensionListSegment(part); });
  // Audio the source already had keeps its Info segment among the kept ones; making another would
  // give the file two.
  if (audioChanged && !hadAudio && audioTempFile) {
    const int index = workingIndexOf(exif_fpxr::kAudioInfoName);
    if (index >= 0)
      step([&](unsigned &part) { return writeBuilt(part, MakeAudioInfoPropertySetInAPP2Buf(part, index)); });
  }
  if ((audioChanged && audioTempFile) || hasAudio) {
    const int index = workingIndexOf(exif_fpxr::kAudioStreamName);
    if (index >= 0) step([&](unsigned &part) { return WriteOutAudioWithinTempFile(part, index); });
  }
  if (extendedImageChanged) {
    // Unlike the audio one, this Info segment is always rebuilt, since properties 2 and 3 may have
    // new values. The old one is removed from the kept segments by the parser's index, the number
    // it carried in the source.
    if (hadExtendedImage && status == 0) status = DeleteSpecifiedIndexAPP2WithinTempFile(parser->extendedImageInfoIndex);
    const int index = workingIndexOf(exif_fpxr::kExtendedImageInfoName);
    if (index >= 0)
      step([&](unsigned &part) { return writeBuilt(part, MakeExtendedDataInfoPropertySetInAPP2Buf(part, index)); });
  }
  if (extendedImageChanged || hasExtendedImage) {
    const int index = workingIndexOf(exif_fpxr::kExtendedImageStreamName);
    if (index >= 0) step([&](unsigned &part) { return WriteOutExtendedImageDataBuffer(part, index); });
  }
  // Must follow the removal of the old Info segment above, which would otherwise still be copied
  // out.
  step([&](unsigned &part) { return WriteOutBufferedAPP2WithinTempFile(part); });
  return status;
}
