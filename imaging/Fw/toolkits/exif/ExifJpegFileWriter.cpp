// The writing half of an Exif JPEG file: default tags, thumbnails, APP
// segments and the assembly of the output file by Finish.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ExifCrc32.h"
#include "ExifJpegFile.h"
#include "ExifLocalTime.h"
#include "exifMemWriters.h"

namespace exif_jpeg_file_writer {

// The make of files this library creates.
constexpr char kMake[] = "Korvel";
constexpr char kUnknown[] = "Unknown";
// The TIFF bytes of one segment: the whole segment fits the working buffer
// and its 16-bit length.
constexpr std::uint32_t kTiffCapacity = kExifSegmentBufferSize - 10;
constexpr std::size_t kCopyBlock = 32768;

// Adds one entry, or replaces it when `onlyIfAbsent` is false. The new entry is created before the
// old one is deleted, so a failed allocation leaves the list as it was, and it is linked in last
// so that the deletion by tag cannot remove it.
int add(ExifTagList &list, unsigned short tag, unsigned short type, std::uint32_t count, const void *value,
        bool onlyIfAbsent = true) {
  if (onlyIfAbsent && list.findTagEntry(tag, list.tagLocation) != nullptr) return kNifOk;
  ExifTagEntry *entry = list.createTagEntry(tag, type, count, list.tagLocation, value);
  if (entry == nullptr) return kNifNoMemory;
  list.deleteTagEntry(tag, list.tagLocation);
  list.insertTagEntryAfter(entry, list.head);
  return kNifOk;
}

int addShort(ExifTagList &list, unsigned short tag, std::uint16_t v, bool onlyIfAbsent = true) {
  return add(list, tag, 3, 1, &v, onlyIfAbsent);
}
int addLong(ExifTagList &list, unsigned short tag, std::uint32_t v, bool onlyIfAbsent = true) {
  return add(list, tag, 4, 1, &v, onlyIfAbsent);
}
// A rational, type 5, is handed over as one float and not as a numerator and denominator.
int addRational(ExifTagList &list, unsigned short tag, float v, bool onlyIfAbsent = true) {
  return add(list, tag, 5, 1, &v, onlyIfAbsent);
}

// Interleaved RGB rows, packed.
NIFImageDesc rgbDesc(std::uint32_t width, std::uint32_t height, unsigned char *data) {
  NIFImageDesc desc;
  desc.bandCount = 3;
  desc.width = width;
  desc.height = height;
  desc.bands[0].code = 0;
  desc.bands[0].pixelStride = 3;
  desc.bands[0].lineStride = static_cast<std::int32_t>(width * 3);
  desc.bands[0].data = data;
  return desc;
}

// Twelve characters are enough for the largest value, 4294967295, which has ten digits. to_chars
// writes no terminating zero, so the string is built from the end pointer.
std::string decimal(std::uint32_t value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

bool writeAll(std::FILE *out, const unsigned char *data, std::size_t size) {
  // With size 0 `data` is not touched, so a null pointer is fine there.
  return size == 0 || std::fwrite(data, 1, size, out) == size;
}

// One marker segment of the original file before its scan.
struct FileSegment {
  int position;
  int code;
  // Bytes from the marker to the end of the segment: the length field plus the two marker bytes it
  // does not count.
  int total;
  // The start of the payload, by which Finish tells apart segments with the same marker. A shorter
  // payload leaves zeros at the end.
  unsigned char id[12];
};

// Where the APP segments the writer rebuilds or keeps end, and which
// segments lie before that point.
bool listSegments(ExifParser &parser, std::vector<FileSegment> &found, int &imageStart) {
  // Starts behind the two SOI bytes and hops from segment to segment. The bytes FF E1 00 10 mean
  // length 16, so the segment takes 18 bytes and the next one starts 18 further on.
  int pos = 2;
  for (;;) {
    unsigned char head[4];
    if (parser.ParseSeek(pos) != kExifOk || parser.ParseRead(head, 4) < 0) return false;
    if (head[0] != 0xFF) return false;
    // A marker may be preceded by extra FF bytes; stepping one byte at a time finds the last of
    // them.
    if (head[1] == 0xFF) {
      ++pos;
      continue;
    }
    // The scan, the end of the image or a code below 0xC0 ends the list. Tables and frame headers
    // have higher codes and are listed like APP segments, so `imageStart` lies behind them and
    // Finish has to copy them separately.
    if (head[1] == 0xDA || head[1] == 0xD9 || head[1] < 0xC0) break;
    const int length = head[2] << 8 | head[3];
    // The length includes its own two bytes, so anything smaller is damaged; accepting it would
    // also make the payload size negative.
    if (length < 2) return false;
    FileSegment segment{pos, head[1], length + 2, {}};
    parser.ParseRead(segment.id, std::min(12, length - 2));
    found.push_back(segment);
    pos += 2 + length;
  }
  imageStart = pos;
  return true;
}

}  // namespace exif_jpeg_file_writer

// Fills IFD0, the Exif IFD and the interop IFD with a basic set of tags. Tags already in the lists
// are kept, because the add helpers work with onlyIfAbsent here. The lists are made without
// reading the file.
int ExifJpegFile::makeDefaultTags() {
  ExifAppSegment *segment = ensureSegment(1, "Exif");
  if (segment == nullptr) return kNifNoMemory;
  int status = kNifOk;
  bool missing = false;
  ExifTagList *ifd0 = segmentIfd(*segment, 1, 0, false, missing, status);
  if (ifd0 == nullptr) return status;
  // Nineteen characters and a terminating zero, which is the count of 20 given with each date tag.
  // One reading of the clock serves 306, 36867 and 36868, so the three agree.
  char now[20];
  exifDateTimeNow(now);
  // Four characters without a terminating zero, stored as type 7 with count 4. The text tags of
  // type 2 count their zero, so "R98" also has count 4.
  const unsigned char version[4] = {'0', '2', '2', '0'};
  const unsigned char components[4] = {1, 2, 3, 0};
  const unsigned char flashpix[4] = {'0', '1', '0', '0'};
  const char r98[4] = "R98";
  if ((status = exif_jpeg_file_writer::addRational(*ifd0, 282, 72.0F)) != kNifOk || (status = exif_jpeg_file_writer::addRational(*ifd0, 283, 72.0F)) != kNifOk ||
      (status = exif_jpeg_file_writer::addShort(*ifd0, 296, 2)) != kNifOk || (status = exif_jpeg_file_writer::addShort(*ifd0, 531, 1)) != kNifOk ||
      (status = exif_jpeg_file_writer::add(*ifd0, 271, 2, sizeof exif_jpeg_file_writer::kMake, exif_jpeg_file_writer::kMake)) != kNifOk ||
      (status = exif_jpeg_file_writer::add(*ifd0, 272, 2, sizeof exif_jpeg_file_writer::kUnknown, exif_jpeg_file_writer::kUnknown)) != kNifOk ||
      (status = exif_jpeg_file_writer::add(*ifd0, 305, 2, sizeof exif_jpeg_file_writer::kUnknown, exif_jpeg_file_writer::kUnknown)) != kNifOk ||
      (status = exif_jpeg_file_writer::add(*ifd0, 306, 2, 20, now)) != kNifOk || (status = exif_jpeg_file_writer::addShort(*ifd0, 274, 1)) != kNifOk)
    return status;
  ExifTagList *exif = subIfd(*ifd0, 34665, EXIF_APP1_EXIF_IFD, 1, false, true, status);
  if (exif == nullptr) return status;
  if ((status = exif_jpeg_file_writer::add(*exif, 36864, 7, 4, version)) != kNifOk || (status = exif_jpeg_file_writer::addLong(*exif, 40962, width)) != kNifOk ||
      (status = exif_jpeg_file_writer::addLong(*exif, 40963, height)) != kNifOk || (status = exif_jpeg_file_writer::add(*exif, 37121, 7, 4, components)) != kNifOk ||
      (status = exif_jpeg_file_writer::add(*exif, 40960, 7, 4, flashpix)) != kNifOk || (status = exif_jpeg_file_writer::addShort(*exif, 40961, 1)) != kNifOk ||
      (status = exif_jpeg_file_writer::add(*exif, 36867, 2, 20, now)) != kNifOk || (status = exif_jpeg_file_writer::add(*exif, 36868, 2, 20, now)) != kNifOk)
    return status;
  ExifTagList *interop = subIfd(*exif, 40965, EXIF_APP1_INTEROP_IFD, 1, false, true, status);
  if (interop == nullptr) return status;
  if ((status = exif_jpeg_file_writer::add(*interop, 2, 7, 4, flashpix)) != kNifOk || (status = exif_jpeg_file_writer::add(*interop, 1, 2, 4, r98)) != kNifOk)
    return status;
  return kNifOk;
}

// Describes the thumbnail in `thumbData` with IFD1 tags and hands its bytes to the entry that will
// point at them. Expects SetThumbnail to have set thumbIsJPEG, the sizes and the data.
int ExifJpegFile::addThumbnailTags() {
  ExifAppSegment *segment = ensureSegment(1, "Exif");
  if (segment == nullptr) return kNifNoMemory;
  int status = kNifOk;
  bool missing = false;
  ExifTagList *ifd1 = segmentIfd(*segment, 1, 1, false, missing, status);
  if (ifd1 == nullptr) return status;
  // The new thumbnail's tags replace any the file had.
  const std::uint16_t bits[3] = {8, 8, 8};
  if ((status = exif_jpeg_file_writer::addShort(*ifd1, 259, thumbIsJPEG ? 6 : 1, false)) != kNifOk ||
      (status = exif_jpeg_file_writer::addRational(*ifd1, 282, 72.0F, false)) != kNifOk ||
      (status = exif_jpeg_file_writer::addRational(*ifd1, 283, 72.0F, false)) != kNifOk || (status = exif_jpeg_file_writer::addShort(*ifd1, 296, 2, false)) != kNifOk ||
      (status = exif_jpeg_file_writer::addShort(*ifd1, 274, 1, false)) != kNifOk || (status = exif_jpeg_file_writer::addShort(*ifd1, 531, 1, false)) != kNifOk)
    return status;
  static const unsigned short kJpegOnly[] = {513, 514};
  static const unsigned short kRawOnly[] = {256, 257, 258, 262, 277, 278, 279, 284, 273};
  // Tags of the other kind must go, or readers would find both a JPEG and a raw description. A
  // JPEG thumbnail removes the strip and layout tags, a raw one removes 513 and 514.
  for (unsigned short tag : thumbIsJPEG ? std::vector<unsigned short>(std::begin(kRawOnly), std::end(kRawOnly))
                                        : std::vector<unsigned short>(std::begin(kJpegOnly), std::end(kJpegOnly)))
    ifd1->deleteTagEntry(tag, ifd1->tagLocation);
  const unsigned short dataTag = thumbIsJPEG ? 513 : 273;
  if (thumbIsJPEG) {
    if ((status = exif_jpeg_file_writer::addLong(*ifd1, 514, thumbSize, false)) != kNifOk) return status;
  } else if ((status = exif_jpeg_file_writer::addShort(*ifd1, 256, thumbWidth, false)) != kNifOk ||
             (status = exif_jpeg_file_writer::addShort(*ifd1, 257, thumbHeight, false)) != kNifOk ||
             (status = exif_jpeg_file_writer::add(*ifd1, 258, 3, 3, bits, false)) != kNifOk ||
             (status = exif_jpeg_file_writer::addShort(*ifd1, 262, 2, false)) != kNifOk || (status = exif_jpeg_file_writer::addShort(*ifd1, 277, 3, false)) != kNifOk ||
             (status = exif_jpeg_file_writer::addShort(*ifd1, 278, thumbHeight, false)) != kNifOk ||
             (status = exif_jpeg_file_writer::addShort(*ifd1, 279, static_cast<std::uint16_t>(thumbSize), false)) != kNifOk ||
             (status = exif_jpeg_file_writer::addShort(*ifd1, 284, 1, false)) != kNifOk) {
    return status;
  }
  // The value 0 only reserves the field. The offset is known when writeIfd places the attached
  // bytes and fills it in.
  if ((status = exif_jpeg_file_writer::addLong(*ifd1, dataTag, 0, false)) != kNifOk) return status;
  ExifTagEntry *data = ifd1->findTagEntry(dataTag, ifd1->tagLocation);
  data->attachedData = thumbData;
  data->attachedSize = thumbSize;
  data->hasAttachedData = true;
  // The bytes now belong to the entry. Without this line the next SetThumbnail would free them
  // while the entry still points there.
  thumbData = nullptr;
  return kNifOk;
}

// Compresses one image of three interleaved components into the caller's buffer and reports its
// length. Reads only band 0. `tables` may be null, and so may each of its three pointers; the
// coder then keeps its own table.
int ExifJpegFile::compressToMemory(const NIFImageDesc &desc, int q, JpegSubSampling subSampling, unsigned char *buffer,
                                   std::uint32_t bufferSize, std::uint32_t &compressedSize,
                                   const std::uint16_t *const *tables) {
  compressedSize = 0;
  if (desc.bands[0].data == nullptr || desc.width == 0 || desc.height == 0) return kNifFailed;
  JpegCompress coder(static_cast<JpegImpl>(useIJL));
  const JpegColorSpace space = encoderColorSpace(desc.bands[0].code);
  if (coder.setBufferOutput(buffer, bufferSize) != JpegOk ||
      coder.setImageInfo(desc.width, desc.height, 3, space) != JpegOk)
    return kNifFailed;
  coder.setInputColorSpace(space);
  coder.setJpegDCTMethod(static_cast<JpegDCTMethod>(dctMethod));
  coder.setJpegQuality(static_cast<std::uint16_t>(q));
  coder.setJpegSubSampling(subSampling);
  for (int i = 0; tables != nullptr && i < 3; ++i)
    if (tables[i] != nullptr && coder.setJpegQuantTable(i, tables[i], quality) != JpegOk) return kNifFailed;
  if (disableMMX) coder.disableMMX();
  if (densitySet)
    coder.setDPI(static_cast<std::uint16_t>(densityX), static_cast<std::uint16_t>(densityY), densityUnit);
  if (coder.startCompress() != JpegOk) return kNifFailed;
  std::uint32_t written = 0;
  std::uint32_t next = 0;
  if (coder.writeScanLines(desc.bands[0].data, desc.bands[0].lineStride, desc.height, &written, &next) != JpegOk ||
      coder.stopCompress() != JpegOk)
    return kNifFailed;
  compressedSize = static_cast<std::uint32_t>(coder.getCompSize());
  return kNifOk;
}

// Replaces the thumbnail, as a JPEG made here or as packed raw RGB. Older bytes in `thumbData` are
// freed first, so a call that fails leaves none there. On success addThumbnailTags passes the new
// bytes on to IFD1.
int ExifJpegFile::SetThumbnail(const NIFImageDesc &desc, bool isJPEG, int thumbQuality) {
  if (NIFJpegFile::mode != 0 && NIFJpegFile::mode != 2) return kNifReadOnly;
  if (NIFJpegFile::mode == 2) updateChanged = 1;
  app1Changed = 1;
  delete[] thumbData;
  thumbData = nullptr;
  thumbSize = 0;
  if (desc.bands[0].data == nullptr || desc.width == 0 || desc.height == 0) return kNifFailed;
  if (isJPEG) {
    thumbData = new (std::nothrow) unsigned char[kExifThumbnailLimit];
    if (thumbData == nullptr) return kNifNoMemory;
    const int status = compressToMemory(desc, thumbQuality, JpegSubSampling422, thumbData, kExifThumbnailLimit, thumbSize);
    if (status != kNifOk) {
      delete[] thumbData;
      thumbData = nullptr;
      return status;
    }
    thumbWidth = static_cast<std::uint16_t>(desc.width);
    thumbHeight = static_cast<std::uint16_t>(desc.height);
    thumbComponents = 3;
  } else {
    // Computed in 64 bits, so that large dimensions cannot wrap round and slip under the limit. A
    // thumbnail of 160 by 120 needs 57600 bytes.
    const std::uint64_t size = static_cast<std::uint64_t>(desc.width) * desc.height * desc.bandCount;
    if (desc.bandCount != 3) return kNifFailed;
    if (size > kExifThumbnailLimit) return kNifThumbnailTooLarge;
    thumbData = new (std::nothrow) unsigned char[size];
    if (thumbData == nullptr) return kNifNoMemory;
    const std::size_t rowBytes = static_cast<std::size_t>(desc.width) * desc.bandCount;
    // Rows are copied one by one because the source may have padding between them, or a negative
    // stride, while the thumbnail is stored packed.
    for (std::uint32_t y = 0; y < desc.height; ++y)
      std::memcpy(thumbData + y * rowBytes, desc.bands[0].data + static_cast<std::ptrdiff_t>(y) * desc.bands[0].lineStride,
                  rowBytes);
    thumbSize = static_cast<std::uint32_t>(size);
    thumbWidth = static_cast<std::uint16_t>(desc.width);
    thumbHeight = static_cast<std::uint16_t>(desc.height);
    thumbComponents = static_cast<std::uint16_t>(desc.bandCount);
  }
  hasThumbnail = 1;
  app1Changed = 1;
  thumbIsJPEG = static_cast<std::uint8_t>(isJPEG);
  return addThumbnailTags();
}

// The whole main image at scale 2^index, as RGB rows.
int ExifJpegFile::decodeWhole(int index, std::vector<unsigned char> &decoded) {
  const std::uint32_t srcW = scaledSizes[index][0];
  const std::uint32_t srcH = scaledSizes[index][1];
  // The buffer is obtained before the decoder or `readScale` is touched, so running out of memory
  // changes no state.
  try {
    decoded.assign(static_cast<std::size_t>(srcW) * srcH * 3, 0);
  } catch (const std::bad_alloc &) {
    return kNifNoMemory;
  }
  const std::uint16_t savedScale = readScale;
  // An open decoder may stand in the middle of the image or use another scale. It is released
  // before the scale changes, and again afterwards so that the caller's next read does not
  // continue with this one.
  releaseDecoder();
  readScale = static_cast<std::uint16_t>(1u << index);
  NIFImageDesc full = exif_jpeg_file_writer::rgbDesc(srcW, srcH, decoded.data());
  int done = 0;
  int status = kNifOk;
  while (static_cast<std::uint32_t>(done) < srcH) {
    full.bands[0].data = decoded.data() + static_cast<std::size_t>(done) * srcW * 3;
    const int before = done;
    const int read = ReadScanLines(full, static_cast<int>(srcH) - done, done, status);
    // Also stops when a call makes no progress. The short count is then reported as kNifFailed
    // below, after the scale has been restored.
    if (status != kNifOk || read <= 0 || done <= before) break;
  }
  releaseDecoder();
  readScale = savedScale;
  if (status != kNifOk) return status;
  return static_cast<std::uint32_t>(done) < srcH ? kNifFailed : kNifOk;
}

// A one-component file being given Exif data becomes a three-component one:
// its image is coded again in colour, and written by Finish.
int ExifJpegFile::convertToColour() {
  // The whole image is decoded into memory before `components` changes and the writing starts,
  // since the source of the new image is the file itself.
  std::vector<unsigned char> decoded;
  int status = decodeWhole(0, decoded);
  if (status != kNifOk) return status;
  components = 3;
  const NIFImageDesc desc = exif_jpeg_file_writer::rgbDesc(width, height, decoded.data());
  int done = 0;
  WriteScanLines(desc, static_cast<int>(height), done, status);
  if (status != kNifOk) return status;
  if (static_cast<std::uint32_t>(done) < height) return kNifFailed;
  updateChanged = 1;
  status = makeDefaultTags();
  if (status != kNifOk) return status;
  hasUsableExif = 1;
  app1Changed = 1;
  return kNifOk;
}

// Makes a JPEG thumbnail from the main image: decode at a suitable reduced scale, resample
// bilinearly, pass the result to SetThumbnail. With `letterbox` the result is always 160 by 120,
// and the requested size only guides the choice of scale.
int ExifJpegFile::MakeThumbnail(int reqWidth, int reqHeight, int thumbQuality, bool letterbox) {
  if (components != 1 && components != 3) return kNifFailed;
  if (components == 1 && NIFJpegFile::mode == 2 && !hasUsableExif) return convertToColour();
  if (reqWidth <= 0 || reqHeight <= 0 || width == 0 || height == 0) return kNifFailed;
  int index = 0;
  // Finds the first scale that is smaller than the request in both directions and then takes the
  // one before it. With sizes 640x480, 320x240, 160x120 and 80x60 and a request of 160x120 the
  // loop stops at index 3, so index 2 is decoded. If no scale is too small, index 3 is used; if
  // even the full image is, index 0, and the image is enlarged.
  for (; index < 4; ++index)
    if (scaledSizes[index][0] < static_cast<std::uint32_t>(reqWidth) &&
        scaledSizes[index][1] < static_cast<std::uint32_t>(reqHeight))
      break;
  index = index == 0 ? 0 : index - 1;
  const std::uint32_t srcW = scaledSizes[index][0];
  const std::uint32_t srcH = scaledSizes[index][1];
  std::vector<unsigned char> decoded;
  int status = decodeWhole(index, decoded);
  if (status != kNifOk) return status;

  std::uint32_t dstW = static_cast<std::uint32_t>(reqWidth);
  std::uint32_t dstH = static_cast<std::uint32_t>(reqHeight);
  std::uint32_t outW = dstW;
  std::uint32_t outH = dstH;
  std::uint32_t offsetX = 0;
  std::uint32_t offsetY = 0;
  if (letterbox) {
    outW = 160;
    outH = 120;
    const double w = srcW;
    const double h = srcH;
    // Compared with 4:3, the shape of the canvas. Wider images fill the width and get bars above
    // and below: 200x100 gives 160x80 with offsetY 20. Narrower ones fill the height: 100x200
    // gives 60x120 with offsetX 50.
    if (w / h >= 1.3333333333333333) {
      dstW = 160;
      dstH = static_cast<std::uint32_t>(std::lround(h / (w * 0.00625)));
      // A very flat image could round to no rows at all: 1000x2 gives 0.32. At least one row is
      // needed, since stepY divides by dstH.
      if (dstH == 0) dstH = 1;
      if (dstH > 120) dstH = 120;
      offsetY = (120 - dstH) / 2;
    } else {
      dstH = 120;
      dstW = static_cast<std::uint32_t>(std::lround(w / (h * 0.008333334)));
      if (dstW == 0) dstW = 1;
      if (dstW > 160) dstW = 160;
      offsetX = (160 - dstW) / 2;
    }
  }
  // Filled with zeros, so the bars around a letterboxed image are black.
  std::vector<unsigned char> canvas(static_cast<std::size_t>(outW) * outH * 3, 0);
  const auto source = [&](std::int64_t x, std::int64_t y, int c) -> double {
    // Lets the interpolation ask for the neighbour to the right and below even at the last column
    // and row; pixels outside count as 0.
    if (x < 0 || y < 0 || x >= srcW || y >= srcH) return 0.0;
    return decoded[(static_cast<std::size_t>(y) * srcW + static_cast<std::size_t>(x)) * 3 + c];
  };
  // Source pixels per output pixel. Going from 200 to 160 columns the step is 1.25, so output
  // column 3 samples at 3.75: a quarter of pixel 3 and three quarters of pixel 4.
  const double stepX = static_cast<double>(srcW) / dstW;
  const double stepY = static_cast<double>(srcH) / dstH;
  double y = 0;
  for (std::uint32_t i = 0; i < dstH; ++i, y += stepY) {
    double x = 0;
    for (std::uint32_t j = 0; j < dstW; ++j, x += stepX) {
      const auto x0 = static_cast<std::int64_t>(std::floor(x));
      const auto y0 = static_cast<std::int64_t>(std::floor(y));
      const double fx = x - x0;
      const double fy = y - y0;
      for (int c = 0; c < 3; ++c) {
        const double top = source(x0, y0, c) + (source(x0 + 1, y0, c) - source(x0, y0, c)) * fx;
        const double bottom = source(x0, y0 + 1, c) + (source(x0 + 1, y0 + 1, c) - source(x0, y0 + 1, c)) * fx;
        // The added 0.5 makes the later cast round to the nearest value; the clamp keeps 255.5 and
        // the like within a byte.
        double v = top + (bottom - top) * fy + 0.5;
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        canvas[((i + offsetY) * static_cast<std::size_t>(outW) + j + offsetX) * 3 + c] = static_cast<unsigned char>(v);
      }
    }
  }
  const NIFImageDesc thumb = exif_jpeg_file_writer::rgbDesc(outW, outH, canvas.data());
  status = SetThumbnail(thumb, true, thumbQuality);
  // In an update of a file without usable Exif data, IFD1 alone would be left without the main
  // tags, so the defaults are added too.
  if (status == kNifOk && NIFJpegFile::mode == 2) {
    updateChanged = 1;
    if (!hasUsableExif) {
      status = makeDefaultTags();
      hasUsableExif = 1;
      app1Changed = 1;
    }
  }
  return status;
}

// Compresses an additional image and hands it to `app2Manager`; the main image is not involved.
// app2Changed is set only on success, so after a failure Finish still treats the APP2 segments as
// before.
int ExifJpegFile::WriteExtendedImage(const NIFImageDesc &desc, int q) {
  if (NIFJpegFile::mode == 1) return kNifReadOnly;
  if (desc.bands[0].data == nullptr || desc.width == 0 || desc.height == 0) return kNifFailed;
  // Allows one and a half bytes a pixel: 100 by 100 gives 15000, plus 2048 below. The limit keeps
  // the size within 31 bits.
  const std::uint64_t capacity = static_cast<std::uint64_t>(desc.width) * desc.height * 3 / 2;
  if (capacity > 0x7FFFFFFFu) return kNifFailed;
  // A tiny image compresses to more than its own size: room for the headers.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(capacity) + 2048);
  std::uint32_t size = 0;
  int status = compressToMemory(desc, q, JpegSubSampling420, buffer.data(), static_cast<std::uint32_t>(buffer.size()), size);
  if (status != kNifOk) return status;
  status = app2Manager.WriteExtendedImageData(buffer.data(), size, desc.width, desc.height);
  if (status != kNifOk) return status;
  app2Changed = 1;
  if (NIFJpegFile::mode == 2) updateChanged = 1;
  return kNifOk;
}

// In an update the new rows go to a temporary image, because the original file is still needed
// until Finish. pixelsWritten later tells Finish to take the image from there and not from the
// file.
int ExifJpegFile::WriteScanLines(const NIFImageDesc &desc, int lines, int &linesDone, int &status) {
  if (NIFJpegFile::mode == 2 && width != 0 && height != 0) {
    updateChanged = 1;
    status = makeTempImage();
    if (status != kNifOk) return 0;
  }
  const int written = NIFJpegFile::WriteScanLines(desc, lines, linesDone, status);
  if (written > 0) pixelsWritten = 1;
  return written;
}

namespace exif_jpeg_file_writer {

// Writes one IFD of `list` at `pos` and, behind it, its data and the IFDs
// its pointer entries lead to; `dataPos` ends after all of them.
int writeIfd(ExifTagList &list, unsigned char *tiff, std::uint32_t pos, std::uint32_t &dataPos,
             std::uint32_t &nextFieldPos) {
  // `count` must agree with the entries the loops walk: it is written into the file and also
  // decides where the data begins.
  const std::uint32_t entries = static_cast<std::uint32_t>(list.count);
  if (static_cast<std::uint64_t>(pos) + 2 + 12ull * entries + 4 > kTiffCapacity) return kNifSegmentFull;
  MemWriteLittleEndianWord(tiff + pos, entries);
  // An IFD is a 2-byte count, 12 bytes an entry and a 4-byte link. With three entries at position
  // 8 the link is at 46 and the data starts at 50.
  dataPos = pos + 2 + 12 * entries + 4;
  std::uint32_t entryPos = pos + 2;
  for (ExifTagEntry *e = list.getFirstTagEntry(); e != nullptr; e = list.getNextTagEntry(e), entryPos += 12) {
    // Entries that lead to a sub-list or to attached bytes do not know their offset yet. Their
    // value field, 8 bytes into the entry, is zeroed and its position noted, and the later loops
    // fill it in.
    const bool deferred = e->subList != nullptr || e->hasAttachedData;
    if (MemWriteIFDEntry(*e, tiff, entryPos, dataPos, !deferred, kTiffCapacity) < 0) return kNifSegmentFull;
    if (deferred) std::memset(tiff + entryPos + 8, 0, 4);
    e->valueFieldPos = static_cast<std::int32_t>(entryPos + 8);
  }
  // Handed back so that writeAppSegment can link the next main IFD here. The link stays 0 for the
  // last one and for sub-IFDs.
  nextFieldPos = entryPos;
  MemWriteLittleEndianDWord(tiff + entryPos, 0);
  for (ExifTagEntry *e = list.getFirstTagEntry(); e != nullptr; e = list.getNextTagEntry(e)) {
    if (!e->hasAttachedData || e->subList != nullptr) continue;
    if (static_cast<std::uint64_t>(dataPos) + e->attachedSize > kTiffCapacity) return kNifSegmentFull;
    if (e->attachedSize != 0) std::memcpy(tiff + dataPos, e->attachedData, e->attachedSize);
    MemWriteLittleEndianDWord(tiff + e->valueFieldPos, dataPos);
    dataPos += e->attachedSize;
  }
  for (ExifTagEntry *e = list.getFirstTagEntry(); e != nullptr; e = list.getNextTagEntry(e)) {
    if (e->subList == nullptr) continue;
    // IFDs start at even offsets: 51 becomes 52. The recursive call checks the capacity for the
    // new position itself.
    dataPos += dataPos & 1u;
    MemWriteLittleEndianDWord(tiff + e->valueFieldPos, dataPos);
    std::uint32_t after = 0;
    std::uint32_t unusedNext = 0;
    const int status = writeIfd(*e->subList, tiff, dataPos, after, unusedNext);
    if (status != kNifOk) return status;
    dataPos = after;
  }
  return kNifOk;
}

}  // namespace exif_jpeg_file_writer

// Builds the whole segment in memory and writes it in one go, so a segment that is too large fails
// before any of its bytes reach `out`.
int ExifJpegFile::writeAppSegment(ExifAppSegment &segment, std::FILE *out, std::uint32_t &total) {
  total = 0;
  std::vector<unsigned char> buffer(kExifSegmentBufferSize, 0);
  unsigned char *const base = buffer.data();
  MemWriteJPEGWord(base, 0xFFE0u + static_cast<unsigned>(segment.appNum));
  std::memcpy(base + 4, segment.name, 6);
  // The TIFF header follows 2 bytes of marker, 2 of length and 6 of name. All offsets in the
  // segment count from here, not from the marker.
  unsigned char *const tiff = base + 10;
  // Segments are rebuilt in little-endian order whatever order the file had, in line with the
  // little-endian writers used for everything below.
  tiff[0] = 'I';
  tiff[1] = 'I';
  MemWriteLittleEndianWord(tiff + 2, 42);
  MemWriteLittleEndianDWord(tiff + 4, 8);
  std::uint32_t pos = 8;
  std::uint32_t end = 8;
  std::uint32_t previousNext = 0;
  for (ExifTagList *list = segment.getFirstTagList(); list != nullptr; list = segment.getNextTagList(list)) {
    if (list->count == 0 && pos != 8) continue;
    if (previousNext != 0) {
      // Each further IFD begins at the next even offset behind all data of the one before, and its
      // position goes into that one's link field.
      pos = end + (end & 1u);
      MemWriteLittleEndianDWord(tiff + previousNext, pos);
    }
    const int status = exif_jpeg_file_writer::writeIfd(*list, tiff, pos, end, previousNext);
    if (status != kNifOk) return status;
  }
  total = end + 10;
  // The length field does not count the marker: if the TIFF data ends at 100, the segment has 110
  // bytes and the field says 108.
  MemWriteJPEGWord(base + 2, total - 2);
  if (!exif_jpeg_file_writer::writeAll(out, base, total)) return kNifFailed;
  return kNifOk;
}

int ExifJpegFile::writeIccChunks(std::FILE *out) {
  // Rounded up, so a remainder gets a chunk of its own. An empty profile gives no chunks; as
  // Finish then still drops the file's own ones, setting an empty profile removes it.
  const std::uint32_t count = (iccSize + kExifIccChunkBytes - 1) / kExifIccChunkBytes;
  // The chunk numbers are single bytes.
  if (count > 255) return kNifFailed;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t bytes = std::min(kExifIccChunkBytes, iccSize - i * kExifIccChunkBytes);
    unsigned char head[18] = {0xFF, 0xE2};
    // The 16 are the length field (2), the identifier with its zero (12) and the two chunk bytes.
    MemWriteJPEGWord(head + 2, bytes + 16);
    std::memcpy(head + 4, "ICC_PROFILE", 12);
    // Chunks are numbered from 1, and each carries the total, so a reader can put them together
    // again.
    head[16] = static_cast<unsigned char>(i + 1);
    head[17] = static_cast<unsigned char>(count);
    if (!exif_jpeg_file_writer::writeAll(out, head, sizeof head) ||
        !exif_jpeg_file_writer::writeAll(out, iccData + i * kExifIccChunkBytes, bytes))
      return kNifFailed;
  }
  return kNifOk;
}

