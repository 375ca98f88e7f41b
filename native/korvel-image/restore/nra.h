// NRA: the develop pipeline's sigma-filter noise reduction. Each sample
// becomes the mean of itself and those of its neighbours along four lines
// through it that differ from it by less than a level-dependent threshold
// taken from the colour engine's noise table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr std::size_t kNoiseCodes = 4096;
inline constexpr std::size_t kNoiseBands = 3;

struct NoiseOffset {
  std::uint64_t row;
  std::uint64_t column;
};

// A loaded noise table: shared read-only by every develop call of a roll.
struct NoiseTable {
  std::vector<std::int16_t> thresholds;       // 3 x 4096, band-major (red, green, blue)
  std::array<NoiseOffset, 40> offsets{};  // the window's neighbours, centre at (5, 5)
};

// The file's name under the folder given to load_noise_table.
inline constexpr std::string_view kNoiseTableFile = "noiseTable/native/negative35-0100.tbl";

// Reads `<folder>/noiseTable/native/negative35-0100.tbl`. Throws korvel::Failure
// with the reason ("<path>: <system error>" or the parser's message).
NoiseTable load_noise_table(const std::string &folder);

// Parses the text of a table into 3 x 4096 floats, band-major. Throws
// korvel::Failure with the parser's message.
std::vector<float> parse_noise_table(std::string_view text);

// Continues the dark end of each band linearly down to 0, in place.
void extend_noise_table(std::vector<float> &bands);

// Filters `buffer` in place: `length` (= 3 x columns x rows) unsigned 16-bit
// samples, red, green, blue per pixel, row after row.
void nra_filter(const NoiseTable &table, std::uint16_t *buffer, std::size_t length,
                std::size_t columns, std::size_t rows);

}  // namespace korvel
