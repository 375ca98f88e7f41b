// Measuring a positive against the truth of the synthetic negative it came
// from: where each patch of the scene lies in a cut frame, its mean colour in
// an exported picture, and the figures a road's positives are judged by.
//
// The thresholds come from the truth, not from any road's output: the
// scene's linear reflectances through a plain standard rendering (sRGB
// encoding of the scene light, so the 18 % grey lands at 0.46) are the
// reference, and each check keeps a stated share of what it shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace korvel::measure {

using Rgb = std::array<double, 3>;
using Json = nlohmann::json;

// The greys must come out neutral: a channel spread of 0.06 of full scale is
// a mild cast on a mid grey, more is a coloured picture. A scene dominated
// by one colour may lean the balance a little with it, never to a cast.
inline constexpr double kNeutralSpread = 0.06;
inline constexpr double kSubjectSpread = 0.10;
// The 18 % grey's reference is 0.46; within 0.15 of it is within about one
// stop of the scene's exposure either way.
inline constexpr double kMidGrey = 0.46, kMidGreyTolerance = 0.15;
// The reference puts 3 % and 60 % grey 0.61 apart; a positive keeps at
// least 0.5 of the output range between them.
inline constexpr double kGreySpread = 0.5;
// A coloured patch keeps each channel that leads in the reference ahead by
// at least a quarter of its reference lead (leads under 0.05 are ignored).
inline constexpr double kLeadShare = 0.25;
// A coloured patch keeps its strength and its hue: its CIELAB chroma within
// 0.8 to 1.3 times the reference's (a print may be a little brighter in
// colour than the scene, not twice as strong nor washed out), its hue angle
// within 10° of the reference's.
inline constexpr double kChromaRatioLow = 0.8, kChromaRatioHigh = 1.3;
inline constexpr double kHueTolerance = 10.0;
// A photograph keeps its colours: the median distance of a* b* between the
// print and the scene over the photograph's own pixels at most 10 (its
// lightness left out: a print curve may differ from the scene's tones, its
// colours should not).
inline constexpr double kPhotoAbError = 10.0;
// Frames of one scene on one roll come out within 0.02 of each other.
inline constexpr double kFrameSpread = 0.02;
// A frame's preview shows the tones of its exported file: every patch
// channel within 0.02 of full scale of the export in the preview's JPEG form.
inline constexpr double kPreviewAgreement = 0.02;

double srgb_encode(double linear);
double luma(const Rgb &v);
// The reference rendering of a linear scene colour.
Rgb reference(const std::array<float, 3> &scene);
double chroma(const Rgb &v);  // the channel spread, max − min

// A picture as fractions of full scale, rows × columns × 3.
struct Picture {
  std::size_t rows = 0, columns = 0;
  std::vector<double> samples;
};

// A 16-bit RGB TIFF; std::runtime_error when libtiff cannot read it.
Picture read_tiff(const std::filesystem::path &path);

// An RGB JPEG, as previews are; std::runtime_error when it cannot be decoded.
Picture read_jpeg(std::span<const std::uint8_t> bytes);

// The previews' JPEG quality.
inline constexpr int kPreviewJpegQuality = 88;

// The picture as a preview's bytes carry it: the top eight bits of each
// 16-bit sample, a JPEG of `quality` with colour subsampled 2 × 2 (which
// cannot hold a saturated colour's clipped channel at its clip), read back.
// Comparing a preview with this form of its export compares the renders, not
// the JPEG.
Picture as_preview_jpeg(const Picture &picture, int quality = kPreviewJpegQuality);

// A patch of the truth and where to measure it in the cut frame: the middle
// three quarters of the patch in each direction, in fractions of the frame
// box the road cut (so a slightly tight box does not move a patch off its
// place).
struct KnownPatch {
  std::string name;
  std::array<float, 3> scene;
  double x0, y0, x1, y1;
};

// The frame's true box as pf_frame takes it: left, top, right, bottom in
// fractions of the raw and the skew in degrees.
Json true_box(const Json &truth_frame);

// The patches of one frame of truth.json, placed in `box` (left, top,
// right, bottom in fractions of the raw, as pf_open proposes it).
std::vector<KnownPatch> known_patches(const Json &truth_frame, const Json &box);

// The whole boxes of the frame's patches (left, top, right, bottom in
// fractions of the cut frame `box`), each grown by a fiftieth of the frame
// on every side so that a patch's blurred edge stays inside it.
std::vector<std::array<double, 4>> patch_boxes(const Json &truth_frame, const Json &box);

// The reference rendering of a picture in linear light (rows × columns × 3).
Picture reference_rendering(std::size_t rows, std::size_t columns, std::span<const float> linear);

// The median distance of a* b* between `picture` and `reference` (of one
// size) over cells of 4 × 4 pixels, each cell's colour its pixels' mean,
// leaving out cells that touch a box of `leave_out` (in fractions of the
// picture) or lie within a fiftieth of the picture of its border (where a
// cut at the true box holds a line of film base). std::invalid_argument
// when the sizes differ or no cell is left.
double median_ab_error(const Picture &picture, const Picture &reference,
                       const std::vector<std::array<double, 4>> &leave_out);

// The mean colour of the picture over the patch's place.
Rgb mean_in(const Picture &picture, const KnownPatch &patch);

// One positive's figures.
struct Figures {
  std::map<std::string, Rgb> patches;  // patch name → mean colour
  double grey_chroma = 0;              // the larger spread of the 18 % and 60 % greys
  double mid_grey = 0;                 // luma of the 18 % grey
  double grey_range = 0;               // luma of the 60 % grey less that of the 3 % grey
  bool greys_in_order = false;         // in every channel, 3 % < 18 % < 60 %
  std::vector<std::string> hue_faults; // "red: 0 over 1 (…)" for each lead lost
  // Per coloured patch, its CIELAB chroma over the reference's and its hue
  // angle's distance from the reference's in degrees (unsigned).
  std::map<std::string, double> chroma_ratios, hue_errors;
  double low_chroma_ratio = 0, high_chroma_ratio = 0;  // their range (0 and 0 without coloured patches)
  double worst_hue_error = 0;
};

Figures measure(const Picture &picture, const std::vector<KnownPatch> &patches);

// The largest difference of any patch channel between two positives of one
// scene (two frames of it, or a frame's preview and its export).
double frame_spread(const Figures &a, const Figures &b);

// What the figures break of the thresholds for a scene of `group`
// ("neutral" or "subject"), one sentence each; empty when they pass.
std::vector<std::string> faults(const Figures &figures, const std::string &group);

// What the coloured patches break of the colour bars (chroma ratio and hue
// angle), one sentence each; empty when they pass. Kept apart from `faults`
// so that a road is held to colour only where it is asked to be.
std::vector<std::string> colour_faults(const Figures &figures);

}  // namespace korvel::measure
