#include "raw_folder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/partitioner.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <exception>
#include <memory>
#include <numeric>
#include <semaphore>

#include "c_strings.h"
#include "camera_by_header.h"
#include "common_frame_size.h"
#include "density.h"
#include "develop_room.h"
#include "failure.h"
#include "frame_ops.h"
#include "npy.h"
#include "output.h"
#include "raw_decode.h"
#include "text_case.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// The names of the raws cameras and backs write that the decoder reads (it
// knows a raw by its contents, whatever its name): the twenty of the
// common makes, then Kodak's DCR, DCS and K25, Imacon's and Hasselblad's
// FFF, Phase One's CAP, Minolta's MRW, Leica's RWL, Leica's and
// Panasonic's older RAW, Pentax's PTX, Olympus's ORI and Casio's BAY.
// Sigma's X3F and ARRI's ARI are not among them: the decoder is built
// without its Foveon reader and its readers of cinema cameras' files.
constexpr std::array<std::string_view, 31> kRawExtensions = {
    "dng", "nef", "nrw", "arw", "srf", "sr2", "cr2", "cr3", "crw", "raf", "orf",
    "rw2", "pef", "srw", "3fr", "iiq", "erf", "kdc", "mef", "mos", "dcr", "dcs",
    "k25", "fff", "cap", "mrw", "rwl", "raw", "ptx", "ori", "bay"};
// The raws the decoder knows by their names that it is built without a
// reader for.
constexpr std::array<std::string_view, 2> kUnreadRawExtensions = {"x3f", "ari"};
// The one name of them any file may carry (see camera_by_header.h): a file
// so named is a raw only when the decoder knows its camera by its header.
constexpr std::string_view kNameAnyFileMayCarry = "raw";

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string file_name_text(const fs::path &path) { return utf8_lossy(path.filename().native()); }

std::string extension_of(const fs::path &path) {
  std::string name = path.filename().native();
  std::size_t dot = name.rfind('.');
  // No extension: no dot, a dot only as the first character, or "..".
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot + 1);
}

// Whether the file's extension is one of `extensions`, letters of either case alike.
template <std::size_t N>
bool has_extension_of(const fs::path &path, const std::array<std::string_view, N> &extensions) {
  const std::string ext = extension_of(path);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](std::string_view raw) { return equals_ascii_nocase(ext, raw); });
}

}  // namespace

bool has_raw_extension(const fs::path &path) { return has_extension_of(path, kRawExtensions); }

bool has_unread_raw_extension(const fs::path &path) { return has_extension_of(path, kUnreadRawExtensions); }

std::vector<fs::path> raw_folder_list(const fs::path &folder, std::vector<fs::path> *left_out) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path &path = it->path();
    std::error_code type_error;
    if (!fs::is_regular_file(path, type_error)) continue;  // follows symbolic links
    std::string name = file_name_text(path);
    if (name.starts_with(".")) continue;
    if (has_raw_extension(path) && (!equals_ascii_nocase(extension_of(path), kNameAnyFileMayCarry) || camera_by_header(path)))
      files.push_back(path);
    else if (left_out)
      left_out->push_back(path);
  }
  if (left_out) std::sort(left_out->begin(), left_out->end());
  // Stable: names with the same key keep the listing's order.
  std::vector<std::pair<std::string, fs::path>> keyed;
  keyed.reserve(files.size());
  for (auto &path : files) keyed.emplace_back(unicode_lower(file_name_text(path)), std::move(path));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  files.clear();
  for (auto &[key, path] : keyed) files.push_back(std::move(path));
  return files;
}

std::string scan_cache_name(std::size_t index, const char *extension) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "scan_%03zu.%s", index, extension);
  return buf;
}

namespace {

constexpr std::size_t kNpyBuffer = 8 * 1024;
constexpr std::uint8_t kPreviewQuality = 90;

using Histogram = std::vector<std::uint64_t>;  // counts of each 16-bit value

// The rank round((n − 1) × p), halves away from zero.
std::uint64_t rank_of(std::uint64_t n, double p) {
  return static_cast<std::uint64_t>(std::round(static_cast<double>(n - 1) * p));
}

// The value at `rank` when the histogram's values are taken in `order`.
std::uint16_t value_at_rank(const Histogram &histogram, const std::vector<std::uint16_t> &order, std::uint64_t rank) {
  std::uint64_t seen = 0;
  for (std::uint16_t v : order) {
    seen += histogram[v];
    if (seen > rank) return v;
  }
  return order.back();
}

std::vector<std::uint16_t> ascending_values() {
  std::vector<std::uint16_t> order(kLut16Length);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// The 16-bit values in the order of their densities, lowest first. Density
// falls as the value rises, so the values from the highest down are in that
// order already and no sort is needed (sorting 65536 values per channel was
// most of a preview's fixed cost). Values of equal density may come in
// another order than a stable sort gives, which does not matter: only their
// density is read at a rank. Should rounding ever make the table rise
// somewhere, the values are sorted.
std::vector<std::uint16_t> values_by_density(const std::vector<float> &density) {
  std::vector<std::uint16_t> order = ascending_values();
  if (std::is_sorted(density.rbegin(), density.rend())) {
    std::reverse(order.begin(), order.end());
  } else {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return density[a] < density[b]; });
  }
  return order;
}

