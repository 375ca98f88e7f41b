// Tags of an Exif JPEG file by location: read from the file on first use,
// held in the segment lists, changed there and written by Finish.
#include <cstring>
#include <new>

#include "ExifJpegFile.h"

namespace exif_jpeg_file_tags {

// The route from a location number to its tag list: an APP segment, one of its main IFDs, then up
// to two pointer tags to follow downwards. locations[i] is the location given to the list reached
// through pointers[i].
struct Path {
  int app;
  const char *name;
  int ifd;
  // A 0 ends the chain: {0, 0} means the main IFD itself is the target, {34665, 0} one step down
  // from it.
  int pointers[2];
  ExifTagLocation locations[2];
};

// Returns false and leaves `path` untouched for a number without a route, such as 2, 7 or 8;
// listFor turns that into kNifNotAvailable. SetTag tests ranges of the same numbers to set its
// changed flags, so the two must stay in step.
bool pathOf(int location, Path &path) {
  switch (location) {
    case 0: path = {1, "Exif", 0, {0, 0}, {EXIF_APP1_IFD0, EXIF_APP1_IFD0}}; return true;
    case 1: path = {1, "Exif", 0, {34665, 0}, {EXIF_APP1_EXIF_IFD, EXIF_APP1_EXIF_IFD}}; return true;
    // The one route with two steps: 34665 in IFD0 leads to the Exif IFD, then 40965 in that list
    // leads to the interop IFD.
    case 3: path = {1, "Exif", 0, {34665, 40965}, {EXIF_APP1_EXIF_IFD, EXIF_APP1_INTEROP_IFD}}; return true;
    case 4: path = {1, "Exif", 0, {34853, 0}, {EXIF_APP1_GPS_IFD, EXIF_APP1_GPS_IFD}}; return true;
    case 5: path = {1, "Exif", 1, {0, 0}, {EXIF_APP1_IFD1, EXIF_APP1_IFD1}}; return true;
    case 6: path = {3, "Meta", 0, {0, 0}, {EXIF_APP3_IFD0, EXIF_APP3_IFD0}}; return true;
    case 9: path = {3, "Meta", 0, {50220, 0}, {EXIF_APP3_ERIMM, EXIF_APP3_ERIMM}}; return true;
    case 10: path = {3, "Meta", 0, {50222, 0}, {EXIF_APP3_ROMM8, EXIF_APP3_ROMM8}}; return true;
    case 11: path = {3, "Meta", 0, {50224, 0}, {EXIF_APP3_ROMM12, EXIF_APP3_ROMM12}}; return true;
    case 12: path = {4, "Delta", 0, {0, 0}, {EXIF_APP4_IFD0, EXIF_APP4_IFD0}}; return true;
    case 13: path = {4, "Delta", 0, {50221, 0}, {EXIF_APP4_ERIMM, EXIF_APP4_ERIMM}}; return true;
    case 14: path = {4, "Delta", 0, {50223, 0}, {EXIF_APP4_ROMM8, EXIF_APP4_ROMM8}}; return true;
    case 15: path = {4, "Delta", 0, {50225, 0}, {EXIF_APP4_ROMM12, EXIF_APP4_ROMM12}}; return true;
    case 16: path = {5, "TPRO1", 0, {0, 0}, {EXIF_APP5_TPRO1, EXIF_APP5_TPRO1}}; return true;
    case 17: path = {5, "TPRO2", 0, {0, 0}, {EXIF_APP5_TPRO2, EXIF_APP5_TPRO2}}; return true;
    default: return false;
  }
}

// Reads a segment's IFDs in that segment's own byte order.
class ByteOrderScope {
 public:
  // Both members are initialised before the body runs, so `saved_` holds the caller's order and
  // not the segment's.
  ByteOrderScope(std::int16_t &order, std::int16_t segmentOrder) : order_(order), saved_(order) {
    order = segmentOrder;
  }
  // Restores the order on every way out, early returns included. Scopes nest: listFor holds one
  // while segmentIfd opens its own, and they unwind in reverse.
  ~ByteOrderScope() { order_ = saved_; }
  ByteOrderScope(const ByteOrderScope &) = delete;
  ByteOrderScope &operator=(const ByteOrderScope &) = delete;

 private:
  std::int16_t &order_;
  std::int16_t saved_;
};

}  // namespace exif_jpeg_file_tags

