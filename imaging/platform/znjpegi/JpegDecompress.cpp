/*
 * Decodes a JPEG stream by driving libjpeg through one Codec, which holds the coder's structures,
 * the chosen input and what the last header said. Coder steps that may end in an error exit run as
 * plain functions under jpegGuarded, and the methods turn the outcome into a status. Control runs
 * from an input setter to getImageInfo, then through the settings to startDecompress,
 * readScanLines and a stop or reset. The headerRead flag and state_ guard that order: a new input,
 * a stop after decoding or a reset clears the flag, so the header has to be read again.
 */
#include "JpegDecompress.h"

#include <cstdint>
#include <cstdlib>

#include "JpegErrorManager.h"
#include "JpegFile.h"
#include "JpegFrameHeader.h"
#include "JpegUrlSource.h"

// The coder keeps pointers into this block (info.err into errors, info.src into urlSource for a
// handle), so it stays at one address from the constructor to the destructor.
struct JpegDecompress::Codec {
  jpeg_decompress_struct info{};
  JpegErrorManager errors;
  bool created = false;
  JpegFile input;
  // An internet handle's resource, read at the handle's position; 0: none.
  InternetHandle url = 0;
  JpegUrlSource urlSource;
  const unsigned char *data = nullptr;
  std::size_t size = 0;
  bool headerRead = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t components = 0;
  // The frame's precision is not 8: only the size is known.
  bool foreignPrecision = false;
  JpegScaleFactor scale = JpegScaleFull;
  J_COLOR_SPACE outColor = JCS_UNKNOWN;
  bool outColorSet = false;

  bool hasInput() const { return input.file != nullptr || url != 0 || data != nullptr; }
};

namespace jpeg_decompress {

// The steps the coder may leave by its error exit: plain functions over
// the codec's own structures.
// What the coder may hold for one image. A progressive stream keeps all its
// coefficients; its header can claim 65535 by 65535 pixels in a few bytes,
// and the coder would ask for tens of gigabytes before reading a scan. Past
// the bound it fails (it has no backing store) instead.
constexpr long kMemoryLimit = 1L << 30;

void create(void *codec) {
  jpeg_decompress_struct *info = &static_cast<JpegDecompress::Codec *>(codec)->info;
  jpeg_create_decompress(info);
  // Set after creation, because jpeg_create_decompress is what makes the memory manager.
  info->mem->max_memory_to_use = kMemoryLimit;
}

void readHeader(void *argument) {
  auto *codec = static_cast<JpegDecompress::Codec *>(argument);
  jpeg_decompress_struct *info = &codec->info;
  // The coder's own sources are made anew over ours, which lives in the
  // codec.
  if (info->src == &codec->urlSource.pub) info->src = nullptr;
  if (codec->input.file != nullptr)
    jpeg_stdio_src(info, codec->input.file);
  else if (codec->url != 0)
    jpegUrlSource(info, codec->urlSource, codec->url);
  else
    jpeg_mem_src(info, codec->data, static_cast<unsigned long>(codec->size));
  // Asked for before the header is read: the coder drops APP2 segments it was not told to save,
  // and jpeg_read_icc_profile would then find nothing. 0xFFFF covers the longest segment.
  jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(info, TRUE);
  jpeg_calc_output_dimensions(info);
}

void abortDecoding(void *codec) { jpeg_abort_decompress(&static_cast<JpegDecompress::Codec *>(codec)->info); }

void start(void *codec) { jpeg_start_decompress(&static_cast<JpegDecompress::Codec *>(codec)->info); }

bool rowAt(unsigned char *rows, std::uint32_t line, std::int32_t stride, JSAMPROW &row);

struct Lines {
  jpeg_decompress_struct *info;
  unsigned char *rows;
  std::uint32_t count;
  std::int32_t stride;
  std::uint32_t read;
};

// Decodes row by row and counts in the caller's struct, not in a local, so the count of finished
// rows survives a jump out of jpeg_read_scanlines. It stops early when a row's offset does not fit
// or the coder hands over no line.
void readLines(void *argument) {
  auto *lines = static_cast<Lines *>(argument);
  for (; lines->read < lines->count; ++lines->read) {
    JSAMPROW row = nullptr;
    if (!rowAt(lines->rows, lines->read, lines->stride, row) || jpeg_read_scanlines(lines->info, &row, 1) != 1) return;
  }
}

// The coder's results sit in the caller's frame, so getICCProfile can still release the block
// after an error exit.
struct Profile {
  jpeg_decompress_struct *info;
  JOCTET *bytes;
  unsigned int length;
  bool found;
};

void readProfile(void *argument) {
  auto *profile = static_cast<Profile *>(argument);
  profile->found = jpeg_read_icc_profile(profile->info, &profile->bytes, &profile->length) != FALSE;
}

// Not an exact inverse of spaceOf: JpegRGBA2 goes in as JCS_EXT_RGBA and comes back as JpegRGBA,
// and a space without a case here becomes JpegOther.
JpegColorSpace codeOf(J_COLOR_SPACE space) {
  switch (space) {
    case JCS_RGB:
      return JpegRGB;
    case JCS_YCbCr:
      return JpegYCbCr;
    case JCS_EXT_RGBA:
      return JpegRGBA;
    case JCS_YCCK:
      return JpegYCCK;
    case JCS_CMYK:
      return JpegCMYK;
    case JCS_GRAYSCALE:
      return JpegGrayscale;
    default:
      return JpegOther;
  }
}

// The output spaces the coder converts a stream's space to; any space also
// comes out as it is stored.
bool converts(J_COLOR_SPACE from, J_COLOR_SPACE to) {
  if (from == to) return true;
  switch (to) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_EXT_RGBA:
      // A YCCK or CMYK stream asked for RGB is refused here; it has to be taken as CMYK or as
      // stored.
      return from == JCS_GRAYSCALE || from == JCS_YCbCr || from == JCS_RGB;
    case JCS_CMYK:
      return from == JCS_YCCK;
    default:
      return false;
  }
}

