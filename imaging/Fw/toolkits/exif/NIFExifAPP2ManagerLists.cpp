// The FlashPix APP2 manager's segment builders and list edits.
#include <algorithm>
#include <cstring>

#include "ExifFpxrPropertySets.h"
#include "ExifFpxrSegment.h"
#include "ExifParser.h"
#include "NIFExifAPP2Manager.h"
#include "exifContentsEntry.h"
#include "exifMemWriters.h"

namespace nif_exif_app2_manager_lists {

// The length sits at offset 2 and the entry count at offset 11, two bytes each, so the first entry
// begins at 13.
constexpr int kContentsHeadSize = 13;
// Entry names longer than this end a name lookup.
constexpr int kMaxLookupName = 64;
// The three marks live in the first byte of a segment held in the temp file. 0xFF is the byte a
// JPEG marker starts with, so a segment stored as it came already reads as kept.
constexpr int kKeep = 0xFF;
constexpr int kDelete = 0;
// A segment with this mark carries its new index in bytes 4 and 5, while bytes 11 and 12 still
// hold the old one until it is written out.
constexpr int kRenumber = 1;
// Room an added extension's eight properties need at most.
constexpr int kNewExtensionRoom = 512;

// Joins two bytes, high one first: 0x01 0x2C gives 300. The caller must make sure both bytes can
// be read.
int bigEndianWord(const unsigned char *p) { return p[0] << 8 | p[1]; }

// One decoded entry together with the raw bytes it came from, so that a list can be rebuilt by
// copying entries without encoding them again. `start` points into the walked list and is good
// only as long as that buffer is.
struct EntryView {
  const unsigned char *start = nullptr;
  int length = 0;
  exif_contents_entry::Entry entry;
};

// Visits the entries of a contents-list segment, kept inside the segment's
// own length: `visit(j, view)` answers true to stop. False for a list that
// runs outside its segment or holds fewer entries than it counts.
template <class Visit>
bool walkEntries(const unsigned char *list, Visit visit) {
  if (list == nullptr) return false;
  // The length field counts itself but not the two marker bytes before it, hence the 2 added to
  // get the whole segment.
  const int size = bigEndianWord(list + 2) + 2;
  if (size < kContentsHeadSize) return false;
  const int count = bigEndianWord(list + 11);
  int pos = kContentsHeadSize;
  for (int j = 0; j < count; ++j) {
    EntryView view;
    view.start = list + pos;
    int at = pos;
    // The decoder pulls its bytes through this reader, which refuses a request past the segment's
    // end. A count that promises more entries than the segment holds therefore ends as a failed
    // decode, not as a read outside the list.
    const auto read = [&](unsigned char *dst, int n) {
      if (n > size - at) return kExifBadFormat;
      std::memcpy(dst, list + at, static_cast<std::size_t>(n));
      at += n;
      return kExifOk;
    };
    if (exif_contents_entry::decode(read, view.entry) != kExifOk) return false;
    // `at` has moved past the decoded entry, so the difference is its encoded size, and the next
    // entry starts there.
    view.length = at - pos;
    // An early stop also answers true, and the entries behind it are then not checked. A visitor
    // that stops because of an error has to report it through a variable of its own.
    if (visit(j, view)) return true;
    pos = at;
  }
  return true;
}

// Takes off one leading slash at most and returns a pointer into the same string, so nothing has
// to be freed.
const char *withoutSlash(const char *name) { return name[0] == '/' ? name + 1 : name; }

}  // namespace nif_exif_app2_manager_lists

// ---- lookups ----

int NIFExifAPP2Manager::CmpLittleEndianWSTRandSingleByteStr(unsigned char *wide, unsigned char *name) {
  if (wide[0] == '/' && wide[1] == 0) wide += 2;
  if (name[0] == '/') ++name;
  // The bound is inclusive so that a name of 64 characters can still match: its terminator is
  // compared at i = 64. Anything longer falls out of the loop as no match.
  for (int i = 0; i <= nif_exif_app2_manager_lists::kMaxLookupName; ++i) {
    if (wide[2 * i] != name[i]) return 0;
    if (name[i] == 0) return 1;
  }
  return 0;
}

// Gives the position of the first entry with this name. A status of 0 does not prove a match,
// because a name over the limit also ends the search with 0; callers have to test `index`, which
// stays -1 unless an entry matched.
int NIFExifAPP2Manager::GetIndexToContentsList(int &index, unsigned char *list, unsigned char *name) {
  index = -1;
  const char *sought = nif_exif_app2_manager_lists::withoutSlash(reinterpret_cast<const char *>(name));
  bool tooLong = false;
  nif_exif_app2_manager_lists::walkEntries(list, [&](int j, const nif_exif_app2_manager_lists::EntryView &view) {
    // The assignment is also the answer to the walk: it notes the reason and stops in one step.
    if (view.entry.nameLength > nif_exif_app2_manager_lists::kMaxLookupName) return tooLong = true;
    if (!exif_contents_entry::nameIs(view.entry, sought)) return false;
    index = j;
    return true;
  });
  return index >= 0 || tooLong ? 0 : 19;
}

