// The ribbon: the frames of a folder of raws cut out, straightened, turned
// upright, scaled to one common width and converted into film-scanner-like
// 16-bit counts, one frame after the other along a single strip that is
// written as a ".npy" array. From then on the roll is handled like a film
// scanner's stored scan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <tbb/task_arena.h>

#include "frame_finding.h"
#include "image.h"
#include "mapped_file.h"
#include "pixel_maps.h"
#include "raw_folder.h"

namespace korvel {

class ImagePool;

// The ribbon value of bare film base in channels 0, 1, 2.
inline constexpr std::array<float, 3> kRibbonFilmBase = {7200.0f, 15000.0f, 27000.0f};

// Receives the progress of a long step: a step text and a fraction 0..1.
// An empty function means nobody listens.
using StepReport = std::function<void(std::string_view step, double fraction)>;

// One frame's place in the ribbon: rows [start, end).
struct RibbonExtent {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const RibbonExtent &) const = default;
};

// How one confirmed box becomes a piece of the ribbon.
struct RibbonFrame {
  SkewedBox box;           // the crop, clamped to its scan
  bool turned = false;     // more than a tenth taller than wide: turned a quarter
  std::uint64_t length = 0;  // rows along the ribbon
};

// The geometry of the whole ribbon.
struct RibbonLayout {
  std::vector<RibbonFrame> frames;
  std::vector<RibbonExtent> extents;
  std::uint64_t length = 0;  // T, the rows of the ribbon
  std::uint64_t width = 0;   // Wr, the columns of the ribbon
};

// Clamps every crop to its scan and lays the frames end to end.
RibbonLayout ribbon_layout(const std::vector<Scan> &scans, const std::vector<SkewedBox> &crops);

// What the camera raws of the roll look like as densities: reference density
// per channel, the median of the mean density and the spread above it.
struct CameraStatistics {
  std::array<float, 3> reference{};  // A: the roll's median density per channel
  float mean_reference = 0.0f;       // Mref
  float spread = 1.0f;               // P − Mref
  // The film's neutral axis: a grey of mean density L has density
  // axis_offset + axis_slope × L in each channel (after the red gain). The
  // layers differ in contrast, so a grey's channels are not equal; the
  // identity when nothing is known.
  std::array<float, 3> axis_offset{0.0f, 0.0f, 0.0f};
  std::array<float, 3> axis_slope{1.0f, 1.0f, 1.0f};
};

// Fits the neutral axis of `stats` to the roll's near-neutral samples
// (densities per channel after the red gain, one list each): each channel
// as a straight line over the samples' mean density, read again from the
// samples near the line found so far, in narrowing reaches, until it stays
// put at each. It starts from the line of the ratios between the channels
// that most samples share over the widest range of densities, the film's
// greys (then in the narrower reaches only), or else from the line of equal
// channels. Leaves the identity when neither the ratios nor the widest
// reach find enough samples over a range of densities; a narrower reach
// that finds too few keeps the line found before it.
void fit_neutral_axis(const std::array<std::vector<float>, 3> &densities, CameraStatistics &stats);

// Gathered from the 1:8 sample files of the camera scans, inside each
// frame's box. Throws the sample reader's failure.
CameraStatistics camera_statistics(const std::vector<Scan> &scans, const std::vector<RibbonFrame> &frames);

// The median base of the linear raws (three samples per pixel), if any.
std::optional<std::array<float, 3>> common_linear_base(const std::vector<Scan> &scans);

// How the pixels of one frame become ribbon values.
struct RibbonConversion {
  std::array<float, 3> base{};  // the film base the densities are taken against
  bool camera = false;          // a camera raw: gain 1.3 on the first channel and tone shaping
  CameraStatistics stats;
};

// The shaped densities of a camera pixel: the mean density through a curve
// of slope 1.2 easing to 1 above the reference, the pixel's departure from
// the film's neutral axis at its density kept as it is (a print may be
// steeper than the scene in its tones; its colours need not follow). Single
// precision throughout. Taken about the channels' mean instead, a grey of a
// film whose layers differ in contrast (not equal in its channels) would
// leave the axis as its tone moved: the grey axis bent, a cast that no
// balance of gains and offsets takes off at every level.
std::array<float, 3> shape_camera_density(const std::array<float, 3> &d, const CameraStatistics &stats);

// trunc(min(300 + 10^(−d) × (film-base scale − 300), 65535)); 0 for NaN.
// The light above the scanner's black offset falls with the density, so the
// density table reads back d above the base at every density instead of
// taking the densest tenth of a decade for opaque film.
std::uint16_t ribbon_value(float density, std::size_t channel);

