/*
 * Decodes pictures into fractions of full scale, finds where the synthetic scene's patches lie in
 * a cut frame, and turns the mean colours there into figures and fault sentences. Comparisons are
 * made on sRGB-encoded values, so linear scene light passes through srgb_encode before it meets a
 * picture. A Picture and the output of known_patches feed measure, whose Figures go on to faults,
 * colour_faults or frame_spread. A second path judges what lies outside the patches: patch_boxes
 * and reference_rendering supply median_ab_error. The functions share no state, only the layout of
 * Picture: rows from the top, three interleaved channels.
 */
#include "patch_measure.h"

#include "cielab.h"

#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace korvel::measure {
namespace fs = std::filesystem;

// Light outside 0 to 1 is clipped first, so a highlight above full scale encodes to 1. Scene greys
// of 0.03, 0.18 and 0.60 come out near 0.19, 0.46 and 0.80, which is where the header's mid grey
// and grey spread come from.
double srgb_encode(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The weights add up to 1, so a neutral colour returns its own value. They are applied to encoded
// values here, not to linear light, and the grey thresholds are on that same scale.
double luma(const Rgb &v) { return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; }

Rgb reference(const std::array<float, 3> &scene) {
  return {srgb_encode(scene[0]), srgb_encode(scene[1]), srgb_encode(scene[2])};
}

double chroma(const Rgb &v) { return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end()); }

Picture read_tiff(const fs::path &path) {
  // The deleter closes the file on each way out, including the throws below.
  std::unique_ptr<TIFF, void (*)(TIFF *)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (!tiff) throw std::runtime_error("libtiff cannot open " + path.string());
  std::uint32_t w = 0, h = 0;
  // Starting from 0 makes a tag that libtiff does not find fail the format check instead of
  // leaving a random value.
  std::uint16_t bits = 0, channels = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &channels);
  if (bits != 16 || channels != 3) throw std::runtime_error(path.string() + " is not a 16-bit RGB TIFF");
  Picture p{h, w, {}};
  p.samples.reserve(static_cast<std::size_t>(w) * h * 3);
  std::vector<std::uint16_t> row(static_cast<std::size_t>(w) * 3);
  for (std::uint32_t y = 0; y < h; ++y) {
    // Rows are asked for from the top down because libtiff cannot jump about freely inside
    // compressed strips.
    if (TIFFReadScanline(tiff.get(), row.data(), y) < 0) throw std::runtime_error(path.string() + " is damaged");
    for (std::uint16_t v : row) p.samples.push_back(v / 65535.0);
  }
  return p;
}

Picture read_jpeg(std::span<const std::uint8_t> bytes) {
  std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
  int w = 0, h = 0, subsampling = 0, colours = 0;
  // The header is decoded first because its width and height size the buffer that the full decode
  // writes into.
  if (!decoder || tjDecompressHeader3(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h,
                                      &subsampling, &colours) != 0)
    throw std::runtime_error("not a JPEG picture");
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  // A pitch of 0 tells TurboJPEG that rows are packed without padding, which matches the w * h * 3
  // buffer.
  if (tjDecompress2(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), rgb.data(), w, 0, h, TJPF_RGB,
                    TJFLAG_ACCURATEDCT) != 0)
    throw std::runtime_error(std::string("the JPEG picture is damaged: ") + tjGetErrorStr2(decoder.get()));
  Picture p{static_cast<std::size_t>(h), static_cast<std::size_t>(w), {}};
  p.samples.reserve(rgb.size());
  for (std::uint8_t v : rgb) p.samples.push_back(v / 255.0);
  return p;
}

Json true_box(const Json &truth_frame) {
  const double w = truth_frame["size"][0].get<double>(), h = truth_frame["size"][1].get<double>();
  const Json &f = truth_frame["frame"];
  // The edges are divided by the raw's size while the angle passes through in its own unit. With a
  // raw 4000 wide, a left edge at 400 becomes 0.1.
  return {f[0].get<double>() / w, f[1].get<double>() / h, f[2].get<double>() / w, f[3].get<double>() / h,
          truth_frame["angle"].get<double>()};
}