// The absolute offset of a segment's TIFF header in the file, 0 when the
// file has no such segment.
int ExifJpegFile::segmentTiffBase(int app, const char *name) const {
  if (app == 1) return app1Offset != 0 && ifd0Offset != 0 ? tiffHeaderOffset : 0;
  // The 10 bytes skipped are the marker (2), the length (2) and the segment name (6), so a segment
  // at 2000 has its TIFF header at 2010.
  if (app == 3) return app3Offset != 0 ? app3Offset + 10 : 0;
  if (app == 4) return app4Offset != 0 ? app4Offset + 10 : 0;
  if (app == 5) {
    const int at = std::strcmp(name, "TPRO1") == 0 ? tpro1Offset : tpro2Offset;
    return at != 0 ? at + 10 : 0;
  }
  return 0;
}

// Gives the segment's list for `ifd`, making it on first use and filling it from the file if
// `readFromFile` is set. `missing` reports that no position was found for the IFD; the list is
// still made, empty, and the caller decides what that means. On nullptr, `status` holds the
// reason.
ExifTagList *ExifJpegFile::segmentIfd(ExifAppSegment &segment, int app, int ifd, bool readFromFile, bool &missing,
                                      int &status) {
  status = kNifOk;
  missing = false;
  ExifTagList *list = segment.findTagList(ifd);
  // A list already held wins over the file: reading it again would lose changes made in memory.
  if (list != nullptr) return list;
  const int base = segmentTiffBase(app, segment.name);
  int ifdPos = 0;
  std::int16_t order = fileByteOrder;
  if (base != 0) {
    if (app == 1) {
      ifdPos = ifd == 0 ? ifd0Offset : ifd1Offset;
    } else if (ifd == 0) {
      unsigned char header[8];
      if (ParseSeek(base) != kExifOk || ParseRead(header, 8) < 0) {
        status = kNifFailed;
        return nullptr;
      }
      order = header[0] == 'M' ? 0 : 1;
      const exif_jpeg_file_tags::ByteOrderScope scope(fileByteOrder, order);
      // The offset counts from the TIFF header and can use all 32 bits, hence the 64-bit sum: base
      // 2010 and offset 8 give 2018. A sum beyond int becomes 0 and counts as missing.
      const std::int64_t at = static_cast<std::int64_t>(base) + static_cast<std::uint32_t>(MemReadMarshaledLong(header + 4));
      ifdPos = at > 0x7FFFFFFF ? 0 : static_cast<int>(at);
    }
  }
  missing = ifdPos == 0;
  int location = app == 1 ? (ifd == 0 ? EXIF_APP1_IFD0 : EXIF_APP1_IFD1) : app == 3 ? EXIF_APP3_IFD0
                 : app == 4                                              ? EXIF_APP4_IFD0
                 : std::strcmp(segment.name, "TPRO1") == 0               ? EXIF_APP5_TPRO1
                                                                         : EXIF_APP5_TPRO2;
  auto *made = new (std::nothrow) ExifTagList(static_cast<ExifTagLocation>(location), app, ifd, -1);
  if (made == nullptr) {
    status = kNifNoMemory;
    return nullptr;
  }
  if (readFromFile && !missing) {
    const exif_jpeg_file_tags::ByteOrderScope scope(fileByteOrder, order);
    const int result = ReadIFD(ifdPos, base, *made);
    if (result < 0 || result == kNifFailed) {
      // The list is not linked into the segment yet, so a failed read leaves no half-filled list
      // behind for later lookups.
      delete made;
      status = result < 0 ? result : kNifFailed;
      return nullptr;
    }
  }
  segment.ifd0Position = ifd == 0 ? ifdPos : segment.ifd0Position;
  // Walks to the last list before `tail`, so the lists stay in the order in which they were made.
  ExifTagList *after = segment.head;
  while (after->nextList != segment.tail) after = after->nextList;
  segment.insertTagListAfter(made, after);
  return made;
}