// Walks from the first entry because entries vary in length and have no table of offsets. The
// result points into `list` itself, so a caller can change the entry in place. It is null for a
// negative index, an index past the end, or a list that breaks off before the entry is reached.
unsigned char *NIFExifAPP2Manager::GetContentsListPtrOfSpecifiedIndex(unsigned char *list, int index) {
  const unsigned char *found = nullptr;
  if (index >= 0)
    nif_exif_app2_manager_lists::walkEntries(list, [&](int j, const nif_exif_app2_manager_lists::EntryView &view) {
      if (j == index) found = view.start;
      return found != nullptr;
    });
  return const_cast<unsigned char *>(found);
}

int NIFExifAPP2Manager::workingIndexOf(const char *name) {
  // The size, not the vector, tells whether there is a list: delContentsEntries sets it to 0 while
  // the vector keeps its old bytes.
  if (contentsListSize <= 0) return -1;
  int index = -1;
  // The status can be dropped here, since `index` remains -1 whenever no entry matched.
  GetIndexToContentsList(index, contentsList.data(), reinterpret_cast<unsigned char *>(const_cast<char *>(name)));
  return index;
}

// ---- segments of a new file ----

int NIFExifAPP2Manager::MakeAudioInfoPropertySetInAPP2Buf(unsigned &size, int index) {
  unsigned char *segment = segmentBuffer.data();
  const int length = exif_fpxr::kHeadSize + exif_fpxr::buildAudioInfo(segment + exif_fpxr::kHeadSize);
  exif_fpxr::writeStreamDataHead(segment, length, index, 0);
  size = static_cast<unsigned>(length);
  return 0;
}

int NIFExifAPP2Manager::MakeExtendedDataInfoPropertySetInAPP2Buf(unsigned &size, int index) {
  unsigned char *segment = segmentBuffer.data();
  const int length = exif_fpxr::kHeadSize + exif_fpxr::buildExtendedImageInfo(segment + exif_fpxr::kHeadSize,
                                                                               extendedInfoProp2, extendedInfoProp3);
  exif_fpxr::writeStreamDataHead(segment, length, index, 0);
  size = static_cast<unsigned>(length);
  return 0;
}

// Writes the first two segments of a new file's FlashPix data: the contents list, then the
// extension list. The info sets and streams they announce follow through createAPP2Audio and
// createAPP2ExtendedImageData, which take the indexes handed back here.
int NIFExifAPP2Manager::createAPP2ContentsList(unsigned char audio, unsigned char extended, unsigned &written,
                                               unsigned &audioIndex, unsigned &extendedIndex) {
  written = 0;
  const std::uint64_t time = now();
  exif_fpxr::NewContents contents;
  contents.audio = audio != 0;
  contents.extendedImage = extended != 0;
  // The info sets are built here just to learn their lengths for the contents list.
  // writeInfoAndStream builds them again when they are written.
  std::vector<unsigned char> scratch(nif_exif_app2_manager_lists::kNewExtensionRoom * 2);
  if (contents.audio) {
    contents.audioInfoLength = static_cast<std::uint32_t>(exif_fpxr::buildAudioInfo(scratch.data()));
    contents.audioSize = GetCrntAudioSize();
  }
  if (contents.extendedImage) {
    contents.extendedImageInfoLength = static_cast<std::uint32_t>(
        exif_fpxr::buildExtendedImageInfo(scratch.data(), extendedInfoProp2, extendedInfoProp3));
    contents.extendedImageSize = GetCrntExtendedImageDataSize();
  }
  unsigned char *segment = segmentBuffer.data();
  // Built before the contents list, although written after it, because the contents list records
  // this length.
  const int listLength =
      exif_fpxr::buildNewExtensionList(segment + exif_fpxr::kHeadSize, contents.audio, contents.extendedImage, time);
  contents.extensionListLength = static_cast<std::uint32_t>(listLength);
  exif_fpxr::writeStreamDataHead(segment, exif_fpxr::kHeadSize + listLength, 0, 0);
  std::vector<unsigned char> list(2048);
  const int listSize = exif_fpxr::buildNewContentsList(list.data(), contents);
  // The contents list has a buffer of its own since segmentBuffer already holds the extension list
  // waiting to be written.
  int status = writeOut(list.data(), listSize);
  if (status != 0) return status;
  written += static_cast<unsigned>(listSize);
  if ((status = writeOut(segment, exif_fpxr::kHeadSize + listLength)) != 0) return status;
  written += static_cast<unsigned>(exif_fpxr::kHeadSize + listLength);
  // Entry 0 is the extension list, and each extension adds a storage, an info set and a stream in
  // that order. Audio therefore takes 1 to 3 and its stream is 3; the extended image's stream is 6
  // after audio, or 3 alone. Index 0 tells the caller that the stream is absent.
  audioIndex = contents.audio ? 3 : 0;
  extendedIndex = contents.extendedImage ? (contents.audio ? 6 : 3) : 0;
  return 0;
}

