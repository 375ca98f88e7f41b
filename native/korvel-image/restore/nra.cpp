// NRA noise tables and the sigma filter.
#include "nra.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "failure.h"
#include "pixel_maps.h"
#include "resource_file.h"

namespace korvel {
namespace {

// The neighbours lie on the row, the column and both diagonals through the centre of an 11 x 11
// window, 2 x 5 on each line, which makes 40. The two constants must change together, along with
// the array size in NoiseTable.
constexpr std::size_t kRadius = 5;
constexpr std::size_t kNeighbours = 40;

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds the case of the line alone, so the prefix has to be given in lower case. Text after the
// prefix is ignored.
bool starts_with_lower(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
  return true;
}

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// A "bands" line before the header: "bands", any run of '=' and blanks, "3".
void check_bands_line(std::string_view line) {
  // The caller has already matched the five letters of "bands", so cutting them off cannot run
  // past the end.
  std::string_view rest = line.substr(5);
  while (!rest.empty() && (rest.front() == '=' || rest.front() == ' ' || rest.front() == '\t'))
    rest.remove_prefix(1);
  if (rest != "3") throw Failure("noise table: " + std::string(line));
}

std::size_t parse_code(std::string_view field) {
  std::string_view digits = field;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const std::string prefix = "noise table code " + std::string(field) + ": ";
  if (digits.empty()) throw Failure(prefix + "cannot parse integer from empty string");
  std::uint64_t value = 0;
  // Runs before the conversion so that a sign or letter is reported as an invalid digit even when
  // the digits ahead of it would overflow.
  for (char c : digits)
    if (c < '0' || c > '9') throw Failure(prefix + "invalid digit found in string");
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) throw Failure(prefix + "number too large to fit in target type");
  if (ec != std::errc() || end != digits.data() + digits.size())
    throw Failure(prefix + "invalid digit found in string");
  if (value > kNoiseCodes - 1) throw Failure("noise table code " + std::to_string(value));
  return static_cast<std::size_t>(value);
}

float parse_threshold(std::string_view field) {
  std::string_view text = field;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  // from_chars rejects a leading plus, which is why it was stripped above, but takes a minus
  // itself.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A leading sign left after '+' ("+-1") is not a number either.
  if (text.empty() || (field.front() == '+' && (text.front() == '-' || text.front() == '+')) ||
      end != text.data() + text.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range))
    throw Failure("noise table " + std::string(field) + ": invalid float literal");
  if (ec == std::errc::result_out_of_range) {
    // Too large rounds to infinity and too small to zero, as a float parse does.
    double wide = std::strtod(std::string(text).c_str(), nullptr);
    value = static_cast<float>(wide);
  }
  return value;
}

// Where each band's measured part ends and the slope the dark end continues at.
struct Extension {
  // Entry start + 1 is the anchor and is kept; entries start down to 0 are overwritten.
  std::size_t start;
  double slope;
};
constexpr Extension kExtensions[kNoiseBands] = {
    {700, 0.038655199110507965}, {1000, 0.03696500137448311}, {1300, 0.04191641882061958}};

std::array<NoiseOffset, kNeighbours> window_offsets() {
  std::array<NoiseOffset, kNeighbours> offsets{};
  std::size_t n = 0;
  for (std::uint64_t row = 0; row <= 2 * kRadius; ++row) {
    for (std::uint64_t column = 0; column <= 2 * kRadius; ++column) {
      const auto dy = static_cast<std::int64_t>(row) - static_cast<std::int64_t>(kRadius);
      const auto dx = static_cast<std::int64_t>(column) - static_cast<std::int64_t>(kRadius);
      if (dy == 0 && dx == 0) continue;
      // Row 2, column 8 gives dy = -3, dx = 3 and is kept as a diagonal; row 4, column 7 gives -1
      // and 2 and is dropped. Positions are stored from the window's top-left corner, so they are
      // never negative.
      if (dy == 0 || dx == 0 || dy == dx || dy == -dx) offsets[n++] = {row, column};
    }
  }
  KORVEL_CHECK(n == kNeighbours);
  return offsets;
}

}  // namespace

// Works in two states. Up to the header line everything but a "bands" line is skipped; after it,
// each line left non-empty once comments and blanks are cut must be a row of a code and three
// thresholds. The code picks the slot, so rows may come in any order.
std::vector<float> parse_noise_table(std::string_view text) {
  std::vector<float> bands(kNoiseBands * kNoiseCodes, 0.0f);
  bool in_data = false;
  std::size_t rows = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still handled: find gives npos, the substr above takes all
    // that is left, and the empty view ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;

    if (!in_data) {
      if (starts_with_lower(line, "noisetable")) in_data = true;
      else if (starts_with_lower(line, "bands")) check_bands_line(line);
      continue;
    }

    const std::vector<std::string_view> fields = split_fields(line);
    if (fields.size() != 4) throw Failure("noise table row: " + std::string(line));
    const std::size_t code = parse_code(fields[0]);
    for (std::size_t band = 0; band < kNoiseBands; ++band)
      bands[band * kNoiseCodes + code] = parse_threshold(fields[band + 1]);
    ++rows;
  }
  if (rows != kNoiseCodes)
    throw Failure("noise table: " + std::to_string(rows) + " rows, not " + std::to_string(kNoiseCodes));
  return bands;
}

