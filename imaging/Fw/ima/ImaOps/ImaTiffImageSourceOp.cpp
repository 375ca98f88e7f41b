/*
 * Serves a TIFF file as an image source, offering each directory with a usable picture as one
 * resolution. Construction opens the file, lists those directories and selects the first.
 * outputInfo() turns the selected directory's tags into size, sample type and tile layout, and
 * sets the strip counts the readers rely on. genRect() checks a request against that description;
 * readGuarded() then opens the file if needed, decodes into the buffer and turns white-is-zero
 * greys over. Copies share one file through a counted holder, so they work on it under a
 * TiffFileLock and leave it open while another reference exists.
 */
#include "ImaTiffImageSourceOp.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "DroskEnv.h"
#include "DroskMutexLock.h"
#include "ImaBaseLayerSettings.h"
#include "ImaColorSpaceFamily.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaSimpleDataOrg.h"
#include "TiffError.h"
#include "TiffFileLock.h"
#include "TiffIO.h"
#include "TiffImage.h"
#include "TiffImageFile.h"
#include "TiffTags.h"
#include "imaDeclaredImageSize.h"
#include "imaFileOpen.h"

namespace ima_tiff_image_source_op {

const char *const kImaTiffImageSourceOpFile = "ImaTiffImageSourceOp";

// Sample-range and sample-kind tags the toolkit has no names for.
const std::uint32_t kMinSampleValueTag = 280;
const std::uint32_t kMaxSampleValueTag = 281;
const std::uint32_t kExtraSamplesTag = 338;
const std::uint32_t kSampleFormatTag = 339;
const std::uint32_t kSMinSampleValueTag = 340;
const std::uint32_t kSMaxSampleValueTag = 341;

// The most samples a pixel may have. The format allows 65535, but the data
// organisation keeps a table of samples x samples band-offset differences,
// and no colour model with extra channels comes near 256.
const std::uint16_t kMostSamples = 256;

// The element type of a sample width and SampleFormat; Error when the
// kernel cannot hand such samples on as they are. Widths that are not whole
// bytes are refused rather than passed on packed, which would give a
// picture of the wrong size and meaning.
ImaDataType::ImaType typeOf(std::uint32_t bits, std::uint32_t format) {
  // SampleFormat 1 is unsigned integer, 2 signed integer and 3 IEEE floating point. So 16 bits
  // with format 3 (half floats) and 64-bit integers end as Error, and outputInfo() refuses the
  // file.
  switch (bits) {
    case 8:
      return format == 1 ? ImaDataType::UnsignedChar : format == 2 ? ImaDataType::Char : ImaDataType::Error;
    case 16:
      return format == 1 ? ImaDataType::UnsignedShort : format == 2 ? ImaDataType::Short : ImaDataType::Error;
    case 32:
      return format == 1   ? ImaDataType::UnsignedLong
             : format == 2 ? ImaDataType::Long
             : format == 3 ? ImaDataType::Float
                           : ImaDataType::Error;
    case 64:
      return format == 3 ? ImaDataType::Double : ImaDataType::Error;
    default:
      return ImaDataType::Error;
  }
}

// The sample range of a directory: the sample-value tags clipped to the
// type's range, the type's range when they leave nothing. 0, or the tag
// whose field type cannot be read as a number.
std::uint32_t sampleRange(const TiffDirectory &directory, const ImaDataType &type, double &lo, double &hi) {
  double tmin = 0;
  double tmax = 0;
  ImaCoreMisc::getDataTypeMinMaxValues(type, tmin, tmax);
  // Looks for the first tag, then the second, and falls back to the type's limit when neither is
  // there. A tag that is present but unreadable ends the search with its number; the second tag is
  // not tried in its place.
  const auto valueOf = [&](std::uint32_t first, std::uint32_t second, double fallback, double &out) {
    for (const std::uint32_t tag : {first, second}) {
      const TiffTagEntry *entry = directory.getTag(tag);
      if (entry == nullptr) continue;
      return ImaTiffImageSourceOp::getTagAsDouble(*entry, out) ? 0u : tag;
    }
    out = fallback;
    return 0u;
  };
  // The signed-aware tags 340 and 341 come before the older 280 and 281, so a file carrying both
  // kinds is judged by the former.
  if (const std::uint32_t bad = valueOf(kSMinSampleValueTag, kMinSampleValueTag, tmin, lo)) return bad;
  if (const std::uint32_t bad = valueOf(kSMaxSampleValueTag, kMaxSampleValueTag, tmax, hi)) return bad;
  // For unsigned 8-bit samples with a minimum of 16 and a maximum of 300 this gives 16 to 255. A
  // file that states 0 for both has an empty range and falls back to 0 to 255, so callers get lo
  // below hi.
  lo = std::max(lo, tmin);
  hi = std::min(hi, tmax);
  if (lo >= hi) {
    lo = tmin;
    hi = tmax;
  }
  return 0;
}

// Mirrors each sample within the range: with 0 to 255 a 40 becomes 215, with 16 to 235 a 16
// becomes 235. Bands from `bands` upwards are left alone. T must be the element type of the data
// organisation, since samples are read and written through a T pointer.
template <class T>
void invertSamples(std::uint8_t *data, const ImaDataOrg &org, std::int32_t width, std::int32_t height,
                   std::int32_t bands, double lo, double hi) {
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < bands; ++b) {
        // x and y count from the buffer's first sample, not from the image's origin. The
        // organisation works out the offset, so the same loop serves interleaved pixels and
        // separate planes.
        T *sample = reinterpret_cast<T *>(data + org.getByteOffset(x, y, b));
        double v = lo + hi - static_cast<double>(*sample);
        // A sample outside lo to hi can mirror to a value T cannot hold: with 16 to 235, a 255
        // gives -4, which becomes 0. Converting such a double to an integer type is undefined,
        // hence the clamp; floating-point samples need none.
        if (std::numeric_limits<T>::is_integer) {
          v = std::min(std::max(v, static_cast<double>(std::numeric_limits<T>::lowest())),
                       static_cast<double>(std::numeric_limits<T>::max()));
        }
        *sample = static_cast<T>(v);
      }
}

std::string quotedName(const ImaTiffImageSourceOp &op) { return op.getNarrowName(); }

// Returns the error for the caller to throw. __LINE__ is the line of this helper whoever calls it,
// so the kind and number of the unit in the text are what tell failures apart. readGuarded()
// catches it as a TiffError.
TiffError readFailure(const char *what, std::uint32_t unit, const std::string &name) {
  return TiffError(1002, std::string("Read error on ") + what + " " + std::to_string(unit) + " in file " + name,
                   kImaTiffImageSourceOpFile, __LINE__);
}