Picture as_preview_jpeg(const Picture &picture, int quality) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.samples.size());
  // The sample is rounded to 16 bits and then cut to its top byte, not rounded straight to 8 bits,
  // and the two can differ by a step: 0.07 gives 4587 and then 17, where rounding 0.07 * 255 would
  // give 18.
  for (double v : picture.samples)
    rgb.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)) >> 8));
  std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
  unsigned char *out = nullptr;
  unsigned long size = 0;
  if (!encoder || tjCompress2(encoder.get(), rgb.data(), static_cast<int>(picture.columns), 0,
                              static_cast<int>(picture.rows), TJPF_RGB, &out, &size, TJSAMP_420, quality, 0) != 0)
    throw std::runtime_error("the picture cannot be made a JPEG");
  // TurboJPEG allocated `out`, so the bytes are copied before tjFree releases it, and the decode
  // below reads the copy.
  const std::vector<std::uint8_t> bytes(out, out + size);
  tjFree(out);
  return read_jpeg(bytes);
}

// Three coordinate systems meet here: patch boxes are fractions of the true frame, the true frame
// is in raw pixels, and `box` is in fractions of the raw. Only the four edges of `box` are read,
// so its skew plays no part, and its width and height must not be zero.
std::vector<KnownPatch> known_patches(const Json &truth_frame, const Json &box) {
  const double w = truth_frame["size"][0].get<double>(), h = truth_frame["size"][1].get<double>();
  const Json &frame = truth_frame["frame"];
  const double fl = frame[0].get<double>(), ft = frame[1].get<double>();
  const double fw = frame[2].get<double>() - fl, fh = frame[3].get<double>() - ft;
  const double bl = box[0].get<double>() * w, bt = box[1].get<double>() * h;
  const double bw = box[2].get<double>() * w - bl, bh = box[3].get<double>() * h - bt;
  std::vector<KnownPatch> patches;
  // The half extent is 3/8 of a side, so the measured span is 3/4 of it: a patch from 0.2 to 0.4
  // is measured from 0.225 to 0.375.
  for (const Json &p : truth_frame["patches"]) {
    const Json &b = p["box"];
    const double cx = (b[0].get<double>() + b[2].get<double>()) / 2, cy = (b[1].get<double>() + b[3].get<double>()) / 2;
    // The middle three quarters of each side. A patch's colour is the mean
    // of a camera's noisy samples; at the check's default scan size a
    // photograph's patch is some 34 × 42 pixels, whose middle half would
    // hold under a hundred samples of each colour of the mosaic. On a frame
    // two stops over, whose blue light is a few hundred counts, that mean's
    // own noise is some 1.6 % of the blue, a skin's hue 4° at one standard
    // deviation, which a plain correct inversion of the same pixels shows
    // too. An eighth of each side still clears the edge that the demosaic,
    // the cut's resampling and a slightly tight found box reach.
    const double hx = (b[2].get<double>() - b[0].get<double>()) * 3 / 8,
                 hy = (b[3].get<double>() - b[1].get<double>()) * 3 / 8;
    // Goes from a fraction of the true frame to raw pixels and then to a fraction of the cut box.
    // With a true frame from 100 to 900 and a box from 125 to 875, 0.2 lies at pixel 260 and
    // becomes 135 / 750 = 0.18. The result can fall outside 0 to 1 when the box cuts into a patch.
    auto x = [&](double f) { return (fl + f * fw - bl) / bw; };
    auto y = [&](double f) { return (ft + f * fh - bt) / bh; };
    patches.push_back({p["name"].get<std::string>(),
                       {p["scene"][0].get<float>(), p["scene"][1].get<float>(), p["scene"][2].get<float>()},
                       x(cx - hx), y(cy - hy), x(cx + hx), y(cy + hy)});
  }
  return patches;
}