int ExifJpegFile::writeApp13(std::FILE *out) {
  // With the two bytes of the length field itself, 65533 gives 65535, the most that 16 bits hold.
  if (app13Size > 65533) return kNifSegmentFull;
  unsigned char head[4] = {0xFF, 0xED};
  MemWriteJPEGWord(head + 2, app13Size + 2);
  return exif_jpeg_file_writer::writeAll(out, head, 4) && exif_jpeg_file_writer::writeAll(out, app13Data, app13Size)
             ? kNifOk
             : kNifFailed;
}

// Gives -1 when the size is unknown or beyond int. For a file this leaves the position at the end,
// so whoever reads next must seek first, as copyFileSegment does.
int ExifJpegFile::fileLength() {
  if (!isFile) return static_cast<int>(NIFJpegFile::memSize);
  if (ExifParser::fp == nullptr || std::fseek(ExifParser::fp, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(ExifParser::fp);
  return size < 0 || size > 0x7FFFFFFFL ? -1 : static_cast<int>(size);
}

int ExifJpegFile::copyFileSegment(std::int32_t offset, std::int32_t length, std::FILE *out) {
  std::vector<unsigned char> block(exif_jpeg_file_writer::kCopyBlock);
  if (ParseSeek(offset) != kExifOk) return kNifFailed;
  // Copies in blocks: 70000 bytes go as 32768, 32768 and 4464. A length of 0 copies nothing and
  // succeeds.
  while (length > 0) {
    const int n = std::min<int>(length, static_cast<int>(block.size()));
    if (ParseRead(block.data(), n) < 0 || !exif_jpeg_file_writer::writeAll(out, block.data(), static_cast<std::size_t>(n)))
      return kNifFailed;
    length -= n;
  }
  return kNifOk;
}

// The thumbnail bytes of the file go with its IFD1 entry when APP1 is
// rebuilt: their old offset means nothing in the new segment.
int ExifJpegFile::attachFileThumbnail() {
  ExifAppSegment *app1 = segments != nullptr ? segments->findSegment(1, "Exif") : nullptr;
  ExifTagList *ifd1 = app1 != nullptr ? app1->findTagList(1) : nullptr;
  if (ifd1 == nullptr || ifd1Offset == 0) return kNifOk;
  ExifTagEntry *jpeg = ifd1->findTagEntry(513, EXIF_APP1_IFD1);
  ExifTagEntry *strip = ifd1->findTagEntry(273, EXIF_APP1_IFD1);
  ExifTagEntry *target = jpeg != nullptr ? jpeg : strip;
  // Attached data here means that a new thumbnail was set or this work is already done; the file's
  // old bytes must not replace it.
  if (target == nullptr || target->hasAttachedData) return kNifOk;
  NIFThumbnailSize info;
  bool present = false;
  bool isJPEG = false;
  int size = 0;
  if (!thumbQueried || (thumbIsJPEG && thumbData == nullptr)) GetThumbnailInfo(info, present, isJPEG, size);
  else present = hasThumbnail != 0;
  // A thumbnail the file cannot give loses its pointer rather than keeping
  // one into the old layout.
  if (!hasThumbnail || thumbWidth == 0) {
    ifd1->deleteTagEntry(target->tag, ifd1->tagLocation);
    return kNifOk;
  }
  if (!thumbIsJPEG) {
    // A raw thumbnail is read as packed RGB from its place in the file, so 160 by 120 takes 57600
    // bytes.
    const std::uint32_t bytes = static_cast<std::uint32_t>(thumbWidth) * thumbHeight * 3;
    delete[] thumbData;
    thumbData = new (std::nothrow) unsigned char[bytes];
    if (thumbData == nullptr) return kNifNoMemory;
    if (ParseSeek(static_cast<int>(thumbOffset)) != kExifOk || ParseRead(thumbData, static_cast<int>(bytes)) < 0)
      return kNifFailed;
    thumbSize = bytes;
  }
  if (thumbData == nullptr) return kNifFailed;
  target->attachedData = thumbData;
  target->attachedSize = thumbSize;
  target->hasAttachedData = true;
  // From here on the entry holds the bytes, as in addThumbnailTags.
  thumbData = nullptr;
  return kNifOk;
}

namespace exif_jpeg_file_writer {

// The chunk bytes of one delta APP4 segment.
constexpr std::uint32_t kDeltaChunkBytes = 65436;
// In the order of the APP3 and APP4 locations in pathOf: ERIMM, ROMM8, ROMM12. The index into this
// table is the `kind` used below.
constexpr unsigned short kDeltaPointers[3] = {50221, 50223, 50225};

// Reads the first value of a type 3 or type 4 entry and gives `fallback` for an absent, empty or
// differently typed one. memcpy avoids relying on how the value is aligned.
std::uint32_t numericValue(const ExifTagEntry *entry, std::uint32_t fallback) {
  if (entry == nullptr || entry->value == nullptr || entry->count == 0) return fallback;
  if (entry->type == 3) {
    std::uint16_t v = 0;
    std::memcpy(&v, entry->value, 2);
    return v;
  }
  if (entry->type == 4) {
    std::uint32_t v = 0;
    std::memcpy(&v, entry->value, 4);
    return v;
  }
  return fallback;
}

}  // namespace exif_jpeg_file_writer

// Compresses the raw delta image of each kind present and records quality, size and checksum in
// that kind's APP3 list. Because it changes APP3, it has to run before Finish writes that segment.
// Kinds without a pointer entry keep an empty vector.
int ExifJpegFile::prepareDeltas(std::vector<unsigned char> (&compressed)[3]) {
  ExifAppSegment *app4 = segments != nullptr ? segments->findSegment(4, "Delta") : nullptr;
  ExifTagList *ifd0 = app4 != nullptr ? app4->findTagList(0) : nullptr;
  if (ifd0 == nullptr) return kNifOk;
  for (int kind = 0; kind < 3; ++kind) {
    const ExifTagEntry *pointer = ifd0->findTagEntry(exif_jpeg_file_writer::kDeltaPointers[kind], ifd0->tagLocation);
    if (pointer == nullptr) continue;
    const ExifTagEntry *delta =
        pointer->subList != nullptr ? pointer->subList->findTagEntry(19, pointer->subList->tagLocation) : nullptr;
    if (delta == nullptr || delta->value == nullptr) return kNifFailed;
    // The delta image has the main image's size, three bytes a pixel.
    if (static_cast<std::uint64_t>(width) * height * 3 != delta->count || delta->count == 0) return kNifFailed;
    int status = kNifOk;
    // The addition relies on the three APP3 locations being consecutive and in the order of
    // kDeltaPointers.
    ExifTagList *meta = listFor(EXIF_APP3_ERIMM + kind, true, status);
    if (meta == nullptr) return status;
    app3Changed = 1;
    const std::uint32_t deltaQuality = exif_jpeg_file_writer::numericValue(meta->findTagEntry(7, meta->tagLocation), quality);
    if (meta->findTagEntry(7, meta->tagLocation) == nullptr &&
        (status = exif_jpeg_file_writer::addShort(*meta, 7, quality)) != kNifOk)
      return status;
    // The kind's own tables: 64 values each, as bytes or as 16-bit words.
    std::uint16_t tables[3][64] = {};
    const std::uint16_t *given[3] = {};
    for (int t = 0; t < 3; ++t) {
      const ExifTagEntry *table = meta->findTagEntry(static_cast<unsigned short>(4 + t), meta->tagLocation);
      // An unusable table leaves given[t] null, and compressToMemory then sets none for that
      // component. Tags 4, 5 and 6 belong to components 0, 1 and 2.
      if (table == nullptr || table->value == nullptr || table->count < 64) continue;
      const bool words = table->type == 3;
      if (!words && table->type != 1 && table->type != 7) continue;
      for (int i = 0; i < 64; ++i) {
        if (words) std::memcpy(&tables[t][i], static_cast<const unsigned char *>(table->value) + 2 * i, 2);
        else tables[t][i] = static_cast<const unsigned char *>(table->value)[i];
      }
      given[t] = tables[t];
    }
    NIFImageDesc desc = exif_jpeg_file_writer::rgbDesc(width, height, static_cast<unsigned char *>(delta->value));
    compressed[kind].assign(delta->count, 0);
    std::uint32_t size = 0;
    // The output buffer is as large as the raw image, so a result that does not fit fails instead
    // of being stored.
    status = compressToMemory(desc, static_cast<int>(deltaQuality), JpegSubSampling420, compressed[kind].data(),
                              delta->count, size, given);
    if (status != kNifOk || size < 2) return kNifFailed;
    compressed[kind].resize(size);
    // The checksum leaves out the first two bytes, the SOI marker; the check on `size` above keeps
    // the remaining length from going negative.
    const std::uint32_t crc = ExifCrc32().compute(compressed[kind].data() + 2, static_cast<int>(size - 2));
    ExifTagList *metaIfd0 = listFor(EXIF_APP3_IFD0, true, status);
    if (metaIfd0 == nullptr) return status;
    const unsigned char one = 1;
    if ((status = exif_jpeg_file_writer::add(*meta, 20, 7, 4, &crc, false)) != kNifOk ||
        (status = exif_jpeg_file_writer::add(*meta, 21, 7, 4, &crc, false)) != kNifOk ||
        (status = exif_jpeg_file_writer::addLong(*meta, 1, size, false)) != kNifOk ||
        (status = exif_jpeg_file_writer::add(*metaIfd0, 50041, 7, 4, &crc, false)) != kNifOk ||
        (status = exif_jpeg_file_writer::add(*metaIfd0, 50040, 7, 1, &one, false)) != kNifOk)
      return status;
  }
  return kNifOk;
}

// Each kind's data goes out in chunks, each in an APP4 segment of its own
// that carries the kind's IFD with the chunk's offset (18) and bytes (19).
int ExifJpegFile::writeDeltaSegments(const std::vector<unsigned char> (&compressed)[3], std::FILE *out) {
  ExifAppSegment *app4 = segments != nullptr ? segments->findSegment(4, "Delta") : nullptr;
  ExifTagList *ifd0 = app4 != nullptr ? app4->findTagList(0) : nullptr;
  if (ifd0 == nullptr) return kNifOk;
  for (int kind = 0; kind < 3; ++kind) {
    const unsigned short pointerTag = exif_jpeg_file_writer::kDeltaPointers[kind];
    const ExifTagEntry *pointer = ifd0->findTagEntry(pointerTag, ifd0->tagLocation);
    if (pointer == nullptr || pointer->subList == nullptr || compressed[kind].empty()) continue;
    // 150000 bytes go out as three segments with offsets 0, 65436 and 130872; the last holds 19128
    // bytes.
    for (std::size_t offset = 0; offset < compressed[kind].size(); offset += exif_jpeg_file_writer::kDeltaChunkBytes) {
      const std::uint32_t bytes = static_cast<std::uint32_t>(
          std::min<std::size_t>(exif_jpeg_file_writer::kDeltaChunkBytes, compressed[kind].size() - offset));
      // A segment of this kind alone: the other kinds' raw images stay out.
      ExifAppSegment segment(4);
      std::memcpy(segment.name, "Delta\0", 6);
      // Works on copies of the lists, so the offset and the chunk put in below do not disturb the
      // originals, which the next chunk copies again.
      auto *main = new (std::nothrow) ExifTagList(*ifd0);
      if (main == nullptr) return kNifNoMemory;
      segment.insertTagListAfter(main, segment.head);
      for (unsigned short other : exif_jpeg_file_writer::kDeltaPointers)
        if (other != pointerTag) main->deleteTagEntry(other, main->tagLocation);
      ExifTagEntry *copyPointer = main->findTagEntry(pointerTag, main->tagLocation);
      auto *sub = new (std::nothrow) ExifTagList(*pointer->subList);
      if (copyPointer == nullptr || sub == nullptr) {
        // `main` is already linked into the segment, but `sub` hangs on nothing yet and has to be
        // freed here.
        delete sub;
        return kNifNoMemory;
      }
      copyPointer->subList = sub;
      copyPointer->hasSubList = true;
      int status = exif_jpeg_file_writer::addLong(*sub, 18, static_cast<std::uint32_t>(offset), false);
      // Replaces the raw image in tag 19 of the copy with this chunk of the compressed data.
      if (status == kNifOk)
        status = exif_jpeg_file_writer::add(*sub, 19, 7, bytes, compressed[kind].data() + offset, false);
      std::uint32_t total = 0;
      if (status == kNifOk) status = writeAppSegment(segment, out, total);
      if (status != kNifOk) return status;
    }
  }
  return kNifOk;
}

// The main image from `tempImage` without its SOI and a leading APP0.
int ExifJpegFile::appendMainImage(std::FILE *out) {
  if (tempImage == nullptr || tempImage->getFp() == nullptr) return kNifFailed;
  std::FILE *in = tempImage->getFp();
  // The rows were written through this same stream, so it is flushed and repositioned before it is
  // read.
  if (std::fflush(in) != 0 || std::fseek(in, 0, SEEK_SET) != 0) return kNifFailed;
  unsigned char head[6];
  if (std::fread(head, 1, 2, in) != 2 || head[0] != 0xFF || head[1] != 0xD8) return kNifFailed;
  if (std::fread(head + 2, 1, 4, in) != 4) return kNifFailed;
  long skip = 2;
  // Finish has already written an SOI and the JFIF segment. An APP0 with length 16 makes the copy
  // start at 20: 2 for the SOI, 2 for the marker and 16 for the segment.
  if (head[2] == 0xFF && head[3] == 0xE0) skip += 2 + (head[4] << 8 | head[5]);
  if (std::fseek(in, skip, SEEK_SET) != 0) return kNifFailed;
  std::vector<unsigned char> block(exif_jpeg_file_writer::kCopyBlock);
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), in);
    if (n == 0) break;
    if (!exif_jpeg_file_writer::writeAll(out, block.data(), n)) return kNifFailed;
  }
  // fread gives 0 both at the end and on an error; only this check tells a complete copy from a
  // broken one.
  if (std::ferror(in)) return kNifFailed;
  tempImage->ExifClose(1);
  delete tempImage;
  tempImage = nullptr;
  return kNifOk;
}

