// ICC profile reading and evaluation.
#include "icc.h"

#include <algorithm>
#include <cmath>

#include "failure.h"
#include "resource_file.h"

namespace korvel {
namespace {

constexpr std::size_t kHeaderSize = 128;
// The tag count fills bytes 128 to 131, directly after the header, so entry i starts at 132 + 12 ×
// i; the third one is at 156.
constexpr std::size_t kTagTable = 132;
constexpr std::size_t kTagEntry = 12;

constexpr const char *kNoLink = "no lut16 A2B0 tag";
constexpr const char *kNotThreeByThree = "expected a 3-in, 3-out link";
constexpr const char *kTruncated = "truncated";
constexpr const char *kNeither = "neither a lut16 nor a matrix/TRC profile";

// Big-endian reading inside the data; positions past the end give nothing.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool has(std::size_t at, std::size_t size) const {
    // Subtracting after the first comparison avoids forming at + size, which could wrap for a
    // large size. The accessors below do not test the range themselves, so callers ask here first.
    return at <= bytes_.size() && size <= bytes_.size() - at;
  }
  // The cast matters where char is signed: byte 0xFF would otherwise read as −1 and spoil the
  // shifts that combine bytes.
  std::uint8_t u8(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
  std::uint16_t u16(std::size_t at) const {
    return static_cast<std::uint16_t>(u8(at) << 8 | u8(at + 1));
  }
  std::uint32_t u32(std::size_t at) const {
    // The high half is widened to unsigned before the shift, so a set top bit does not run into
    // the sign bit of an int.
    return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
  }
  std::string_view text(std::size_t at, std::size_t size) const { return bytes_.substr(at, size); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

// Walks the tag table in order and gives the data offset of the first entry
// signed `signature`; entries whose fields run past the data are skipped.
std::optional<std::size_t> first_tag(const Reader &in, std::string_view signature) {
  if (in.size() < kTagTable) return std::nullopt;
  const std::uint64_t count = in.u32(kHeaderSize);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t entry = kTagTable + static_cast<std::size_t>(i) * kTagEntry;
    // Only the signature and offset are needed, so 8 of the 12 bytes suffice. This test also ends
    // the loop early when the stored count is larger than the data can hold.
    if (!in.has(entry, 8)) break;  // this entry and all after it lie outside
    // The offset is returned as stored, without a range test; the readers below check it before
    // they use it.
    if (in.text(entry, 4) == signature) return in.u32(entry + 4);
  }
  return std::nullopt;
}

// Reads `count` 16-bit values at `at` as fractions of 65535.
template <typename T>
std::vector<T> read_table(const Reader &in, std::size_t at, std::size_t count) {
  // Testing the range before allocating bounds the vector by the length of the data, whatever
  // count the profile states.
  if (!in.has(at, count * 2)) throw Failure(kTruncated);
  std::vector<T> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<T>(in.u16(at + 2 * i) / 65535.0);
  return values;
}

std::optional<double> read_gamma(const Reader &in, std::size_t at) {
  // Accepts only a curve with a count of 1, whose single value is a gamma in 8.8 fixed point:
  // bytes 2 and 51 give 563 / 256, about 2.2. Sampled curves and the empty identity curve give
  // nothing, which makes the whole matrix profile unreadable here.
  if (!in.has(at, 14) || in.text(at, 4) != "curv" || in.u32(at + 8) != 1) return std::nullopt;
  return (in.u8(at + 12) * 256 + in.u8(at + 13)) / 256.0;
}

std::optional<std::array<double, 3>> read_xyz(const Reader &in, std::size_t at) {
  if (!in.has(at, 20)) return std::nullopt;
  std::array<double, 3> xyz{};
  for (std::size_t i = 0; i < 3; ++i)
    xyz[i] = static_cast<std::int32_t>(in.u32(at + 8 + 4 * i)) / 65536.0;
  return xyz;
}

std::optional<MatrixTrc> read_matrix_trc(const Reader &in) {
  const auto red_trc = first_tag(in, "rTRC");
  if (!red_trc) return std::nullopt;
  const std::string_view rest[] = {"rXYZ", "gTRC", "gXYZ", "bTRC", "bXYZ"};
  // Holds curve and colorant offsets in pairs, red, green, then blue: channel c has its curve at
  // 2c and its XYZ at 2c + 1. The order of the names above must match this.
  std::array<std::size_t, 6> at{*red_trc};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto offset = first_tag(in, rest[i]);
    if (!offset) return std::nullopt;
    at[i + 1] = *offset;
  }
  MatrixTrc profile;
  for (std::size_t channel = 0; channel < 3; ++channel) {
    const auto gamma = read_gamma(in, at[2 * channel]);
    const auto column = read_xyz(in, at[2 * channel + 1]);
    if (!gamma || !column) return std::nullopt;
    profile.gammas[channel] = *gamma;
    // Each colorant fills a column, so the matrix times linear RGB gives XYZ.
    for (std::size_t row = 0; row < 3; ++row) profile.matrix[row][channel] = (*column)[row];
  }
  return profile;
}

// PCS Lab encoding of an XYZ colour relative to D50.
PcsLab lab_from_xyz(double x, double y, double z) {
  auto f = [](double t) {
    return t > 0.008856451679035631 ? std::cbrt(t) : t / 0.12841854934601665 + 0.13793103448275862;
  };
  const double fx = f(x / 0.9642);
  const double fy = f(y);
  const double fz = f(z / 0.8249);
  // Lightness 100 is encoded as 65280 of 65535, about 0.996, and a neutral a or b as 32768 of
  // 65535, just above 0.5. pcs_lab_to_srgb reverses exactly this scaling.
  return {static_cast<float>((116.0 * fy - 16.0) / 100.0 * 65280.0 / 65535.0),
          static_cast<float>((500.0 * (fx - fy) + 128.0) * 256.0 / 65535.0),
          static_cast<float>((200.0 * (fy - fz) + 128.0) * 256.0 / 65535.0)};
}

// Clamping before the power functions keeps them from a negative base, which would give NaN for a
// fractional exponent.
double unit(float v) { return std::clamp(static_cast<double>(v), 0.0, 1.0); }

}  // namespace