// Writes an info set and then its stream. Audio info goes out under index 2, which fits the stream
// index 3 from createAPP2ContentsList. Extended image info takes the index just below its stream:
// 5 for 6, or 2 for 3.
int NIFExifAPP2Manager::writeInfoAndStream(unsigned &written, bool audio, unsigned streamIndex) {
  written = 0;
  unsigned size = 0;
  if (audio)
    MakeAudioInfoPropertySetInAPP2Buf(size, 2);
  else
    MakeExtendedDataInfoPropertySetInAPP2Buf(size, static_cast<int>(streamIndex) - 1);
  int status = writeOut(segmentBuffer.data(), static_cast<int>(size));
  if (status != 0) return status;
  written = size;
  unsigned part = 0;
  status = audio ? WriteOutAudioWithinTempFile(part, static_cast<int>(streamIndex))
                 : WriteOutExtendedImageDataBuffer(part, static_cast<int>(streamIndex));
  // Added before the status is returned, so `written` also covers what the stream step reported
  // when it failed.
  written += part;
  return status;
}

int NIFExifAPP2Manager::createAPP2Audio(unsigned &written, unsigned streamIndex) {
  return writeInfoAndStream(written, true, streamIndex);
}

int NIFExifAPP2Manager::createAPP2ExtendedImageData(unsigned &written, unsigned streamIndex) {
  return writeInfoAndStream(written, false, streamIndex);
}

// ---- streams cut into segments ----

int NIFExifAPP2Manager::WriteOutAudioWithinTempFile(unsigned &written, int index) {
  written = 0;
  const unsigned size = GetCrntAudioSize();
  if (size == 0) return 0;
  // The file position is left wherever the last use put it, so the file is rewound before the
  // stream is read in order.
  if (!audioTempFile || audioTempFile->ExifSeek(0, SEEK_SET) != 0) return 3;
  std::uint32_t done = 0;
  const int status = exif_fpxr::writeStream(
      segmentBuffer.data(), &exif_fpxr::kAudioStreamClass, size, index,
      [&](unsigned char *dst, std::uint32_t n) { return audioTempFile->ExifRead(dst, static_cast<int>(n)) != 0; },
      [&](const unsigned char *src, int n) { return writeOut(src, n) == 0; }, done);
  written = done;
  return status;
}

// Supplies the stream cutter from memory, `taken` remembering how far it has read. The reader has
// no bounds check of its own, so `data` must hold at least `size` bytes. It must also lie outside
// segmentBuffer, which is the work space for the pieces.
int NIFExifAPP2Manager::writeMemoryStream(const unsigned char *data, std::uint32_t size, const EXIF_GUID *classId,
                                          int index, unsigned &written) {
  std::uint32_t taken = 0;
  std::uint32_t done = 0;
  const int status = exif_fpxr::writeStream(
      segmentBuffer.data(), classId, size, index,
      [&](unsigned char *dst, std::uint32_t n) {
        std::memcpy(dst, data + taken, n);
        taken += n;
        return true;
      },
      [&](const unsigned char *src, int n) { return writeOut(src, n) == 0; }, done);
  written = done;
  return status;
}

int NIFExifAPP2Manager::WriteOutExtendedImageDataBuffer(unsigned &written, int index) {
  written = 0;
  const unsigned size = GetCrntExtendedImageDataSize();
  if (size == 0) return 0;
  // The stated size is compared with the bytes really held before anything is written, which meets
  // writeMemoryStream's precondition.
  if (size > extendedImageData.size()) return 3;
  return writeMemoryStream(extendedImageData.data(), size, &exif_fpxr::kExtendedImageStreamClass, index, written);
}

// Sends the stored property set through the stream cutter instead of writing the stored segment as
// it is. From the stored head just the stream index in bytes 11 and 12 is used, since its length
// field may be capped.
int NIFExifAPP2Manager::writeExtensionListSegment(unsigned &written) {
  written = 0;
  if (extensionListSegmentSize <= exif_fpxr::kHeadSize) return 0;
  // A list too long for one segment goes on in further pieces of its stream.
  return writeMemoryStream(extensionListSegment.data() + exif_fpxr::kHeadSize,
                           static_cast<std::uint32_t>(extensionListSegmentSize - exif_fpxr::kHeadSize), nullptr,
                           nif_exif_app2_manager_lists::bigEndianWord(extensionListSegment.data() + 11), written);
}