std::vector<std::array<double, 4>> patch_boxes(const Json &truth_frame, const Json &box) {
  const double w = truth_frame["size"][0].get<double>(), h = truth_frame["size"][1].get<double>();
  const Json &frame = truth_frame["frame"];
  const double fl = frame[0].get<double>(), ft = frame[1].get<double>();
  const double fw = frame[2].get<double>() - fl, fh = frame[3].get<double>() - ft;
  const double bl = box[0].get<double>() * w, bt = box[1].get<double>() * h;
  const double bw = box[2].get<double>() * w - bl, bh = box[3].get<double>() * h - bt;
  constexpr double grow = 0.02;
  std::vector<std::array<double, 4>> boxes;
  // The margin is added in true-frame fractions before the mapping, so 0.2 to 0.4 becomes 0.18 to
  // 0.42 whatever the patch's size. The results are not clipped to the picture, as they are only
  // tested for overlap.
  for (const Json &p : truth_frame["patches"]) {
    const Json &b = p["box"];
    boxes.push_back({(fl + (b[0].get<double>() - grow) * fw - bl) / bw, (ft + (b[1].get<double>() - grow) * fh - bt) / bh,
                     (fl + (b[2].get<double>() + grow) * fw - bl) / bw, (ft + (b[3].get<double>() + grow) * fh - bt) / bh});
  }
  return boxes;
}

Picture reference_rendering(std::size_t rows, std::size_t columns, std::span<const float> linear) {
  // `linear` carries no dimensions of its own, so this check is what ties its length to the rows
  // and columns stored in the Picture.
  if (linear.size() != rows * columns * 3) throw std::invalid_argument("a picture of rows × columns × 3 samples is needed");
  Picture p{rows, columns, {}};
  p.samples.reserve(linear.size());
  for (float v : linear) p.samples.push_back(srgb_encode(v));
  return p;
}

double median_ab_error(const Picture &picture, const Picture &reference,
                       const std::vector<std::array<double, 4>> &leave_out) {
  if (picture.rows != reference.rows || picture.columns != reference.columns)
    throw std::invalid_argument("the print and the scene differ in size");
  constexpr std::size_t cell = 4;
  const auto border_x = static_cast<std::size_t>(std::ceil(picture.columns / 50.0));
  const auto border_y = static_cast<std::size_t>(std::ceil(picture.rows / 50.0));
  std::vector<double> errors;
  // The border is added on the left of the comparison because subtracting it from an unsigned size
  // would wrap on a tiny picture. At 1000 columns the border is 20 and cells start at 20, 24 and
  // so on up to 976; a remainder too narrow for a whole cell is dropped.
  for (std::size_t y0 = border_y; y0 + cell + border_y <= picture.rows; y0 += cell)
    for (std::size_t x0 = border_x; x0 + cell + border_x <= picture.columns; x0 += cell) {
      const double l = static_cast<double>(x0) / picture.columns, r = static_cast<double>(x0 + cell) / picture.columns;
      const double t = static_cast<double>(y0) / picture.rows, b = static_cast<double>(y0 + cell) / picture.rows;
      const bool inside = std::any_of(leave_out.begin(), leave_out.end(), [&](const std::array<double, 4> &box) {
        // The comparisons are strict: a cell that overlaps a box by any area is left out, while
        // one that merely shares an edge with it stays.
        return r > box[0] && l < box[2] && b > box[1] && t < box[3];
      });
      if (inside) continue;
      // Averaging the 16 pixels before the conversion to Lab lets noise cancel. Distances are
      // unsigned, so taking them pixel by pixel would add the noise to the error instead.
      Rgb mean_print{}, mean_scene{};
      for (std::size_t y = y0; y < y0 + cell; ++y)
        for (std::size_t x = x0; x < x0 + cell; ++x)
          for (std::size_t c = 0; c < 3; ++c) {
            mean_print[c] += picture.samples[(y * picture.columns + x) * 3 + c] / (cell * cell);
            mean_scene[c] += reference.samples[(y * picture.columns + x) * 3 + c] / (cell * cell);
          }
      errors.push_back(ab_distance(lab_from_srgb(mean_print), lab_from_srgb(mean_scene)));
    }
  // This has to come before the selection below, since an empty list has no middle element to
  // read.
  if (errors.empty()) throw std::invalid_argument("no part of the picture lies outside the patches");
  // For an even count this picks the upper of the two middle values, index 2 of 4, with no
  // averaging. nth_element places just that element, which is cheaper than a full sort.
  const auto middle = errors.begin() + static_cast<std::ptrdiff_t>(errors.size() / 2);
  std::nth_element(errors.begin(), middle, errors.end());
  return *middle;
}

