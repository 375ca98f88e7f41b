/*
 * Writes an image as an uncompressed, strip-organised TIFF file. writeImage() runs the whole
 * sequence: prepare() checks the input, writeHeader() opens the file and fills a new directory
 * with tags, outputRect() renders and stores one strip at a time, and close() finishes the file.
 * The validated, valid, isOpen and headerWritten flags record how far this has come, so the steps
 * can also be called singly and catch up on what is still due. Failures are gathered in status,
 * which throwStatus() raises; the lock guards the work on the directory.
 */
#include "ImaTiffImageSinkOp.h"

#include <algorithm>
#include <cmath>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "TiffError.h"
#include "TiffImage.h"
#include "TiffTags.h"
#include "imaFileOpen.h"
#include "systemErrorText.h"

namespace ima_tiff_image_sink_op {

const char *const kImaTiffImageSinkOpFile = "ImaTiffImageSinkOp";

// Field type codes of the TIFF standard. The code passed to writeTag() has to suit the C++ type of
// the value: kShort goes with unsigned short, kSLong with int, and kRational with a float.
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;
constexpr std::uint16_t kSLong = 9;
constexpr std::uint16_t kDouble = 12;

// Values for tags 258 (bits per sample) and 339 (sample format, where 1 is unsigned, 2 signed and
// 3 floating point).
struct SampleKind {
  std::uint16_t bits;
  std::uint16_t format;
};

// Signed 8-bit and unsigned 32-bit samples are written in the forms the
// source reads back as such.
SampleKind sampleKind(const ImaDataType &type) {
  switch (type.code()) {
    case ImaDataType::UnsignedChar: return {8, 1};
    case ImaDataType::Char: return {8, 2};
    case ImaDataType::Short: return {16, 2};
    case ImaDataType::UnsignedShort: return {16, 1};
    case ImaDataType::Long: return {32, 2};
    case ImaDataType::UnsignedLong: return {32, 1};
    case ImaDataType::Float: return {32, 3};
    // Double ends up here; prepare() has already turned Mixed and Error away.
    default: return {64, 3};
  }
}

// The photometric code goes to tag 262 (1 is grey with black at zero, 2 RGB, 5 separated inks, 6
// YCbCr); extraSamples counts the bands beyond the colour ones, for tag 338.
struct Colour {
  std::uint16_t photometric;
  std::int32_t extraSamples;
};

// Without a colour space the band count alone decides: 1 is grey, 2 is grey with one extra sample,
// and from 3 on it is RGB with the rest as extras, so 5 bands give {2, 2}.
Colour colourOf(const ImaColorSpace *space, std::int32_t bands) {
  const std::int32_t beyondThree = bands > 4 ? bands - 3 : (bands == 4 ? 1 : 0);
  if (space == nullptr) {
    if (bands == 1) return {1, 0};
    if (bands == 2) return {1, 1};
    return {2, bands - 3};
  }
  if (space->getClassName() == "ImaGenericColorSpace") return bands < 3 ? Colour{1, 0} : Colour{2, beyondThree};
  if (space->isRGBLike()) return {2, beyondThree};
  if (space->isYCCLike()) return {6, bands == 4 ? 1 : 0};
  if (space->getClassName() == "ImaCMYKColorSpace") return {5, std::max(bands - 4, 0)};
  if (space->getClassName() == "ImaLumAColorSpace") return {1, 1};
  return {1, 0};
}

bool isFloating(const ImaDataType &type) {
  return type.code() == ImaDataType::Float || type.code() == ImaDataType::Double;
}

bool isSigned(const ImaDataType &type) {
  return type.code() == ImaDataType::Short || type.code() == ImaDataType::Long || type.code() == ImaDataType::Char;
}

}  // namespace ima_tiff_image_sink_op

using ima_tiff_image_sink_op::kImaTiffImageSinkOpFile;

ImaTiffImageSinkOp::ImaTiffImageSinkOp(const std::u16string &name_, bool memMapped_)
    : ImaFile(name_, true, "rb"), ImaImageSinkOp(nullptr), memMapped(memMapped_) {}