// Follows a pointer tag of `list` to the list below it, which hangs on the pointer entry as
// `subList` and is reused from then on. Without `create` an absent pointer is kNifNotAvailable, so
// that a read adds no entry.
ExifTagList *ExifJpegFile::subIfd(ExifTagList &list, int pointerTag, ExifTagLocation location, int app,
                                  bool readFromFile, bool create, int &status) {
  status = kNifOk;
  ExifTagEntry *pointer = list.findTagEntry(static_cast<unsigned short>(pointerTag), list.tagLocation);
  if (pointer == nullptr) {
    if (!create) {
      status = kNifNotAvailable;
      return nullptr;
    }
    // The offset is a placeholder; writeIfd fills in the real one when the segment is laid out.
    const std::uint32_t zero = 0;
    pointer = list.createTagEntry(static_cast<unsigned short>(pointerTag), 4, 1, list.tagLocation, &zero);
    if (pointer == nullptr) {
      status = kNifNoMemory;
      return nullptr;
    }
    list.insertTagEntryAfter(pointer, list.head);
  }
  if (pointer->subList != nullptr) return pointer->subList;
  auto *made = new (std::nothrow) ExifTagList(location, app, list.ifdNum, pointerTag);
  if (made == nullptr) {
    status = kNifNoMemory;
    return nullptr;
  }
  // Only one value of type 4 is taken as an offset into the file. With anything else the new list
  // starts empty.
  const bool fromFile = readFromFile && pointer->value != nullptr && pointer->type == 4 && pointer->count == 1;
  if (fromFile) {
    std::uint32_t offset = 0;
    std::memcpy(&offset, pointer->value, 4);
    const int base = app == 1 ? tiffHeaderOffset : segmentTiffBase(app, app == 5 ? "TPRO1" : "");
    const std::int64_t at = static_cast<std::int64_t>(base) + offset;
    const int result = at > 0x7FFFFFFF ? kExifSeekFailed : ReadIFD(static_cast<int>(at), base, *made);
    if (result < 0 || result == kNifFailed) {
      delete made;
      status = result < 0 ? result : kNifFailed;
      return nullptr;
    }
  }
  pointer->subList = made;
  pointer->hasSubList = true;
  return made;
}

// Resolves a location to its list. For reading, a segment the opened file lacks gives
// kNifNotAvailable; for writing, the segment, the list and the pointers on the way are created as
// needed.
ExifTagList *ExifJpegFile::listFor(int location, bool forWriting, int &status) {
  exif_jpeg_file_tags::Path path{};
  if (!exif_jpeg_file_tags::pathOf(location, path)) {
    status = kNifNotAvailable;
    return nullptr;
  }
  const int base = segmentTiffBase(path.app, path.name);
  const bool fileHasSegment = NIFJpegFile::mode != 0 && base != 0;
  if (!forWriting && NIFJpegFile::mode != 0 && !fileHasSegment) {
    status = kNifNotAvailable;
    return nullptr;
  }
  // Decided before ensureSegment and segmentIfd run, so that a mere lookup leaves no empty IFD1
  // list behind.
  if (!forWriting && NIFJpegFile::mode == 1 && path.app == 1 && path.ifd == 1 && ifd1Offset == 0) {
    status = kNifNotAvailable;
    return nullptr;
  }
  ExifAppSegment *segment = ensureSegment(path.app, path.name);
  if (segment == nullptr) {
    status = kNifNoMemory;
    return nullptr;
  }
  // Segments other than APP1 are read in their own byte order.
  std::int16_t order = fileByteOrder;
  if (fileHasSegment && path.app != 1) {
    unsigned char mark[1];
    if (ParseSeek(base) == kExifOk && ParseRead(mark, 1) > 0) order = mark[0] == 'M' ? 0 : 1;
  }
  // Must last until the return: subIfd calls ReadIFD without setting an order of its own.
  const exif_jpeg_file_tags::ByteOrderScope scope(fileByteOrder, order);
  bool missing = false;
  ExifTagList *list = segmentIfd(*segment, path.app, path.ifd, fileHasSegment, missing, status);
  if (list == nullptr) return nullptr;
  if (!forWriting && NIFJpegFile::mode == 1 && missing) {
    status = kNifNotAvailable;
    return nullptr;
  }
  for (int i = 0; i < 2 && path.pointers[i] != 0; ++i) {
    list = subIfd(*list, path.pointers[i], path.locations[i], path.app, fileHasSegment, forWriting, status);
    if (list == nullptr) return nullptr;
  }
  return list;
}

