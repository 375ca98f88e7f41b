// Judges detail at the scale of pixels on the detail roll (tools/synthetic/
// detail_scenes.h): false colour at a neutral chart's edges and in neutral
// fine texture, the strength of a coloured texture's colour cell by cell,
// the sharpness of a slanted edge and the colour noise of a smooth bright
// ground, each against the scene itself and against the careful user's
// result on the same raw: the decoder's AHD demosaic with the channels
// balanced to the film base first and two median passes on the colour
// differences after, inverted exactly with the generator's own film.
//
//   korvel-detail-check [--folder DIR] [--rolls NAME,...] [--size WxH] [--roads NAME,...]
//                       [--variants] [--crops DIR]
//
// Writes the rolls (detail_a and detail_a_x by default, 1800 × 1200) under
// DIR/rolls as korvel-positives-check does, and measures per frame:
//   scene     the truth itself, through the reference rendering;
//   careful   the careful user's;
//   decoder   the road's own raw decoder, inverted exactly, which tells the
//             demosaic's share from the rest of the road's;
//   ROAD      each road's exported TIFF of the frame, read from
//             DIR/out/ROLL/ROAD/TIFF, where korvel-positives-check --folder
//             DIR --size WxH --rolls ROLL --roads ROAD leaves it (run that
//             first); a road whose exports are missing is left out;
// with --variants also the decoder's demosaics in turn, unbalanced and
// balanced, for choosing one on figures.
// The figures (chroma is max − min of the sRGB-encoded channels, 0..1):
//   >0.10, p99   on the chart (its star and slanted edge; "fine" its lines
//                and dots, whose finest are past what any mosaic resolves)
//                and the neutral texture: the share of pixels with chroma
//                above 0.10 and the 99th percentile of chroma;
//   cell x       on the coloured texture: the mean over 8 × 8 cells of each
//                cell's mean chroma, as a multiple of the scene's;
//   rise         on the chart's slanted edge: the 10-90 % rise of its edge
//                profile, in pixels;
//   std, cell    on the smooth ground: the spread of the colour differences
//                (red less green, blue less green) over its pixels, and over
//                its 8 × 8 cells' means (blotches), the share of pink
//                pixels (red and blue both above green by more than 0.10)
//                and the ground's mean red less green and blue less green.
// --crops DIR writes, per source, 200 % crops of the chart's star, the
// textures' gravel and the smooth ground of the frames a stop over.
#include <libraw/libraw.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "comma_list.h"
#include "command_options.h"
#include "detail_scenes.h"
#include "patch_measure.h"
#include "raw_decode.h"
#include "raw_decoder_settings.h"
#include "scan_size.h"
#include "scene_set.h"

namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
namespace ms = korvel::measure;

// A positive and where it lies in the frame: its pixel (x, y) stands for
// the frame's pixel (x + left, y + top), in pixels of the frame.
struct Positive {
  ms::Picture picture;
  double left = 0, top = 0;
};

// The linear image a decoder makes of the whole raw, rows × columns × 3 in
// fractions of full scale.
struct Linear {
  std::size_t rows = 0, columns = 0;
  std::vector<float> samples;
};

Linear from_image16(const korvel::Image16 &image) {
  Linear out{image.rows, image.columns, std::vector<float>(image.rows * image.columns * 3)};
  for (std::size_t y = 0; y < image.rows; ++y) {
    const std::uint16_t *row = image.pixel_ptr(y, 0);
    for (std::size_t i = 0; i < image.columns * 3; ++i) out.samples[y * image.columns * 3 + i] = row[i] / 65535.0f;
  }
  return out;
}