// close() throws when the file cannot be finished, and an exception leaving a destructor would end
// the program, so it is swallowed. A caller who needs to learn of such a failure must call close()
// itself.
ImaTiffImageSinkOp::~ImaTiffImageSinkOp() {
  try {
    if (isOpen || file != nullptr) close();
  } catch (...) {
  }
}

// The file stays open across a change of input. Clearing headerWritten makes the next write start
// a new directory in it, and clearing validated makes prepare() examine the new image.
void ImaTiffImageSinkOp::setInputImage(Ima2DImage *image) {
  // An image that has written no strip has nothing to flush.
  if (directory != nullptr && directory->getImage() != nullptr && directory->getImage()->flushData())
    directory->getImage()->flush();
  inputImage = image;
  headerWritten = false;
  validated = false;
  valid = false;
}

void ImaTiffImageSinkOp::setError(std::uint32_t code, const std::string &message, const char *sourceFile,
                                  std::int32_t line, bool withSystemText) {
  std::string text = message;
  // An earlier failure for the same input is kept by appending its message to the new one. If a
  // strip fails and close() then fails too, the final text holds the close message first and the
  // strip message after it.
  if (validated && !valid && status.getCode() != 0) text += status.getMessage();
  text += "\nImage file,\"" + getNarrowName() + "\".";
  if (withSystemText) text += systemErrorText();
  status = ImaError(code, text, sourceFile, line);
  valid = false;
}

void ImaTiffImageSinkOp::throwStatus() const { throw DroskError(status); }

// The verdict is remembered until setInputImage() resets it. A missing input is not remembered,
// because validated is set only after that test, so a later call looks again.
bool ImaTiffImageSinkOp::prepare(int) {
  if (validated) return valid;
  valid = false;
  if (inputImage == nullptr) return false;
  validated = true;
  const ConstDroskSmartPtr<ImaDataOrg> org = inputImage->dataOrg();
  if (org.isNull()) {
    setError(130, "Ima2DImage is unable to determine its own size", kImaTiffImageSinkOpFile, __LINE__, false);
    return false;
  }
  const std::int32_t code = org->getDataType().code();
  // The sample tags repeat one bit depth and format for all bands, which cannot describe bands of
  // differing types.
  if (code == ImaDataType::Mixed || code == ImaDataType::Error) {
    setError(130, "ImaTiffImageSinkOp can't handle non-homogeneous samples. ", kImaTiffImageSinkOpFile, __LINE__,
             false);
    return false;
  }
  if (dynamic_cast<const ImaSimpleDataOrg *>(org.get()) == nullptr) {
    setError(130, "Input must have a simple data org.", kImaTiffImageSinkOpFile, __LINE__, false);
    return false;
  }
  valid = true;
  return true;
}

// Call this only from inside a catch block: the bare throw below re-raises the exception being
// handled, and with none active it would terminate the program. Whatever was caught, status gets
// code 130, and of the original only the message survives.
void ImaTiffImageSinkOp::recordFailure(const char *step, std::int32_t line) {
  try {
    throw;
  } catch (const TiffError &error) {
    setError(130, std::string("\nTiffError caught in ImaTiffImageSinkOp::") + step + "(). " + error.getMessage(),
             kImaTiffImageSinkOpFile, line, true);
  } catch (const DroskError &error) {
    setError(130, error.getMessage(), kImaTiffImageSinkOpFile, line, true);
  } catch (...) {
    setError(130, std::string("\nUnknown exception caught in ImaTiffImageSinkOp::") + step + "().",
             kImaTiffImageSinkOpFile, line, true);
  }
}

bool ImaTiffImageSinkOp::open() {
  if (isOpen) return true;
  if (!validated && !prepare(0)) return false;
  try {
    // A failed attempt drops this object again, so a later open() starts from a new one.
    if (file == nullptr) file.reset(new TiffImageFile());
    std::unique_ptr<drosk_platform::File> handle = imaFileOpen(name, std::string(), "wb+");
    if (handle == nullptr) {
      setError(130, "Invalid znhandle in ImaTiffImageSinkOp,", kImaTiffImageSinkOpFile, __LINE__, true);
      file.reset();
      return false;
    }
    file->openHandle(std::move(handle), getNarrowName(), memMapped ? "wM" : "wm");
  } catch (...) {
    recordFailure("open", __LINE__);
    file.reset();
    directory = nullptr;
    return false;
  }
  isOpen = true;
  valid = true;
  return true;
}