std::optional<std::size_t> find_icc_tag(std::string_view bytes, std::string_view signature) {
  return first_tag(Reader(bytes), signature);
}

DeviceLink read_device_link(std::string_view bytes) {
  const Reader in(bytes);
  const auto tag = first_tag(in, "A2B0");
  if (!tag || !in.has(*tag, 4) || in.text(*tag, 4) != "mft2") throw Failure(kNoLink);
  const std::size_t at = *tag;
  // The length is tested in two stages: 11 bytes reach the channel counts and the grid size, 52
  // reach the table lengths. A link of the wrong shape is therefore reported as such even if it is
  // cut short after byte 11.
  if (!in.has(at, 11)) throw Failure(kTruncated);
  if (in.u8(at + 8) != 3 || in.u8(at + 9) != 3) throw Failure(kNotThreeByThree);
  if (!in.has(at, 52)) throw Failure(kTruncated);

  DeviceLink link;
  link.grid_points = in.u8(at + 10);
  const std::size_t n = in.u16(at + 48);
  const std::size_t m = in.u16(at + 50);
  const std::size_t g = link.grid_points;
  // The tables follow one another without gaps: three input curves of n values, the grid, then
  // three output curves of m values, at 2 bytes each. A grid of 33 points has 33³ × 3 = 107811
  // values, so the output curves start 215622 bytes after it.
  std::size_t pos = at + 52;
  for (auto &curve : link.input_curves) {
    curve = read_table<double>(in, pos, n);
    pos += 2 * n;
  }
  link.clut = read_table<float>(in, pos, g * g * g * 3);
  pos += 2 * g * g * g * 3;
  for (auto &curve : link.output_curves) {
    curve = read_table<double>(in, pos, m);
    pos += 2 * m;
  }
  return link;
}

