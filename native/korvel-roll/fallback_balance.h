// Each frame's balance when a roll renders without the scene balance
// (switched off, or unable to run).
//
// The framing step's fixed balance is one for the whole strip, taken at half
// strength: it holds each channel's film-base point and evens the channels'
// middle tones half-way, but leaves the level where the negative's density
// puts it. A normally exposed negative of an ordinary stock then comes out
// near white, a frame one or two stops off stays that far off, and the
// film's mask and backlight leave a cast. In its place the fallback balance
// reads the roll as a whole, where the mixed scenes of a roll average out to
// neutral, from the frames before any balance (a strip of one sunset frame
// has a fixed balance that takes half the sunset out with its gains, and the
// film's gains read after it lay beyond any film's):
// - per channel, a gain that evens out the film's layer contrasts and an
//   offset that brings the roll's neutral to grey (the mask, the backlight
//   and the fog): first the spreads between the channels' 10th and 90th
//   percentiles and the median of the frames' medians, moved to where the
//   roll's samples share their heights' ratios above the film base over the
//   widest spread of levels, frame by frame (`FilmBase`), or else to where
//   they crowd most in colour (where every frame's greys meet), then both
//   fitted to the roll's near-neutral samples over all their levels
//   (`roll_neutral`), each frame weighed by the root of its samples, so
//   that coloured subjects lean neither;
// - per frame, one neutral shift that brings the roll's middle tone (that of
//   a frame at the roll's exposure with the roll's usual key) to mid grey
//   and takes back most of the frame's own departure in exposure from
//   the roll, read mostly from its light tones: all of it would turn a
//   low-key scene into a mid-grey one, none would leave a misexposed frame
//   misexposed.
// A frame's colour is the roll's, never its own, so a scene full of one
// colour keeps it, and frames of one scene look alike.
//
// A roll that the scene balance did analyse gets the same layer gains on
// top of its frames' balances (`layer_gains_about`): those balances are
// offsets, which make one grey neutral but leave the layers' contrasts apart.
// The Quorix 2.4 engine takes only each frame's level from its scene
// balance and the colour from the roll's neutral (`at_roll_neutral`): that
// balance's colour rests on a neutral axis fitted through one point and
// misses films whose layers differ much in contrast by a cast of 0.2 to 0.7.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "colour.h"
#include "develop.h"
#include "image.h"

