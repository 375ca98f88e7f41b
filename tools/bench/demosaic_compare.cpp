// The camera-raw decoder's demosaicing methods side by side on a negative
// of fine texture: each one's time on one core and its errors against the
// same strip written as a linear DNG (three samples per pixel, nothing to
// interpolate). Not a test: run it by hand (OMP_NUM_THREADS=1 keeps the
// decoder on one core) and read the figures.
//
//   korvel-demosaic-compare [--size WxH] [--noise F] [--balanced]
//
// The frame holds three scenes side by side: a neutral zone plate (rings
// ever finer towards its edge, a print's fine detail), stripes of saturated
// colours two to eight pixels wide (a fabric's weave), and thin neutral
// lines on a light ground at every angle (hair, text). Errors are taken in
// density (log10 of the light), the measure the inversion works in:
// "detail" is the RMS error of each channel's density, "false colour" the
// RMS error of the channels' density differences on the two neutral scenes,
// where a demosaic's zipper and colour fringes show. The decoder settings
// are the road's (raw colour, no white balance, scaled between the file's
// black and white levels). "flat noise" is the spread a demosaic leaves on
// a flat dense grey with a camera's noise, as a multiple of the linear
// twin's. --balanced evens out the mosaic's colours (each colour's
// brightest photosite, the film base, to one level) before the demosaic
// and takes the gains back off after it. The last line is the road's own
// decoder.
#include <libraw/libraw.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "dng.h"
#include "raw_decode.h"
#include "raw_decoder_settings.h"
#include "film_strip.h"
#include "photograph.h"
#include "scan_size.h"

namespace fs = std::filesystem;
using namespace korvel::synthetic;

namespace {

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// The three scenes, each a third of the frame across.
LinearPicture fine_texture(std::uint32_t width, std::uint32_t height) {
  LinearPicture picture{width, height, std::vector<float>(static_cast<std::size_t>(width) * height * 3)};
  const double third = width / 3.0;
  const Rgb stripes[] = {{0.55f, 0.06f, 0.05f}, {0.06f, 0.40f, 0.08f}, {0.05f, 0.08f, 0.50f}, {0.60f, 0.50f, 0.05f}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      float *out = &picture.samples[(static_cast<std::size_t>(y) * width + x) * 3];
      Rgb scene;
      if (x < third) {
        // Rings whose frequency rises to about 0.45 cycles a pixel at the edge.
        const double dx = x + 0.5 - third / 2, dy = y + 0.5 - height / 2.0;
        const double r2 = dx * dx + dy * dy, reach = std::min(third, static_cast<double>(height)) / 2;
        const double v = 0.18 * std::pow(4.0, std::sin(std::numbers::pi * 0.45 * r2 / reach));
        scene = {static_cast<float>(v), static_cast<float>(v), static_cast<float>(v)};
      } else if (x < 2 * third) {
        // Bands of stripe widths 2, 3, 4 and 8 pixels down the frame.
        const std::uint32_t band = std::min<std::uint32_t>(3, y * 4 / height);
        const std::uint32_t widths[] = {2, 3, 4, 8};
        const std::uint32_t stripe = (x / widths[band]) % 4;
        scene = stripes[stripe];
      } else {
        // Lines a pixel or two wide, at angles from 0 to 180 degrees.
        const double cx = x + 0.5 - 2.5 * third, cy = y + 0.5 - height / 2.0;
        const double angle = std::atan2(cy, cx);
        const double spoke = std::fmod(angle * 24 / std::numbers::pi + 48, 1.0);
        const bool line = spoke < 0.08 + 0.04 * std::hypot(cx, cy) / height;
        const float v = line ? 0.03f : 0.55f;
        scene = {v, v, v};
      }
      std::copy(scene.begin(), scene.end(), out);
    }
  }
  return picture;
}

struct Decoded {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint16_t> rgb;
  double seconds = 0;
};