// The decoder with the road's settings but demosaic `quality` (LibRaw's
// number), the mosaic's channels first brought to the film base's level
// when `balanced` (the gains taken off again after), and `medians` passes of
// its median filter on the colour differences.
Linear develop(const fs::path &raw_path, int quality, bool balanced, int medians, const syn::FilmStrip &strip) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  auto &p = raw->imgdata.params;
  korvel::configure_raw_decoder(p);
  p.user_qual = quality;
  p.med_passes = medians;
  if (raw->open_file(raw_path.c_str()) != 0 || raw->unpack() != 0)
    throw std::runtime_error("the decoder refused " + raw_path.string());
  float gains[4] = {1, 1, 1, 1};
  if (balanced) {
    // As a raw developer's own white balance does: the dimmest channel of
    // the film base is raised to the brightest's, the others in proportion.
    const float top = *std::max_element(strip.base.begin(), strip.base.end());
    for (int c = 0; c < 3; ++c) gains[c] = top / strip.base[c];
    gains[3] = gains[1];
    std::copy(std::begin(gains), std::end(gains), std::begin(p.user_mul));
  }
  if (raw->dcraw_process() != 0) throw std::runtime_error("the decoder could not develop " + raw_path.string());
  const std::size_t w = raw->imgdata.sizes.iwidth, h = raw->imgdata.sizes.iheight;
  const float least = *std::min_element(gains, gains + 3);
  Linear out{h, w, std::vector<float>(w * h * 3)};
  for (std::size_t i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) out.samples[i * 3 + c] = raw->imgdata.image[i][c] / 65535.0f * least / gains[c];
  return out;
}

// The frame of a decoded raw inverted exactly with the film that made it.
Positive exact_positive(const Linear &image, const syn::FilmStrip &strip) {
  const auto left = static_cast<std::size_t>(std::ceil(strip.frame_left));
  const auto top = static_cast<std::size_t>(std::ceil(strip.frame_top));
  const auto right = static_cast<std::size_t>(std::floor(strip.frame_right));
  const auto bottom = static_cast<std::size_t>(std::floor(strip.frame_bottom));
  Positive out{{bottom - top, right - left, {}}, left - strip.frame_left, top - strip.frame_top};
  out.picture.samples.resize(out.picture.rows * out.picture.columns * 3);
  for (std::size_t y = top; y < bottom; ++y)
    for (std::size_t x = left; x < right; ++x) {
      const float *s = &image.samples[(y * image.columns + x) * 3];
      const ms::Rgb v = ms::reference(syn::positive_from_light(strip, {s[0], s[1], s[2]}));
      std::copy(v.begin(), v.end(), &out.picture.samples[((y - top) * out.picture.columns + x - left) * 3]);
    }
  return out;
}

// The scene itself through the reference rendering, pixel for pixel.
Positive scene_positive(const syn::FilmStrip &strip) {
  const syn::LinearPicture &scene = *strip.photograph;
  Positive out{{scene.height, scene.width, std::vector<double>(scene.samples.size())}, 0, 0};
  for (std::size_t i = 0; i < scene.samples.size(); ++i) out.picture.samples[i] = ms::srgb_encode(scene.samples[i]);
  return out;
}

// The road's export of a frame cut at its true box: a plain crop of the
// raw (the detail roll is not skewed).
std::optional<Positive> road_positive(const fs::path &tiff, const syn::FilmStrip &strip) {
  if (!fs::exists(tiff)) return std::nullopt;
  Positive out{ms::read_tiff(tiff), 0, 0};
  // The cut starts at the frame's first whole pixel, as the truth's box.
  out.left = std::floor(strip.frame_left) - strip.frame_left;
  out.top = std::floor(strip.frame_top) - strip.frame_top;
  return out;
}

ms::Rgb at(const ms::Picture &p, std::size_t x, std::size_t y) {
  const double *s = &p.samples[(y * p.columns + x) * 3];
  return {s[0], s[1], s[2]};
}

// The picture's pixels whose centres lie in a box of the frame (fractions).
struct Span {
  std::size_t x0, y0, x1, y1;
};
Span span_of(const Positive &p, const syn::FrameBox &box, double frame_w, double frame_h) {
  auto clampx = [&](double v) { return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(p.picture.columns))); };
  auto clampy = [&](double v) { return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(p.picture.rows))); };
  return {clampx(std::ceil(box[0] * frame_w - p.left)), clampy(std::ceil(box[1] * frame_h - p.top)),
          clampx(std::floor(box[2] * frame_w - p.left)), clampy(std::floor(box[3] * frame_h - p.top))};
}

struct Figures {
  double over = -1, p99 = -1;          // neutral scenes (the chart's star and slanted edge)
  double fine_over = -1, fine_p99 = -1;  // the chart's lines and dots
  double cell_ratio = -1;              // coloured texture (against the scene)
  double cell_chroma = -1;             // coloured texture: its mean cell chroma
  double rise = -1;                    // chart
  double spread = -1, cell_spread = -1;  // smooth ground
  double pink = -1;                      // smooth ground: share of pink pixels
  std::array<double, 2> cast = {0, 0};   // smooth ground: its mean red less green, blue less green
};