// The samples of a row, reached in 64 bits: false when the offset does not
// fit the address space (a 32-bit build with huge rows).
bool rowAt(unsigned char *rows, std::uint32_t line, std::int32_t stride, JSAMPROW &row) {
  const std::int64_t offset = static_cast<std::int64_t>(line) * stride;
  if (offset > PTRDIFF_MAX || offset < PTRDIFF_MIN) return false;
  row = rows + static_cast<std::ptrdiff_t>(offset);
  return true;
}

struct Output {
  jpeg_decompress_struct *info;
  J_COLOR_SPACE space;
};

// The coder counts the output's components for the space asked for.
void countOutput(void *argument) {
  auto *output = static_cast<Output *>(argument);
  output->info->out_color_space = output->space;
  jpeg_calc_output_dimensions(output->info);
}

bool spaceOf(JpegColorSpace code, J_COLOR_SPACE &space) {
  switch (code) {
    case JpegRGB:
      space = JCS_RGB;
      return true;
    case JpegYCbCr:
      space = JCS_YCbCr;
      return true;
    case JpegRGBA:
    case JpegRGBA2:
      space = JCS_EXT_RGBA;
      return true;
    case JpegYCCK:
      space = JCS_YCCK;
      return true;
    case JpegCMYK:
      space = JCS_CMYK;
      return true;
    case JpegGrayscale:
      space = JCS_GRAYSCALE;
      return true;
    case JpegOther:
      // The stream's components as they are stored.
      space = JCS_UNKNOWN;
      return true;
    default:
      return false;
  }
}

// Rounds up, so leftover pixels at the edge still count: 1001 at a factor of value 3 has
// denominator 8 and gives (1001 + 7) / 8 = 126. The 64-bit sum keeps a size near the 32-bit limit
// from wrapping.
std::uint32_t scaled(std::uint32_t size, JpegScaleFactor factor) {
  const std::uint32_t denominator = 1u << static_cast<std::uint32_t>(factor);
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(size) + denominator - 1) / denominator);
}

bool validFactor(JpegScaleFactor factor) { return factor >= JpegScaleFull && factor <= JpegScaleEighth; }

}  // namespace jpeg_decompress

// The error manager goes in before creation, since creation itself can fail through it. After a
// failed creation created stays false, and getImageInfo and resetDecompress refuse from then on.
JpegDecompress::JpegDecompress(JpegImpl) : codec_(new Codec()) {
  codec_->info.err = jpegInstallErrorManager(codec_->errors);
  codec_->created = jpegGuarded(codec_->errors, jpeg_decompress::create, codec_);
  if (!codec_->created) state_ = JpegStateFailed;
}