void ImaTiffImageSinkOp::close() {
  bool failed = false;
  if (file != nullptr) {
    try {
      file->close(&byteCount);
    } catch (...) {
      recordFailure("close", __LINE__);
      failed = true;
    }
  }
  // The state is reset even after a failure and before anything is thrown, so a second close(),
  // such as the destructor's, finds no file and does nothing. The directory came from the file
  // object and has to be dropped together with it.
  file.reset();
  directory = nullptr;
  isOpen = false;
  headerWritten = false;
  if (failed) throwStatus();
}

// Needs the directory that writeHeader() creates. Without one the error is only recorded in
// status, not thrown, so a caller has to look there. count must equal the number of elements in
// value.
template <class T>
void ImaTiffImageSinkOp::writeTag(std::uint32_t tag, std::uint16_t type, std::uint32_t count, const T &value) {
  if (directory == nullptr) {
    setError(3, "Do not have a valid TIFF directory in ImaTiffImageSinkOp::writeTag() ", kImaTiffImageSinkOpFile,
             __LINE__, false);
    return;
  }
  directory->setTag(TiffTagEntryT<T>(tag, type, count, value));
}

// The template body is visible only here, so these are the value types that other sources can link
// against.
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const unsigned int &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const unsigned short &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const int &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const double &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const float &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t,
                                           const std::vector<unsigned short> &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const std::vector<int> &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t,
                                           const std::vector<unsigned int> &);
template void ImaTiffImageSinkOp::writeTag(std::uint32_t, std::uint16_t, std::uint32_t, const std::vector<double> &);

namespace ima_tiff_image_sink_op {

// One value for one band, else the value repeated per band.
template <class T>
void writeBandTag(ImaTiffImageSinkOp &op, std::uint32_t tag, std::uint16_t type, std::uint16_t bands, T value) {
  if (bands == 1)
    op.writeTag(tag, type, 1, value);
  else
    op.writeTag(tag, type, bands, std::vector<T>(bands, value));
}

}  // namespace ima_tiff_image_sink_op

// Three unsigned 16-bit bands, for example, give 258 = 16, 16, 16 and 339 = 1, 1, 1.
void ImaTiffImageSinkOp::writeSampleTags(std::uint16_t bands, const ImaDataType &type) {
  const ima_tiff_image_sink_op::SampleKind kind = ima_tiff_image_sink_op::sampleKind(type);
  ima_tiff_image_sink_op::writeBandTag<unsigned short>(*this, 258, ima_tiff_image_sink_op::kShort, bands, kind.bits);
  ima_tiff_image_sink_op::writeBandTag<unsigned short>(*this, 339, ima_tiff_image_sink_op::kShort, bands, kind.format);
}

void ImaTiffImageSinkOp::writeRangeTags(std::uint16_t bands, const ImaDataType &type) {
  if (colorSpace.isNull()) return;
  double typeMin = 0;
  double typeMax = 0;
  ImaCoreMisc::getDataTypeMinMaxValues(type, typeMin, typeMax);
  // The colour space's range is cut to what the sample type can hold, which keeps the integer
  // casts below within range.
  const double lo = std::max(colorSpace->minValue, typeMin);
  const double hi = std::min(colorSpace->maxValue, typeMax);
  // Written as a negation so that a NaN bound also ends here, as does an empty range.
  if (!(lo < hi)) return;
  const bool floating = ima_tiff_image_sink_op::isFloating(type);
  const bool whole = !floating || (std::trunc(lo) == lo && std::trunc(hi) == hi);
  // Tags 280 and 281 hold only unsigned 16-bit values, so other ranges go to 340 and 341 in a type
  // that suits the samples. Float samples from 0 to 1 still fit the first pair, 0 to 0.5 needs
  // doubles, and short samples from -1024 to 3071 are stored as signed longs.
  if (lo >= 0 && hi <= 65535 && whole) {
    ima_tiff_image_sink_op::writeBandTag<unsigned short>(*this, 280, ima_tiff_image_sink_op::kShort, bands, static_cast<unsigned short>(lo));
    ima_tiff_image_sink_op::writeBandTag<unsigned short>(*this, 281, ima_tiff_image_sink_op::kShort, bands, static_cast<unsigned short>(hi));
  } else if (floating) {
    ima_tiff_image_sink_op::writeBandTag<double>(*this, 340, ima_tiff_image_sink_op::kDouble, bands, lo);
    ima_tiff_image_sink_op::writeBandTag<double>(*this, 341, ima_tiff_image_sink_op::kDouble, bands, hi);
  } else if (ima_tiff_image_sink_op::isSigned(type)) {
    ima_tiff_image_sink_op::writeBandTag<int>(*this, 340, ima_tiff_image_sink_op::kSLong, bands, static_cast<int>(lo));
    ima_tiff_image_sink_op::writeBandTag<int>(*this, 341, ima_tiff_image_sink_op::kSLong, bands, static_cast<int>(hi));
  } else {
    ima_tiff_image_sink_op::writeBandTag<unsigned int>(*this, 340, ima_tiff_image_sink_op::kLong, bands, static_cast<unsigned int>(lo));
    ima_tiff_image_sink_op::writeBandTag<unsigned int>(*this, 341, ima_tiff_image_sink_op::kLong, bands, static_cast<unsigned int>(hi));
  }
}