// ---- kept segments ----

int NIFExifAPP2Manager::WriteOutBufferedAPP2WithinTempFile(unsigned &written) {
  written = 0;
  if (!segmentTempFile || keptSegmentCount <= 0) return 0;
  if (segmentTempFile->ExifSeek(0, SEEK_SET) != 0) return 3;
  unsigned char *segment = segmentBuffer.data();
  for (int i = 0; i < keptSegmentCount; ++i) {
    if (segmentTempFile->ExifRead(segment, exif_fpxr::kHeadSize) == 0) return 3;
    // The length leaves out the two marker bytes, so a segment takes length + 2 bytes and length -
    // 15 of them follow its 17-byte head. A length of 1000 means 1002 bytes in all, 985 of them
    // after the head.
    const int length = nif_exif_app2_manager_lists::bigEndianWord(segment + 2);
    if (length < 15 || segmentTempFile->ExifRead(segment + exif_fpxr::kHeadSize, length - 15) == 0) return 3;
    switch (segment[0]) {
      // A deleted segment is skipped only after its body has been read, which leaves the file at
      // the head of the next one.
      case nif_exif_app2_manager_lists::kDelete: continue;
      case nif_exif_app2_manager_lists::kKeep: break;
      case nif_exif_app2_manager_lists::kRenumber:
        segment[0] = 0xFF;
        // The new index must be moved to its proper place before bytes 4 and 5 get back the
        // letters it had displaced.
        segment[11] = segment[4];
        segment[12] = segment[5];
        segment[4] = 'F';
        segment[5] = 'P';
        break;
      default: return 19;
    }
    const int status = writeOut(segment, length + 2);
    if (status != 0) return status;
    written += static_cast<unsigned>(length + 2);
  }
  return 0;
}

// Marks the stream segments that belong to `oldIndex` by rewriting just their heads in place.
// Nothing is moved or shortened, so deleting and renumbering are cheap and take effect when the
// segments are written out. One stream may span several segments, so the scan goes on to the end
// after a match.
int NIFExifAPP2Manager::markKeptSegments(int oldIndex, int mark, int newIndex) {
  if (!segmentTempFile || keptSegmentCount <= 0) return 0;
  if (segmentTempFile->ExifSeek(0, SEEK_SET) != 0) return 19;
  for (int i = 0; i < keptSegmentCount; ++i) {
    // Remembered before the head is read, so that the changed head can be written back over the
    // same bytes and the next segment found from here.
    const int position = segmentTempFile->ExifFpos();
    unsigned char head[exif_fpxr::kHeadSize];
    if (position < 0 || segmentTempFile->ExifRead(head, exif_fpxr::kHeadSize) == 0) return 19;
    const int length = nif_exif_app2_manager_lists::bigEndianWord(head + 2);
    if (length < 15) return 19;
    // A segment renumbered earlier is known by its new index, not by the one still in bytes 11 and
    // 12. Several renumberings in a row therefore build on each other.
    const int current = head[0] == nif_exif_app2_manager_lists::kRenumber ? nif_exif_app2_manager_lists::bigEndianWord(head + 4) : nif_exif_app2_manager_lists::bigEndianWord(head + 11);
    // A deleted segment stays deleted: renumbering never brings it back.
    if (head[0] != nif_exif_app2_manager_lists::kDelete && head[10] == exif_fpxr::kStreamDataType && current == oldIndex) {
      head[0] = static_cast<unsigned char>(mark);
      // The new index borrows the first two identifier bytes; writing the segment out restores
      // them.
      if (mark == nif_exif_app2_manager_lists::kRenumber) MemWriteJPEGWord(head + 4, static_cast<unsigned>(newIndex));
      if (segmentTempFile->ExifSeek(position, SEEK_SET) != 0) return 19;
      if (segmentTempFile->ExifWrite(head, exif_fpxr::kHeadSize) == 0) return 2;
    }
    // Counted from the segment's start, so it holds whether or not the head was rewritten. A
    // segment at 0 with length 1000 puts the next one at 1002.
    if (segmentTempFile->ExifSeek(position + 2 + length, SEEK_SET) != 0) return 19;
  }
  return 0;
}

int NIFExifAPP2Manager::DeleteSpecifiedIndexAPP2WithinTempFile(int index) {
  return markKeptSegments(index, nif_exif_app2_manager_lists::kDelete, 0);
}