// Asks specialTag first, then the lists. The caller receives its own copy of the value, and
// `entry` is filled only once nothing can fail any more.
int ExifJpegFile::GetTag(int location, int tag, ExifTagEntry &entry) {
  if (validation == 0 || (validation == 2 && validationFlags != 0)) return kNifNotAvailable;
  bool handled = false;
  int status = specialTag(location, tag, entry, handled);
  if (handled) return status;
  ExifTagList *list = listFor(location, false, status);
  if (list == nullptr) return status;
  const ExifTagEntry *found = list->findTagEntry(static_cast<unsigned short>(tag), list->tagLocation);
  if (found == nullptr) return kNifNotAvailable;
  std::size_t bytes = 0;
  if (!ExifTagEntry::valueBufferSize(found->type, found->count, bytes)) return kNifFailed;
  unsigned char *value = ExifTagEntry::allocateValue(bytes);
  if (value == nullptr) return kNifNoMemory;
  if (bytes != 0 && found->value != nullptr) std::memcpy(value, found->value, bytes);
  else if (bytes != 0) std::memset(value, 0, bytes);
  entry.tag = found->tag;
  entry.type = found->type;
  entry.count = found->count;
  entry.location = static_cast<ExifTagLocation>(location);
  entry.operation = 1;
  entry.value = value;
  // The links are cleared because the sub-list and the attached data still belong to the stored
  // entry.
  entry.subList = nullptr;
  entry.hasSubList = false;
  entry.hasAttachedData = false;
  entry.attachedData = nullptr;
  entry.attachedSize = 0;
  entry.next = nullptr;
  return kNifOk;
}

// Answers the tags that are not plain list entries. `handled` comes back false for any other tag,
// and GetTag then searches the lists.
int ExifJpegFile::specialTag(int location, int tag, ExifTagEntry &entry, bool &handled) {
  handled = true;
  const auto answer = [&](unsigned short type, std::uint32_t count, const void *data, std::size_t bytes) {
    unsigned char *value = ExifTagEntry::allocateValue(bytes);
    if (value == nullptr) return kNifNoMemory;
    if (bytes != 0) std::memcpy(value, data, bytes);
    entry = ExifTagEntry();
    entry.tag = static_cast<std::uint16_t>(tag);
    entry.type = type;
    entry.count = count;
    entry.location = static_cast<ExifTagLocation>(location);
    entry.operation = 1;
    entry.value = value;
    return kNifOk;
  };
  if (tag == 55502) {
    bool matches = false;
    const int status = readDeltaData(matches);
    if (status != kNifOk) return status;
    const std::uint16_t flag = matches ? 1 : 0;
    return answer(3, 1, &flag, 2);
  }
  if (tag == 19 && location == EXIF_APP4_ERIMM) {
    // The delta image is handed out decoded from the APP4 data, as it was
    // given when written; data that does not decode gives nothing.
    bool matches = false;
    int status = readDeltaData(matches);
    if (status != kNifOk) return status;
    JpegDecompress coder(static_cast<JpegImpl>(useIJL));
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::uint16_t c = 0;
    if (coder.setBufferInput(deltaData_, deltaSize_) != JpegOk || coder.getImageInfo(&w, &h, &c, false) != JpegOk ||
        coder.setOutputColorSpace(JpegRGB) != JpegOk || coder.startDecompress() != JpegOk)
      return kNifFailed;
    const std::uint64_t bytes = static_cast<std::uint64_t>(w) * h * 3;
    if (bytes == 0 || bytes > 0x7FFFFFFFu) return kNifFailed;
    unsigned char *image = new (std::nothrow) unsigned char[bytes];
    if (image == nullptr) return kNifNoMemory;
    std::uint32_t next = 0;
    // The decoder may deliver fewer rows than asked, so `next` places the following batch. A batch
    // of no rows fails, or the loop would never end.
    while (next < h) {
      std::uint32_t read = 0;
      if (coder.readScanLines(image + static_cast<std::size_t>(next) * w * 3, h - next, static_cast<std::int32_t>(w * 3),
                              &read, &next) != JpegOk ||
          read == 0) {
        delete[] image;
        return kNifFailed;
      }
    }
    coder.stopDecompress();
    status = answer(7, static_cast<std::uint32_t>(bytes), image, static_cast<std::size_t>(bytes));
    delete[] image;
    return status;
  }
  if (tag == 33723) {
    if (app13Offset == 0 || NIFJpegFile::mode == 0) return kNifNotAvailable;
    // The length field counts its own two bytes: a stored 100 means 98 bytes of payload, starting
    // 4 bytes after the marker.
    const int length = app13Length - 2;
    if (length < 0) return kNifFailed;
    unsigned char *payload = new (std::nothrow) unsigned char[length == 0 ? 1 : length];
    if (payload == nullptr) return kNifNoMemory;
    int status = kNifOk;
    if (ParseSeek(app13Offset + 4) != kExifOk || ParseRead(payload, length) < 0) status = kNifFailed;
    if (status == kNifOk) status = answer(7, static_cast<std::uint32_t>(length), payload, static_cast<std::size_t>(length));
    delete[] payload;
    return status;
  }
  handled = false;
  return kNifOk;
}