// The share of pixels over the boxes with chroma above 0.10 and their 99th
// percentile of chroma.
void neutral_figures(const Positive &p, const std::vector<syn::FrameBox> &boxes, double fw, double fh, double &over,
                     double &p99) {
  std::vector<double> chroma;
  for (const syn::FrameBox &box : boxes) {
    const Span s = span_of(p, box, fw, fh);
    for (std::size_t y = s.y0; y < s.y1; ++y)
      for (std::size_t x = s.x0; x < s.x1; ++x) chroma.push_back(ms::chroma(at(p.picture, x, y)));
  }
  if (chroma.empty()) return;
  over = static_cast<double>(std::count_if(chroma.begin(), chroma.end(), [](double c) { return c > 0.10; })) /
         static_cast<double>(chroma.size());
  auto nth = chroma.begin() + static_cast<std::ptrdiff_t>(0.99 * (chroma.size() - 1));
  std::nth_element(chroma.begin(), nth, chroma.end());
  p99 = *nth;
}

// The mean over whole 8 × 8 cells of the frame (in its own pixel grid) of
// each cell's mean chroma.
double cell_chroma(const Positive &p, const syn::FrameBox &box, double fw, double fh) {
  const Span s = span_of(p, box, fw, fh);
  double sum = 0;
  std::size_t cells = 0;
  for (std::size_t y0 = s.y0; y0 + 8 <= s.y1; y0 += 8)
    for (std::size_t x0 = s.x0; x0 + 8 <= s.x1; x0 += 8) {
      double c = 0;
      for (std::size_t y = y0; y < y0 + 8; ++y)
        for (std::size_t x = x0; x < x0 + 8; ++x) c += ms::chroma(at(p.picture, x, y)) / 64;
      sum += c;
      ++cells;
    }
  return cells ? sum / cells : 0;
}

// The 10-90 % rise of the slanted edge's profile: every pixel near the edge
// placed at its distance across it, in bins of a quarter pixel.
double edge_rise(const Positive &p, double fw, double fh) {
  const syn::DetailLayout layout = syn::detail_layout();
  const syn::FrameBox &b = layout.slanted_edge;
  const double cx = (b[0] + b[2]) / 2 * fw, cy = (b[1] + b[3]) / 2 * fh;
  const double a = layout.edge_degrees * std::numbers::pi / 180;
  // The middle of the box down, clear of its corners.
  const syn::FrameBox inner = {b[0], b[1] + (b[3] - b[1]) * 0.2, b[2], b[3] - (b[3] - b[1]) * 0.2};
  const Span s = span_of(p, inner, fw, fh);
  constexpr int bins = 64;  // -8 .. +8 pixels
  std::vector<double> sum(bins, 0), count(bins, 0);
  for (std::size_t y = s.y0; y < s.y1; ++y)
    for (std::size_t x = s.x0; x < s.x1; ++x) {
      const double fx = x + 0.5 + p.left, fy = y + 0.5 + p.top;
      const double across = (fx - cx) * std::cos(a) - (fy - cy) * std::sin(a);
      const int bin = static_cast<int>(std::floor((across + 8) * 4));
      if (bin < 0 || bin >= bins) continue;
      sum[bin] += ms::luma(at(p.picture, x, y));
      count[bin] += 1;
    }
  std::vector<double> profile(bins);
  for (int i = 0; i < bins; ++i) profile[i] = count[i] > 0 ? sum[i] / count[i] : (i > 0 ? profile[i - 1] : 0);
  double low = 0, high = 0;
  for (int i = 0; i < 8; ++i) {
    low += profile[i] / 8;
    high += profile[bins - 1 - i] / 8;
  }
  auto crossing = [&](double share) {
    const double level = low + share * (high - low);
    for (int i = 1; i < bins; ++i)
      if (profile[i] >= level && profile[i - 1] < level)
        return (i - 1 + (level - profile[i - 1]) / (profile[i] - profile[i - 1])) / 4.0;
    return 0.0;
  };
  return crossing(0.9) - crossing(0.1);
}