// The new index comes first here, whereas markKeptSegments takes the old one first.
int NIFExifAPP2Manager::RenumberIndexAPP2WithinTempFile(int newIndex, int oldIndex) {
  return markKeptSegments(oldIndex, nif_exif_app2_manager_lists::kRenumber, newIndex);
}

// ---- the extension list ----

void NIFExifAPP2Manager::storeExtensionList(const unsigned char *set, int setLength, int index) {
  std::vector<unsigned char> segment(static_cast<std::size_t>(exif_fpxr::kHeadSize + setLength) + 1280);
  std::memcpy(segment.data() + exif_fpxr::kHeadSize, set, static_cast<std::size_t>(setLength));
  const int size = exif_fpxr::kHeadSize + setLength;
  // The length field of a list longer than one segment is set when it is cut.
  exif_fpxr::writeStreamDataHead(segment.data(), std::min(size, exif_fpxr::kMaxSegmentSize), index, 0);
  extensionListSegment.swap(segment);
  // This is the real size, head included, even where the length field was capped. The vector is
  // larger because of its spare room, so readers must go by this value.
  extensionListSegmentSize = size;
}

// Starts a new extension list in segmentBuffer: the code page, the vector of `numbers`, then the
// properties of each extension in `copied`, taken over from listReader. `extra` is how many
// properties the caller will add itself. The writer is left open, and the caller must finish with
// WCloseEntryMap.
int NIFExifAPP2Manager::writeExtensionListStart(const std::vector<unsigned short> &numbers,
                                                const std::vector<unsigned short> &copied, int extra) {
  unsigned char *set = segmentBuffer.data() + exif_fpxr::kHeadSize;
  const std::size_t capacity = segmentBuffer.size() - exif_fpxr::kHeadSize;
  // The 2 stands for the code page and the number vector. The total has to be known before the
  // writer opens, which is why the properties are counted in one pass and copied in another.
  // Keeping one extension of eight properties and adding another gives 2 + 8 + 8 = 18.
  int total = 2 + extra;
  // Properties of an extension, the number vector itself left out.
  const auto belongs = [](int id, int e) {
    // The upper 16 bits of a property id are its extension's number: 0x00010002 belongs to
    // extension 1. The number vector is excluded because it is written anew from `numbers`.
    return id != ExifSSPropertySetHandler::kExtensionNumbersId && (static_cast<unsigned>(id) >> 16) == static_cast<unsigned>(e);
  };
  int pairs = listReader.getCount();
  for (unsigned short e : copied) {
    // The reader moves forward through the properties, so each extension needs a fresh start.
    listReader.RRewindProperties();
    for (int k = 0; k < pairs; ++k) {
      int id = 0;
      listReader.RGetPropertyBytes(0, id);
      if (belongs(id, e)) ++total;
    }
  }
  // The table, the code page and the number vector come before any copied value.
  const std::size_t fixed = static_cast<std::size_t>(ExifSSPropertySetHandler::kHeaderSize) + 8u * total + 8 + 8 +
                            2 * numbers.size() + 2;
  // With 18 properties and two extension numbers the fixed part is the header plus 144 + 8 + 8 + 4
  // + 2 = 166 bytes. The added reserve has to fit as well, or the list is refused before the
  // writer touches the buffer.
  if (fixed + nif_exif_app2_manager_lists::kNewExtensionRoom > capacity) return 3;
  listWriter.WOpenEntryMap(set, total, exif_fpxr::kExtensionListClass, exif_fpxr::kExtensionListClass);
  listWriter.WPropertyID(1);
  listWriter.WType(2);
  listWriter.WParam2(exif_fpxr::kCodePage);
  listWriter.WPropertyID(ExifSSPropertySetHandler::kExtensionNumbersId);
  listWriter.WType(0x1012);
  listWriter.WVectParam2(static_cast<int>(numbers.size()), numbers.data());
  for (unsigned short e : copied) {
    listReader.RRewindProperties();
    for (int k = 0; k < pairs; ++k) {
      int id = 0;
      const unsigned char *value = listReader.RGetPropertyBytes(0, id);
      if (!belongs(id, e)) continue;
      // The property is already part of the declared total, so it cannot simply be left out.
      if (value == nullptr) return 3;
      unsigned char *dst = listWriter.WBeginPropertyBytes(id);
      const std::size_t room = capacity - static_cast<std::size_t>(dst - set);
      // Tested before the reserve is subtracted below, since the unsigned difference would
      // otherwise wrap to a huge limit. Holding the reserve back from every copied value also
      // leaves space for the properties addExtension writes afterwards.
      if (room < nif_exif_app2_manager_lists::kNewExtensionRoom) return 3;
      const int n = MemCopyPropertyValue(value, static_cast<std::size_t>(listReader.RBytesFrom(value)), dst,
                                         room - nif_exif_app2_manager_lists::kNewExtensionRoom);
      if (n < 0) return 3;
      listWriter.WEndPropertyBytes(n);
    }
  }
  return 0;
}