// Writes the 1:8 sample of the scan.
void write_sample(const fs::path &path, const Image16 &small) {
  NpyWriter writer(path, {small.rows, small.columns, 3}, kNpyBuffer);
  for (std::size_t i = 0; i < small.rows; ++i) writer.write({small.pixel_ptr(i, 0), small.columns * 3});
  writer.close();
}

}  // namespace

std::array<float, 3> box_base_level(const Image16 &image, const SkewedBox &box) {
  std::array<Histogram, 3> histograms;
  for (auto &h : histograms) h.assign(kLut16Length, 0);
  std::uint64_t n = 0;
  for (std::uint64_t y = box.top; y < box.bottom && y < image.rows; y += 4) {
    for (std::uint64_t x = box.left; x < box.right && x < image.columns; x += 4) {
      for (std::size_t c = 0; c < 3; ++c) ++histograms[c][image.at(y, x, c)];
      ++n;
    }
  }
  std::array<float, 3> base{};
  if (n == 0) return base;
  static const std::vector<std::uint16_t> ascending = ascending_values();
  for (std::size_t c = 0; c < 3; ++c)
    base[c] = static_cast<float>(value_at_rank(histograms[c], ascending, rank_of(n, 0.999)));
  return base;
}

std::uint64_t scan_preview_step(std::uint64_t h, std::uint64_t w) {
  const std::uint64_t longest = std::max(h, w);
  return std::max<std::uint64_t>((longest + 2999) / 3000, 1);
}

namespace {

// How often each 16-bit value of each channel comes among the samples the
// preview shows: inside the box, and outside it.
struct PreviewCounts {
  std::array<Histogram, 3> in_box, outside;
  std::uint64_t n_box = 0, n_outside = 0;
};

// Counts every sample the preview shows in one pass over the image, each
// pixel read once for its three channels. The box's samples of a row are
// the columns j with left <= j·k < right, one run of them.
PreviewCounts preview_counts(const Image16 &image, std::uint64_t k, const SkewedBox &box) {
  const std::size_t rows = (image.rows + k - 1) / k, columns = (image.columns + k - 1) / k;
  const std::size_t first_in = std::min<std::uint64_t>((box.left + k - 1) / k, columns);
  const std::size_t end_in = std::max<std::size_t>(std::min<std::uint64_t>((box.right + k - 1) / k, columns), first_in);
  PreviewCounts counts;
  for (std::size_t c = 0; c < 3; ++c) {
    counts.in_box[c].assign(kLut16Length, 0);
    counts.outside[c].assign(kLut16Length, 0);
  }
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(k) * image.column_stride, cs = image.channel_stride;
  const auto count = [&](std::array<Histogram, 3> &histograms, const std::uint16_t *pixel, std::size_t n) {
    std::uint64_t *h0 = histograms[0].data(), *h1 = histograms[1].data(), *h2 = histograms[2].data();
    for (std::size_t j = 0; j < n; ++j, pixel += step) ++h0[pixel[0]], ++h1[pixel[cs]], ++h2[pixel[2 * cs]];
  };
  for (std::size_t i = 0; i < rows; ++i) {
    const std::uint64_t y = i * k;
    const std::uint16_t *row = image.pixel_ptr(y, 0);
    if (y < box.top || y >= box.bottom || first_in == end_in) {
      count(counts.outside, row, columns);
      counts.n_outside += columns;
      continue;
    }
    count(counts.outside, row, first_in);
    count(counts.in_box, row + static_cast<std::ptrdiff_t>(first_in) * step, end_in - first_in);
    count(counts.outside, row + static_cast<std::ptrdiff_t>(end_in) * step, columns - end_in);
    counts.n_box += end_in - first_in;
    counts.n_outside += columns - (end_in - first_in);
  }
  return counts;
}

// The 8-bit value of every possible sample of one channel of the scan's
// preview: the density against the base, stretched between the 0.5 % and
// 99.5 % points of the samples the preview shows inside the box, or, when
// none lies inside it, of all of them (those outside the box are then all).
std::vector<std::uint8_t> scan_preview_bytes(const PreviewCounts &counts, float base, std::size_t ch) {
  // The density of every possible sample against the base.
  const std::vector<float> density = density_against_base(base);
  const Histogram &chosen = counts.n_box > 0 ? counts.in_box[ch] : counts.outside[ch];
  const std::uint64_t n = counts.n_box > 0 ? counts.n_box : counts.n_outside;

  float lo = 0.0f, span = 0.001f;
  if (n > 0) {
    const std::vector<std::uint16_t> by_density = values_by_density(density);
    lo = density[value_at_rank(chosen, by_density, rank_of(n, 0.005))];
    const float hi = density[value_at_rank(chosen, by_density, rank_of(n, 0.995))];
    span = std::max(hi - lo, 0.001f);
  }

  std::vector<std::uint8_t> byte(kLut16Length);
  for (std::size_t v = 0; v < kLut16Length; ++v) {
    const float t = std::clamp((density[v] - lo) / span, 0.0f, 1.0f);
    byte[v] = static_cast<std::uint8_t>(std::min(std::round(255.0f * std::pow(t, 0.8f)), 255.0f));
  }
  return byte;
}

}  // namespace