Rgb mean_in(const Picture &p, const KnownPatch &patch) {
  Rgb sum{};
  std::size_t n = 0;
  // Negative edges are raised to 0 because converting a negative double to an unsigned type is
  // undefined; edges past the far side are stopped by the loop conditions. Spans are half open:
  // 0.25 to 0.375 of 800 columns covers columns 200 to 299.
  const auto y0 = static_cast<std::size_t>(std::max(0.0, patch.y0) * p.rows);
  const auto y1 = static_cast<std::size_t>(std::max(0.0, patch.y1) * p.rows);
  const auto x0 = static_cast<std::size_t>(std::max(0.0, patch.x0) * p.columns);
  const auto x1 = static_cast<std::size_t>(std::max(0.0, patch.x1) * p.columns);
  for (std::size_t y = y0; y < y1 && y < p.rows; ++y)
    for (std::size_t x = x0; x < x1 && x < p.columns; ++x, ++n)
      for (std::size_t c = 0; c < 3; ++c) sum[c] += p.samples[(y * p.columns + x) * 3 + c];
  // Reached when the patch is off the picture and also when it is too small to span a whole pixel;
  // it keeps the division below from dividing by zero.
  if (n == 0) throw std::runtime_error("the patch " + patch.name + " lies outside the picture");
  for (double &v : sum) v /= static_cast<double>(n);
  return sum;
}

Figures measure(const Picture &picture, const std::vector<KnownPatch> &patches) {
  Figures f;
  // The means of all patches are stored before any figure is derived, since the greys are looked
  // up by name whatever their position in the list. Should a name occur twice, the later patch's
  // mean replaces the earlier one.
  for (const KnownPatch &p : patches) f.patches[p.name] = mean_in(picture, p);
  // All three greys are required: `at` throws std::out_of_range when one is missing. The
  // references stay valid because nothing is added to f.patches after this.
  const Rgb &g03 = f.patches.at("grey_03"), &g18 = f.patches.at("grey_18"), &g60 = f.patches.at("grey_60");
  f.grey_chroma = std::max(chroma(g18), chroma(g60));
  f.mid_grey = luma(g18);
  f.grey_range = luma(g60) - luma(g03);
  f.greys_in_order = true;
  // The order is strict in each channel, so two greys clipped to the same value in one channel
  // already fail.
  for (std::size_t c = 0; c < 3; ++c) f.greys_in_order = f.greys_in_order && g03[c] < g18[c] && g18[c] < g60[c];
  bool first_colour = true;
  for (const KnownPatch &p : patches) {
    // The name prefix alone decides which patches count as coloured.
    if (p.name.starts_with("grey")) continue;
    const Rgb ref = reference(p.scene), &v = f.patches.at(p.name);
    const Lab want = lab_from_srgb(ref), got = lab_from_srgb(v);
    // The floor keeps the division defined when the reference has no chroma.
    const double ratio = lab_chroma(got) / std::max(lab_chroma(want), 1e-9);
    const double hue = std::abs(hue_difference(lab_hue(got), lab_hue(want)));
    f.chroma_ratios[p.name] = ratio;
    f.hue_errors[p.name] = hue;
    // The first coloured patch seeds both ends of the range; starting from the default 0 would
    // hold the minimum at 0.
    f.low_chroma_ratio = first_colour ? ratio : std::min(f.low_chroma_ratio, ratio);
    f.high_chroma_ratio = first_colour ? ratio : std::max(f.high_chroma_ratio, ratio);
    f.worst_hue_error = std::max(f.worst_hue_error, hue);
    first_colour = false;
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t b = 0; b < 3; ++b) {
        const double lead = ref[a] - ref[b];
        // Runs over ordered pairs, so a channel against itself and the pairs where it trails drop
        // out with the small leads. A reference of 0.80 over 0.40 leads by 0.40, and the picture
        // must keep at least 0.10 of that.
        if (lead < 0.05 || v[a] - v[b] >= kLeadShare * lead) continue;
        char text[160];
        std::snprintf(text, sizeof text, "%s: channel %zu over %zu (%.3f %.3f %.3f)", p.name.c_str(), a, b, v[0], v[1],
                      v[2]);
        f.hue_faults.emplace_back(text);
      }
  }
  return f;
}