// Stores one entry in memory and sets the flags by which Finish knows what to rebuild. Nothing is
// written to the output here.
int ExifJpegFile::SetTag(const ExifTagEntry &entry) {
  if (NIFJpegFile::mode == 1) return kNifReadOnly;
  if (NIFJpegFile::mode == 0) app1Changed = 1;
  if (NIFJpegFile::mode == 2) {
    updateChanged = 1;
    // The defaults go in before the caller's entry, so that the entry can then replace or delete
    // one of them.
    if (!hasUsableExif) {
      const int status = makeDefaultTags();
      if (status != kNifOk) return status;
      hasUsableExif = 1;
      app1Changed = 1;
    }
  }
  if (entry.tag == 37500 && entry.count > 8192) return kNifOk;
  // These two tags live in buffers of their own, not in an IFD. The copy is made before the old
  // buffer is freed, so a failed allocation keeps the old data.
  if (entry.tag == 34675 || entry.tag == 33723) {
    std::size_t bytes = 0;
    if (!ExifTagEntry::valueBufferSize(entry.type, entry.count, bytes) || (bytes != 0 && entry.value == nullptr))
      return kNifFailed;
    unsigned char *copy = new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes];
    if (copy == nullptr) return kNifNoMemory;
    if (bytes != 0) std::memcpy(copy, entry.value, bytes);
    unsigned char *&target = entry.tag == 34675 ? iccData : app13Data;
    delete[] target;
    target = copy;
    (entry.tag == 34675 ? iccSize : app13Size) = static_cast<std::uint32_t>(bytes);
    (entry.tag == 34675 ? iccSet : app13Set) = 1;
    return kNifOk;
  }
  const int location = entry.location;
  if (location >= 0 && location <= 5) app1Changed = 1;
  if (location == 6 || (location >= 9 && location <= 11)) app3Changed = 1;
  if (location >= 12 && location <= 15) deltaPresent = 1;
  if (location == 16) tpro1Present = 1;
  if (location == 17) tpro2Present = 1;
  int status = kNifOk;
  ExifTagList *list = listFor(location, true, status);
  if (list == nullptr) return status;
  const ExifTagEntry *existing = list->findTagEntry(entry.tag, list->tagLocation);
  // Operation 2 deletes and succeeds even if the tag is absent; 0 adds only an absent tag; other
  // values replace what is there.
  if (entry.operation == 2) {
    list->deleteTagEntry(entry.tag, list->tagLocation);
    return kNifOk;
  }
  if (entry.operation == 0 && existing != nullptr) return kNifOk;
  std::size_t bytes = 0;
  if (!ExifTagEntry::valueBufferSize(entry.type, entry.count, bytes) || (bytes != 0 && entry.value == nullptr))
    return kNifFailed;
  ExifTagEntry *added = list->createTagEntry(entry.tag, entry.type, entry.count, list->tagLocation, entry.value);
  if (added == nullptr) return kNifNoMemory;
  // The new entry exists before the old one goes, so running out of memory loses nothing. It is
  // linked in only afterwards, since the deletion goes by tag and could hit it too.
  list->deleteTagEntry(entry.tag, list->tagLocation);
  added->operation = 0;
  list->insertTagEntryAfter(added, list->head);
  return kNifOk;
}

// Stops at the first entry that fails; the entries before it stay set.
int ExifJpegFile::SetTagList(const ExifTagList &list) {
  if (NIFJpegFile::mode == 1) return kNifReadOnly;
  for (const ExifTagEntry *entry = list.getFirstTagEntry(); entry != nullptr; entry = list.getNextTagEntry(entry)) {
    const int status = SetTag(*entry);
    if (status != kNifOk) return status;
  }
  return kNifOk;
}