void extend_noise_table(std::vector<float> &bands) {
  KORVEL_CHECK(bands.size() == kNoiseBands * kNoiseCodes);
  for (std::size_t band = 0; band < kNoiseBands; ++band) {
    float *values = bands.data() + band * kNoiseCodes;
    const Extension ext = kExtensions[band];
    // Kept in double so that hundreds of subtractions do not pile up float rounding.
    double running = values[ext.start + 1];
    for (std::size_t c = ext.start + 1; c-- > 0;) {
      running -= ext.slope;
      // The slopes are positive, so every lower code would be negative too and the rest is zeroed
      // at once. With an anchor of 10 at code 701 in the first band, 258 steps stay above zero,
      // down to code 443, and codes 0 to 442 become 0.
      if (running < 0.0) {
        std::fill(values, values + c + 1, 0.0f);
        break;
      }
      values[c] = static_cast<float>(running);
    }
  }
}

NoiseTable load_noise_table(const std::string &folder) {
  const std::string path = folder + "/" + std::string(kNoiseTableFile);
  std::vector<float> bands = parse_noise_table(read_resource_file(path));
  extend_noise_table(bands);

  NoiseTable table;
  table.thresholds.resize(bands.size());
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // Rounding comes after the extension, so the slope runs on unrounded values. 2.5 becomes 2 and
    // 3.5 becomes 4; 0.5 becomes 0, which switches the filter off at that code.
    const double rounded = std::nearbyint(static_cast<double>(bands[i]) * 1.0);  // ties to even
    // parse_threshold can return infinity; the clamp brings it to 32767 before the cast.
    table.thresholds[i] = static_cast<std::int16_t>(std::clamp(rounded, -32768.0, 32767.0));
  }
  table.offsets = window_offsets();
  return table;
}

void nra_filter(const NoiseTable &table, std::uint16_t *buffer, std::size_t length,
                std::size_t columns, std::size_t rows) {
  if (columns == 0 || rows == 0) return;
  KORVEL_CHECK(length == 3 * columns * rows);
  KORVEL_CHECK(table.thresholds.size() == kNoiseBands * kNoiseCodes);

  // Edge-replicated copies of each channel: every comparison reads the
  // unfiltered samples and needs no bounds test.
  const std::size_t width = columns + 2 * kRadius;
  const std::size_t height = rows + 2 * kRadius;
  std::vector<Buffer<std::uint16_t>> planes(3, Buffer<std::uint16_t>(width * height));
  tbb::parallel_for(std::size_t{0}, std::size_t{3}, [&](std::size_t ch) {
    std::uint16_t *plane = planes[ch].data();
    for (std::size_t py = 0; py < height; ++py) {
      // The test before the subtraction keeps the unsigned index from wrapping. With 4 rows, py 0
      // to 5 read row 0, py 8 reads row 3, and so does the padding up to py 13.
      const std::size_t y = std::min(py > kRadius ? py - kRadius : 0, rows - 1);
      for (std::size_t px = 0; px < width; ++px) {
        const std::size_t x = std::min(px > kRadius ? px - kRadius : 0, columns - 1);
        plane[py * width + px] = buffer[(y * columns + x) * 3 + ch];
      }
    }
  });

  // Fixed-point 1/n with 30 fraction bits, indexed by n - 1. The added 1 keeps exact quotients
  // from falling one short: 300 / 3 would otherwise give 99. The excess is too small to lift any
  // other quotient, so the result is the mean rounded down.
  std::array<std::uint64_t, kNeighbours + 1> reciprocal{};
  for (std::uint64_t n = 1; n <= kNeighbours + 1; ++n) reciprocal[n - 1] = (std::uint64_t{1} << 30) / n + 1;

  std::array<std::ptrdiff_t, kNeighbours> steps{};
  for (std::size_t i = 0; i < kNeighbours; ++i)
    steps[i] = static_cast<std::ptrdiff_t>(table.offsets[i].row * width + table.offsets[i].column);

  // A row writes its own samples of buffer and reads the planes, so the order of the rows does not
  // matter.
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t ch = 0; ch < 3; ++ch) {
      const std::uint16_t *plane = planes[ch].data();
      const std::int16_t *thresholds = table.thresholds.data() + ch * kNoiseCodes;
      for (std::size_t x = 0; x < columns; ++x) {
        const std::uint16_t *window = plane + y * width + x;  // top-left of the 11 x 11 window
        const std::int32_t t = window[kRadius * width + kRadius];
        // Samples above 4095 share the threshold of the last code.
        const std::int32_t u = thresholds[std::min<std::int32_t>(t, kNoiseCodes - 1)];
        // The buffer still holds the sample, so skipping it leaves it unchanged.
        if (u == 0) continue;
        // The sum includes the centre but count does not, so reciprocal[count] divides by count +
        // 1. At most 41 x 65535 is added up, which fits 32 bits.
        std::uint32_t sum = static_cast<std::uint32_t>(t);
        std::uint32_t count = 0;
        for (std::ptrdiff_t step : steps) {
          const std::int32_t s = window[step];
          const std::int32_t d = s - t;
          // -u < d < u without a branch (u > 0 here).
          const std::uint32_t inside = (d > -u) & (d < u);
          // 0 - inside is all ones for 1 and zero for 0, so a neighbour outside the threshold adds
          // nothing.
          sum += static_cast<std::uint32_t>(s) & (0u - inside);
          count += inside;
        }
        // With t = 100, u = 5, neighbours 103, 96 and 105 and the others further off, 105 is left
        // out because its difference equals u. The sum is 299, count is 2, and 299 / 3 is stored
        // as 99. The product needs 64 bits.
        buffer[(y * columns + x) * 3 + ch] =
            static_cast<std::uint16_t>((static_cast<std::uint64_t>(sum) * reciprocal[count]) >> 30);
      }
    }
  });
}

}  // namespace korvel
