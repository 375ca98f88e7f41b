// How the built-in tables are made.
//
// 16-bit table: every input channel is read as a density fraction d = node / 64
// (working value / 4095). Each output channel has a monotone cubic tone curve
// (Fritsch–Carlson) through the engine's known neutral nodes (densities 0,
// 1/4, 3/8, 1/2, 5/8, 3/4, 1), extended below density 0 along its first slope
// and held flat above 1; a grey node prints through it.
//
// A coloured node is printed from its strongest channel: every channel takes
// the tone of its curve at the node's largest density, and the others are set
// below it in linear light by the ratio 10^(kQuorix24Model.colour_decades ·
// (d_c − d_max)). So a colour's channels keep the ratios the negative gave
// them, whatever the tone curve's slope where the colour lies: the curves are
// steeper than the scene (a 3 % grey two stops darker than a plain
// inversion prints it), and read channel by channel they multiplied every
// colour's log ratios by that steepness and more, printing colours at twice
// the scene's chroma. Printing from the strongest channel rather than from
// the node's mean density keeps a bright channel off the curve's toe, where
// a balance's small miss between two frames of one scene would move it most.
// colour_decades was tuned with korvel-positives-check on the tuning rolls of
// the synthetic scene set (assets/korvel/oem/quorix24/README.md).
//
// Far from grey, where no scene's colour lies (a largest departure from the
// node's weighted mean density beyond far_start), the departures are pushed
// apart by 1 + far_separation · (ρ − far_start), so that the weaker channels
// of strong colours clip to 0: with far_separation as chosen, 182,459 of the
// 274,625 nodes hold 0 in at least one channel, as the engine's own table
// does. The result is rounded to 16 bits and the known nodes are written with
// their exact values.
//
// 8-bit table: the 16-bit values over 257, rounded; then 8 % of all entries
// (chosen by a fixed hash among those from 4 to 251, so no clipped or
// saturated entry moves) are moved by 1 to 3 up or down; then the known nodes
// are written with their exact 8-bit values.
#include "quorix24_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "failure.h"

namespace korvel {

const Quorix24Model kQuorix24Model{7.0, 0.2, 39.21294403076172};

namespace {

// The film's mean density weighs green most, as the eye does.
constexpr std::array<double, 3> kMeanWeight{0.31, 0.42, 0.27};

constexpr std::size_t kKnots = 7;
constexpr std::array<double, kKnots> kKnotDensity{0.0, 0.25, 0.375, 0.5, 0.625, 0.75, 1.0};

// Output of one channel along the neutral axis, through the known nodes.
class ToneCurve {
 public:
  explicit ToneCurve(const std::array<double, kKnots> &y) : y_(y) {
    std::array<double, kKnots - 1> secant{};
    for (std::size_t k = 0; k + 1 < kKnots; ++k)
      secant[k] = (y_[k + 1] - y_[k]) / (kKnotDensity[k + 1] - kKnotDensity[k]);
    slope_[0] = secant[0];
    slope_[kKnots - 1] = secant[kKnots - 2];
    for (std::size_t k = 1; k + 1 < kKnots; ++k)
      slope_[k] = secant[k - 1] * secant[k] <= 0.0 ? 0.0 : (secant[k - 1] + secant[k]) / 2.0;
    // Fritsch–Carlson: limit the tangents so each segment stays monotone.
    for (std::size_t k = 0; k + 1 < kKnots; ++k) {
      if (secant[k] == 0.0) {
        slope_[k] = slope_[k + 1] = 0.0;
        continue;
      }
      const double a = slope_[k] / secant[k], b = slope_[k + 1] / secant[k];
      const double r = a * a + b * b;
      if (r > 9.0) {
        const double t = 3.0 / std::sqrt(r);
        slope_[k] = t * a * secant[k];
        slope_[k + 1] = t * b * secant[k];
      }
    }
  }