// Rebuilds the extension list with one more extension, or starts a list when none is stored. The
// old list is read from extensionListSegment while the new one grows in segmentBuffer, so the two
// do not collide. A failure leaves the stored list as it was.
int NIFExifAPP2Manager::addExtension(bool audio, int index) {
  const std::uint64_t time = now();
  std::vector<unsigned short> old;
  if (extensionListSegmentSize > 0) {
    int n = 0;
    if (!listReader.ROpenEntryMap(extensionListSegment.data() + exif_fpxr::kHeadSize,
                                  extensionListSegmentSize - exif_fpxr::kHeadSize, n))
      return 3;
    const int used = listReader.RGetNumberOfExtension();
    try {
      old.reserve(static_cast<std::size_t>(used));
    } catch (const std::bad_alloc &) {
      return 7;
    }
    for (int i = 0; i < used; ++i) old.push_back(static_cast<unsigned short>(listReader.RGetExtensionNumber(i)));
  } else {
    // Drops whatever an earlier call left open in the reader. `old` is empty in this case, so no
    // properties are copied.
    listReader = ExifSSPropertySetHandler();
  }
  // Takes the lowest free number, so gaps are filled: with 1, 2 and 4 in use the new extension
  // becomes 3. Numbers are 16 bits wide, hence the limit.
  int number = 1;
  while (number <= 0xFFFF && std::find(old.begin(), old.end(), number) != old.end()) ++number;
  if (number > 0xFFFF) return 19;
  std::vector<unsigned short> numbers = old;
  numbers.push_back(static_cast<unsigned short>(number));
  // The count passed for the new extension goes into the declared total, so it has to agree with
  // what writeExtensionProperties adds next.
  const int status = writeExtensionListStart(numbers, old, exif_fpxr::kPropertiesPerExtension);
  if (status != 0) return status;
  exif_fpxr::writeExtensionProperties(listWriter, number,
                                      audio ? exif_fpxr::Extension::Audio : exif_fpxr::Extension::ExtendedImage, time,
                                      false);
  // Ends the list begun by writeExtensionListStart; its length is read after this.
  listWriter.WCloseEntryMap();
  std::vector<unsigned char> set(segmentBuffer.begin() + exif_fpxr::kHeadSize,
                                 segmentBuffer.begin() + exif_fpxr::kHeadSize + listWriter.getLength());
  storeExtensionList(set.data(), listWriter.getLength(), index);
  return 0;
}

int NIFExifAPP2Manager::AddAudioEntryToFPXExtensionListPropertySet(int index) { return addExtension(true, index); }

int NIFExifAPP2Manager::AddExtendedDataEntryToFPXExtensionListPropertySet(int index) {
  return addExtension(false, index);
}

// Drops every extension whose name equals `name` exactly, including case. Having no list or no
// such extension is a success that leaves things unchanged.
int NIFExifAPP2Manager::delExtension(const char *name) {
  if (extensionListSegmentSize <= 0) return 0;
  int n = 0;
  if (!listReader.ROpenEntryMap(extensionListSegment.data() + exif_fpxr::kHeadSize,
                                extensionListSegmentSize - exif_fpxr::kHeadSize, n))
    return 3;
  const int used = listReader.RGetNumberOfExtension();
  std::vector<unsigned short> kept;
  try {
    kept.reserve(static_cast<std::size_t>(used));
  } catch (const std::bad_alloc &) {
    return 7;
  }
  bool dropped = false;
  for (int i = 0; i < used; ++i) {
    const int e = listReader.RGetExtensionNumber(i);
    char extensionName[ExifSSPropertySetHandler::kMaxExtensionName + 1];
    listReader.RGetExtensionName(e, extensionName);
    if (std::strcmp(extensionName, name) == 0)
      dropped = true;
    else
      kept.push_back(static_cast<unsigned short>(e));
  }
  if (!dropped) return 0;
  if (kept.empty()) {
    // A size of 0 means there is no list; writeExtensionListSegment then writes nothing and
    // addExtension starts afresh.
    extensionListSegmentSize = 0;
    return 0;
  }
  // The remaining extensions keep their numbers, so their property ids stay valid. Removing 2 from
  // 1, 2, 3 leaves 1 and 3, and the next extension added gets 2.
  const int status = writeExtensionListStart(kept, kept, 0);
  if (status != 0) return status;
  listWriter.WCloseEntryMap();
  std::vector<unsigned char> set(segmentBuffer.begin() + exif_fpxr::kHeadSize,
                                 segmentBuffer.begin() + exif_fpxr::kHeadSize + listWriter.getLength());
  storeExtensionList(set.data(), listWriter.getLength(), extensionListIndex);
  return 0;
}