// The spread of the colour differences over the box's pixels, and over its
// 8 × 8 cells' means.
void smooth_figures(const Positive &p, double fw, double fh, Figures &f) {
  const Span s = span_of(p, syn::detail_layout().smooth, fw, fh);
  auto spread = [](const std::vector<std::array<double, 2>> &d) {
    double mean[2] = {0, 0}, var = 0;
    for (const auto &v : d)
      for (int k = 0; k < 2; ++k) mean[k] += v[k] / d.size();
    for (const auto &v : d)
      for (int k = 0; k < 2; ++k) var += (v[k] - mean[k]) * (v[k] - mean[k]) / (2.0 * d.size());
    return std::sqrt(var);
  };
  std::vector<std::array<double, 2>> pixels, cells;
  double pink = 0;
  for (std::size_t y0 = s.y0; y0 + 8 <= s.y1; y0 += 8)
    for (std::size_t x0 = s.x0; x0 + 8 <= s.x1; x0 += 8) {
      std::array<double, 2> cell = {0, 0};
      for (std::size_t y = y0; y < y0 + 8; ++y)
        for (std::size_t x = x0; x < x0 + 8; ++x) {
          const ms::Rgb v = at(p.picture, x, y);
          pixels.push_back({v[0] - v[1], v[2] - v[1]});
          pink += std::min(v[0], v[2]) - v[1] > 0.10 ? 1 : 0;
          cell[0] += (v[0] - v[1]) / 64;
          cell[1] += (v[2] - v[1]) / 64;
        }
      cells.push_back(cell);
    }
  if (cells.empty()) return;
  f.spread = spread(pixels);
  f.cell_spread = spread(cells);
  f.pink = pink / static_cast<double>(pixels.size());
  for (const auto &d : pixels)
    for (int k = 0; k < 2; ++k) f.cast[k] += d[k] / static_cast<double>(pixels.size());
}

Figures figures(const std::string &scene, const Positive &p, const Positive &truth, double fw, double fh) {
  const syn::DetailLayout layout = syn::detail_layout();
  Figures f;
  if (scene == "detail_chart") {
    neutral_figures(p, {layout.star, layout.slanted_edge}, fw, fh, f.over, f.p99);
    neutral_figures(p, {layout.lines, layout.dots}, fw, fh, f.fine_over, f.fine_p99);
    f.rise = edge_rise(p, fw, fh);
  } else if (scene == "detail_texture") {
    neutral_figures(p, {layout.texture}, fw, fh, f.over, f.p99);
  } else if (scene == "detail_colour") {
    f.cell_chroma = cell_chroma(p, layout.texture, fw, fh);
    f.cell_ratio = f.cell_chroma / cell_chroma(truth, layout.texture, fw, fh);
  } else {
    smooth_figures(p, fw, fh, f);
  }
  return f;
}

std::string figure_text(const std::string &scene, const Figures &f) {
  char text[160];
  if (scene == "detail_chart")
    std::snprintf(text, sizeof text, ">0.10 %6.2f %%  p99 %.3f  rise %.2f  fine: >0.10 %6.2f %%  p99 %.3f",
                  100 * f.over, f.p99, f.rise, 100 * f.fine_over, f.fine_p99);
  else if (scene == "detail_texture")
    std::snprintf(text, sizeof text, ">0.10 %6.2f %%  p99 %.3f", 100 * f.over, f.p99);
  else if (scene == "detail_colour")
    std::snprintf(text, sizeof text, "cell chroma %.3f  x scene %.2f", f.cell_chroma, f.cell_ratio);
  else
    std::snprintf(text, sizeof text, "std %.4f  cell %.4f  pink %5.2f %%  cast %+.3f %+.3f", f.spread, f.cell_spread,
                  100 * f.pink, f.cast[0], f.cast[1]);
  return text;
}

// A 200 % crop of a box of the frame as an 8-bit PNG.
void write_crop(const fs::path &path, const Positive &p, const syn::FrameBox &box, double fw, double fh) {
  const Span s = span_of(p, box, fw, fh);
  const std::size_t w = (s.x1 - s.x0) * 2, h = (s.y1 - s.y0) * 2;
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(w * 3);
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const ms::Rgb v = at(p.picture, s.x0 + x / 2, s.y0 + y / 2);
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<png_byte>(std::lround(std::clamp(v[c], 0.0, 1.0) * 255));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

struct Variant {
  std::string name;
  int quality;
  bool balanced;
  int medians;
};

}  // namespace