// Bytes a read may place at `at` without leaving the buffer's storage.
std::uint32_t roomFrom(ImaRectBuffer &buffer, const std::uint8_t *at) {
  // data() is the buffer's first sample, which in a view lies getDataOffset() bytes into the
  // storage. With 1000 bytes of storage, an offset of 200 and `at` 300 bytes past the first
  // sample, 500 bytes remain. A buffer without storage, or an address outside it, gives 0.
  std::uint8_t *start = buffer.data();
  const std::int64_t total = buffer.getDataBuffer().isNull() ? 0 : buffer.getDataBuffer()->size;
  const std::int64_t used = buffer.getDataOffset() + (at - start);
  if (used < 0 || used >= total) return 0;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(total - used, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace ima_tiff_image_source_op

using ima_tiff_image_source_op::kImaTiffImageSourceOpFile;

// Does not throw for a file that cannot be opened or has no usable directory: the error is
// recorded in the status, and outputInfo() reports it when validFile is false.
ImaTiffImageSourceOp::ImaTiffImageSourceOp(const std::u16string &name_, bool keepOpen_)
    : ImaFile(name_, keepOpen_, "rb") {
  initialize();
}

// Shares the holder instead of opening the file a second time. The extra reference is what keeps
// close() and the destructor of either copy from closing the file under the other.
ImaTiffImageSourceOp::ImaTiffImageSourceOp(const ImaTiffImageSourceOp &other)
    : ImaFile(other),
      ImaImageSourceOp(other),
      holder(other.holder),
      tiledResolutions(other.tiledResolutions),
      directoryIndex(other.directoryIndex),
      file(other.file),
      fileBytes(other.fileBytes),
      validFile(other.validFile),
      stripsPerTile(other.stripsPerTile),
      rowsPerTile(other.rowsPerTile) {
  // The copy shares the file but opens and closes it through its own flag.
  isOpen = false;
}

// Deletes the file object only as the last user; otherwise the remaining copies go on with it. The
// count is read under the lock, so the lock's own reference has to be part of the comparison.
ImaTiffImageSourceOp::~ImaTiffImageSourceOp() {
  if (holder.isNull()) return;
  TiffFileLock lock(holder, file);
  // The lock's own reference and ours: nobody else uses the file.
  if (holder->refCount() == 2) holder->deleteFile();
  file = nullptr;
}

// Opens the file once to learn its resolutions and, unless keepOpen is set, closes it again;
// readGuarded() reopens it when pixels are wanted. The holder must exist before open(), which
// locks through it.
void ImaTiffImageSourceOp::initialize() {
  holder = DroskSmartPtr<TiffFileHolder>(new TiffFileHolder(new TiffImageFile()));
  { TiffFileLock lock(holder, file); }
  if (open()) {
    collectResolutions();
    if (!resolutions.empty()) selectResolution(resolutions.front().first, resolutions.front().second);
  }
  if (isOpen && !keepOpen) close();
}

// Records a failure in both status and description. The description is marked as filled but
// failed, so a later failure on the same resolution carries this text along with its own;
// selecting another resolution clears it. The returned copy is what a caller should throw, since
// another thread may replace status right after the lock ends.
DroskError ImaTiffImageSourceOp::setError(std::uint32_t code, const std::string &message, const char *sourceFile,
                                          std::int32_t line, bool withSystemText) {
  // Render threads of one kernel may fail at once: the record and the copy
  // handed back are made under the file's lock.
  std::unique_ptr<DroskMutexLock> hold;
  // The holder is null until initialize() has made it, and there is then no lock to take.
  if (!holder.isNull()) hold.reset(new DroskMutexLock(&holder->lock));
  std::string text = message;
  if (description.filled && !descriptionResult) text += description.status.getMessage();
  text += "\nImage file,\"" + getNarrowName() + "\".";
  if (withSystemText) text += ImaCoreMisc::systemErrorReport();
  status = ImaError(code, text, sourceFile, line);
  description.setError(status);
  description.filled = true;
  descriptionResult = false;
  return status;
}

// Makes the file ready for reading, and does nothing when this copy already counts it as open. On
// failure it records the error, returns false and leaves isOpen false; it does not throw the
// errors it meets while opening the handle.
bool ImaTiffImageSourceOp::open() {
  if (isOpen) return true;
  TiffFileLock lock(holder, file);
  if (file == nullptr) {
    setError(3, "there is no TIFF handle, as expected, in ImaTiffImageSourceOp::oppen()", kImaTiffImageSourceOpFile,
             __LINE__, false);
    return false;
  }
  // A copy or the metadata accessor may have the shared file open already.
  if (file->io() != nullptr && file->numberOfDirectories() > 0) {
    // The size is taken again even when another copy opened the file, because outputInfo()
    // measures the declared picture against fileBytes.
    fileBytes = file->io()->size();
    isOpen = validFile = true;
    return true;
  }
  std::unique_ptr<drosk_platform::File> handle = imaFileOpen(name, getNarrowName(), "rb");
  if (handle == nullptr) {
    setError(130, "\nInvalid file pointer in ImaTiffImageSourceOp.", kImaTiffImageSourceOpFile, __LINE__, true);
    return false;
  }
  try {
    // The file object takes over the handle here, so closing it is from now on the file object's
    // work.
    file->openHandle(std::move(handle), getNarrowName(), DroskEnv::tiffMemMap() ? "r" : "rm");
    fileBytes = file->io()->size();
  } catch (const TiffError &error) {
    setError(130, std::string("\nTiffError caught in ImaTiffImageSourceOp::open(). ") + error.getMessage(),
             kImaTiffImageSourceOpFile, __LINE__, true);
    return false;
  } catch (...) {
    setError(130, "\nUnknown exception caught in ImaTiffImageSourceOp::open().", kImaTiffImageSourceOpFile, __LINE__,
             true);
    return false;
  }
  // A file can open without an error and still hold no directory; without this check it would
  // count as valid with nothing to read.
  if (file->numberOfDirectories() == 0) {
    setError(130, "\nProblem opening image file ", kImaTiffImageSourceOpFile, __LINE__, true);
    return false;
  }
  isOpen = validFile = true;
  return true;
}

// Closes the shared file when this copy is its only user. A reference count of 2 is this copy's
// holder plus the lock just taken; a higher count means another copy or a thread with a lock of
// its own, and then nothing happens and isOpen stays true. An error while closing is recorded, not
// thrown, and the copy still counts as closed.
void ImaTiffImageSourceOp::close() {
  // The flag is read under the lock too: render threads of this kernel
  // open and close the file.
  TiffFileLock lock(holder, file);
  if (!isOpen || file == nullptr || holder->refCount() != 2) return;
  try {
    file->close();
  } catch (const TiffError &error) {
    setError(130, std::string("\nTiffError caught in ImaTiffImageSourceOp::close().") + error.getMessage(),
             kImaTiffImageSourceOpFile, __LINE__, true);
  } catch (...) {
    setError(130, "\nUnknown exception caught in ImaTiffImageSourceOp::close().", kImaTiffImageSourceOpFile, __LINE__,
             true);
  }
  isOpen = false;
}

// Fills three lists that run in step: size, tiled or not, and directory number. Unusable
// directories are passed over, so a resolution's index is not its directory's number: if directory
// 1 of 0, 1 and 2 has no width, directoryIndex is 0, 2 and resolution 1 reads directory 2.
void ImaTiffImageSourceOp::collectResolutions() {
  resolutions.clear();
  tiledResolutions.clear();
  directoryIndex.clear();
  std::string remembered;
  TiffFileLock lock(holder, file);
  for (std::uint32_t i = 0; file != nullptr && file->getDirectory(i) != nullptr; ++i) {
    TiffDirectory &directory = *file->getDirectory(i);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A missing tag, or one held as another type, leaves the 0 set above, which the size check
    // then refuses. The return codes need no look here.
    getUIntTag(directory, tiff_tags::kImageWidth, width);
    getUIntTag(directory, tiff_tags::kImageLength, height);
    const std::uint16_t compression = directory.compression();
    try {
      // A directory without a usable size has no picture to offer.
      if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        throw ImaError(3, "Bad tiff directory in ImaTiffImageSourceOp.", kImaTiffImageSourceOpFile, __LINE__);
      // Fetched before anything is added to the lists, so a directory whose getImage() throws, for
      // instance over its compression, leaves none of them longer than the others.
      const TiffImage *image = directory.getImage();
      resolutions.emplace_back(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
      tiledResolutions.push_back(image->isTiled());
      directoryIndex.push_back(i);
    } catch (const DroskError &error) {
      // Only the last failure is kept. It is reported just when no directory at all was usable;
      // one good directory is enough for the file to count as valid.
      remembered = std::string("\nDroskError caught in ImaTiffImageSourceOp. ") + error.getMessage();
    } catch (const TiffError &error) {
      remembered = std::string("\nTiffError caught in ImaTiffImageSourceOp. ") + error.getMessage();
      // Depends on the wording of the toolkit's message. If that text changes, the error is still
      // reported, but without the name of the compression.
      if (std::strstr(error.getMessage(), "Unsupported tiff compression") != nullptr)
        remembered += std::string(" Compression is ") + compressionName(compression) + ".";
    } catch (...) {
      remembered = "\nUnknown exception caught in ImaTiffImageSourceOp.";
    }
  }
  if (resolutions.empty()) {
    setError(130, remembered, kImaTiffImageSourceOpFile, __LINE__, false);
    validFile = false;
  }
}

// An index outside the list is refused and changes nothing. A real change empties the description,
// as size, layout and any recorded failure belong to the resolution left behind; choosing the
// current one again keeps it.
bool ImaTiffImageSourceOp::selectResolutionIndex(std::int32_t index) {
  if (index < 0 || index >= numResolutions()) return false;
  if (index != currentResolution) {
    currentResolution = index;
    description = ImaOutputInfo();
    descriptionResult = false;
  }
  return true;
}

// Takes the values of the TIFF Compression tag and supplies the name for the error text in
// collectResolutions(). A name in this table does not mean that files so compressed can be read.
const char *ImaTiffImageSourceOp::compressionName(std::uint32_t compression) {
  switch (compression) {
    case 1:
      return "NONE";
    case 2:
      return "CCITTRLE";
    case 3:
      return "CCITTFAX3";
    case 4:
      return "CCITTFAX4";
    case 5:
      return "LZW";
    case 6:
      return "OJPEG";
    case 7:
      return "JPEG";
    case 32766:
      return "NEXT";
    case 32771:
      return "CCITTRLEW";
    case 32773:
      return "PACKBITS";
    case 32809:
      return "THUNDERSCAN";
    default:
      return "UNKNOWN";
  }
}

// Goes through directoryIndex, since skipped directories make the two numberings differ. Null when
// nothing valid is selected. Call it with the file's lock held and use the result under that same
// lock, because reopening the file reads its directories anew.
TiffDirectory *ImaTiffImageSourceOp::currentDirectory() const {
  if (file == nullptr || currentResolution < 0 || currentResolution >= static_cast<std::int32_t>(directoryIndex.size()))
    return nullptr;
  return file->getDirectory(directoryIndex[static_cast<std::size_t>(currentResolution)]);
}

// Returns 0 when the value was read, 1 when the tag is missing and 2 when it is held as another
// type. `value` is written only on 0, so a caller can preset the default and treat 1 as success,
// as outputInfo() does for RowsPerStrip.
std::int32_t ImaTiffImageSourceOp::getUIntTag(const TiffDirectory &directory, std::uint32_t tag, std::uint32_t &value) {
  const TiffTagEntry *entry = directory.getTag(tag);
  if (entry == nullptr) return 1;
  const auto *typed = dynamic_cast<const TiffTagEntryT<unsigned int> *>(entry);
  if (typed == nullptr) return 2;
  value = typed->value();
  return 0;
}

// Same codes as getUIntTag(), and `value` likewise keeps the caller's preset unless the result is
// 0. There is no conversion between the two widths: an entry held as unsigned int gives 2 here.
std::int32_t ImaTiffImageSourceOp::getUShortTag(const TiffDirectory &directory, std::uint32_t tag,
                                                std::uint16_t &value) {
  const TiffTagEntry *entry = directory.getTag(tag);
  if (entry == nullptr) return 1;
  const auto *typed = dynamic_cast<const TiffTagEntryT<unsigned short> *>(entry);
  if (typed == nullptr) return 2;
  value = typed->value();
  return 0;
}

// Appends to `values` without clearing it, so pass an empty vector. Besides the codes 0, 1 and 2
// it returns 3 when `check` is set and the values differ, as for bits of 8, 8, 16; they have been
// added by then.
std::int32_t ImaTiffImageSourceOp::getUShortListTag(const TiffDirectory &directory, std::uint32_t tag,
                                                    std::vector<std::uint16_t> &values, bool check) {
  const TiffTagEntry *entry = directory.getTag(tag);
  if (entry == nullptr) return 1;
  // An entry with one value is held as a plain number, not as a vector, so it needs a cast of its
  // own.
  if (entry->count() < 2) {
    const auto *typed = dynamic_cast<const TiffTagEntryT<unsigned short> *>(entry);
    if (typed == nullptr) return 2;
    values.push_back(typed->value());
    return 0;
  }
  const auto *typed = dynamic_cast<const TiffTagEntryT<std::vector<unsigned short>> *>(entry);
  if (typed == nullptr || typed->value().empty()) return 2;
  values.insert(values.end(), typed->value().begin(), typed->value().end());
  if (check)
    for (const unsigned short v : typed->value())
      if (v != typed->value().front()) return 3;
  return 0;
}

// Reads a numeric tag of several field types as a double, using the first element of a list. False
// for a field type not handled below, an empty list or an entry held in an unexpected form;
// `value` is then unchanged.
bool ImaTiffImageSourceOp::getTagAsDouble(const TiffTagEntry &entry, double &value) {
  // The pointer argument is never followed. It is null and serves only to tell the lambda which
  // element type to try.
  const auto first = [&](auto *sample) {
    using T = std::remove_pointer_t<decltype(sample)>;
    if (const auto *one = dynamic_cast<const TiffTagEntryT<T> *>(&entry)) {
      value = static_cast<double>(one->value());
      return true;
    }
    if (const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<T>> *>(&entry)) {
      if (many->value().empty()) return false;
      value = static_cast<double>(many->value().front());
      return true;
    }
    return false;
  };
  switch (entry.type()) {
    case tiff_tags::kByte:
      return first(static_cast<unsigned char *>(nullptr));
    case tiff_tags::kShort:
      // A SHORT field may be held as unsigned int, so that form is tried when the first cast finds
      // nothing.
      return first(static_cast<unsigned short *>(nullptr)) || first(static_cast<unsigned int *>(nullptr));
    case tiff_tags::kLong:
      return first(static_cast<unsigned int *>(nullptr));
    case tiff_tags::kSShort:
      return first(static_cast<short *>(nullptr));
    case tiff_tags::kSLong:
      return first(static_cast<int *>(nullptr));
    case tiff_tags::kRational:
    case tiff_tags::kSRational:
    case tiff_tags::kFloat:
      return first(static_cast<float *>(nullptr));
    case tiff_tags::kDouble:
      return first(static_cast<double *>(nullptr));
    default:
      return false;
  }
}

// Describes the selected resolution. Failures go into `info` and the result, not through
// setError(). As a side effect it sets rowsPerTile and stripsPerTile, so it must have succeeded
// for the current resolution before readAll() or readStrips() runs.
bool ImaTiffImageSourceOp::outputInfo(ImaOutputInfo &info, int) {
  if (!validFile) {
    info.setError(status);
    return false;
  }
  const std::string name_ = getNarrowName();
  const auto fail = [&](std::uint32_t code, const std::string &text, std::int32_t line) {
    info.setError(ImaError(code, text, kImaTiffImageSourceOpFile, line));
    return false;
  };
  TiffFileLock lock(holder, file);
  const TiffDirectory *directory = currentDirectory();
  if (directory == nullptr) return fail(3, "Bad tiff directory in ImaTiffImageSourceOp.", __LINE__);
  std::vector<std::uint16_t> bits;
  switch (getUShortListTag(*directory, tiff_tags::kBitsPerSample, bits, true)) {
    case 1:
      // TIFF's default for a missing BitsPerSample is 1. typeOf() has no type for that width, so
      // such a file fails with the data type error below.
      bits.assign(1, 1);
      break;
    case 2:
      return fail(3, "attempt to retrieve TIFFTAG_BITSPERSAMPLE failed in tiff image file " + name_, __LINE__);
    case 3:
      return fail(130, "Bits per sample not same for all bands in tiff image file " + name_, __LINE__);
    default:
      break;
  }
  std::vector<std::uint16_t> formats;
  switch (getUShortListTag(*directory, ima_tiff_image_source_op::kSampleFormatTag, formats, true)) {
    case 1:
      // A missing SampleFormat means unsigned integers, the default of the format.
      formats.assign(1, 1);
      break;
    case 2:
      return fail(3, "attempt to retrieve TIFFTAG_SAMPLEFORMAT failed in tiff image file " + name_, __LINE__);
    case 3:
      return fail(130, "SampleFormat not same for all bands in tiff image file " + name_, __LINE__);
    default:
      break;
  }
  // The first entry can stand for all bands, because lists with differing values were refused
  // above.
  const ImaDataType::ImaType type = ima_tiff_image_source_op::typeOf(bits.front(), formats.front());
  if (type == ImaDataType::Error)
    return fail(130, "Invalid SampleFormat/data type specification in ImaTiffImageSourceOp.", __LINE__);
  std::uint16_t samples = 0;
  switch (getUShortTag(*directory, tiff_tags::kSamplesPerPixel, samples)) {
    case 1:
      return fail(130, "ImaTiffImageSourceOp can't get tiff tag TIFFTAG_SAMPLESPERPIXEL in file " + name_, __LINE__);
    case 2:
      return fail(3, "attempt to retrieve TIFFTAG_SAMPLESPERPIXEL failed in tiff image file " + name_, __LINE__);
    default:
      break;
  }
  if (samples == 0)
    return fail(3, "attempt to retrieve TIFFTAG_SAMPLESPERPIXEL failed in tiff image file " + name_, __LINE__);
  // The sample count sizes tables before any pixel is read (the data
  // organisation keeps one entry per pair of bands), so it is checked
  // against the format and the data first.
  if (samples > ima_tiff_image_source_op::kMostSamples)
    return fail(130, "SamplesPerPixel of " + std::to_string(samples) + " is more than the " +
                         std::to_string(ima_tiff_image_source_op::kMostSamples) +
                         " samples a pixel may have in tiff image file " + name_,
                __LINE__);
  // One value stands for every sample; a longer list must have exactly one entry per sample. Three
  // equal values beside a SamplesPerPixel of 4 are refused, as the tags contradict each other.
  if ((bits.size() > 1 && bits.size() != samples) || (formats.size() > 1 && formats.size() != samples))
    return fail(130, "BitsPerSample or SampleFormat does not give one value for each of the " +
                         std::to_string(samples) + " samples in tiff image file " + name_,
                __LINE__);
  // A missing tag keeps 1, interleaved samples, which is the format's default. 2 means one plane
  // per sample and leads to the band-interleaved layout below.
  std::uint16_t planar = 1;
  if (getUShortTag(*directory, tiff_tags::kPlanarConfig, planar) == 2 || (planar != 1 && planar != 2))
    return fail(3, "attempt to retrieve TIFFTAG_PLANARCONFIG failed in tiff image file " + name_, __LINE__);
  std::int32_t width = 0;
  std::int32_t height = 0;
  getCurrentResolution(width, height);
  // PackBits unpacks two bytes into at most 128; uncoded data is as stored.
  const std::int64_t expansion = directory->compression() == tiff_tags::kCompressionPackBits ? 64 : 1;
  // The third argument is the bits of one pixel: 3 samples of 16 bits give 48. The check comes
  // before the data organisation is built and before a buffer is sized from the declared width and
  // height.
  const std::string problem =
      imaDeclaredImageSizeProblem(width, height, std::int64_t{samples} * bits.front(),
                                  static_cast<std::int64_t>(fileBytes), expansion);
  if (!problem.empty()) return fail(130, problem + " Tiff image file " + name_, __LINE__);
  std::uint32_t tileWidth = static_cast<std::uint32_t>(width);
  std::uint32_t tileHeight = 0;
  if (tiledResolutions[static_cast<std::size_t>(currentResolution)]) {
    switch (getUIntTag(*directory, tiff_tags::kTileWidth, tileWidth)) {
      case 1:
        return fail(130, "ImaTiffImageSourceOp can't get tiff tag TIFFTAG_TILEWIDTH in file." + name_, __LINE__);
      case 2:
        return fail(3, "attempt to retrieve TIFFTAG_TILEWIDTH failed in tiff image file " + name_, __LINE__);
      default:
        break;
    }
    switch (getUIntTag(*directory, tiff_tags::kTileLength, tileHeight)) {
      case 1:
        return fail(130, "ImaTiffImageSourceOp can't get tiff tag TIFFTAG_TILELENGTH in file." + name_, __LINE__);
      case 2:
        return fail(3, "attempt to retrieve TIFFTAG_TILELENGTH failed in tiff image file " + name_, __LINE__);
      default:
        break;
    }
    // Both values are converted to signed integers and used as divisors in acceptsBuffer(), so
    // zero and anything above the signed 32-bit range must stop here.
    if (tileWidth == 0 || tileHeight == 0 || tileWidth > 0x7FFFFFFFu || tileHeight > 0x7FFFFFFFu)
      return fail(3, "attempt to retrieve TIFFTAG_TILEWIDTH failed in tiff image file " + name_, __LINE__);
    rowsPerTile = static_cast<std::int32_t>(tileHeight);
    stripsPerTile = 1;
  } else {
    // Without the tag the whole image is one strip, so the height is the preset value.
    std::uint32_t rows = static_cast<std::uint32_t>(height);
    if (getUIntTag(*directory, tiff_tags::kRowsPerStrip, rows) == 2 || rows == 0)
      return fail(3, "attempt to retrieve TIFFTAG_ROWSPERSTRIP failed in tiff image file " + name_, __LINE__);
    // Writers may state 4294967295 rows for a single strip. Cut to the signed maximum it still
    // exceeds or equals any accepted height, and rowsPerTile stays positive.
    rows = std::min(rows, 0x7FFFFFFFu);
    rowsPerTile = static_cast<std::int32_t>(rows);
    stripsPerTile = 1;
    const std::int32_t minimum = ImaBaseLayerSettings::get().minTileHeight;
    // Low strips are grouped so that a tile reaches the minimum height, rounding up. With a
    // minimum of 64 and strips of 10 rows, 63 / 10 + 1 gives 7 strips and a tile of 70 rows; the
    // next line cuts that to the image height if the image is lower.
    if (rowsPerTile < minimum) stripsPerTile = (minimum - 1) / rowsPerTile + 1;
    tileHeight = static_cast<std::uint32_t>(std::min<std::int64_t>(std::int64_t{rowsPerTile} * stripsPerTile, height));
  }
  try {
    info.dataOrg = ConstDroskSmartPtr<ImaDataOrg>(
        new ImaSimpleDataOrg(static_cast<std::int32_t>(tileWidth), static_cast<std::int32_t>(tileHeight),
                             ImaDataType(type), samples, planar == 1 ? PixelInterleaved : BandInterleaved));
  } catch (const DroskError &error) {
    info.setError(error);
    return false;
  }
  info.setSize(width, height);
  return true;
}

// Chooses the colour space from the photometric tag, the number of bands and the sample range.
// prepare(0) comes first because the description's data type and band count are used below. A null
// pointer means failure; tag errors found here are recorded through setError().
ConstDroskSmartPtr<ImaColorSpace> ImaTiffImageSourceOp::getColorSpace() {
  if (!prepare(0)) return ConstDroskSmartPtr<ImaColorSpace>();
  // The directory's tags are read under the file's lock too: another copy
  // of the kernel that reopens the file reads its directories anew.
  TiffFileLock lock(holder, file);
  const TiffDirectory *directory = currentDirectory();
  const auto fail = [&](std::uint32_t code, const std::string &text, std::int32_t line) {
    setError(code, text, kImaTiffImageSourceOpFile, line, false);
    return ConstDroskSmartPtr<ImaColorSpace>();
  };
  if (directory == nullptr) return fail(130, "Bad tiff directory in ImaTiffImageSourceOp::getColorSpace().", __LINE__);
  std::uint16_t photometric = 0;
  switch (getUShortTag(*directory, tiff_tags::kPhotometric, photometric)) {
    case 1:
      return fail(
          130, "Bad tiff directory in ImaTiffImageSourceOp::getColorSpace - missing required tag TIFFTAG_PHOTOMETRIC.",
          __LINE__);
    case 2:
      return fail(3, "attempt to retrieve TIFFTAG_PHOTOMETRIC failed in tiff image file ", __LINE__);
    default:
      break;
  }
  double lo = 0;
  double hi = 0;
  // sampleRange() answers with the number of the tag it could not read, and each number is turned
  // into an error naming that tag.
  switch (ima_tiff_image_source_op::sampleRange(*directory, description.getDataType(), lo, hi)) {
    case 0:
      break;
    case ima_tiff_image_source_op::kSMinSampleValueTag:
      return fail(130, "Unsupported tiff data type for tag TIFFTAG_SMINSAMPLEVALUE.", __LINE__);
    case ima_tiff_image_source_op::kSMaxSampleValueTag:
      return fail(130, "Unsupported tiff data type for tag TIFFTAG_SMAXSAMPLEVALUE.", __LINE__);
    case ima_tiff_image_source_op::kMinSampleValueTag:
      return fail(130, "Unsupported tiff data type for tag TIFFTAG_MINSAMPLEVALUE.", __LINE__);
    default:
      return fail(130, "Unsupported tiff data type for tag TIFFTAG_MAXSAMPLEVALUE.", __LINE__);
  }
  std::vector<std::uint16_t> extra;
  // A result of 1, no extra samples stated, is normal and leaves the list empty. Differing values
  // are allowed, so the check for equality is off.
  if (getUShortListTag(*directory, ima_tiff_image_source_op::kExtraSamplesTag, extra, false) == 2)
    return fail(3, "attempt to retrieve TIFFTAG_EXTRASAMPLES failed in tiff image file ", __LINE__);
  // ExtraSamples 0 means unspecified data and is treated like a missing tag: two grey bands count
  // as grey with alpha only for a non-zero value, otherwise they get the generic space.
  const std::uint16_t firstExtra = extra.empty() ? 0 : extra.front();
  const std::int32_t n = description.numBands();
  ImaColorSpace *space = nullptr;
  // Photometric 0 (white is zero) and 1 share the grey spaces, because invertWhiteIsZero() has
  // turned the samples over by the time a caller sees them. Combinations not listed, such as a
  // palette image (3) or RGB with five bands, end in the generic space with all n bands and the
  // same range.
  if ((photometric == 0 || photometric == 1) && n == 1)
    space = new ImaLumColorSpace(lo, hi);
  else if ((photometric == 0 || photometric == 1) && n == 2 && firstExtra != 0)
    space = new ImaLumAColorSpace(lo, hi);
  else if (photometric == 2 && n == 3)
    space = new ImaRGBColorSpace(lo, hi);
  else if (photometric == 2 && n == 4)
    space = new ImaRGBAColorSpace(lo, hi);
  else if (photometric == 5 && n == 3)
    space = new ImaCMYColorSpace(lo, hi);
  else if (photometric == 5 && n >= 4)
    // Inks beyond the fourth stay bands of the space, as they are of the data.
    return ImaCMYKColorSpace(lo, hi).withBands(n);
  else if (photometric == 6 && n == 3)
    space = new ImaYCbCrColorSpace();
  else if (photometric == 6 && n == 4)
    space = new ImaYCbCrAColorSpace();
  else
    space = new ImaGenericColorSpace(n, lo, hi);
  return ConstDroskSmartPtr<ImaColorSpace>(space);
}

// Hands out the entry of the current directory itself, not a copy, and the lock ends on return.
// Null can mean that the tag is missing as well as that something failed.
TiffTagEntry *ImaTiffImageSourceOp::getTag(std::uint32_t tag) {
  if (!prepare(0)) return nullptr;
  TiffFileLock lock(holder, file);
  const TiffDirectory *directory = currentDirectory();
  if (directory == nullptr) {
    setError(130, "\nInvalid directory pointer in ImaTiffImageSourceOp.", kImaTiffImageSourceOpFile, __LINE__, true);
    return nullptr;
  }
  try {
    return directory->getTag(tag);
  } catch (const TiffError &error) {
    setError(130, std::string("\nTiffError caught in ImaTiffImageSourceOp::getTag().") + error.getMessage(),
             kImaTiffImageSourceOpFile, __LINE__, true);
    return nullptr;
  }
}

// Accepts an organisation with the file's bands, layout and element type, sized either as one tile
// or as the whole resolution. Samples are decoded into the buffer without conversion, so a
// difference in any of these would put them in the wrong place.
bool ImaTiffImageSourceOp::acceptsDataOrg(const ImaDataOrg &org, int n) {
  if (!prepare(n)) return false;
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(&org);
  const auto *own = dynamic_cast<const ImaSimpleDataOrg *>(description.dataOrg.get());
  if (simple == nullptr || own == nullptr) return false;
  if (simple->numBands != own->numBands || simple->layout != own->layout || simple->dataType() != own->dataType())
    return false;
  return (simple->width == own->width && simple->height == own->height) ||
         (simple->width == description.width && simple->height == description.height);
}

// Accepts two kinds of buffer: one holding the whole resolution, and one holding a single tile or
// group of strips that starts on the file's own grid. readGuarded() chooses its reader on the
// strength of this check.
bool ImaTiffImageSourceOp::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  if (buffer.getDataOrg().isNull() || !acceptsDataOrg(*buffer.getDataOrg(), n)) return false;
  const ImaRect &r = buffer.getRect();
  const ImaDataOrg &org = *buffer.getDataOrg();
  const std::int32_t tw = description.dataOrg->width;
  const std::int32_t th = description.dataOrg->height;
  if (r.width == description.width && r.height == description.height && org.width == description.width &&
      org.height == description.height)
    return true;
  // The whole resolution in a buffer of one tile is that tile when a single
  // tile (or strip) holds the image, as the file's tiles may reach past its
  // edges both ways.
  if (r.width > tw || r.height > th || org.width != tw || org.height < th) return false;
  // With tiles 256 wide, x = 512 starts a tile and x = 300 does not. The reader fetches one whole
  // tile and cannot shift it.
  if (tiledResolutions[static_cast<std::size_t>(currentResolution)]) return r.x % tw == 0 && r.y % th == 0;
  // Strips span the full width, so a request can only start at the left edge, on a multiple of the
  // grouped height.
  return r.x == 0 && r.y % th == 0;
}

// Fills the buffer or throws. Both the description and the shape of the buffer are checked before
// the file is touched.
void ImaTiffImageSourceOp::genRect(ImaRectBuffer &buffer, int n) {
  if (!prepare(n))
    throw ImaError(123,
                   "outputInfoBase() returned false from ImaTiffImageSourceOp::genRect() File Name;" + getNarrowName(),
                   kImaTiffImageSourceOpFile, __LINE__);
  const ImaRect &r = buffer.getRect();
  if (!acceptsBuffer(buffer, n))
    throw ImaError(3,
                   "Mismatch in request to ImaTiffImageSourceOp::genRect(). ImaTiffImageSourceOp::genRect() can not "
                   "fill requested rect =" +
                       std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
                       std::to_string(r.height),
                   kImaTiffImageSourceOpFile, __LINE__);
  const std::int32_t width = description.width;
  const std::int32_t height = description.height;
  // A view into a larger buffer is read in place: an accepted buffer has
  // the file's strides whatever its offset, and the readers address it from
  // its own first sample and stay inside its storage. Reading the whole
  // resolution aside for every view would read a file once per tile.
  const ImaRect &t = buffer.getRect();
  // The rectangle must be cut to the image even where the tile is not: in an image 1000 wide, the
  // 256-wide tile at x = 768 may ask for at most 232 columns. The sums are made in 64 bits so that
  // a large x cannot wrap round and pass.
  if (t.width <= 0 || t.height <= 0 || t.x < 0 || t.y < 0 || std::int64_t{t.x} + t.width > width ||
      std::int64_t{t.y} + t.height > height)
    throw ImaError(3,
                   "Error in ImaTiffImageSourceOp::genRect.  The requested rect is not available at selected "
                   "resolution,  there's a negative offset in the requested rect, or the requested rect is empty.",
                   kImaTiffImageSourceOpFile, __LINE__);
  readGuarded(buffer, n);
}

// Runs the read and brings whatever goes wrong into one form: recorded through setError(), file
// closed unless keepOpen is set, and thrown on as a DroskError.
void ImaTiffImageSourceOp::readGuarded(ImaRectBuffer &target, int) {
  try {
    {
      // The inner block ends the lock before the close() that follows it. close() acts only at a
      // reference count of 2, its own lock included; a lock still held here would raise that to 3
      // and keep the file open.
      TiffFileLock lock(holder, file);
      // Another thread or an earlier read may have closed the file, so it is reopened here. open()
      // returns false with the reason in status, which is thrown as a copy.
      if (!isOpen && !open()) throw DroskError(status);
      TiffDirectory *directory = currentDirectory();
      if (directory == nullptr) {
        if (!keepOpen) close();
        throw ImaError(3, "Selected resolution does not correspond to valid tiff subfile in ImaTiffImageSourceOp.",
                       kImaTiffImageSourceOpFile, __LINE__);
      }
      const ImaRect &t = target.getRect();
      // The full size is tested first, as such a buffer may need many tiles or strips. A
      // tile-sized buffer is left to the reader for one unit.
      if (t.width == description.width && t.height == description.height)
        readAll(*directory, target, description.width, description.height);
      else if (tiledResolutions[static_cast<std::size_t>(currentResolution)])
        readTile(*directory, target);
      else
        readStrips(*directory, target);
      // Needs the decoded samples and the directory's tags, so it comes after the read but still
      // under the lock.
      invertWhiteIsZero(*directory, target);
    }
    if (!keepOpen) close();
  } catch (const DroskError &error) {
    // Keeps the copy made under the lock. close() or another thread may record a different error
    // in status before the throw, and the caller should get the one from this read.
    const DroskError recorded =
        setError(130, std::string("\nDroskError caught in ImaTiffImageSourceOp::genRect().") + error.getMessage(),
                 kImaTiffImageSourceOpFile, __LINE__, true);
    if (!keepOpen) close();
    throw recorded;
  } catch (const TiffError &error) {
    const DroskError recorded =
        setError(15, std::string("\nTiffError caught in ImaTiffImageSourceOp::genRect().") + error.getMessage(),
                 kImaTiffImageSourceOpFile, __LINE__, true);
    if (!keepOpen) close();
    throw recorded;
  } catch (...) {
    const DroskError recorded = setError(130, "\nUnknown exception caught in ImaTiffImageSourceOp::genRect().",
                                         kImaTiffImageSourceOpFile, __LINE__, true);
    if (!keepOpen) close();
    throw recorded;
  }
}

// Strips and tiles of PlanarConfiguration 2 hold one sample each: plane p
// of a unit goes to band p of the target, whose bands are separate planes.
void ImaTiffImageSourceOp::readAll(TiffDirectory &directory, ImaRectBuffer &target, std::int32_t width,
                                   std::int32_t height) {
  // Reads the whole resolution. Strips are decoded in place, as they share the target's full-width
  // rows; tiles go through a scratch buffer.
  TiffImage &image = *directory.getImage();
  const std::int32_t planes = description.getLayout() == BandInterleaved ? description.numBands() : 1;
  std::uint8_t *base = target.data();
  const ImaDataOrg &org = *target.getDataOrg();
  if (!image.isTiled()) {
    const std::uint32_t strips = image.numberOfStrips();
    // The strips of plane 0 come first, then those of plane 1, and so on. With 12 strips and 3
    // planes there are 4 per plane, so strip 6 is the third of plane 1 and starts at row 2 *
    // rowsPerTile.
    const std::uint32_t perPlane = strips / static_cast<std::uint32_t>(planes);
    const std::uint32_t size = image.stripSize();
    for (std::uint32_t s = 0; s < strips; ++s) {
      const std::uint32_t plane = s / perPlane;
      const std::int64_t row = std::int64_t{s % perPlane} * rowsPerTile;
      // A directory may list more strips than the height needs; their rows lie outside the target.
      // The row is 64 bits wide because rowsPerTile can be as large as the signed 32-bit maximum.
      if (row >= height) continue;
      std::uint8_t *at = base + org.getByteOffset(0, static_cast<std::int32_t>(row), static_cast<std::int32_t>(plane));
      // The last strip is often lower than the others while `size` is that of a full one, so the
      // read is limited to what the storage still holds.
      const std::uint32_t room = ima_tiff_image_source_op::roomFrom(target, at);
      if (image.readEncodedStrip(s, at, std::min(size, room)) == 0)
        throw ima_tiff_image_source_op::readFailure("strip", s, getNarrowName());
    }
    return;
  }
  const ImaDataOrg &tileOrg = *description.dataOrg;
  const std::int32_t tw = tileOrg.width;
  const std::int32_t th = tileOrg.height;
  // A tile's rows are shorter than the target's, and tiles at the right and bottom may reach past
  // the image. Each is therefore decoded with its own strides first; one scratch buffer is reused
  // throughout.
  ImaRectBuffer scratch(tileOrg, 0, 0, tw, th);
  for (std::int32_t x = 0; x < width; x += tw)
    for (std::int32_t y = 0; y < height; y += th) {
      // Moves the scratch buffer to the tile's place in the image, so that copyFrom() below finds
      // matching coordinates in the target.
      scratch.setRect(ImaRect(x, y, tw, th));
      for (std::int32_t plane = 0; plane < planes; ++plane) {
        const std::uint32_t tile = image.computeTile(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 0,
                                                     static_cast<std::uint32_t>(plane));
        std::uint8_t *at = scratch.data() + tileOrg.getByteOffset(0, 0, plane);
        const std::uint32_t room = ima_tiff_image_source_op::roomFrom(scratch, at);
        if (image.readEncodedTile(tile, at, std::min(image.tileSize(), room)) == 0)
          throw ima_tiff_image_source_op::readFailure("tile", tile, getNarrowName());
      }
      target.copyFrom(scratch, scratch.getRect());
    }
}

// Decodes one tile straight into the target, once per plane. It relies on acceptsBuffer(): the
// target starts on the tile grid and has the tile's row width.
void ImaTiffImageSourceOp::readTile(TiffDirectory &directory, ImaRectBuffer &target) {
  TiffImage &image = *directory.getImage();
  const std::int32_t planes = description.getLayout() == BandInterleaved ? description.numBands() : 1;
  const ImaRect &r = target.getRect();
  for (std::int32_t plane = 0; plane < planes; ++plane) {
    // The tile is looked up by its position in the image, while the offset below starts from the
    // buffer's own first sample, hence r.x and r.y here and zeros there.
    const std::uint32_t tile = image.computeTile(static_cast<std::uint32_t>(r.x), static_cast<std::uint32_t>(r.y), 0,
                                                 static_cast<std::uint32_t>(plane));
    std::uint8_t *at = target.data() + target.getDataOrg()->getByteOffset(0, 0, plane);
    const std::uint32_t room = ima_tiff_image_source_op::roomFrom(target, at);
    if (image.readEncodedTile(tile, at, std::min(image.tileSize(), room)) == 0)
      throw ima_tiff_image_source_op::readFailure("tile", tile, getNarrowName());
  }
}

void ImaTiffImageSourceOp::readStrips(TiffDirectory &directory, ImaRectBuffer &target) {
  TiffImage &image = *directory.getImage();
  const std::int32_t planes = description.getLayout() == BandInterleaved ? description.numBands() : 1;
  // Here the count is per plane, unlike in readAll(), where `strips` covers all planes.
  const std::uint32_t strips = image.numberOfStrips() / static_cast<std::uint32_t>(planes);
  const std::uint32_t size = image.stripSize();
  // Exact, because acceptsBuffer() lets through only multiples of the tile height: with strips of
  // 10 rows in groups of 7, y = 140 gives strip 14.
  const std::uint32_t first = static_cast<std::uint32_t>(target.getRect().y / rowsPerTile);
  const ImaDataOrg &org = *target.getDataOrg();
  for (std::int32_t plane = 0; plane < planes; ++plane)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(stripsPerTile) && first + i < strips; ++i) {
      // With 5 strips per plane, plane 2, a first strip of 2 and i = 1, this is 2 * 5 + 2 + 1 =
      // 13. The loop's limit on first + i keeps the last, shorter group from running into the next
      // plane's strips.
      const std::uint32_t strip = static_cast<std::uint32_t>(plane) * strips + first + i;
      std::uint8_t *at = target.data() + org.getByteOffset(0, static_cast<std::int32_t>(i) * rowsPerTile, plane);
      const std::uint32_t room = ima_tiff_image_source_op::roomFrom(target, at);
      // A full group can be higher than the rows the buffer has left. Once its storage is used up,
      // the remaining strips of the plane are not wanted.
      if (room == 0) break;
      if (image.readEncodedStrip(strip, at, std::min(size, room)) == 0)
        throw ima_tiff_image_source_op::readFailure("strip", strip, getNarrowName());
    }
}

// Turns greys stored with white as 0 into black as 0, in place, so the grey spaces from
// getColorSpace() fit both kinds of file. Other photometric values, and a tag that is missing or
// unreadable, leave the samples as read.
void ImaTiffImageSourceOp::invertWhiteIsZero(TiffDirectory &directory, ImaRectBuffer &target) {
  std::uint16_t photometric = 1;
  if (getUShortTag(directory, tiff_tags::kPhotometric, photometric) != 0 || photometric != 0) return;
  double lo = 0;
  double hi = 0;
  const ImaDataType type = description.getDataType();
  // Uses the same range as getColorSpace(), so the mirrored samples stay within the limits the
  // colour space was given. If a range tag cannot be read, nothing is changed.
  if (ima_tiff_image_source_op::sampleRange(directory, type, lo, hi) != 0) return;
  std::vector<std::uint16_t> extra;
  getUShortListTag(directory, ima_tiff_image_source_op::kExtraSamplesTag, extra, false);
  // Extra samples (alpha and the like) are not grey levels.
  const std::int32_t bands = description.numBands() - static_cast<std::int32_t>(extra.size());
  // With 2 bands and 1 extra sample just band 0 is turned over and the alpha band stays. If the
  // tag lists as many extras as there are bands, no grey band is left.
  if (bands <= 0) return;
  const ImaRect &r = target.getRect();
  // Limits the work to pixels of the image, leaving out any padding a tile carries past the right
  // or bottom edge.
  const std::int32_t w = std::min(r.width, description.width - r.x);
  const std::int32_t h = std::min(r.height, description.height - r.y);
  std::uint8_t *data = target.data();
  const ImaDataOrg &org = *target.getDataOrg();
  // Has a case for each type typeOf() can return apart from Error. A type added there needs one
  // here too, or its white-is-zero images would pass through unturned.
  switch (type.code()) {
    case ImaDataType::UnsignedChar:
      ima_tiff_image_source_op::invertSamples<std::uint8_t>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::Char:
      ima_tiff_image_source_op::invertSamples<std::int8_t>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::UnsignedShort:
      ima_tiff_image_source_op::invertSamples<std::uint16_t>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::Short:
      ima_tiff_image_source_op::invertSamples<std::int16_t>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::UnsignedLong:
      ima_tiff_image_source_op::invertSamples<std::uint32_t>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::Long:
      ima_tiff_image_source_op::invertSamples<std::int32_t>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::Float:
      ima_tiff_image_source_op::invertSamples<float>(data, org, w, h, bands, lo, hi);
      break;
    case ImaDataType::Double:
      ima_tiff_image_source_op::invertSamples<double>(data, org, w, h, bands, lo, hi);
      break;
    default:
      break;
  }
}