Image8 scan_preview_image(const Image16 &image, std::uint64_t k, const std::array<float, 3> &base,
                          const SkewedBox &box) {
  KORVEL_CHECK(k >= 1);
  const std::size_t rows = (image.rows + k - 1) / k, columns = (image.columns + k - 1) / k;
  const PreviewCounts counts = preview_counts(image, k, box);
  // Each channel's values are its own: the channels are worked out side by
  // side, then every pixel is looked up in one pass.
  std::array<std::vector<std::uint8_t>, 3> bytes;
  tbb::parallel_for(std::size_t{0}, std::size_t{3},
                    [&](std::size_t ch) { bytes[ch] = scan_preview_bytes(counts, base[ch], ch); });
  Image8 preview = Image8::zeros(rows, columns, 3);
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(k) * image.column_stride, cs = image.channel_stride;
  const std::uint8_t *b0 = bytes[0].data(), *b1 = bytes[1].data(), *b2 = bytes[2].data();
  tbb::parallel_for(std::size_t{0}, rows, [&](std::size_t i) {
    const std::uint16_t *pixel = image.pixel_ptr(i * k, 0);
    std::uint8_t *out = preview.pixel_ptr(i, 0);
    for (std::size_t j = 0; j < columns; ++j, pixel += step, out += 3) {
      out[0] = b0[pixel[0]];
      out[1] = b1[pixel[cs]];
      out[2] = b2[pixel[2 * cs]];
    }
  });
  return preview;
}

namespace {

// A raw decoded, with the identity its file had before decoding and, when
// it was developed straight into its kept file, that file.
struct DecodedFile {
  DecodedRaw raw;
  std::optional<RawIdentity> identity;
  std::shared_ptr<const DecodedScan> kept;
};

// A raw read and unpacked, with the identity its file had before.
struct UnpackedFile {
  std::optional<RawIdentity> identity;
  UnpackedRaw raw;
};

UnpackedFile unpack_file(const fs::path &path) {
  // The identity first: a file replaced while it is decoded is not taken for
  // the one decoded.
  std::optional<RawIdentity> identity = RawIdentity::of(path);
  return {identity, raw_folder_unpack_raw(path)};
}

// Develops the raw into the file that keeps it for the cut where one can be
// made, else into an image of its own (kept afterwards if it can be).
DecodedFile develop_file(UnpackedFile file, DevelopRoom &room, const fs::path &work) {
  DecodedFile decoded{{}, file.identity, nullptr};
  decoded.raw = raw_folder_develop_raw(std::move(file.raw), room, [&](std::size_t rows, std::size_t columns) {
    if (file.identity)
      if (std::optional<DecodedScan::Fresh> fresh = DecodedScan::make(rows, columns, 3, *file.identity, work)) {
        decoded.kept = std::move(fresh->scan);
        return std::move(fresh->image);
      }
    return Image16::zeros(rows, columns, 3);
  });
  return decoded;
}

// The frame's box and film base of a decoded scan, set in `scan`.
SkewedBox find_scan_box(Scan &scan, const Image16 &image, const Image16 &small) {
  SkewedBox box{0, scan.h, 0, scan.w, 0.0f};
  std::optional<std::array<float, 3>> base;
  // A linear DNG is searched too: one made from a photograph of the film
  // shows film base and holder around the frame, and taking them for picture
  // misleads the roll's balance and levels. Its box is taken only where the
  // search saw bare film base on two opposite sides of the frame; a scanner's
  // DNG, already cut to its frame, keeps the whole image even when a flat
  // shadow along one side looks like base.
  const FoundFrame found = find_frame(image, small);
  if (scan.camera || found.surrounded) {
    box = found.box;
    base = found.base;
    scan.framed = true;
  }
  scan.base = base ? *base : box_base_level(image, box);
  scan.top = box.top;
  scan.bottom = box.bottom;
  scan.left = box.left;
  scan.right = box.right;
  scan.angle = box.angle;
  return box;
}

// The rest of a scan once its raw is decoded: keeps the decoded image for the
// cut, finds the frame and base, writes scan_NNN.npy and scan_NNN.jpg, then
// counts it in `done` and reports progress.
Scan finish_scan(std::size_t index, const fs::path &path, const fs::path &work, const DecodedFile &file,
                 const Progress &progress, std::atomic<std::size_t> &done, std::size_t total) {
  Scan scan;
  scan.path = path;
  scan.npy_path = work / scan_cache_name(index, "npy");
  scan.jpg_path = work / scan_cache_name(index, "jpg");

  const Image16 &image = file.raw.image;
  scan.camera = file.raw.camera;
  scan.h = image.rows;
  scan.w = image.columns;
  // The kept copy, the frame search and the two cache files need only the
  // decoded image: they run side by side.
  tbb::parallel_invoke(
      [&] {
        scan.decoded = file.kept;
        if (!scan.decoded && file.identity) scan.decoded = DecodedScan::keep(image, *file.identity, work);
      },
      [&] {
        const Image16 small = small_image(image);
        const SkewedBox box = find_scan_box(scan, image, small);
        tbb::parallel_invoke(
            [&] { write_sample(scan.npy_path, small); },
            [&] {
              write_jpeg(scan.jpg_path, scan_preview_image(image, scan_preview_step(scan.h, scan.w), scan.base, box),
                         kPreviewQuality);
            });
      });

  const std::size_t d = ++done;
  if (progress.present())
    report_progress(progress, "Read " + std::to_string(d) + "/" + std::to_string(total),
                    static_cast<double>(d) / static_cast<double>(total));
  return scan;
}

// The scan's preview made again for its present box, from the decoded image
// kept for the cut; left as it was when none is kept.
void rewrite_preview(const Scan &scan) {
  if (!scan.decoded) return;
  const std::optional<Image16> image = scan.decoded->image_if_unchanged(scan.path);
  if (!image) return;
  const SkewedBox box{scan.top, scan.bottom, scan.left, scan.right, scan.angle};
  write_jpeg(scan.jpg_path, scan_preview_image(*image, scan_preview_step(scan.h, scan.w), scan.base, box),
             kPreviewQuality);
}

}  // namespace