int NIFExifAPP2Manager::DelAudioEntryFromFPXExtensionListPropertySet() { return delExtension("Audio"); }

int NIFExifAPP2Manager::DelScreenNailEntryFromFPXExtensionListPropertySet() { return delExtension("Screen nail"); }

// ---- the contents list ----

int NIFExifAPP2Manager::addContentsEntries(bool audio, int &streamIndex, int &infoIndex) {
  std::vector<unsigned char> scratch(nif_exif_app2_manager_lists::kNewExtensionRoom * 2);
  const int infoLength = audio ? exif_fpxr::buildAudioInfo(scratch.data())
                               : exif_fpxr::buildExtendedImageInfo(scratch.data(), extendedInfoProp2, extendedInfoProp3);
  std::vector<unsigned char> segment(static_cast<std::size_t>(std::max(contentsListSize, 0)) + 1024);
  int pos = 0;
  int count = 0;
  if (contentsListSize > 0) {
    std::memcpy(segment.data(), contentsList.data(), static_cast<std::size_t>(contentsListSize));
    pos = contentsListSize;
    count = contentsEntryCount;
  } else {
    pos = nif_exif_app2_manager_lists::kContentsHeadSize;
    // A new list starts with the extension list as entry 0. Its size is written as 0 here and
    // filled in below.
    pos += exif_fpxr::writeContentsEntry(segment.data() + pos, 0, exif_fpxr::kExtensionListName, nullptr);
    count = 1;
  }
  // The storage takes index `count` itself. With only entry 0 present the storage is 1, the info
  // set 2 and the stream 3; with four entries they are 4, 5 and 6.
  infoIndex = count + 1;
  streamIndex = count + 2;
  const std::uint32_t streamSize =
      (audio ? GetCrntAudioSize() : GetCrntExtendedImageDataSize()) + exif_fpxr::kStreamHeaderSize;
  unsigned char *p = segment.data();
  pos += exif_fpxr::writeContentsEntry(p + pos, 0, audio ? exif_fpxr::kAudioStorageName : exif_fpxr::kExtendedImageStorageName,
                                       audio ? &exif_fpxr::kAudioStorageClass : &exif_fpxr::kExtendedImageStorageClass);
  pos += exif_fpxr::writeContentsEntry(p + pos, static_cast<std::uint32_t>(infoLength),
                                       audio ? exif_fpxr::kAudioInfoName : exif_fpxr::kExtendedImageInfoName, nullptr);
  pos += exif_fpxr::writeContentsEntry(p + pos, streamSize,
                                       audio ? exif_fpxr::kAudioStreamName : exif_fpxr::kExtendedImageStreamName, nullptr);
  count += 3;
  // The length field holds no more than one segment.
  if (pos > exif_fpxr::kSegmentBufferSize - 1 || count > 0xFFFF) return 19;
  // The head comes last because it needs the final length.
  exif_fpxr::writeHead(p, pos, exif_fpxr::kContentsListType);
  MemWriteJPEGWord(p + 11, static_cast<unsigned>(count));
  // An entry begins with its four-byte size, so this sets the size of entry 0, the extension list.
  // The extension list must already have been updated, which is why AddAudio and
  // AddExtendedImageData change it first.
  MemWriteJPEGDWord(p + nif_exif_app2_manager_lists::kContentsHeadSize,
                    static_cast<std::uint32_t>(std::max(extensionListSegmentSize - exif_fpxr::kHeadSize, 0)));
  contentsList.swap(segment);
  contentsListSize = pos;
  contentsEntryCount = count;
  return 0;
}

int NIFExifAPP2Manager::AddAudioEntryToEXIFContentsList(int &streamIndex, int &infoIndex) {
  return addContentsEntries(true, streamIndex, infoIndex);
}

int NIFExifAPP2Manager::AddExtendedDataEntryToEXIFContentsList(int &streamIndex, int &infoIndex) {
  return addContentsEntries(false, streamIndex, infoIndex);
}

// With no audio it succeeds and leaves both indexes as the caller set them, so the caller should
// give them a value beforehand.
int NIFExifAPP2Manager::AddAudio(int &streamIndex, int &infoIndex) {
  if (GetCrntAudioSize() == 0) return 0;
  const int status = AddAudioEntryToFPXExtensionListPropertySet(0);
  return status != 0 ? status : AddAudioEntryToEXIFContentsList(streamIndex, infoIndex);
}