int main(int argc, char **argv) {
  fs::path folder = fs::temp_directory_path() / "korvel-positives-check", crops;
  std::vector<std::string> roll_names = {"detail_a", "detail_a_x"}, road_names;
  unsigned width = 1800, height = 1200;
  bool variants = false;
  try {
    for (syn::CommandOptions options(argc, argv); options.next();) {
      const std::string &arg = options.argument();
      if (arg == "--folder") folder = options.value();
      else if (arg == "--rolls") roll_names = syn::comma_list(options.value());
      else if (arg == "--roads") road_names = syn::comma_list(options.value());
      else if (arg == "--crops") crops = options.value();
      else if (arg == "--variants") variants = true;
      else if (arg == "--size") {
        const syn::ScanSize size = syn::scan_size(options.value());
        width = size.width;
        height = size.height;
      } else {
        std::fprintf(stderr, "usage: korvel-detail-check [--folder DIR] [--rolls NAME,...] [--size WxH] "
                             "[--roads NAME,...] [--variants] [--crops DIR]\n");
        return 2;
      }
    }
    std::vector<Variant> chosen;
    if (variants)
      chosen = {{"ppg", 2, false, 0},     {"ppg_bal", 2, true, 0},  {"ppg_bal_m1", 2, true, 1},
                {"ppg_bal_m2", 2, true, 2}, {"ahd", 3, false, 0},     {"ahd_bal", 3, true, 0},
                {"dcb_bal_m1", 4, true, 1}};
    if (!crops.empty()) fs::create_directories(crops);
    for (const std::string &name : roll_names) {
      const syn::SetRoll roll = syn::set_roll_named(name);
      const fs::path raws = folder / "rolls" / roll.name;
      const std::vector<fs::path> files = syn::write_set_roll(raws, roll, width, height);
      std::printf("%s\n", roll.name.c_str());
      for (std::size_t i = 0; i < files.size(); ++i) {
        const syn::SetFrame &frame = roll.frames[i];
        syn::FilmStrip strip = syn::set_strip(roll.film, frame, width, height, roll.kind);
        const std::string &scene = frame.scene.name;
        const double fw = strip.frame_right - strip.frame_left, fh = strip.frame_bottom - strip.frame_top;
        std::vector<std::pair<std::string, Positive>> sources;
        sources.emplace_back("scene", scene_positive(strip));
        sources.emplace_back("careful", exact_positive(develop(files[i], 3, true, 2, strip), strip));
        sources.emplace_back("decoder",
                             exact_positive(from_image16(korvel::raw_folder_decode_raw(files[i]).image), strip));
        for (const Variant &v : chosen)
          sources.emplace_back(v.name, exact_positive(develop(files[i], v.quality, v.balanced, v.medians, strip), strip));
        for (const std::string &road : road_names) {
          const fs::path tiff = folder / "out" / roll.name / road / "TIFF" / (files[i].stem().string() + ".tif");
          if (std::optional<Positive> p = road_positive(tiff, strip)) sources.emplace_back(road, std::move(*p));
        }
        for (const auto &[source, positive] : sources)
          std::printf("  %-14s %+d  %-14s %s\n", scene.c_str(), frame.stops, source.c_str(),
                      figure_text(scene, figures(scene, positive, sources.front().second, fw, fh)).c_str());
        if (!crops.empty() && frame.stops == 1) {
          const syn::DetailLayout layout = syn::detail_layout();
          // 160 × 100 pixels of the star's centre, the gravel and the smooth
          // ground's middle.
          const double cx = (layout.star[0] + layout.star[2]) / 2, cy = (layout.star[1] + layout.star[3]) / 2;
          const syn::FrameBox box =
              scene == "detail_chart"    ? syn::FrameBox{cx - 80 / fw, cy - 50 / fh, cx + 80 / fw, cy + 50 / fh}
              : scene == "detail_smooth" ? syn::FrameBox{0.5 - 80 / fw, 0.45 - 50 / fh, 0.5 + 80 / fw, 0.45 + 50 / fh}
                                         : syn::FrameBox{layout.texture[0] + 0.02, 0.3,
                                                         layout.texture[0] + 0.02 + 160 / fw, 0.3 + 100 / fh};
          for (const auto &[source, positive] : sources)
            write_crop(crops / (roll.name + "_" + scene + "_" + source + ".png"), positive, box, fw, fh);
        }
      }
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-detail-check: %s\n", e.what());
    return 1;
  }
  return 0;
}