DeviceLink read_device_link_file(const std::string &path) {
  const std::string bytes = read_resource_file(path);
  try {
    return read_device_link(bytes);
  } catch (const Failure &failure) {
    throw Failure(path + ": " + failure.what());
  }
}

IccProfile read_icc_profile(const std::string &path) {
  const std::string bytes = read_resource_file(path);
  // Reading the file stays outside this block, so a failure there reaches the caller instead of
  // leading to the second format. A damaged link does lead there, and if that fails too the final
  // message names neither form.
  try {
    return read_device_link(bytes);
  } catch (const Failure &) {
    // Not a device link: try the matrix/TRC form.
  }
  if (auto profile = read_matrix_trc(Reader(bytes))) return *profile;
  throw Failure(path + ": " + kNeither);
}

float eval_curve(std::span<const double> table, float v) {
  // A NaN would fail the range comparisons below and reach the cast to an index, where the
  // conversion is undefined.
  if (std::isnan(v)) return v;
  // Tables too short to interpolate: none passes the value, one is constant.
  if (table.empty()) return v;
  // Inputs outside 0..1 take the nearest end entry. Past these returns the table has at least two
  // entries, so the spacing below never divides by zero.
  if (table.size() == 1 || v < 0.0f) return static_cast<float>(table.front());
  if (v >= 1.0f) return static_cast<float>(table.back());
  const double last = static_cast<double>(table.size() - 1);
  const double x = v;
  auto grid = [&](std::size_t j) { return static_cast<double>(j) / last; };
  // The interval with grid(lo) <= x < grid(lo + 1): the first guess from the
  // spacing is corrected against the grid points themselves, so it is the
  // one a bisection would find.
  std::size_t lo = std::min(static_cast<std::size_t>(x * last), table.size() - 2);
  while (lo > 0 && grid(lo) > x) --lo;
  while (lo + 2 < table.size() && grid(lo + 1) <= x) ++lo;
  if (x == grid(lo)) return static_cast<float>(table[lo]);
  // With 5 entries and x = 0.6 the interval is 0.5 to 0.75, so t is 0.4 and the result lies 40 %
  // of the way from entry 2 to entry 3.
  const double t = (x - grid(lo)) / (grid(lo + 1) - grid(lo));
  return static_cast<float>(table[lo] + t * (table[lo + 1] - table[lo]));
}

std::array<float, 3> eval_device_link(const DeviceLink &link, float r, float g, float b) {
  const float in[3] = {eval_curve(link.input_curves[0], r), eval_curve(link.input_curves[1], g),
                       eval_curve(link.input_curves[2], b)};
  const std::size_t n = link.grid_points;
  double result[3] = {in[0], in[1], in[2]};  // a grid of no points passes its inputs
  if (n == 1) {
    // A single node is a constant: its colour is used whatever the inputs are.
    for (std::size_t c = 0; c < 3; ++c) result[c] = link.clut[c];
  } else if (n >= 2) {
    std::size_t base[3];
    double frac[3];
    for (std::size_t c = 0; c < 3; ++c) {
      const double s = std::clamp(static_cast<double>(in[c]), 0.0, 1.0) * static_cast<double>(n - 1);
      // The base stops at n − 2 so that its upper neighbour exists. With 17 points an input of 1
      // gives s = 16, base 15 and fraction 1, which puts the full weight on node 16.
      base[c] = std::min(static_cast<std::size_t>(s), n - 2);
      frac[c] = s - static_cast<double>(base[c]);
    }
    for (double &v : result) v = 0.0;
    for (std::size_t u = 0; u < 2; ++u) {
      for (std::size_t v = 0; v < 2; ++v) {
        for (std::size_t w = 0; w < 2; ++w) {
          // The weight of a corner is the product of its three axis fractions; the eight weights
          // add up to 1, so this is trilinear interpolation.
          const double weight = (u ? frac[0] : 1.0 - frac[0]) * (v ? frac[1] : 1.0 - frac[1]) *
                                (w ? frac[2] : 1.0 - frac[2]);
          // The first input varies slowest and the three outputs of a node lie together: with 17
          // points, node (1, 2, 3) starts at ((1 × 17 + 2) × 17 + 3) × 3 = 978.
          const std::size_t node = (((base[0] + u) * n + base[1] + v) * n + base[2] + w) * 3;
          for (std::size_t c = 0; c < 3; ++c) result[c] += weight * link.clut[node + c];
        }
      }
    }
  }
  return {eval_curve(link.output_curves[0], static_cast<float>(result[0])),
          eval_curve(link.output_curves[1], static_cast<float>(result[1])),
          eval_curve(link.output_curves[2], static_cast<float>(result[2]))};
}