int NIFExifAPP2Manager::AddExtendedImageData(int &streamIndex, int &infoIndex) {
  if (GetCrntExtendedImageDataSize() == 0) return 0;
  const int status = AddExtendedDataEntryToFPXExtensionListPropertySet(0);
  return status != 0 ? status : AddExtendedDataEntryToEXIFContentsList(streamIndex, infoIndex);
}

// Copies the contents list without the named entries and brings the kept segments into line: those
// of a removed stream are marked deleted, and those of later entries get their new index.
int NIFExifAPP2Manager::delContentsEntries(bool audio) {
  if (contentsListSize <= 0) return 0;
  static const char *const kAudioNames[] = {exif_fpxr::kAudioStorageName, exif_fpxr::kAudioInfoName,
                                            exif_fpxr::kAudioStreamName};
  static const char *const kScreenNailNames[] = {"/\5Screen Nail_bd0100609719a180"};
  const char *const *leftOut = audio ? kAudioNames : kScreenNailNames;
  const int leftOutCount = audio ? 3 : 1;
  std::vector<unsigned char> segment(static_cast<std::size_t>(contentsListSize) + 512);
  int pos = nif_exif_app2_manager_lists::kContentsHeadSize;
  int kept = 0;
  int status = 0;
  const bool whole = nif_exif_app2_manager_lists::walkEntries(contentsList.data(), [&](int j, const nif_exif_app2_manager_lists::EntryView &view) {
    for (int k = 0; k < leftOutCount; ++k)
      if (exif_contents_entry::nameIs(view.entry, nif_exif_app2_manager_lists::withoutSlash(leftOut[k]))) {
        // A storage is just a name in the list with no stream data of its own, so only the other
        // entries have segments to delete.
        if (!view.entry.isStorage) status = DeleteSpecifiedIndexAPP2WithinTempFile(j);
        return status != 0;
      }
    std::memcpy(segment.data() + pos, view.start, static_cast<std::size_t>(view.length));
    pos += view.length;
    // After a removal each later entry moves down. Without entries 1 to 3, entry 4 becomes 1, 5
    // becomes 2 and 6 becomes 3. Going upwards matters: `kept` is below `j`, and the segments that
    // had that index are already deleted or renumbered.
    if (kept != j) {
      const int renumbered = RenumberIndexAPP2WithinTempFile(kept, j);
      if (!audio) status = renumbered;
    }
    ++kept;
    return status != 0;
  });
  // Comes before the test of `whole`, because a walk stopped by an error answers true.
  if (status != 0) return status;
  if (!whole) return 3;
  exif_fpxr::writeHead(segment.data(), pos, exif_fpxr::kContentsListType);
  MemWriteJPEGWord(segment.data() + 11, static_cast<unsigned>(kept));
  contentsList.swap(segment);
  contentsListSize = pos;
  contentsEntryCount = kept;
  // An extension list entry alone describes nothing, so both lists are dropped together. The zero
  // sizes make the writing methods skip them.
  if (kept <= 1) {
    contentsListSize = 0;
    contentsEntryCount = 0;
    extensionListSegmentSize = 0;
    extensionListIndex = 0;
  }
  return 0;
}

int NIFExifAPP2Manager::DelAudioEntryFromEXIFContentsList() { return delContentsEntries(true); }

int NIFExifAPP2Manager::DelScreenNailEntryFromEXIFContentsList() { return delContentsEntries(false); }

// Writes the working data in file order: contents list, extension list, kept segments, then the
// current audio stream. Edits to the lists and marks on the segments have to be made before this
// call.
int NIFExifAPP2Manager::UpdateAudio(unsigned &written) {
  written = 0;
  const int audioIndex = workingIndexOf(exif_fpxr::kAudioStreamName);
  unsigned char *entry = GetContentsListPtrOfSpecifiedIndex(contentsList.data(), audioIndex);
  // The entry's leading size field is corrected in place before the list goes out, since the audio
  // may have changed in length. Without an audio entry the index is -1 and the pointer null.
  if (entry != nullptr) MemWriteJPEGDWord(entry, GetCrntAudioSize() + exif_fpxr::kStreamHeaderSize);
  int status = contentsListSize > 0 ? writeOut(contentsList.data(), contentsListSize) : 0;
  if (status != 0) return status;
  written += static_cast<unsigned>(std::max(contentsListSize, 0));
  unsigned part = 0;
  status = writeExtensionListSegment(part);
  written += part;
  if (status != 0) return status;
  status = WriteOutBufferedAPP2WithinTempFile(part);
  // Each writer resets `part` before counting, so adding it after every step counts nothing twice.
  written += part;
  // Without an audio entry there is no index to write the stream under, so the work ends here with
  // the status so far.
  if (status != 0 || audioIndex < 0) return status;
  status = WriteOutAudioWithinTempFile(part, audioIndex);
  written += part;
  return status;
}