JpegDecompress::~JpegDecompress() {
  if (codec_->created) jpeg_destroy_decompress(&codec_->info);
  codec_->input.close();
  delete codec_;
}

// A failed decoder refuses startDecompress and readScanLines; a successful header read, stop or
// reset brings it back to idle.
JpegStatus JpegDecompress::fail(JpegStatus status) {
  state_ = JpegStateFailed;
  return status;
}

// The input setters leave one source set and clear the others, because readHeader takes the first
// it finds in the order file, handle, bytes. Clearing headerRead makes the next getImageInfo read
// the new input.
JpegStatus JpegDecompress::setFileInput(std::FILE *file) {
  if (file == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  codec_->input.use(file);
  codec_->url = 0;
  codec_->data = nullptr;
  codec_->headerRead = false;
  return JpegOk;
}

JpegStatus JpegDecompress::setFileInput(char *path) {
  if (path == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  // A failed open leaves the earlier input and its header in place, because the file is replaced
  // only after the new one has opened.
  if (!codec_->input.open(path, "rb")) return JpegCannotOpen;
  codec_->url = 0;
  codec_->data = nullptr;
  codec_->headerRead = false;
  return JpegOk;
}

JpegStatus JpegDecompress::setFileInput(void *urlHandle) {
  const auto handle = static_cast<InternetHandle>(reinterpret_cast<std::uintptr_t>(urlHandle));
  if (handle == 0 || state_ == JpegStateStarted) return JpegBadCall;
  // Only an open resource: a root handle or a closed one answers no position.
  std::int32_t high = 0;
  if (InternetSetFilePointer(handle, 0, &high, kInternetFromCurrent, 0) == kInternetInvalidPosition)
    return JpegBadCall;
  codec_->input.close();
  codec_->url = handle;
  codec_->data = nullptr;
  codec_->headerRead = false;
  return JpegOk;
}

JpegStatus JpegDecompress::setBufferInput(unsigned char *data, std::size_t size) {
  if (data == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  codec_->input.close();
  codec_->url = 0;
  codec_->data = data;
  codec_->size = size;
  codec_->headerRead = false;
  return JpegOk;
}

JpegStatus JpegDecompress::getImageInfo(std::uint32_t *width, std::uint32_t *height, std::uint16_t *components,
                                        bool) {
  if (!codec_->created || !codec_->hasInput() || state_ == JpegStateStarted) return JpegBadCall;
  // A header already read (and not yet decoded) is answered again: the
  // input has moved past it.
  if (!codec_->headerRead || state_ == JpegStateFailed) {
    const JpegStatus read = readHeader();
    if (read != JpegOk) return read;
  }
  if (width != nullptr) *width = codec_->width;
  if (height != nullptr) *height = codec_->height;
  if (components != nullptr) *components = codec_->components;
  return JpegOk;
}

// The frame parse runs first to catch what the coder would refuse or step over; an 8-bit frame, or
// one the parse did not find, goes on to the coder. Settings made for an earlier header are
// dropped, so setScaling and setOutputColorSpace have to follow getImageInfo. The flag turns true
// only at the end, so a failed read leaves the queries refused.
JpegStatus JpegDecompress::readHeader() {
  codec_->headerRead = false;
  codec_->foreignPrecision = false;
  codec_->outColorSet = false;
  codec_->scale = JpegScaleFull;
  JpegFrameHeader frame;
  const bool framed = codec_->input.file != nullptr ? frame.read(codec_->input.file)
                     : codec_->url != 0            ? frame.read(codec_->url)
                                                   : frame.read(codec_->data, codec_->size);
  // The coder would step over such a segment as if it were empty.
  if (frame.badLength) return fail(JpegCorruptData);
  if (framed && frame.precision != 8) {
    // The coder would refuse the whole stream; the size and precision are
    // still the caller's to know.
    codec_->foreignPrecision = true;
    codec_->width = frame.width;
    codec_->height = frame.height;
    codec_->components = frame.components;
    outputPrecision_ = frame.precision;
    outputComponents_ = frame.components;
    outputColorSpace_ = frame.components == 1 ? JpegGrayscale : JpegOther;
  } else {
    // Back to the coder's start state, whatever an earlier header left.
    jpegGuarded(codec_->errors, jpeg_decompress::abortDecoding, codec_);
    codec_->errors.warnings = 0;
    if (!jpegGuarded(codec_->errors, jpeg_decompress::readHeader, codec_)) return fail(JpegCodecError);
    const jpeg_decompress_struct &info = codec_->info;
    codec_->width = info.image_width;
    codec_->height = info.image_height;
    codec_->components = static_cast<std::uint16_t>(info.num_components);
    outputComponents_ = static_cast<std::uint16_t>(info.output_components);
    outputPrecision_ = static_cast<std::uint16_t>(info.data_precision);
    outputColorSpace_ = jpeg_decompress::codeOf(info.out_color_space);
  }
  outputWidth_ = codec_->width;
  outputHeight_ = codec_->height;
  codec_->headerRead = true;
  state_ = JpegStateIdle;
  return JpegOk;
}

JpegStatus JpegDecompress::getJpegScaleSize(JpegScaleFactor factor, std::uint32_t *width, std::uint32_t *height) {
  if (!codec_->headerRead || !jpeg_decompress::validFactor(factor)) return JpegBadCall;
  if (width != nullptr) *width = jpeg_decompress::scaled(codec_->width, factor);
  if (height != nullptr) *height = jpeg_decompress::scaled(codec_->height, factor);
  return JpegOk;
}

JpegStatus JpegDecompress::getDPI(std::uint16_t *x, std::uint16_t *y, std::uint16_t *unit) {
  if (!codec_->headerRead || codec_->foreignPrecision) return JpegBadCall;
  const jpeg_decompress_struct &info = codec_->info;
  // Without the marker the density fields hold the coder's defaults, which would pass for real
  // values.
  if (!info.saw_JFIF_marker) return JpegNotPresent;
  if (x != nullptr) *x = info.X_density;
  if (y != nullptr) *y = info.Y_density;
  if (unit != nullptr) *unit = info.density_unit;
  return JpegOk;
}

JpegStatus JpegDecompress::getICCProfile(unsigned char **bytes, std::uint32_t *length) {
  // Cleared before the checks, so a caller that ignores the status finds null and 0 rather than
  // old values.
  if (bytes != nullptr) *bytes = nullptr;
  if (length != nullptr) *length = 0;
  if (!codec_->headerRead || codec_->foreignPrecision || bytes == nullptr || length == nullptr) return JpegBadCall;
  jpeg_decompress::Profile profile{&codec_->info, nullptr, 0, false};
  if (!jpegGuarded(codec_->errors, jpeg_decompress::readProfile, &profile)) {
    std::free(profile.bytes);
    return JpegCodecError;
  }
  if (!profile.found) return JpegNotPresent;
  *bytes = profile.bytes;
  *length = profile.length;
  return JpegOk;
}

JpegStatus JpegDecompress::getJpegQuantTable(std::int32_t index, std::uint16_t table[64]) {
  if (!codec_->headerRead || codec_->foreignPrecision || table == nullptr || index < 0 || index > 3)
    return JpegBadCall;
  const JQUANT_TBL *quant = codec_->info.quant_tbl_ptrs[index];
  if (quant == nullptr) return JpegNotPresent;
  for (int i = 0; i < 64; ++i) table[i] = quant->quantval[i];
  return JpegOk;
}

JpegStatus JpegDecompress::setScaling(JpegScaleFactor factor) {
  if (!codec_->headerRead || state_ == JpegStateStarted || !jpeg_decompress::validFactor(factor)) return JpegBadCall;
  codec_->scale = factor;
  return JpegOk;
}

// The choice is tried on the coder at once, so outputComponents_ is right before the start: a
// YCbCr stream asked for RGBA goes from 3 to 4. It is also recorded, and startDecompress applies
// it again.
JpegStatus JpegDecompress::setOutputColorSpace(JpegColorSpace colorSpace) {
  J_COLOR_SPACE space = JCS_UNKNOWN;
  if (!codec_->headerRead || state_ == JpegStateStarted || !jpeg_decompress::spaceOf(colorSpace, space))
    return JpegBadCall;
  if (codec_->foreignPrecision) return JpegUnsupportedPrecision;
  jpeg_decompress_struct &info = codec_->info;
  if (space == JCS_UNKNOWN) space = info.jpeg_color_space;
  // Refused now rather than by the start: the caller describes its output
  // from what is answered here.
  if (!jpeg_decompress::converts(info.jpeg_color_space, space)) return JpegBadCall;
  jpeg_decompress::Output output{&info, space};
  if (!jpegGuarded(codec_->errors, jpeg_decompress::countOutput, &output)) return fail(JpegCodecError);
  codec_->outColor = space;
  codec_->outColorSet = true;
  outputComponents_ = static_cast<std::uint16_t>(info.out_color_components);
  outputColorSpace_ = jpeg_decompress::codeOf(space);
  return JpegOk;
}

JpegStatus JpegDecompress::startDecompress() {
  if (!codec_->headerRead || state_ != JpegStateIdle) return JpegBadCall;
  if (codec_->foreignPrecision) return JpegUnsupportedPrecision;
  jpeg_decompress_struct &info = codec_->info;
  info.scale_num = 1;
  // A factor of value 1 gives 1/2, 2 gives 1/4 and 3 gives 1/8.
  info.scale_denom = 1u << static_cast<unsigned>(codec_->scale);
  info.dct_method = dctMethod_ == JpegDCTFastInteger ? JDCT_IFAST : dctMethod_ == JpegDCTFloat ? JDCT_FLOAT : JDCT_ISLOW;
  if (codec_->outColorSet) info.out_color_space = codec_->outColor;
  // Cleared here and not in readScanLines: a progressive stream is read to its end inside the
  // start, and damage met there has to fail the first readScanLines.
  codec_->errors.warnings = 0;
  if (!jpegGuarded(codec_->errors, jpeg_decompress::start, codec_)) return fail(JpegCodecError);
  outputWidth_ = info.output_width;
  outputHeight_ = info.output_height;
  outputComponents_ = static_cast<std::uint16_t>(info.output_components);
  outputColorSpace_ = jpeg_decompress::codeOf(info.out_color_space);
  state_ = JpegStateStarted;
  return JpegOk;
}

// After an error exit linesRead still tells how many rows were finished. Null rows are accepted
// with a count of 0, which just answers the next line; a refused call leaves nextLine untouched.
JpegStatus JpegDecompress::readScanLines(unsigned char *rows, std::uint32_t lineCount, std::int32_t rowStride,
                                         std::uint32_t *linesRead, std::uint32_t *nextLine) {
  if (linesRead != nullptr) *linesRead = 0;
  if (state_ != JpegStateStarted || (rows == nullptr && lineCount > 0)) return JpegBadCall;
  jpeg_decompress::Lines lines{&codec_->info, rows, lineCount, rowStride, 0};
  const bool completed = jpegGuarded(codec_->errors, jpeg_decompress::readLines, &lines);
  if (linesRead != nullptr) *linesRead = lines.read;
  if (nextLine != nullptr) *nextLine = codec_->info.output_scanline;
  if (!completed) return fail(JpegCodecError);
  // Made-up samples must not pass for the image.
  if (codec_->errors.warnings > 0) return fail(JpegCorruptData);
  return lines.read == lineCount ? JpegOk : JpegBadCall;
}

// Aborts instead of finishing, so lines may be left unread, and it also clears a failed state.
// When already idle it changes nothing, and a header read earlier stays usable.
JpegStatus JpegDecompress::stopDecompress() {
  if (state_ == JpegStateIdle) return JpegOk;
  const bool stopped = jpegGuarded(codec_->errors, jpeg_decompress::abortDecoding, codec_);
  // The header must be read again before the next start.
  codec_->headerRead = false;
  if (!stopped) return fail(JpegCodecError);
  state_ = JpegStateIdle;
  return JpegOk;
}

// Unlike stopDecompress it acts in the idle state too, and so drops a header already read. The
// input stays chosen but is not rewound here.
JpegStatus JpegDecompress::resetDecompress() {
  if (!codec_->created) return JpegBadCall;
  const bool stopped = jpegGuarded(codec_->errors, jpeg_decompress::abortDecoding, codec_);
  codec_->headerRead = false;
  if (!stopped) return fail(JpegCodecError);
  state_ = JpegStateIdle;
  return JpegOk;
}
