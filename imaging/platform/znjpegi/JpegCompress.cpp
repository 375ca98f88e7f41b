#include "JpegCompress.h"

#include <cstdint>

#include <jerror.h>

#include "JpegErrorManager.h"
#include "JpegFile.h"

namespace jpeg_compress {

// A destination of fixed size: running out of room ends the stream with
// an error instead of writing past the buffer.
struct BufferDestination {
  jpeg_destination_mgr pub;
  unsigned char *buffer;
  std::size_t size;
  std::size_t written;
  bool full;
};

}  // namespace jpeg_compress

struct JpegCompress::Codec {
  jpeg_compress_struct info{};
  JpegErrorManager errors;
  bool created = false;
  JpegFile output;
  jpeg_compress::BufferDestination destination{};
  bool toBuffer = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t components = 0;
  bool imageSet = false;
  std::uint16_t tables[4][64] = {};
  std::int32_t tableQuality[4] = {};
  bool tableSet[4] = {};
};

namespace jpeg_compress {

void initBuffer(j_compress_ptr info) {
  auto *destination = reinterpret_cast<BufferDestination *>(info->dest);
  destination->pub.next_output_byte = destination->buffer;
  destination->pub.free_in_buffer = destination->size;
  destination->written = 0;
  destination->full = false;
}

boolean bufferFull(j_compress_ptr info) {
  reinterpret_cast<BufferDestination *>(info->dest)->full = true;
  ERREXIT(info, JERR_BUFFER_SIZE);
  return FALSE;
}

void termBuffer(j_compress_ptr info) {
  auto *destination = reinterpret_cast<BufferDestination *>(info->dest);
  destination->written = destination->size - destination->pub.free_in_buffer;
}

void create(void *codec) { jpeg_create_compress(&static_cast<JpegCompress::Codec *>(codec)->info); }

void abortCoding(void *codec) { jpeg_abort_compress(&static_cast<JpegCompress::Codec *>(codec)->info); }

void finish(void *codec) { jpeg_finish_compress(&static_cast<JpegCompress::Codec *>(codec)->info); }

// The input space and whether the coder stores it as it comes.
J_COLOR_SPACE inputSpaceOf(JpegColorSpace code, bool &asIs) {
  asIs = false;
  switch (code) {
    case JpegRGB:
      return JCS_RGB;
    case JpegYCbCr:
    case JpegYCC:
      return JCS_YCbCr;
    case JpegYCCK:
      return JCS_YCCK;
    case JpegCMYK:
      return JCS_CMYK;
    case JpegGrayscale:
      return JCS_GRAYSCALE;
    default:
      asIs = true;
      return JCS_UNKNOWN;
  }
}

// Whether a colour space takes that many bands.
bool fits(JpegColorSpace code, std::uint16_t components) {
  switch (code) {
    case JpegRGB:
    case JpegYCbCr:
    case JpegYCC:
      return components == 3;
    case JpegGrayscale:
      return components == 1;
    case JpegOther:
    case JpegColorSpace1:
    case JpegColorSpace13:
      return true;
    default:
      return components == 4;
  }
}

struct Settings {
  JpegCompress::Codec *codec;
  JpegColorSpace colorSpace;
  int quality;
  JpegDCTMethod dctMethod;
  bool writeApp0;
  bool densitySet;
  std::uint16_t xDensity;
  std::uint16_t yDensity;
  std::uint16_t densityUnit;
  JpegSubSampling subSampling;
};

void start(void *argument) {
  const auto *settings = static_cast<Settings *>(argument);
  JpegCompress::Codec *codec = settings->codec;
  jpeg_compress_struct *info = &codec->info;
  if (codec->toBuffer) {
    info->dest = &codec->destination.pub;
  } else {
    jpeg_stdio_dest(info, codec->output.file);
  }
  bool asIs = false;
  info->image_width = codec->width;
  info->image_height = codec->height;
  info->input_components = codec->components;
  info->in_color_space = inputSpaceOf(settings->colorSpace, asIs);
  jpeg_set_defaults(info);
  if (asIs) jpeg_set_colorspace(info, JCS_UNKNOWN);
  jpeg_set_quality(info, settings->quality, TRUE);
  for (int i = 0; i < 4; ++i) {
    if (!codec->tableSet[i]) continue;
    unsigned int table[64];
    for (int k = 0; k < 64; ++k) table[k] = codec->tables[i][k];
    jpeg_add_quant_table(info, i, table, jpeg_quality_scaling(codec->tableQuality[i]), TRUE);
    if (i >= 2 && i < info->num_components) info->comp_info[i].quant_tbl_no = i;
  }
  info->dct_method = settings->dctMethod == JpegDCTFastInteger ? JDCT_IFAST
                     : settings->dctMethod == JpegDCTFloat     ? JDCT_FLOAT
                                                               : JDCT_ISLOW;
  info->write_JFIF_header = settings->writeApp0 ? TRUE : FALSE;
  if (settings->densitySet) {
    info->density_unit = static_cast<UINT8>(settings->densityUnit);
    info->X_density = settings->xDensity;
    info->Y_density = settings->yDensity;
  }
  if (info->num_components >= 3 && (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_YCCK)) {
    info->comp_info[0].h_samp_factor = settings->subSampling == JpegSubSampling444 ? 1 : 2;
    info->comp_info[0].v_samp_factor = settings->subSampling == JpegSubSampling420 ? 2 : 1;
  }
  jpeg_start_compress(info, TRUE);
}

struct Lines {
  jpeg_compress_struct *info;
  const unsigned char *rows;
  std::int32_t stride;
  std::uint32_t count;
  std::uint32_t written;
};

void writeLines(void *argument) {
  auto *lines = static_cast<Lines *>(argument);
  for (; lines->written < lines->count; ++lines->written) {
    // The coder takes rows through non-constant pointers but only reads them.
    const std::int64_t offset = static_cast<std::int64_t>(lines->written) * lines->stride;
    if (offset > PTRDIFF_MAX || offset < PTRDIFF_MIN) return;
    JSAMPROW row = const_cast<unsigned char *>(lines->rows) + static_cast<std::ptrdiff_t>(offset);
    if (jpeg_write_scanlines(lines->info, &row, 1) != 1) return;
  }
}

}  // namespace jpeg_compress

