#include "raw_decode.h"

#include <fcntl.h>
#include <libraw/libraw.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "c_strings.h"
#include "failure.h"

namespace korvel {
namespace {

// LibRaw reports its own failures as negative codes and system errors as
// positive errno values.
std::string decoder_text(int code) { return code > 0 ? std::strerror(code) : libraw_strerror(code); }

// The developed value of every 16-bit fixed-point sample that LibRaw
// produces (a sample x stands for x / 65535).
const std::array<std::uint16_t, 65536> &fixed_point_table() {
  static const auto table = [] {
    std::array<std::uint16_t, 65536> t{};
    for (std::uint32_t x = 0; x < t.size(); ++x) t[x] = developed_sample(static_cast<float>(x) / 65535.0f);
    return t;
  }();
  return table;
}

// LibRaw reports a truncated file through its data error handler; the flag
// lets the failure say so instead of LibRaw's own message on stderr.
struct EndOfFileFlag {
  bool reached = false;
  static void note(void *self, const char *, const int position) {
    if (position < 0) static_cast<EndOfFileFlag *>(self)->reached = true;
  }
};

[[noreturn]] void fail(const std::string &where, int code, const EndOfFileFlag &eof) {
  if (eof.reached) throw Failure(where + ": unexpected end of file");
  throw Failure(where + ": " + decoder_text(code));
}

// LibRaw reports a file it cannot open as a plain input/output error; the
// system's own reason is more use to the user.
void check_readable(const std::filesystem::path &path, const std::string &where) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure(where + ": " + std::strerror(errno));
  ::close(fd);
}

// Scale between black and white level, keep the active area, demosaic;
// everything else off.
void configure(libraw_output_params_t &p) {
  std::fill(std::begin(p.user_mul), std::end(p.user_mul), 1.0f);  // every channel gain 1
  p.use_camera_wb = 0;
  p.use_auto_wb = 0;
  p.output_color = 0;  // raw colour: no matrix
  p.use_camera_matrix = 0;
  p.no_auto_bright = 1;
  p.adjust_maximum_thr = 0.0f;  // the white level is the file's, not guessed from the data
  p.highlight = 0;
  p.half_size = 0;
  p.four_color_rgb = 0;
  p.user_flip = 0;  // no turn from the orientation tag
  p.user_qual = 3;  // AHD demosaicing
  p.med_passes = 0;
  p.threshold = 0.0f;
  p.exp_correc = 0;
  p.output_bps = 16;
  p.raw_processing_options &= ~static_cast<unsigned>(LIBRAW_PROCESSING_USE_DNG_DEFAULT_CROP);
}

// A linear raw whose black level is given per sample lands in LibRaw's
// per-channel table, which its scaling does not take off the white level;
// the common part moved into the overall level scales the samples between
// black and white as for a mosaic.
void count_common_black(LibRaw &raw) {
  auto &colour = raw.imgdata.color;
  const int colours = raw.imgdata.idata.colors;
  if (raw.imgdata.idata.filters != 0 || colours < 1 || colours > 4) return;
  unsigned common = colour.cblack[0];
  for (int c = 1; c < colours; ++c) common = std::min(common, colour.cblack[c]);
  if (common == 0) return;
  auto &p = raw.imgdata.params;
  p.user_black = static_cast<int>(colour.black + common);
  for (int c = 0; c < 4; ++c) p.user_cblack[c] = c < colours ? static_cast<int>(colour.cblack[c] - common) : 0;
}

// LibRaw's processed image (four 16-bit samples per pixel) into a compact
// RGB image, row by row on the pool the caller runs in.
Image16 take_rgb(LibRaw &raw) {
  const std::size_t h = raw.imgdata.sizes.iheight, w = raw.imgdata.sizes.iwidth;
  Image16 image = Image16::zeros(h, w, 3);
  const auto *source = raw.imgdata.image;
  const auto &table = fixed_point_table();
  tbb::this_task_arena::isolate([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, h), [&](const tbb::blocked_range<std::size_t> &rows) {
      for (std::size_t y = rows.begin(); y != rows.end(); ++y) {
        std::uint16_t *out = image.pixel_ptr(y, 0);
        const auto *in = source + y * w;
        for (std::size_t x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) out[3 * x + c] = table[in[x][c]];
      }
    });
  });
  return image;
}

}  // namespace

std::uint16_t developed_sample(float v) {
  if (!(v == v)) return 0;
  float scaled = std::min(std::max(v * 65535.0f, 0.0f), 65535.0f);
  return static_cast<std::uint16_t>(scaled);
}

// LibRaw's processor object keeps the state of one file, so each file gets
// its own; nothing else is shared, which lets different files decode at the
// same time.
struct UnpackedRaw::State {
  std::string where;
  LibRaw raw{LIBRAW_OPTIONS_NONE};
  EndOfFileFlag eof;  // the handler holds its address: the state stays put
};

UnpackedRaw::UnpackedRaw(std::unique_ptr<State> state) : state_(std::move(state)) {}
UnpackedRaw::UnpackedRaw(UnpackedRaw &&) noexcept = default;
UnpackedRaw &UnpackedRaw::operator=(UnpackedRaw &&) noexcept = default;
UnpackedRaw::~UnpackedRaw() = default;

UnpackedRaw raw_folder_unpack_raw(const std::filesystem::path &path) {
  auto state = std::make_unique<UnpackedRaw::State>();
  state->where = path_text(path);
  check_readable(path, state->where);
  LibRaw &raw = state->raw;
  raw.set_dataerror_handler(&EndOfFileFlag::note, &state->eof);
  configure(raw.imgdata.params);
  if (int code = raw.open_file(path.c_str())) fail(state->where, code, state->eof);
  if (int code = raw.unpack()) fail(state->where, code, state->eof);
  return UnpackedRaw(std::move(state));
}

DecodedRaw raw_folder_develop_raw(UnpackedRaw unpacked) {
  UnpackedRaw::State &state = *unpacked.state_;
  LibRaw &raw = state.raw;
  const bool camera = raw.imgdata.rawdata.raw_image != nullptr;
  count_common_black(raw);
  if (int code = raw.dcraw_process()) fail(state.where, code, state.eof);
  if (raw.imgdata.idata.colors != 3) throw Failure(state.where + ": not an RGB raw");
  return DecodedRaw{take_rgb(raw), camera};
}

DecodedRaw raw_folder_decode_raw(const std::filesystem::path &path) {
  return raw_folder_develop_raw(raw_folder_unpack_raw(path));
}

}  // namespace korvel