// The road's decoder settings with the given demosaic (LibRaw's quality
// number), one thread.
Decoded develop(std::vector<std::uint8_t> file, int quality, bool balanced) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  auto &p = raw->imgdata.params;
  korvel::configure_raw_decoder(p);
  p.user_qual = quality;
  if (raw->open_buffer(file.data(), file.size()) != 0 || raw->unpack() != 0) fail("the decoder refused the raw");
  float gains[4] = {1, 1, 1, 1};
  if (balanced && raw->imgdata.idata.filters != 0) {
    // Each colour's brightest photosite (the bare film base) brought to the
    // same level before the demosaic, and taken back after it.
    const auto &s = raw->imgdata.sizes;
    unsigned brightest[4] = {0, 0, 0, 0};
    for (unsigned y = 0; y < s.height; ++y)
      for (unsigned x = 0; x < s.width; ++x) {
        const int c = raw->COLOR(static_cast<int>(y), static_cast<int>(x));
        const unsigned v = raw->imgdata.rawdata.raw_image[(y + s.top_margin) * s.raw_width + x + s.left_margin];
        brightest[c] = std::max(brightest[c], v);
      }
    const double black = raw->imgdata.color.black;
    double top = 0;
    for (int c = 0; c < 4; ++c) top = std::max(top, brightest[c] - black);
    for (int c = 0; c < 4; ++c) gains[c] = static_cast<float>(top / std::max(1.0, brightest[c] - black));
    std::copy(std::begin(gains), std::end(gains), std::begin(p.user_mul));
  }
  const auto start = std::chrono::steady_clock::now();
  if (raw->dcraw_process() != 0) fail("the decoder could not develop the raw");
  Decoded out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.width = raw->imgdata.sizes.iwidth;
  out.height = raw->imgdata.sizes.iheight;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(out.width) * out.height; ++i)
    for (int c = 0; c < 3; ++c)
      out.rgb[i * 3 + c] = static_cast<std::uint16_t>(std::lround(raw->imgdata.image[i][c] / gains[c]));
  return out;
}

// Per scene (zone plate, stripes, lines): the RMS density error over the
// three channels, and on the neutral scenes the RMS error of the channels'
// density differences.
struct Errors {
  double detail[3] = {0, 0, 0};
  double false_colour[3] = {0, 0, 0};
};

// Errors of `test` against `truth` over the frame, its scenes' seams and
// borders left out.
Errors errors(const Decoded &test, const Decoded &truth, const FilmStrip &strip) {
  const auto density = [](std::uint16_t v) { return std::log10(std::max<double>(v, 16.0) / 65535.0); };
  const double third = (strip.frame_right - strip.frame_left) / 3;
  double detail[3] = {0, 0, 0}, chroma[3] = {0, 0, 0};
  std::size_t count[3] = {0, 0, 0};
  for (std::uint32_t y = static_cast<std::uint32_t>(strip.frame_top) + 6;
       y + 6 < static_cast<std::uint32_t>(strip.frame_bottom); ++y) {
    for (std::uint32_t x = static_cast<std::uint32_t>(strip.frame_left) + 6;
         x + 6 < static_cast<std::uint32_t>(strip.frame_right); ++x) {
      const double along = x - strip.frame_left;
      if (std::fmod(along, third) < 6 || std::fmod(along, third) > third - 6) continue;
      const auto scene = static_cast<std::size_t>(std::min(2.0, along / third));
      const std::size_t at = (static_cast<std::size_t>(y) * truth.width + x) * 3;
      double d[3];
      for (int c = 0; c < 3; ++c) {
        d[c] = density(test.rgb[at + c]) - density(truth.rgb[at + c]);
        detail[scene] += d[c] * d[c] / 3;
      }
      const double rg = d[0] - d[1], bg = d[2] - d[1];
      chroma[scene] += (rg * rg + bg * bg) / 2;
      ++count[scene];
    }
  }
  Errors e;
  for (int s = 0; s < 3; ++s) {
    e.detail[s] = std::sqrt(detail[s] / static_cast<double>(count[s]));
    e.false_colour[s] = std::sqrt(chroma[s] / static_cast<double>(count[s]));
  }
  return e;
}

// The noise a demosaic leaves in flat areas, against the linear twin's: per
// channel the spread of density over a flat grey of the frame, as a
// multiple of the twin's. More noise renders a flat area darker on average
// through the print curve's shoulder, so this moves a picture's means.
std::array<double, 3> noise_ratio(const Decoded &test, const Decoded &truth, const FilmStrip &strip) {
  std::array<double, 3> ratio{};
  for (int c = 0; c < 3; ++c) {
    double spread[2] = {0, 0};
    for (int which = 0; which < 2; ++which) {
      const Decoded &d = which == 0 ? test : truth;
      double sum = 0, squares = 0;
      std::size_t n = 0;
      for (auto y = static_cast<std::uint32_t>(strip.frame_top) + 6; y + 6 < strip.frame_bottom; ++y)
        for (auto x = static_cast<std::uint32_t>(strip.frame_left) + 6; x + 6 < strip.frame_right; ++x) {
          const double v = std::log10(std::max<double>(d.rgb[(static_cast<std::size_t>(y) * d.width + x) * 3 + c], 16.0));
          sum += v;
          squares += v * v;
          ++n;
        }
      spread[which] = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    }
    ratio[c] = spread[0] / spread[1];
  }
  return ratio;
}

}  // namespace