// rowsPerStrip must already have its final value, since it is written as tag 278. The rectangle is
// kept in headerRect, from which outputRect() later derives strip numbers.
bool ImaTiffImageSinkOp::writeHeader(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (!(validated ? valid : prepare(0)) || !(isOpen || open())) return false;
  headerRect = ImaRect(x, y, width, height);
  headerWritten = true;
  try {
    DroskMutexLock hold(&lock);
    // Asked before the new directory is created, so that only directories from earlier images
    // count.
    const bool earlierDirectory = file->numberOfDirectories() > 0;
    directory = file->createMainDirectory();
    if (directory == nullptr) {
      setError(130, "Unable to create new TIFF directory. ", kImaTiffImageSinkOpFile, __LINE__, false);
      return false;
    }
    const ConstDroskSmartPtr<ImaDataOrg> org = inputImage->dataOrg();
    const ImaDataType type = org->getDataType();
    const std::int32_t bandCount = org->numBands;
    const auto bands = static_cast<std::uint16_t>(bandCount);
    const ima_tiff_image_sink_op::Colour colour = ima_tiff_image_sink_op::colourOf(colorSpace.get(), bandCount);
    writeTag<unsigned int>(256, ima_tiff_image_sink_op::kLong, 1, static_cast<unsigned int>(width));
    writeTag<unsigned int>(257, ima_tiff_image_sink_op::kLong, 1, static_cast<unsigned int>(height));
    writeTag<unsigned short>(277, ima_tiff_image_sink_op::kShort, 1, bands);
    writeSampleTags(bands, type);
    writeRangeTags(bands, type);
    if (colour.photometric == 6) {
      // 1, 1 says that chroma is stored at full resolution; the standard's default is 2, 2, so a
      // reader would otherwise expect halved chroma. Tag 531 = 2 places the chroma samples on the
      // luma samples.
      writeTag(530, ima_tiff_image_sink_op::kShort, 2, std::vector<unsigned short>{1, 1});
      writeTag<unsigned short>(531, ima_tiff_image_sink_op::kShort, 1, 2);
    }
    writeTag<unsigned short>(262, ima_tiff_image_sink_op::kShort, 1, colour.photometric);
    // The sink accepts a PackBits request but always writes uncompressed.
    writeTag<unsigned short>(259, ima_tiff_image_sink_op::kShort, 1, 1);
    // 1 means that the bands of a pixel are stored together, matching the PixelInterleaved strips
    // outputRect() builds.
    writeTag<unsigned short>(284, ima_tiff_image_sink_op::kShort, 1, 1);
    // A single extra sample is declared as unassociated alpha (2); several are declared as
    // unspecified (0). A fourth band on RGB is thus alpha, while five bands give two unspecified
    // ones.
    if (colour.extraSamples == 1)
      writeTag<unsigned short>(338, ima_tiff_image_sink_op::kShort, 1, 2);
    else if (colour.extraSamples > 1)
      writeTag(338, ima_tiff_image_sink_op::kShort, static_cast<std::uint32_t>(colour.extraSamples),
               std::vector<unsigned short>(static_cast<std::size_t>(colour.extraSamples), 0));
    // Marks every directory after the first as a reduced-resolution version of another image in
    // the file.
    if (earlierDirectory) writeTag<unsigned int>(254, ima_tiff_image_sink_op::kLong, 1, 1);
    writeTag<unsigned int>(278, ima_tiff_image_sink_op::kLong, 1, static_cast<unsigned int>(rowsPerStrip));
  } catch (...) {
    recordFailure("writeHeader", __LINE__);
    return false;
  }
  return true;
}