// Ends the work on the file. Coders are shut down first, then the output is put together in a
// fixed order: SOI, JFIF, Exif, ICC, APP2, APP3, APP4, TPRO, APP13, the remaining segments in an
// update, and the image. A new file is written in place, an update through a second file that
// replaces the original at the end.
int ExifJpegFile::Finish(unsigned *outLength) {
  if (outLength != nullptr) *outLength = 0;
  const int mode = NIFJpegFile::mode;
  // A new file that got pixels but no thumbnail receives one here. Its status is not looked at, so
  // an image for which none can be made is still finished.
  if (mode == 0 && !noThumbnail && !hasThumbnail && !passThrough && tempImage != nullptr && pixelsWritten &&
      encoder == nullptr)
    MakeThumbnail(160, 120, 90, true);
  if (encoder != nullptr) {
    const JpegState state = encoder->getState();
    if (state == JpegStateFailed) {
      releaseEncoder();
      return kNifFailed;
    }
    // Completes the compressed stream; it must happen before the temporary image is copied to the
    // output.
    if (state == JpegStateStarted) encoder->stopCompress();
    releaseEncoder();
  }
  if (decoder != nullptr) {
    if (decoder->getState() == JpegStateStarted) decoder->stopDecompress();
    releaseDecoder();
  }
  // Reading, or an update without changes, writes nothing, and the file on disk stays as it is.
  if (mode == 1 || (mode == 2 && !updateChanged)) return kNifOk;
  if (mode == 0 && passThrough) return ExifClose(0) ? kNifOk : kNifFailed;
  if (mode == 0 && exifVersion >= 1 && exifVersion <= 3) {
    static const char *const kVersions[] = {"0200", "0210", "0220"};
    ExifTagEntry version;
    version.tag = 36864;
    version.type = 7;
    version.count = 4;
    version.location = EXIF_APP1_EXIF_IFD;
    // Operation 1 makes SetTag replace a version that is already there, such as the default
    // "0220". exifVersion 2 gives "0210".
    version.operation = 1;
    version.value = const_cast<char *>(kVersions[exifVersion - 1]);
    const int status = SetTag(version);
    if (status != kNifOk) return status;
  }

  std::FILE *out = ExifParser::fp;
  std::string outName;
  std::vector<exif_jpeg_file_writer::FileSegment> original;
  int imageStart = 0;
  if (mode == 2) {
    if (fileNameCopy == nullptr) return kNifFailed;
    if (!exif_jpeg_file_writer::listSegments(*this, original, imageStart)) return kNifFailed;
    // Beside the file, so that the finished file replaces it in one step.
    for (int attempt = 0; attempt < 100 && outName.empty(); ++attempt) {
      std::string name = std::string(fileNameCopy) + ".exif" +
                         exif_jpeg_file_writer::decimal(drosk_platform::currentProcessId()) + "_" +
                         exif_jpeg_file_writer::decimal(static_cast<std::uint32_t>(attempt)) + ".tmp";
      // The name is tried by creating the file, so one that is taken moves on to the next number.
      // For photo.jpg and process 4321 the first try is photo.jpg.exif4321_0.tmp.
      if (drosk_platform::createNewFile(name)) outName = name;
    }
    if (outName.empty()) return kNifFailed;
    out = std::fopen(drosk_platform::systemPath(outName).c_str(), "wb");
    if (out == nullptr) {
      drosk_platform::deleteFile(outName);
      return kNifFailed;
    }
    if (app1Changed) {
      // The rebuilt APP1 holds only what is in the lists. IFDs nobody has asked for yet must be
      // read now, or their tags would be missing from the new file.
      const int status = readAllFileIfds();
      if (status != kNifOk) {
        std::fclose(out);
        drosk_platform::deleteFile(outName);
        return status;
      }
      const int attached = attachFileThumbnail();
      if (attached != kNifOk) {
        std::fclose(out);
        drosk_platform::deleteFile(outName);
        return attached;
      }
    }
  } else if (out == nullptr || std::fseek(out, 0, SEEK_SET) != 0) {
    return kNifFailed;
  }
  // In an update the unfinished second file is closed and deleted, and the original stays
  // untouched. For a new file `out` is the parser's own stream, so it is not closed here.
  const auto fail = [&](int status) {
    if (mode == 2) {
      std::fclose(out);
      drosk_platform::deleteFile(outName);
    }
    return status;
  };
  static const unsigned char kSoi[2] = {0xFF, 0xD8};
  if (!exif_jpeg_file_writer::writeAll(out, kSoi, 2)) return fail(kNifFailed);
  if (segments != nullptr) segments->sortSegments();

  // Which kept segments of the file go where in the new order.
  const auto isJfif = [](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xE0; };
  const auto isExif = [](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xE1 && std::memcmp(s.id, "Exif", 4) == 0; };
  const auto isIcc = [](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xE2 && std::memcmp(s.id, "ICC_PROFILE", 11) == 0; };
  const auto isApp2 = [&](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xE2 && !isIcc(s); };
  const auto isApp3 = [](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xE3; };
  const auto isTpro = [](const exif_jpeg_file_writer::FileSegment &s, char which) {
    return s.code == 0xE5 && std::memcmp(s.id, "TPRO", 4) == 0 && s.id[4] == which;
  };
  const auto isApp13 = [](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xED; };
  // Marks the segments of the file that are dealt with, copied or replaced, so that the last
  // general pass does not write them again. For a new file the list is empty, and `keep` and
  // `drop` do nothing.
  std::vector<bool> written(original.size(), false);
  const auto keep = [&](auto predicate) {
    for (std::size_t i = 0; i < original.size(); ++i) {
      if (written[i] || !predicate(original[i])) continue;
      written[i] = true;
      if (copyFileSegment(original[i].position, original[i].total, out) != kNifOk) return false;
    }
    return true;
  };
  const auto drop = [&](auto predicate) {
    for (std::size_t i = 0; i < original.size(); ++i)
      if (predicate(original[i])) written[i] = true;
  };

  if (writeJFIF) {
    static const unsigned char kJfif[18] = {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0};
    if (!exif_jpeg_file_writer::writeAll(out, kJfif, sizeof kJfif)) return fail(kNifFailed);
    drop(isJfif);
  } else if (!keep(isJfif)) {
    return fail(kNifFailed);
  }
  ExifAppSegment *app1 = segments != nullptr ? segments->findSegment(1, "Exif") : nullptr;
  // The pattern for the segments that follow: if changed, write the version in memory and drop the
  // file's own; otherwise copy the file's bytes unaltered.
  if (app1Changed && app1 != nullptr) {
    std::uint32_t total = 0;
    const int status = writeAppSegment(*app1, out, total);
    if (status != kNifOk) return fail(status);
    drop(isExif);
  } else if (!keep(isExif)) {
    return fail(kNifFailed);
  }
  if (iccSet) {
    const int status = writeIccChunks(out);
    if (status != kNifOk) return fail(status);
    drop(isIcc);
  } else if (!keep(isIcc)) {
    return fail(kNifFailed);
  }
  if (app2Changed) {
    unsigned written = 0;
    const int status = mode == 2 ? app2Manager.UpdateAPP2(written, out) : app2Manager.CreateAPP2(written);
    if (status != kNifOk) return fail(status);
    drop(isApp2);
  } else if (!keep(isApp2)) {
    return fail(kNifFailed);
  }
  std::vector<unsigned char> deltas[3];
  if (deltaPresent) {
    // Must come before APP3 is written, since it adds sizes and checksums there and sets
    // app3Changed.
    const int status = prepareDeltas(deltas);
    if (status != kNifOk) return fail(status);
  }
  ExifAppSegment *app3 = segments != nullptr ? segments->findSegment(3, nullptr) : nullptr;
  if (app3Changed && app3 != nullptr) {
    std::uint32_t total = 0;
    const int status = writeAppSegment(*app3, out, total);
    if (status != kNifOk) return fail(status);
    drop(isApp3);
  } else if (!keep(isApp3)) {
    return fail(kNifFailed);
  }
  // A delta segment that fails ends only the delta writing.
  if (deltaPresent) {
    writeDeltaSegments(deltas, out);
    drop([](const exif_jpeg_file_writer::FileSegment &s) { return s.code == 0xE4; });
  }
  const char tproNames[2][6] = {"TPRO1", "TPRO2"};
  const std::uint8_t tproSet[2] = {tpro1Present, tpro2Present};
  for (int i = 0; i < 2; ++i) {
    ExifAppSegment *tpro = segments != nullptr ? segments->findSegment(5, tproNames[i]) : nullptr;
    const char which = static_cast<char>('1' + i);
    // An unchanged TPRO segment is not copied here; it stays unmarked and goes out with the
    // remaining segments below.
    if (!tproSet[i] || tpro == nullptr) continue;
    std::uint32_t total = 0;
    const int status = writeAppSegment(*tpro, out, total);
    if (status != kNifOk) return fail(status);
    drop([&](const exif_jpeg_file_writer::FileSegment &s) { return isTpro(s, which); });
  }
  if (app13Set) {
    const int status = writeApp13(out);
    if (status != kNifOk) return fail(status);
    drop(isApp13);
  } else if (!keep(isApp13)) {
    return fail(kNifFailed);
  }
  if (mode == 2) {
    // Everything else the file held before its image keeps its place in
    // front of the image: other APP segments and comments always, the
    // tables and frame header only with the image they belong to.
    const bool newImage = pixelsWritten != 0;
    if (!keep([&](const exif_jpeg_file_writer::FileSegment &s) { return !newImage || (s.code >= 0xE0 && s.code <= 0xEF) || s.code == 0xFE; }))
      return fail(kNifFailed);
    // Without new pixels everything from the scan marker to the end of the file is copied as it
    // is, so the image is not compressed again and loses nothing.
    if (!newImage) {
      const int end = fileLength();
      if (end < imageStart || copyFileSegment(imageStart, end - imageStart, out) != kNifOk) return fail(kNifFailed);
    } else if (appendMainImage(out) != kNifOk) {
      return fail(kNifFailed);
    }
    // The result counts: buffered bytes may reach the disk only now, and a failure here must not
    // lead to replacing the original.
    if (std::fclose(out) != 0) {
      drosk_platform::deleteFile(outName);
      return kNifFailed;
    }
    // The original is closed before it is replaced, as an open file cannot be replaced on every
    // platform.
    ExifClose(0);
    if (!drosk_platform::replaceFile(outName, fileNameCopy)) {
      drosk_platform::deleteFile(outName);
      return kNifFailed;
    }
    return kNifOk;
  }
  if (appendMainImage(out) != kNifOk) return kNifFailed;
  if (std::fflush(out) != 0) return kNifFailed;
  return ExifClose(0) ? kNifOk : kNifFailed;
}