  double operator()(double x) const {
    if (x <= kKnotDensity[0]) return y_[0] + slope_[0] * (x - kKnotDensity[0]);
    if (x >= kKnotDensity[kKnots - 1]) return y_[kKnots - 1];
    std::size_t k = 0;
    while (x >= kKnotDensity[k + 1]) ++k;
    const double h = kKnotDensity[k + 1] - kKnotDensity[k];
    const double t = (x - kKnotDensity[k]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y_[k] + (t3 - 2 * t2 + t) * h * slope_[k] + (-2 * t3 + 3 * t2) * y_[k + 1] +
           (t3 - t2) * h * slope_[k + 1];
  }

 private:
  std::array<double, kKnots> y_;
  std::array<double, kKnots> slope_{};
};

// The sRGB transfer functions in double precision.
double linear_of(double e) { return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4); }
double encoded_of(double y) { return y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1.0 / 2.4) - 0.055; }

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::size_t node_index(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (static_cast<std::size_t>(r) * kQuorix24Grid + g) * kQuorix24Grid + b;
}

// The neutral curve of channel ch through the known neutral nodes.
ToneCurve neutral_curve(std::size_t ch) {
  std::array<double, kKnots> y{};
  for (std::size_t k = 0; k < kKnots; ++k) {
    const auto n = static_cast<std::uint32_t>(kKnotDensity[k] * 64.0);
    const auto &nodes = quorix24_known_nodes();
    const auto it = std::find_if(nodes.begin(), nodes.end(),
                                 [&](const Quorix24KnownNode &m) { return m.r == n && m.g == n && m.b == n; });
    KORVEL_CHECK(it != nodes.end());
    y[k] = it->u16[ch];
  }
  return ToneCurve(y);
}

void write_known_nodes(Quorix24Source &s) {
  for (const Quorix24KnownNode &m : quorix24_known_nodes()) {
    const std::size_t i = node_index(m.r, m.g, m.b);
    for (std::size_t ch = 0; ch < 3; ++ch) {
      s.u16[3 * i + ch] = m.u16[ch];
      s.u8[3 * i + ch] = m.u8[ch];
    }
  }
}

// Moves 8 % of all entries by 1 to 3, chosen by hash among the mid-range ones.
void perturb_8bit(std::vector<std::uint8_t> &u8) {
  std::vector<std::pair<std::uint64_t, std::size_t>> candidates;
  for (std::size_t i = 0; i < u8.size(); ++i)
    if (u8[i] >= 4 && u8[i] <= 251) candidates.emplace_back(mix(i), i);
  const std::size_t wanted = std::min(candidates.size(), (u8.size() * 8 + 50) / 100);
  std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(wanted), candidates.end());
  for (std::size_t c = 0; c < wanted; ++c) {
    const std::uint64_t h = mix(candidates[c].first);
    const int step = 1 + static_cast<int>((h >> 32) % 3);
    const int sign = (h >> 40) & 1 ? 1 : -1;
    std::uint8_t &v = u8[candidates[c].second];
    v = static_cast<std::uint8_t>(v + sign * step);
  }
}

}  // namespace

const std::vector<Quorix24KnownNode> &quorix24_known_nodes() {
  static const std::vector<Quorix24KnownNode> nodes{
      {0, 0, 0, {344, 0, 1}, {2, 0, 0}},
      {16, 16, 16, {4297, 3899, 3839}, {17, 15, 14}},
      {24, 24, 24, {29552, 29130, 29001}, {115, 113, 113}},
      {32, 32, 32, {63030, 62558, 62406}, {245, 243, 243}},
      {40, 40, 40, {65535, 65447, 65304}, {255, 255, 254}},
      {48, 48, 48, {65535, 65447, 65304}, {255, 255, 254}},
      {64, 64, 64, {65535, 65447, 65304}, {255, 255, 254}},
      {64, 0, 0, {47602, 0, 0}, {185, 0, 0}},
      {0, 64, 0, {0, 30467, 0}, {0, 119, 0}},
      {0, 0, 64, {3465, 0, 36339}, {13, 0, 141}},
  };
  return nodes;
}

Quorix24Source quorix24_model_source(const Quorix24Model &model) {
  const std::size_t nodes = static_cast<std::size_t>(kQuorix24Grid) * kQuorix24Grid * kQuorix24Grid;
  Quorix24Source s;
  s.grid = kQuorix24Grid;
  s.u16.resize(3 * nodes);
  s.u8.resize(3 * nodes);
  const std::array<ToneCurve, 3> curves{neutral_curve(0), neutral_curve(1), neutral_curve(2)};
  for (std::uint32_t r = 0; r < kQuorix24Grid; ++r)
    for (std::uint32_t g = 0; g < kQuorix24Grid; ++g)
      for (std::uint32_t b = 0; b < kQuorix24Grid; ++b) {
        const std::array<double, 3> d{r / 64.0, g / 64.0, b / 64.0};
        const double mean = kMeanWeight[0] * d[0] + kMeanWeight[1] * d[1] + kMeanWeight[2] * d[2];
        const std::size_t i = node_index(r, g, b);
        double departure = 0.0;
        for (std::size_t ch = 0; ch < 3; ++ch) departure = std::max(departure, std::abs(d[ch] - mean));
        const double push = 1.0 + model.far_separation * std::max(departure - model.far_start, 0.0);
        const double strongest = std::max({d[0], d[1], d[2]});
        for (std::size_t ch = 0; ch < 3; ++ch) {
          const double tone = std::clamp(curves[ch](strongest), 0.0, 65535.0) / 65535.0;
          const double light = linear_of(tone) * std::pow(10.0, model.colour_decades * push * (d[ch] - strongest));
          const double v = 65535.0 * encoded_of(light);
          s.u16[3 * i + ch] = static_cast<std::uint16_t>(std::floor(std::clamp(v, 0.0, 65535.0) + 0.5));
        }
      }
  for (std::size_t i = 0; i < s.u16.size(); ++i)
    s.u8[i] = static_cast<std::uint8_t>(std::floor(s.u16[i] / 257.0 + 0.5));
  perturb_8bit(s.u8);
  write_known_nodes(s);
  return s;
}

Quorix24Source quorix24_builtin_source() { return quorix24_model_source(kQuorix24Model); }

}  // namespace korvel
