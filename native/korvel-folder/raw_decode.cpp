#include "raw_decode.h"

#include <fcntl.h>
#include <libraw/libraw.h>
#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bayer_mosaic.h"
#include "c_strings.h"
#include "camera_layout_check.h"
#include "cfa_pattern.h"
#include "colour_difference_median.h"
#include "cr3_boxes.h"
#include "decoder_error_text.h"
#include "develop_room.h"
#include "dng_for_decoder.h"
#include "failure.h"
#include "film_base_gains.h"
#include "phase_one_raw_check.h"
#include "raw_decoder_settings.h"
#include "raw_file.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_layout.h"
#include "raw_levels.h"
#include "raw_route.h"
#include "raw_stream.h"
#include "regular_file.h"
#include "staggered_mosaic.h"
#include "tiff_directory.h"
#include "wide_loops.h"

namespace korvel {
namespace {

// LibRaw reports a truncated file through its data error handler; the flag
// lets the failure say so instead of LibRaw's own message on stderr.
struct EndOfFileFlag {
  bool reached = false;
  static void note(void *self, const char *, const int position) {
    if (position < 0) static_cast<EndOfFileFlag *>(self)->reached = true;
  }
};


// A file open for reading, closed with its owner.
struct OpenFile {
  int fd = -1;
  struct stat status {};  // as it was when it was read
  OpenFile() = default;
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;
  ~OpenFile() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // Whether the file still has the size and times it was read at. The
  // time of modification can be set back after a write; the time of the
  // inode's change cannot, and moves with every write.
  bool unchanged() const {
    struct stat now {};
    const auto same = [](const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return ::fstat(fd, &now) == 0 && now.st_size == status.st_size && same(now.st_mtim, status.st_mtim) &&
           same(now.st_ctim, status.st_ctim);
  }
};

// The raw at `path`, opened once as `file`: everything the open judges
// and everything the decoder reads comes through this descriptor, so a
// file swapped in under the name later is never read (and a FIFO swapped
// in after the listing would hold the open). LibRaw reports a file it
// cannot read as a plain input/output error; the system's own reason, or
// the file's, is more use to the user.
RawFile open_raw_file(const std::filesystem::path &path, const std::string &where, OpenFile &file) {
  file.fd = open_regular_file(path, O_RDONLY);
  if (::fstat(file.fd, &file.status) != 0) throw Failure(where + ": " + std::strerror(errno));
  const auto size = static_cast<std::uint64_t>(std::max<off_t>(file.status.st_size, 0));
  if (size == 0) throw Failure(where + ": the file is empty");
  RawFile raw(file.fd, size, where);
  const std::vector<std::uint8_t> head = raw.bytes(0, std::min<std::uint64_t>(size, 4));
  // A TIFF of 64-bit offsets: the decoder reads none, and the road's strict
  // reading is of a classic TIFF's directories.
  const auto starts = [&](std::array<std::uint8_t, 4> magic) {
    return std::equal(magic.begin(), magic.end(), head.begin(), head.end());
  };
  if (starts({'I', 'I', 43, 0}) || starts({'M', 'M', 0, 43}))
    throw Failure(where + ": a BigTIFF file, which is no raw the road reads");
  return raw;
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

// Rows developed and taken out at a time: each band's demosaic and median
// read a few rows either side of it again.
constexpr std::size_t kBand = 64;

// A balanced sample's value at gain 1: the gain divided out (times its
// inverse), the half step the decoder's scaling truncated put back first
// so that a gain of a third does not take a level off every sample.
// Truncated through an int and chosen after, so that the row's loop has no
// branch and runs as a wide loop.
inline std::uint16_t at_gain_one(int v, float inverse) {
  const int taken = static_cast<int>(std::min((static_cast<float>(v) + 0.5f) * inverse, 65535.0f));
  return static_cast<std::uint16_t>(v == 0 ? 0 : taken);
}

// One row of a mosaic demosaiced in balanced colours back at gain 1: red
// and blue its green plus their colour differences after the median.
KORVEL_WIDE_LOOP void take_back_row(const std::uint16_t (*__restrict in)[4], const float *__restrict red,
                                    const float *__restrict blue, std::size_t w, const std::array<float, 3> inverse,
                                    std::uint16_t *__restrict out) {
  for (std::size_t x = 0; x < w; ++x) {
    const int g = in[x][1];
    const int r = std::clamp(g + static_cast<int>(red[x]), 0, 65535), b = std::clamp(g + static_cast<int>(blue[x]), 0, 65535);
    out[3 * x] = at_gain_one(r, inverse[0]);
    out[3 * x + 1] = at_gain_one(g, inverse[1]);
    out[3 * x + 2] = at_gain_one(b, inverse[2]);
  }
}

// One row of a processed image as it is: a sample x of LibRaw stands for
// x / 65535, whose developed sample is x itself (every one of the 65536 is,
// in single precision).
void copy_row(const std::uint16_t (*in)[4], std::size_t w, std::uint16_t *out) {
  // A pixel's four samples go out in one store, the fourth overwritten by
  // the next pixel's first; the row's last pixel goes as its three.
  std::size_t x = 0;
  for (; x + 1 < w; ++x) std::memcpy(out + 3 * x, in[x], sizeof in[x]);
  if (x < w) std::memcpy(out + 3 * x, in[x], 3 * sizeof in[x][0]);
}

// A processed image (four 16-bit samples per pixel, as LibRaw lays out its
// own) into a compact RGB image, in bands of rows on the pool the caller
// runs in; `rows_of(first, last, worker)` gives rows [first, last) of it,
// row-major, for the band at hand, made in the worker's room where they are
// made at all. A mosaic demosaiced in balanced colours has its false colour
// suppressed there and is then taken back to gain 1.
template <typename RowsOf>
Image16 take_rgb(const RowsOf &rows_of, std::size_t h, std::size_t w, const std::array<float, 3> &gains,
                 const DevelopedImageMaker &make_image, DevelopRoom &room) {
  Image16 image = make_image ? make_image(h, w) : Image16::zeros(h, w, 3);
  KORVEL_CHECK(image.rows == h && image.columns == w && image.channels == 3 && image.is_compact());
  const bool balanced = gains != std::array<float, 3>{1.0f, 1.0f, 1.0f};
  const std::array<float, 3> inverse = {1.0f / gains[0], 1.0f / gains[1], 1.0f / gains[2]};
  tbb::this_task_arena::isolate([&] {
    // In bands of a few dozen rows, so that what each worker keeps in the
    // room for the next is a few megabytes, whatever share of the rows it
    // is given.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, (h + kBand - 1) / kBand), [&](const tbb::blocked_range<std::size_t> &bands) {
      DevelopRoom::Worker &worker = room.local();
      std::vector<float> &red = worker.red, &blue = worker.blue;
      for (std::size_t b = bands.begin(); b != bands.end(); ++b) {
        const std::size_t first = b * kBand, last = std::min(h, first + kBand);
        if (!balanced) {
          const std::uint16_t(*in)[4] = rows_of(first, last, worker);
          for (std::size_t y = first; y != last; ++y) copy_row(in + (y - first) * w, w, image.pixel_ptr(y, 0));
          continue;
        }
        // The median reads a row either side of the band; at the image's
        // edges it reads the edge row again, as the band's rows stand.
        const std::size_t above = first > 0 ? first - 1 : 0, below = std::min(h, last + 1);
        const std::uint16_t(*in)[4] = rows_of(above, below, worker);
        colour_difference_medians(in, below - above, w, first - above, last - above, red, blue, worker.medians);
        for (std::size_t y = first; y != last; ++y)
          take_back_row(in + (y - above) * w, red.data() + (y - first) * w, blue.data() + (y - first) * w, w, inverse,
                        image.pixel_ptr(y, 0));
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
  // The raw as the decoder reads it, until the raw samples are unpacked,
  // or developed where the develop reads the file too (released then, but
  // kept: the decoder holds the stream); both outlive the decoder, which
  // reads through them.
  OpenFile file;
  std::unique_ptr<RawStream> stream;
  std::optional<RawLevels> levels;  // a DNG's, as the road judged them
  LibRaw raw{LIBRAW_OPTIONS_NONE};
  EndOfFileFlag eof;  // the handler holds its address: the state stays put
  CameraLayoutCheck layout_check;  // and so does this one's
};

UnpackedRaw::UnpackedRaw(std::unique_ptr<State> state) : state_(std::move(state)) {}
UnpackedRaw::UnpackedRaw(UnpackedRaw &&) noexcept = default;
UnpackedRaw &UnpackedRaw::operator=(UnpackedRaw &&) noexcept = default;
UnpackedRaw::~UnpackedRaw() = default;

namespace {

// What a step of the decoder that failed with `code` says of the file: the
// stream's reason where it ended the step or saw the step read past the end
// of the file, the end of the file where the decoder found it, or else the
// decoder's own text.
[[noreturn]] void fail(const UnpackedRaw::State &state, int code) {
  const std::string &where = state.where;
  if (state.stream) {
    const RawStream &stream = *state.stream;
    using Stop = RawStream::Stop;
    if (stream.stopped() == Stop::endless)
      throw Failure(where + ": the raw's header is damaged: reading it does not end");
    if (stream.step() == RawStream::Step::unpack && stream.read_past_its_data())
      throw Failure(raw_damaged_text(where));
    // A loader that found the end of the file before its picture's.
    if (stream.step() == RawStream::Step::unpack &&
        (stream.stopped() == Stop::past_end || stream.cut_short() || state.eof.reached))
      throw Failure(raw_cut_short_text(where));
    if (stream.step() == RawStream::Step::open) {
      if (stream.stopped() == Stop::past_end)
        throw Failure(where + ": the raw's header points past the end of the file again and again: "
                              "the file is cut short or its header is damaged");
      // The decoder's parsers throw on a header cut short or whose fields
      // contradict each other, and report either as an input/output error.
      if (code == LIBRAW_IO_ERROR)
        throw Failure(where + (stream.found_end()
                                   ? ": the file ends inside its header: it is cut short, or no raw the road reads"
                                   : ": the raw's header does not hold together: it is damaged, or the file is no "
                                     "raw the road reads"));
    }
  }
  if (state.eof.reached) throw Failure(where + ": unexpected end of file");
  throw Failure(where + ": " + decoder_error_text(code));
}

// A camera's loader makes the picture its header claims and reads its
// samples from where the header starts them, through reads that come back
// empty past the end of the file: a claim the file cannot hold is refused
// before either. At the densest a raw is coded (runs of a flat picture in
// the newest camera codings) a byte holds no more than 64 photosites.
constexpr std::uint64_t kMostPhotositesPerByte = 64;

// The samples of the picture the decoder's open found: one per photosite
// of a mosaic, one per colour of a pixel otherwise.
std::uint64_t picture_samples(const LibRaw &raw) {
  const auto &sizes = raw.imgdata.sizes;
  const std::uint64_t per_photosite =
      raw.imgdata.idata.filters != 0 ? 1 : static_cast<std::uint64_t>(std::max(raw.imgdata.idata.colors, 1));
  return std::uint64_t{sizes.raw_width} * sizes.raw_height * per_photosite;
}

// The size of the raw data a camera's header gives (a strip's byte count)
// is no measure of the file: cameras write the uncompressed size over
// compressed data, or width x height x 2 over packed data, and their
// loaders read what the picture needs. What a loader reads past the end
// the stream notes; here only a picture no file of this size could hold is
// refused: as cut short where the header counts more data than the file
// has, as a claim of the header where it does not. A loader whose data the
// layout check walks whole is judged by that walk.
void check_camera_claims(LibRaw &raw, std::uint64_t file_size, const std::string &where) {
  if (CameraLayoutCheck::walks_loader_data(raw)) return;
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto start = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  if (start > file_size) throw Failure(raw_cut_short_text(where));
  const std::uint64_t bytes = file_size - start;
  if (picture_samples(raw) <= kMostPhotositesPerByte * bytes) return;
  if (unpacker.data_size > bytes) throw Failure(raw_cut_short_text(where));
  const auto &sizes = raw.imgdata.sizes;
  throw Failure(where + ": its header claims a picture of " + std::to_string(sizes.raw_width) + " x " +
                std::to_string(sizes.raw_height) + " photosites, more than its " + std::to_string(bytes) +
                " bytes of raw data can hold");
}

// A camera's loader that dislikes what it finds at the start of its data
// (a JPEG without its tables, say) returns without decoding and counts no
// error, leaving the picture as the memory it was given held. One that
// decoded its picture read at least a byte of its data for every 64
// photosites of it, but for a loader whose every coded byte was walked
// before it ran: that walk is its judge.
void check_picture_read(LibRaw &raw, const RawStream &stream, const std::string &where) {
  if (CameraLayoutCheck::walks_loader_data(raw)) return;
  if (picture_samples(raw) > kMostPhotositesPerByte * stream.bytes_found())
    throw Failure(where + ": the decoder did not decode the raw data: its loader returned without reading the "
                          "picture");
}

// The decoder takes a DNG's directories on trust; the road reads them
// first (see raw_layout.h), refuses one that cannot be a picture (see
// raw_route.h), and gives the decoder the raw image's directory alone (see
// dng_for_decoder.h).
void take_dng_layout(const RawFile &file, const RawLayout &layout, UnpackedRaw::State &state) {
  DngForDecoder dng = dng_for_decoder(file, layout, state.where);
  state.levels = layout.levels;
  state.stream = std::make_unique<RawStream>(state.file.fd, dng.file_bytes, dng.first_directory, std::move(dng.tail),
                                             RawStream::PartReads::buffered);
  LibRaw &raw = state.raw;
  if (int code = raw.open_datastream(state.stream.get())) fail(state, code);
  refuse_staggered_mosaic(raw, state.where);
  // The decoder widens its raw image to the active area: one larger than
  // the image reads rows of the wrong length.
  const auto &sizes = raw.imgdata.sizes;
  if (layout.width != sizes.raw_width || layout.height != sizes.raw_height)
    throw Failure(state.where + ": the active area lies outside the raw image");
}

// A camera's own format, which the decoder reads its own way, from the
// descriptor the road opened; `layout` is its TIFF raw image's, if any.
void take_camera_raw(const RawFile &file, const std::optional<RawLayout> &layout, UnpackedRaw::State &state) {
  state.stream = raw_stream_as_is(file, state.file.fd);
  LibRaw &raw = state.raw;
  state.layout_check.watch(raw);
  check_cr3_boxes(file, state.where);
  if (int code = raw.open_datastream(state.stream.get())) fail(state, code);
  // A DNG names its version in its first directory, where the road looks
  // for it; one the decoder finds elsewhere would pass unchecked.
  if (raw.imgdata.idata.dng_version != 0) {
    const bool tiff = TiffDirectory::big_endian_of(file.bytes(0, std::min<std::uint64_t>(file.size(), 8))).has_value();
    throw Failure(state.where + (tiff ? ": the DNG's first directory names no DNG version"
                                      : ": a DNG that is not a TIFF file, which is no raw the road reads"));
  }
  check_camera_claims(raw, file.size(), state.where);
  state.layout_check.check(raw, file, layout, *state.stream, state.where);
}

// Warnings of the decoder that mean part of the raw was not decoded: lossy
// JPEG data it has no library for. The others (a camera's white balance it
// could not read, a profile missing, images reordered) leave the samples as
// the file holds them. JPEG 2000 data (old cinema cameras' files), which it
// would decode only with a library of their own, it does not read at all:
// it finds no raw in such a file.
constexpr unsigned kWarningsOfMissingData = LIBRAW_WARN_NO_JPEGLIB;

// Levels the decoder would scale by that leave no picture: a black level
// at or above the white level makes every sample black.
void check_levels(const LibRaw &raw, const std::string &where) {
  const auto &colour = raw.imgdata.color;
  unsigned pattern = 0;
  const unsigned cells = std::min(colour.cblack[4] * colour.cblack[5], 4096u - 6u);
  for (unsigned i = 0; i < cells; ++i) pattern = std::max(pattern, colour.cblack[6 + i]);
  std::uint64_t black = 0;
  for (int c = 0; c < 4; ++c)
    black = std::max<std::uint64_t>(black, std::uint64_t{colour.black} + colour.cblack[c] + pattern);
  if (black >= colour.maximum)
    throw Failure(where + ": black level " + std::to_string(black) + " at or above the white level " +
                  std::to_string(colour.maximum));
}

// What was judged is what was decoded only while the file stays as it was
// read.
void check_unchanged(const UnpackedRaw::State &state) {
  if (!state.file.unchanged()) throw Failure(state.where + ": the file changed while it was read");
}

void let_go_of_file(UnpackedRaw::State &state) {
  state.stream->release();
  state.file.close();
}

}  // namespace

UnpackedRaw raw_folder_unpack_raw(const std::filesystem::path &path) {
  auto state = std::make_unique<UnpackedRaw::State>();
  state->where = path_text(path);
  const RawFile file = open_raw_file(path, state->where, state->file);
  LibRaw &raw = state->raw;
  raw.set_dataerror_handler(&EndOfFileFlag::note, &state->eof);
  configure_raw_decoder(raw.imgdata.params);
  const RawRoute route = RawRoute::of(file, state->where);
  route.check(file, state->where);
  if (route.reader == RawReader::dng)
    take_dng_layout(file, *route.layout, *state);
  else
    take_camera_raw(file, route.layout, *state);
  settle_decoder_demosaic(raw, state->where);
  state->stream->begin(RawStream::Step::unpack);
  if (int code = raw.unpack()) fail(*state, code);
  // A loader whose data, all in the file, end before its picture (and
  // which may have read on to the end of the file after them).
  if (state->stream->read_past_its_data()) throw Failure(raw_damaged_text(state->where));
  // A loader reads on past the end of a file cut short (or one whose
  // header claims more than it holds) as if its samples were there.
  if (state->stream->cut_short()) throw Failure(raw_cut_short_text(state->where));
  // The decoder counts the data it could not read (a piece past the end of
  // the file, a code its decompressor does not know) and goes on with zeros.
  if (raw.error_count() > 0) throw Failure(raw_damaged_text(state->where));
  if ((raw.imgdata.process_warnings & kWarningsOfMissingData) != 0)
    throw Failure(state->where + ": the raw data is of a kind the decoder cannot decode whole");
  if (route.reader == RawReader::camera) {
    check_picture_read(raw, *state->stream, state->where);
    state->layout_check.check_unpacked(raw, *state->stream, state->where);
  }
  if (state->levels) state->levels->take_varying_black_off(raw, state->where);
  check_levels(raw, state->where);
  check_unchanged(*state);
  // A back's calibration the develop reads from the file, which stays open
  // until then.
  if (!phase_one_calibration_read_in_develop(raw)) let_go_of_file(*state);
  return UnpackedRaw(std::move(state));
}

DecodedRaw raw_folder_develop_raw(UnpackedRaw unpacked, const DevelopedImageMaker &make_image) {
  DevelopRoom room;
  return raw_folder_develop_raw(std::move(unpacked), room, make_image);
}

DecodedRaw raw_folder_develop_raw(UnpackedRaw unpacked, DevelopRoom &room, const DevelopedImageMaker &make_image) {
  UnpackedRaw::State &state = *unpacked.state_;
  LibRaw &raw = state.raw;
  const bool camera = raw.imgdata.rawdata.raw_image != nullptr;
  count_common_black(raw);
  // The demosaic interpolates in colours balanced to the film base; the
  // image handed on is taken back to every channel at gain 1.
  const std::array<float, 3> gains = film_base_gains(raw);
  if (gains != std::array<float, 3>{1.0f, 1.0f, 1.0f}) configure_balanced_demosaic(raw.imgdata.params, gains);
  if (const std::optional<BayerMosaic> mosaic = BayerMosaic::of(raw)) {
    const auto develop_band = [&](std::size_t first, std::size_t last, DevelopRoom::Worker &worker) {
      return mosaic->develop(first, last, worker.band);
    };
    return DecodedRaw{take_rgb(develop_band, mosaic->rows(), mosaic->columns(), gains, make_image, room), camera};
  }
  const int code = raw.dcraw_process();
  if (state.file.fd >= 0) {
    check_unchanged(state);
    let_go_of_file(state);
  }
  if (code != 0) fail(state, code);
  if (raw.imgdata.idata.colors != 3) throw Failure(state.where + ": not an RGB raw");
  // The size is the one LibRaw gives for the picture it made: its steps for
  // a staggered mosaic and for non-square pixels make the picture anew at
  // other sizes than the sensor's, and the sensor's would read past its end.
  int width = 0, height = 0, colours = 0, bits = 0;
  raw.get_mem_image_format(&width, &height, &colours, &bits);
  const std::size_t h = static_cast<std::size_t>(std::max(height, 0)), w = static_cast<std::size_t>(std::max(width, 0));
  const auto *processed = raw.imgdata.image;
  const auto processed_rows = [&](std::size_t first, std::size_t, DevelopRoom::Worker &) { return processed + first * w; };
  return DecodedRaw{take_rgb(processed_rows, h, w, gains, make_image, room), camera};
}

DecodedRaw raw_folder_decode_raw(const std::filesystem::path &path) {
  return raw_folder_develop_raw(raw_folder_unpack_raw(path));
}

}  // namespace korvel