// The tags go into the current directory, so call this after writeHeader() and before close().
// Units other than 2 (inch) and 3 (centimetre) become 1, no absolute unit.
void ImaTiffImageSinkOp::setResolution(float x, float y, std::uint16_t unit) {
  if (unit != 2 && unit != 3) unit = 1;
  writeTag<float>(282, ima_tiff_image_sink_op::kRational, 1, x);
  writeTag<float>(283, ima_tiff_image_sink_op::kRational, 1, y);
  writeTag<unsigned short>(296, ima_tiff_image_sink_op::kShort, 1, unit);
}

void ImaTiffImageSinkOp::outputRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (!isOpen && !open()) throwStatus();
  // If no header exists yet, this rectangle becomes the size of the whole image, so a caller
  // writing several strips must call writeHeader() with the full rectangle first.
  if (!headerWritten && !writeHeader(x, y, width, height)) throwStatus();
  try {
    const ConstDroskSmartPtr<ImaDataOrg> org = inputImage->dataOrg();
    const ConstDroskSmartPtr<ImaDataOrg> stripOrg(
        new ImaSimpleDataOrg(width, height, org->getDataType(), org->numBands, PixelInterleaved));
    DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*stripOrg, x, y, -1, -1));
    buffer->allocate();
    // The pixels are rendered before the lock is taken, so it is held only while the strip is
    // written.
    if (!inputImage->getRect(buffer, true))
      throw ImaError(130, "ImaTiffImageSinkOp could not get the pixels of the strip.", kImaTiffImageSinkOpFile,
                     __LINE__);
    DroskMutexLock hold(&lock);
    // writeHeader() sets headerWritten before it creates the directory, so that flag alone does
    // not prove there is one.
    if (directory == nullptr) throwStatus();
    TiffImage *image = directory->getImage();
    // Strips are counted from the top of the header's rectangle: with its y at 100 and 16 rows per
    // strip, y = 132 is row 32, the start of strip 2.
    const std::uint32_t strip = image->computeStrip(static_cast<std::uint32_t>(y - headerRect.y), 0);
    // Sized by the actual height, because the last strip may have fewer rows than the others.
    const std::uint32_t bytes = directory->vStripSize(static_cast<std::uint32_t>(height));
    if (image->writeEncodedStrip(strip, buffer->data(), bytes) <= 0)
      throw ImaError(130, "ImaTiffImageSinkOp could not write strip " + std::to_string(strip) + ".",
                     kImaTiffImageSinkOpFile, __LINE__);
  } catch (...) {
    recordFailure("outputRect", __LINE__);
    throwStatus();
  }
}

void ImaTiffImageSinkOp::writeImage(const ImaRect &rect) {
  if (!prepare(0)) throwStatus();
  ImaRect r = rect;
  // A default-constructed rectangle stands for the whole input image.
  if (r == ImaRect()) r = inputImage->imageRect();
  stripWidth = r.width;
  // With no strip height set, the height of the input's own data organisation is used, capped at
  // the rectangle. An organisation height of 256 and 1000 rows give three strips of 256 and a last
  // one of 232.
  if (rowsPerStrip == 0) rowsPerStrip = std::min(inputImage->dataOrg()->height, r.height);
  if (!writeHeader(r.x, r.y, r.width, r.height)) throwStatus();
  for (std::int32_t top = r.y; top < r.y + r.height; top += rowsPerStrip)
    outputRect(r.x, top, r.width, std::min(rowsPerStrip, r.y + r.height - top));
  {
    // The inner scope releases the lock before close() runs.
    DroskMutexLock hold(&lock);
    if (directory != nullptr) directory->getImage()->flush();
  }
  // Throws if finishing the file fails, so a normal return means that the close succeeded as well.
  close();
}