PcsLab rgb_to_pcs_lab(const IccProfile &profile, float r, float g, float b) {
  if (const auto *link = std::get_if<DeviceLink>(&profile)) {
    const auto out = eval_device_link(*link, r, g, b);
    // A link's outputs are taken as encoded Lab as they stand; only the matrix form goes through
    // XYZ.
    return {out[0], out[1], out[2]};
  }
  const auto &trc = std::get<MatrixTrc>(profile);
  const double rgb[3] = {std::pow(unit(r), trc.gammas[0]), std::pow(unit(g), trc.gammas[1]),
                         std::pow(unit(b), trc.gammas[2])};
  double xyz[3];
  for (std::size_t row = 0; row < 3; ++row)
    xyz[row] = trc.matrix[row][0] * rgb[0] + trc.matrix[row][1] * rgb[1] + trc.matrix[row][2] * rgb[2];
  return lab_from_xyz(xyz[0], xyz[1], xyz[2]);
}

PcsLab srgb_to_pcs_lab(float r, float g, float b) {
  auto decode = [](float v) {
    const double u = unit(v);
    return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
  };
  const double lr = decode(r), lg = decode(g), lb = decode(b);
  // These rows take linear sRGB to XYZ relative to D50, the white that lab_from_xyz divides by.
  // The y row adds up to 1, so white reaches lightness 100 with a and b close to neutral.
  const double x = 0.4360747164307918 * lr + 0.3850649153329662 * lg + 0.14308038098632878 * lb;
  const double y = 0.222504478679176 * lr + 0.7168786002139355 * lg + 0.06061692340677909 * lb;
  const double z = 0.013932173981751634 * lr + 0.09710452396580642 * lg + 0.7141732835334675 * lb;
  return lab_from_xyz(x, y, z);
}

std::array<float, 3> pcs_lab_to_srgb(const PcsLab &lab) {
  const float fy = (lab[0] * 65535.0f / 65280.0f * 100.0f + 16.0f) / 116.0f;
  const float fx = fy + (lab[1] * 65535.0f / 256.0f - 128.0f) / 500.0f;
  const float fz = fy - (lab[2] * 65535.0f / 256.0f - 128.0f) / 200.0f;
  // The inverse of the curve in lab_from_xyz: its switch point 0.2069 is the cube root of the
  // 0.008856 used there, so both directions change branch at the same colour.
  auto inverse = [](float t) { return t > 0.20689656f ? t * t * t : (t - 0.13793103f) * 0.12841855f; };
  const float x = inverse(fx) * 0.9642f;
  const float y = inverse(fy);
  const float z = inverse(fz) * 0.8249f;
  const float linear[3] = {3.133856f * x - 1.6168667f * y - 0.4906146f * z,
                           -0.9787684f * x + 1.9161415f * y + 0.033454f * z,
                           0.0719453f * x - 0.2289914f * y + 1.4052427f * z};
  std::array<float, 3> out{};
  for (std::size_t c = 0; c < 3; ++c) {
    // Lab colours outside sRGB give components below 0 or above 1. Each is clipped on its own,
    // which can shift the hue, and the power below never sees a negative base.
    const float v = std::min(std::max(linear[c], 0.0f), 1.0f);
    out[c] = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 0.41666666f) - 0.055f;
  }
  return out;
}

}  // namespace korvel