namespace korvel {

// The share of a frame's departure from the roll's middle tone that its
// level takes back, and a frame's exposure against the roll's: its middle
// tone and, with the second share, the tone at this percentile of its
// samples. Tuned together on the tuning rolls of the synthetic scene set,
// whole and in every window of one, three and five frames (the 18 % greys'
// worst distance from 0.46 over the whole rolls and the three windows, and
// their mean distance on the whole rolls):
//   frame 0.8, light 0.75    .113  .142  .142  .125   .042
//   frame 0.8, light 0.9     .109  .088  .134  .121   .033
//   frame 0.9, light 0.8     .104  .121  .119  .113   .037
//   frame 0.9, light 0.9     .069  .088  .090  .082   .029
//   frame 1,   light 0.9     .069  .088  .086  .087   .031
//   frame 1,   light 1       .045  .057  .056  .057   .023
//   frame 0.7, light 0.9     .152  .088  .180  .164   .039
// Reading each frame's level from its light tones alone does best there,
// but the set's scenes share their light tones more than real ones do
// (their patches cover a quarter of every frame, so a set low-key frame's
// lightest tones are an ordinary frame's), and a level read from the light
// tones alone would make a real night scene a day one. With 0.8 and 0.75 a
// held-out low-key frame two stops over printed at .67, and held-out
// low-key frames at normal exposure among under-exposed ones at .62 to .63;
// with these, no held-out frame fails whole or in any of those windows.
//
// The light tones are read at the 99.5 % point: the lightest tones of a
// night scene (its lamps) or a dark wood (its sunlit leaves) lie where an
// ordinary frame's light greys do, while its 95 % point lies among its dim
// tones, and read there the level lifted such frames as if two stops under
// (a rocket at night and a leaf at .80 to .95, a night sky at .88 to .95).
// The 99 % point left the leaf at .63 to .67; further out than the 99.5 % the
// points come from fewer samples (with the key below, mean distance from
// 0.46 and frames off on the tuning photo rolls clean and on a camera that
// sees every dye, then on the tuning patch rolls clean and so):
//   99 %,   key 0.19   .063  2   .077  2   .025  .031
//   99.5 %, key 0.20   .043  0   .055  0   .025  .027
//   99.8 %, key 0.20   .049  0   .061  0   .024  .028
inline constexpr float kFallbackFrameShare = 0.9f;
inline constexpr float kFallbackLightShare = 0.9f;
inline constexpr double kFallbackLightPercentile = 99.5;
// On a roll without a film base, where the key is read from the frames'
// middles (below), the light tones' point that key was tuned with.
inline constexpr double kFallbackBaselessLightPercentile = 95.0;
// A roll's usual key (a frame's middle tone less its exposure) is this share
// of its frames' median height of the light tones above the film base, on a
// roll whose film shows its base (see `fallback_balances`). Tuned on the
// tuning rolls, photographs and patch scenes, clean and on a camera that
// sees every dye (figures as above):
//   0.17   .056  0   .070  2   .042  .058
//   0.18   .049  0   .062  2   .032  .044
//   0.19   .045  0   .056  1   .025  .032
//   0.20   .043  0   .055  0   .025  .027
//   0.21   .044  0   .056  1   .029  .029
// The key read from the frames' middles, as on a roll without a base, with
// the 95 % point: .172 11, .196 15, .028, .034.
inline constexpr float kFallbackKeyOfLightHeight = 0.20f;
// A frame's middle tone, as its exposure reads it, lies no further under its
// light tones than this many times the roll's usual key. On the rolls of the
// scene set, photographs and patch scenes, clean and on a camera that sees
// every dye, an ordinary or low-key frame's middle lies at most 2.5 times the
// usual key under its light tones (a cup on a dark table, a low-key patch
// scene); a night sky's black lies 3.9 to 4.2 times as far, on every film.
// Read where it lies it lifted the night sky as if under-exposed, its 18 %
// grey at .57 to .64 (.59 to .66 on the camera that sees every dye); held
// at three times, .54 to .60 (.55 to .61), and no other frame of the set or
// the photographic rolls moves (the tuning frames could not choose the
// share: none lies beyond 2.5).
inline constexpr float kFallbackMiddleReach = 3.0f;
// Without a film base, a frame's key is its middle tone less its exposure
// (working units after the roll's gains): about this much for the ordinary
// scenes of the tuning rolls of the synthetic scene set (their median;
// high-key scenes some -70, low-key ones -670). It is the light share times the middle's height
// below the light tones, so it follows that share. A roll reads its own
// from its frames, but one of fewer than `kFallbackKeyFrames` frames reads
// it as if the rest were ordinary: a lone low-key frame would otherwise be
// its own usual key and print at mid grey, and five frames of which three
// are low- or high-key printed their ordinary frames at up to .69 or down
// to .23. (Tuned on every window of 3, 5 and 9 frames of the tuning rolls,
// with a light share of 0.75: 5, 7, 9, 11 and 13 frames left 28, 9, 9, 6
// and 5 frames failing, each by its level; windows of 13 left 4 with 5, 11
// or 13. With the shares above, 9, 13 and 17 leave none failing in those
// windows, the 18 % greys of windows of 9 at most .099, .083 and .083 from
// 0.46.)
inline constexpr float kFallbackUsualKey = -318.0f;
inline constexpr std::size_t kFallbackKeyFrames = 13;
// Mid grey: an 18 % grey through a plain sRGB encoding.
inline constexpr float kFallbackMidGrey = 0.46f;
// The percentiles whose distance is a channel's spread, and the bounds of
// the gain that evens the spreads out.
inline constexpr double kSpreadLow = 10.0, kSpreadHigh = 90.0;
inline constexpr float kSpreadGainMin = 0.7f, kSpreadGainMax = 1.4f;

// The neutral working value that `cube` renders at `luma`.
float working_value_of_luma(const ColourCube &cube, float luma);

// Working values of a frame after a balance, per channel, sampled over its
// middle (its outer tenth on each side left out, where the film base and the
// holder may lie): about 160 samples along the longer side, each the mean
// working value of a square block of 8 × 8 pixels (fewer only where the
// middle is narrower) centred on the cell it stands for, overlapping its
// neighbours' on a small frame, so that the samples follow the picture and
// not its grain at any size. With the roll's channel curves the samples go
// through them first, as the frame's rows do.
using FrameSamples = std::array<std::vector<float>, 3>;
// With `bare` (and curves), the same samples without the curves go there as
// well, from the same reading of the frame's pixels.
FrameSamples frame_samples(ImageOf<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                           std::span<const float> density, const GainOffset &balance,
                           const ChannelCurves *curves = nullptr, FrameSamples *bare = nullptr);

// Per channel, the gain that gives every channel of the roll the same spread
// between its 10th and 90th percentiles over all frames' samples: the
// film's layers differ in contrast, and a balance of offsets alone can make
// only one grey neutral. 1 for a channel without samples.
std::array<float, 3> layer_gains(std::span<const FrameSamples> frames);

// The roll's layer gains with the point each channel turns about: where the
// frames' balances put the middle of the roll's median frame, so that the
// greys the balance made neutral stay where it put them. The samples must be
// what the balances were made on: after the roll's channel curves, when the
// scene balance gave some (they straighten the film's neutral axis, and
// gains read before them would bend it again).
struct LayerGains {
  std::array<float, 3> gain{1.0f, 1.0f, 1.0f};
  std::array<float, 3> pivot{};
  bool operator==(const LayerGains &) const = default;
};
// From the frames' samples without balance and each frame's balance offsets.
LayerGains layer_gains_about(std::span<const FrameSamples> frames, std::span<const std::array<float, 3>> offsets);

// The film's neutral axis as the whole roll shows it, per channel: the
// layer gains that even out the channels' contrasts and the working value
// the roll's neutral takes before them (the median of the frames' medians,
// moved to the film base's greys or where the samples crowd most in colour,
// read again from the near-neutral samples). A neutral is the film's, common
// to every frame, so a frame of one colour neither moves it nor is made
// neutral itself.
struct RollNeutral {
  std::array<float, 3> gain{1.0f, 1.0f, 1.0f};
  std::array<float, 3> centre{};
  bool operator==(const RollNeutral &) const = default;
};
// The bare film base and the frames as they are before any balance or
// curve: the base's working value, and each frame's samples so (one per
// frame, each sample where the frame's sample of the same index lies).
// Every frame's greys lie near one line from the base, whatever the
// scenes: a grey's height above the base in each channel is its layer's
// contrast times its exposure, so all greys share the channels' ratios of
// height, and films differ in those ratios by some fifteen hundredths at
// most. A scene's colours lie on other ratios. With the base the roll's
// neutral is first looked for among the samples of such ratios, so that a
// frame or two of one colour (a sunset, foliage) is not taken as neutral
// where its greys are few.
struct FilmBase {
  std::array<float, 3> point{};
  std::span<const FrameSamples> unbalanced;
};

// From the frames' samples without balance (after the roll's channel
// curves, when the rows take them), with the film base when the roll's
// film shows one.
RollNeutral roll_neutral(std::span<const FrameSamples> frames, const FilmBase *film = nullptr);

// A frame's balance that keeps the level a scene balance chose for it and
// takes its colour from the roll: `offsets` put the roll's neutral at their
// mean on every channel, the layer gains turning about it.
GainOffset at_roll_neutral(const std::array<float, 3> &offsets, const RollNeutral &neutral);

// A frame's balance of `offsets` (added to its working values) followed by
// the layer gains.
GainOffset with_layer_gains(const std::array<float, 3> &offsets, const LayerGains &layers);

// One balance per frame from the frames' samples before any balance: the
// roll's gains and offsets and the frame's level, so that the roll's middle
// tone renders as mid grey through `cube`; `fixed` for every frame when a
// channel has no samples in any frame. With `film`, the roll's usual key
// follows the film's contrast, read from its light tones' height above the
// base (`kFallbackKeyOfLightHeight`).
std::vector<GainOffset> fallback_balances(std::span<const FrameSamples> frames, const GainOffset &fixed,
                                          const ColourCube &cube, const FilmBase *film = nullptr);

}  // namespace korvel