// `ribbon_value` of `count` densities of one channel into `out`, the same
// values, most of them without a call to the library's power.
void ribbon_values(const float *density, std::size_t count, std::size_t channel, std::uint16_t *out);

// The density of every 16-bit sample of one channel before the camera
// shaping: gain × log10(max(base, 1) ÷ max(v, 1)), the gain 1.3 on a camera's
// red channel and 1 elsewhere.
std::vector<float> channel_densities(const RibbonConversion &conversion, std::size_t channel);

// One pixel's ribbon values (the same results as the frame renderer's tables).
std::array<std::uint16_t, 3> ribbon_pixel(const std::array<std::uint16_t, 3> &v, const RibbonConversion &conversion);

// The box's content turned upright by its angle, bilinear, as a new compact
// image of (bottom − top) × (right − left); a plain copy when the angle is 0.
Image16 straighten_frame(const Image16 &image, const SkewedBox &box);

// The frame's pixels converted into a zero-filled block of `length` ribbon
// rows of `width` columns (the image has at least `width` columns; rows past
// its end stay 0).
Image16 convert_frame(const Image16 &image, const RibbonConversion &conversion, std::size_t length,
                      std::size_t width);

// `convert_frame` of `straighten_frame(image, box)`, first scaled to `width`
// where it is not that wide, in one pass: the frame is never held between
// the steps.
Image16 convert_upright_frame(const Image16 &image, const SkewedBox &box, const RibbonConversion &conversion,
                              std::size_t length, std::size_t width);

// A quarter turn clockwise: the left edge becomes the top.
Image16 turn_quarter_clockwise(const Image16 &image);

// Resized bilinearly to `width` columns and the rows that keep its shape.
Image16 scale_to_width(const Image16 &image, std::uint64_t width);

// A ribbon file that one cut wrote, open for reading. It keeps that cut's
// content even after a later cut has put another file in its place.
class RibbonFile {
 public:
  RibbonFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  ~RibbonFile();
  RibbonFile(const RibbonFile &) = delete;
  RibbonFile &operator=(const RibbonFile &) = delete;

  int fd() const { return fd_; }
  const std::filesystem::path &path() const { return path_; }

 private:
  int fd_;
  std::filesystem::path path_;
};

// A read-only mapping of the whole ribbon file, unmapped with the last
// reference. Throws "<path>: <system text>" when the file cannot be mapped.
std::shared_ptr<const MappedFile> map_ribbon_file(const RibbonFile &file);

// What making the ribbon gives back.
struct RibbonCut {
  std::vector<RibbonExtent> extents;  // per frame, in scan order
  std::vector<std::int32_t> rotations;  // per frame: 270 when turned, else 0
  std::uint64_t length = 0;  // T
  std::uint64_t width = 0;   // Wr
  std::shared_ptr<const RibbonFile> file;  // the file just written, open for reading
};

// The context in which frames are rendered into the ribbon.
struct RibbonJob {
  const std::vector<Scan> &scans;
  RibbonLayout layout;
  std::vector<RibbonConversion> conversions;  // per frame
  // Where the per-row work of a frame (straightening, turning, scaling,
  // converting) runs: the pool of the thread that asked for the ribbon, so
  // that the two frames in hand are worked on by every core. None: the pool
  // the frame is rendered in.
  tbb::task_arena *row_pool = nullptr;
  // Where the frames' ribbon rows are made: blocks reused from frame to
  // frame. None: fresh blocks.
  ImagePool *blocks = nullptr;
};

// Lays out the ribbon and works out how each frame's pixels convert. Reads
// the camera scans' sample files.
RibbonJob plan_ribbon(const std::vector<Scan> &scans, const std::vector<SkewedBox> &crops);

// Decodes the frame's raw again at full size and renders its ribbon rows:
// length × width × 3 samples. Throws the decoder's failure, or
// "<path>: changed since the folder was opened".
Image16 render_ribbon_frame(const RibbonJob &job, std::size_t i);

// Writes the ribbon of the confirmed crops (one per scan) to `ribbon_path`.
// The file is written under a fresh name beside it and renamed into place
// when complete, so whoever still maps an earlier ribbon keeps reading that
// one's unchanged content. Frames are decoded two at a time on a pool of two
// workers of its own, their per-row work runs on the caller's pool, and
// "Framing <n>/<N>" is reported before each pair.
RibbonCut make_ribbon(const std::vector<Scan> &scans, const std::vector<SkewedBox> &crops,
                      const std::filesystem::path &ribbon_path, const StepReport &progress);

}  // namespace korvel