double frame_spread(const Figures &a, const Figures &b) {
  double spread = 0;
  // Patches are matched by name and those found in one set only are skipped, so two sets without a
  // common name give 0.
  for (const auto &[name, v] : a.patches) {
    const auto other = b.patches.find(name);
    if (other == b.patches.end()) continue;
    for (std::size_t c = 0; c < 3; ++c) spread = std::max(spread, std::abs(v[c] - other->second[c]));
  }
  return spread;
}

std::vector<std::string> faults(const Figures &f, const std::string &group) {
  std::vector<std::string> out;
  char text[160];
  // Any group other than "subject" is held to the tighter neutral limit.
  const double allowed = group == "subject" ? kSubjectSpread : kNeutralSpread;
  if (f.grey_chroma > allowed) {
    std::snprintf(text, sizeof text, "grey chroma %.3f over %.2f", f.grey_chroma, allowed);
    out.emplace_back(text);
  }
  // Mid grey passes from 0.31 to 0.61.
  if (std::abs(f.mid_grey - kMidGrey) > kMidGreyTolerance) {
    std::snprintf(text, sizeof text, "18 %% grey at %.3f, not within %.2f of %.2f", f.mid_grey, kMidGreyTolerance,
                  kMidGrey);
    out.emplace_back(text);
  }
  if (!f.greys_in_order) out.emplace_back("greys out of order");
  if (f.grey_range < kGreySpread) {
    std::snprintf(text, sizeof text, "greys span %.3f, under %.2f", f.grey_range, kGreySpread);
    out.emplace_back(text);
  }
  // These sentences were already worded in measure, where the channel values were at hand.
  out.insert(out.end(), f.hue_faults.begin(), f.hue_faults.end());
  return out;
}

std::vector<std::string> colour_faults(const Figures &f) {
  std::vector<std::string> out;
  char text[160];
  // Both limits belong to the accepted range. The maps iterate in name order, so the chroma
  // sentences come first, sorted by patch, then the hue ones, and one patch can appear in both.
  for (const auto &[name, ratio] : f.chroma_ratios) {
    if (ratio >= kChromaRatioLow && ratio <= kChromaRatioHigh) continue;
    std::snprintf(text, sizeof text, "%s: chroma %.2f times the scene's, not within %.1f-%.1f", name.c_str(), ratio,
                  kChromaRatioLow, kChromaRatioHigh);
    out.emplace_back(text);
  }
  for (const auto &[name, hue] : f.hue_errors) {
    if (hue <= kHueTolerance) continue;
    std::snprintf(text, sizeof text, "%s: hue %.1f degrees off, over %.0f", name.c_str(), hue, kHueTolerance);
    out.emplace_back(text);
  }
  return out;
}

}  // namespace korvel::measure