int main(int argc, char **argv) {
  std::uint32_t width = 1800, height = 1200;
  float noise = 0.0f;
  bool balanced = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      try {
        const ScanSize size = scan_size(argv[++i]);
        width = size.width;
        height = size.height;
      } catch (const std::invalid_argument &error) {
        fail(error.what());
      }
    } else if (arg == "--noise" && i + 1 < argc) {
      noise = std::strtof(argv[++i], nullptr);
    } else if (arg == "--balanced") {
      balanced = true;
    } else {
      fail("usage: korvel-demosaic-compare [--size WxH] [--noise F] [--balanced]");
    }
  }
  FilmStrip strip = seen_by_camera(standard_strip(width, height));
  strip.patches.clear();
  strip.noise = noise;
  const auto frame_width = static_cast<std::uint32_t>(strip.frame_right - strip.frame_left);
  const auto frame_height = static_cast<std::uint32_t>(strip.frame_bottom - strip.frame_top);
  strip.photograph = std::make_shared<LinearPicture>(fine_texture(frame_width, frame_height));

  const Decoded truth = develop(linear_dng(strip), 3, false);
  const std::vector<std::uint8_t> mosaic = cfa_dng(strip);
  // A flat dark grey (a dense negative, its dim channels noisiest) with a
  // camera's noise, for the noise figures.
  FilmStrip flat = strip;
  flat.photograph.reset();
  flat.background = {0.6f, 0.6f, 0.6f};
  flat.noise = std::max(noise, 0.0005f);
  const Decoded flat_truth = develop(linear_dng(flat), 3, false);
  const std::vector<std::uint8_t> flat_mosaic = cfa_dng(flat);
  std::printf("fine-texture negative, %ux%u, noise %.4f; errors in density against the linear twin\n\n", width,
              height, noise);
  std::printf("%-8s %8s | %-26s | %-17s | %-20s\n", "", "", "RMS density error", "false colour",
              "flat noise x twin's");
  std::printf("%-8s %8s | %8s %8s %8s | %8s %8s | %6s %6s %6s\n", "method", "seconds", "rings", "stripes", "lines",
              "rings", "lines", "red", "green", "blue");
  const struct {
    const char *name;
    int quality;
  } methods[] = {{"linear", 0}, {"VNG", 1}, {"PPG", 2}, {"AHD", 3}, {"DCB", 4}, {"DHT", 11}, {"AAHD", 12}};
  for (const auto &m : methods) {
    const Decoded test = develop(mosaic, m.quality, balanced);
    if (test.width != truth.width || test.height != truth.height) fail(std::string(m.name) + ": another size");
    const Errors e = errors(test, truth, strip);
    // Seconds scaled to a 24-megapixel raw, the size a camera scan has.
    const double per24 = test.seconds * 24e6 / (static_cast<double>(width) * height);
    const auto n = noise_ratio(develop(flat_mosaic, m.quality, balanced), flat_truth, flat);
    std::printf("%-8s %8.2f | %8.4f %8.4f %8.4f | %8.4f %8.4f | %6.2f %6.2f %6.2f\n", m.name, per24, e.detail[0],
                e.detail[1], e.detail[2], e.false_colour[0], e.false_colour[2], n[0], n[1], n[2]);
  }
  // The road's own decoder, as the open runs it.
  const fs::path file = fs::temp_directory_path() / ("korvel-demosaic-compare-" + std::to_string(::getpid()) + ".dng");
  write_file(file, mosaic);
  const auto start = std::chrono::steady_clock::now();
  const korvel::DecodedRaw road = korvel::raw_folder_decode_raw(file);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove(file);
  Decoded decoded{static_cast<std::uint32_t>(road.image.columns), static_cast<std::uint32_t>(road.image.rows), {}, seconds};
  decoded.rgb.assign(road.image.pixel_ptr(0, 0), road.image.pixel_ptr(0, 0) + road.image.rows * road.image.columns * 3);
  const Errors e = errors(decoded, truth, strip);
  std::printf("%-8s %8.2f | %8.4f %8.4f %8.4f | %8.4f %8.4f\n", "road", seconds * 24e6 / (static_cast<double>(width) * height),
              e.detail[0], e.detail[1], e.detail[2], e.false_colour[0], e.false_colour[2]);
  std::printf("\nseconds: one core, scaled to 24 MP (the road's: its whole decode, reading included)\n");
  return 0;
}