std::vector<Scan> raw_folder_open(const std::vector<fs::path> &files, const fs::path &work,
                                  const Progress &progress) {
  const std::size_t total = files.size();
  std::vector<Scan> scans(total);
  std::vector<std::exception_ptr> failures(total);
  std::atomic<std::size_t> done{0};
  // Exactly two files are developed at a time (each develop works on the
  // pool itself): developing builds the full-size images. Reading and
  // unpacking the next files, and the rest of each file's work (the kept
  // copy, the frame search, the cache files), run beside them, so that the
  // two developers go straight on with the next files. At most four files are
  // in hand at once, which bounds the images held.
  constexpr std::size_t kDevelopers = 2, kInHand = 4;
  std::counting_semaphore<kDevelopers> developers(kDevelopers);
  struct Developer {
    std::counting_semaphore<kDevelopers> &slots;
    explicit Developer(std::counting_semaphore<kDevelopers> &s) : slots(s) { slots.acquire(); }
    ~Developer() { slots.release(); }
  };
  struct Item {
    std::size_t index = 0;
    std::shared_ptr<const DecodedFile> file;
  };
  DevelopRoom room;
  std::size_t next = 0;
  tbb::parallel_pipeline(
      kInHand,
      tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                          [&](tbb::flow_control &control) -> std::size_t {
                                            if (next == total) control.stop();
                                            return next++;
                                          }) &
          tbb::make_filter<std::size_t, Item>(tbb::filter_mode::parallel,
                                              [&](std::size_t i) {
                                                Item item{i, nullptr};
                                                try {
                                                  UnpackedFile unpacked = unpack_file(files[i]);
                                                  const Developer developer(developers);
                                                  item.file = std::make_shared<const DecodedFile>(
                                                      develop_file(std::move(unpacked), room, work));
                                                } catch (...) {
                                                  failures[i] = std::current_exception();
                                                }
                                                return item;
                                              }) &
          tbb::make_filter<Item, void>(tbb::filter_mode::parallel, [&](const Item &item) {
            if (!item.file) return;
            try {
              scans[item.index] = finish_scan(item.index, files[item.index], work, *item.file, progress, done, total);
            } catch (...) {
              failures[item.index] = std::current_exception();
            }
          }));
  for (const auto &failure : failures)
    if (failure) std::rethrow_exception(failure);
  // A box given the roll's frame size gets its preview again: the preview's
  // tones are stretched over the box.
  for (std::size_t i : fit_to_common_frame_size(scans)) rewrite_preview(scans[i]);
  return scans;
}

}  // namespace korvel