JpegCompress::JpegCompress(JpegImpl) : codec_(new Codec()) {
  codec_->info.err = jpegInstallErrorManager(codec_->errors);
  codec_->created = jpegGuarded(codec_->errors, jpeg_compress::create, codec_);
  if (!codec_->created) state_ = JpegStateFailed;
  codec_->destination.pub.init_destination = jpeg_compress::initBuffer;
  codec_->destination.pub.empty_output_buffer = jpeg_compress::bufferFull;
  codec_->destination.pub.term_destination = jpeg_compress::termBuffer;
}

JpegCompress::~JpegCompress() {
  if (codec_->created) jpeg_destroy_compress(&codec_->info);
  codec_->output.close();
  delete codec_;
}

JpegStatus JpegCompress::fail(JpegStatus status) {
  state_ = JpegStateFailed;
  if (codec_->created) jpegGuarded(codec_->errors, jpeg_compress::abortCoding, codec_);
  codec_->output.close();
  return status;
}

JpegStatus JpegCompress::setFileOutput(std::FILE *file) {
  if (file == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  codec_->output.use(file);
  codec_->toBuffer = false;
  return JpegOk;
}

JpegStatus JpegCompress::setFileOutput(char *path) {
  if (path == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  if (!codec_->output.open(path, "wb")) return JpegCannotOpen;
  codec_->toBuffer = false;
  return JpegOk;
}

JpegStatus JpegCompress::setBufferOutput(unsigned char *buffer, std::size_t size) {
  if (buffer == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  codec_->output.close();
  codec_->destination.buffer = buffer;
  codec_->destination.size = size;
  codec_->destination.written = 0;
  codec_->toBuffer = true;
  return JpegOk;
}

JpegStatus JpegCompress::setImageInfo(std::uint32_t width, std::uint32_t height, std::uint16_t components,
                                      JpegColorSpace colorSpace) {
  if (state_ == JpegStateStarted) return JpegBadCall;
  codec_->width = width;
  codec_->height = height;
  codec_->components = components;
  inputColorSpace_ = colorSpace;
  codec_->imageSet = width > 0 && height > 0 && width <= JPEG_MAX_DIMENSION && height <= JPEG_MAX_DIMENSION &&
                     components > 0 && components <= 4 && jpeg_compress::fits(colorSpace, components);
  return codec_->imageSet ? JpegOk : JpegBadCall;
}

JpegStatus JpegCompress::setJpegQuantTable(std::int32_t index, const std::uint16_t table[64], std::int32_t quality) {
  if (index < 0 || index > 3 || table == nullptr || state_ == JpegStateStarted) return JpegBadCall;
  for (int k = 0; k < 64; ++k) codec_->tables[index][k] = table[k];
  codec_->tableQuality[index] = quality;
  codec_->tableSet[index] = true;
  return JpegOk;
}

JpegStatus JpegCompress::startCompress() {
  if (!codec_->created || state_ == JpegStateStarted || !codec_->imageSet ||
      (!codec_->toBuffer && codec_->output.file == nullptr) || !jpeg_compress::fits(inputColorSpace_, codec_->components))
    return JpegBadCall;
  jpeg_compress::Settings settings{codec_,     inputColorSpace_, quality_,    dctMethod_,  writeApp0_,
                                   densitySet_, xDensity_,        yDensity_,   densityUnit_, subSampling_};
  codec_->errors.warnings = 0;
  if (!jpegGuarded(codec_->errors, jpeg_compress::start, &settings)) return fail(JpegCodecError);
  state_ = JpegStateStarted;
  return JpegOk;
}

JpegStatus JpegCompress::writeScanLines(const unsigned char *rows, std::int32_t rowStride, std::uint32_t lineCount,
                                        std::uint32_t *linesWritten, std::uint32_t *nextLine) {
  if (linesWritten != nullptr) *linesWritten = 0;
  if (state_ != JpegStateStarted || (rows == nullptr && lineCount > 0)) return JpegBadCall;
  jpeg_compress::Lines lines{&codec_->info, rows, rowStride, lineCount, 0};
  const bool completed = jpegGuarded(codec_->errors, jpeg_compress::writeLines, &lines);
  if (linesWritten != nullptr) *linesWritten = lines.written;
  if (nextLine != nullptr) *nextLine = codec_->info.next_scanline;
  if (!completed) return fail(codec_->destination.full ? JpegBufferFull : JpegCodecError);
  return lines.written == lineCount ? JpegOk : JpegBadCall;
}

JpegStatus JpegCompress::stopCompress() {
  if (state_ != JpegStateStarted) {
    codec_->output.close();
    return state_ == JpegStateFailed ? JpegCodecError : JpegOk;
  }
  if (codec_->info.next_scanline < codec_->info.image_height) return fail(JpegBadCall);
  if (!jpegGuarded(codec_->errors, jpeg_compress::finish, codec_))
    return fail(codec_->destination.full ? JpegBufferFull : JpegCodecError);
  const bool closed = codec_->output.close();
  state_ = closed ? JpegStateIdle : JpegStateFailed;
  return closed ? JpegOk : JpegCodecError;
}

std::size_t JpegCompress::getCompSize() const { return codec_->toBuffer ? codec_->destination.written : 0; }
