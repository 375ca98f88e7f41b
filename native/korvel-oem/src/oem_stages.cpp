/*
 * Reads parameter files into option values, picks the parameter file that suits a set of numbers,
 * and reduces frames to small images on the working scale that can then be mapped through tables.
 * A file is read whole as Latin-1 and parsed into a map from lower-case key to UTF-8 words, from
 * which the loaders take what they need. Lookups therefore have to use lower-case keys. The
 * functions share no state, and a missing file, key or number ends the call with a Failure.
 */
#include "oem_stages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "colour.h"
#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// ---- Latin-1 text ----

// White space of the parameter files: the Unicode white-space characters
// that a Latin-1 byte can be.
bool is_space(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0; }

// The result is a view into the caller's bytes and must not outlive them; text of white space
// alone gives an empty view.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && is_space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Latin-1 bytes as UTF-8 text: each byte is one character.
std::string latin1_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Lower case of a Latin-1 character (the letters A-Z and À-Þ except ×).
unsigned char latin1_lower(unsigned char c) {
  // In both ranges the small letter lies 0x20 above the capital, so 0xC9 becomes 0xE9.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  return c;
}

std::string latin1_lower_utf8(std::string_view bytes) {
  // Lowering comes before the conversion because it works on single bytes; afterwards a letter
  // above 0x7F takes up two.
  std::string lowered(bytes);
  for (char &ch : lowered) ch = static_cast<char>(latin1_lower(static_cast<unsigned char>(ch)));
  return latin1_to_utf8(lowered);
}

// Lower case of UTF-8 text that came from Latin-1.
std::string utf8_latin1_lower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      out[i] = static_cast<char>(latin1_lower(c));
    } else if ((c == 0xC3) && i + 1 < out.size()) {
      // U+00C0..U+00FF: the second byte carries the low six bits.
      unsigned char code = static_cast<unsigned char>(0xC0 | (static_cast<unsigned char>(out[i + 1]) & 0x3F));
      // For example 0xC3 0x89 gives the code 0xC9, which is lowered to 0xE9 and stored as 0xC3
      // 0xA9. Capital and small letter share the lead byte, so only the second byte changes and
      // the text keeps its length.
      unsigned char lower = latin1_lower(code);
      out[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
      ++i;
    }
  }
  return out;
}

// A run of white space counts as one separator, so no empty words come out. The words are views
// into `text`, which has to outlive them.
std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_space(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The lines of a parameter file with the carriage return before a line feed
// dropped, everything from the first "#" cut and white space trimmed.
std::vector<std::string_view> dpi_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // With `<=`, empty input or input ending in a line feed still gives a last, empty line; the loop
  // then ends through `last`.
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    lines.push_back(trim(line));
    if (last) break;
    start = end + 1;
  }
  return lines;
}

std::string io_message(const fs::path &path, const std::error_code &ec) { return path.string() + ": " + ec.message(); }

std::string read_bytes(const fs::path &path) {
  // Binary mode keeps the bytes as stored, so on Windows too the carriage returns reach dpi_lines,
  // which handles them.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure(io_message(path, std::error_code(errno, std::generic_category())));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure(io_message(path, std::error_code(errno, std::generic_category())));
  // A folder opens as a stream on some systems but reads nothing.
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw Failure(io_message(path, std::make_error_code(std::errc::is_a_directory)));
  return bytes;
}

// A 64-bit float in the usual decimal grammar, with "inf", "infinity" and
// "nan"; no hexadecimal form.
std::optional<double> parse_double(std::string_view word) {
  std::string_view digits = word;
  // from_chars accepts a leading minus but no plus, so one plus is taken off first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  // The whole word has to be used up, so "1.5x" is no number. This test can stand before the range
  // test because from_chars reports the end of the number even when its value does not fit.
  if (end != digits.data() + digits.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow and underflow read as the usual reader does: ±inf or ±0.
    bool negative = digits.front() == '-';
    // The sign of the exponent tells the two apart: 1e-400 gives 0 and 1e400 gives infinity.
    // Reading one character past the letter stays inside the word, since from_chars has already
    // accepted an exponent there.
    bool tiny = digits.find_first_of("eE") != std::string_view::npos &&
                digits[digits.find_first_of("eE") + 1] == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

// A key with nothing after its equals sign counts as missing, which lets callers take the first
// word without a further test. The pointer leads into `values`.
const std::vector<std::string> *words_of(const DpiValues &values, const std::string &key) {
  auto it = values.find(key);
  if (it == values.end() || it->second.empty()) return nullptr;
  return &it->second;
}

// An absent or negative number is matched by "any" alone. Otherwise the comparison is one of text,
// so "7" matches 7 but "07" does not.
bool map_word_matches(std::string_view word, std::optional<std::int32_t> number) {
  if (word == "any") return true;
  if (!number || *number < 0) return false;
  return word == std::to_string(*number);
}

}  // namespace

// ---- parameter files ----

DpiValues oem_dpi_parse(std::string_view bytes) {
  DpiValues values;
  for (std::string_view line : dpi_lines(bytes)) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = latin1_lower_utf8(trim(line.substr(0, eq)));
    std::vector<std::string> words;
    for (std::string_view word : split_words(line.substr(eq + 1))) words.push_back(latin1_to_utf8(word));
    // When a key occurs twice, the later line wins. The key is stored in lower case but the words
    // keep theirs: "Key = Abc Def" gives "key" with "Abc" and "Def".
    values.insert_or_assign(std::move(key), std::move(words));
  }
  return values;
}

DpiValues oem_dpi_read(const fs::path &path) { return oem_dpi_parse(read_bytes(path)); }

// Gives the first word only, in lower case, so option names in a file may be written in any letter
// case while callers compare with lower-case constants.
std::string oem_dpi_str(const DpiValues &values, const fs::path &path, const std::string &key) {
  const auto *words = words_of(values, key);
  if (words == nullptr) throw Failure(key + " missing from " + path.string());
  return utf8_latin1_lower(words->front());
}

double oem_dpi_float(const DpiValues &values, const fs::path &path, const std::string &key) {
  std::string word = oem_dpi_str(values, path, key);
  auto value = parse_double(word);
  if (!value) throw Failure(key + ": not a number");
  return *value;
}

// The sign is set aside while the digits are checked, then put back before the conversion. That
// way the lowest 64-bit value, whose magnitude does not fit as a positive number, still parses. A
// value outside 64 bits fails with the same sentence as text that is no number.
std::int64_t oem_parse_int(std::string_view word) {
  std::string_view digits = word;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int64_t value = 0;
  if (all_digits) {
    std::string text = (negative ? "-" : "") + std::string(digits);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
  }
  throw Failure("not an integer: " + std::string(word));
}

SbaOptions oem_sba_load(const fs::path &path) {
  DpiValues values = oem_dpi_read(path);
  SbaOptions options;
  std::string offset = oem_dpi_str(values, path, "offsetoption");
  if (offset == "orv_scplut_scp_offset") {
    options.offset_option = 0;
  } else if (offset == "orv_scplut_dmin_pivot") {
    options.offset_option = 1;
  } else if (offset == "orv_scplut_zero_pivot") {
    options.offset_option = 2;
  } else {
    throw Failure("offsetOption: unknown " + offset);
  }
  // Just the word "true", in any letter case, switches an option on; other words read as false,
  // while a missing key throws.
  options.use_scp_lut = oem_dpi_str(values, path, "usescplut") == "true";
  options.visual_weighting = oem_dpi_str(values, path, "visualweighting") == "true";
  options.modify_dmin = oem_dpi_str(values, path, "modifydmin") == "true";
  options.proportional_correction = oem_dpi_float(values, path, "proportionalcorrection");
  options.slope_delta_threshold = oem_dpi_float(values, path, "slopedeltathreshold");
  return options;
}

// First builds an index from each parameter file's `key` word to its file name, then walks the
// rows of sba.map and lets the first match decide. A row "any any 3 12 any x K" fits source 3 with
// first 12 and any second, and leads to the file whose key is K. If no row fits, or the matching
// row's key belongs to no file, the default name is returned; later rows are not tried in the
// second case.
SbaMap oem_sba_map_load(const fs::path &sba_dir, std::optional<std::int32_t> first,
                        std::optional<std::int32_t> second, std::int32_t source) {
  const fs::path dpi_dir = sba_dir / "SbaDPI";
  std::vector<std::string> names;
  {
    std::error_code ec;
    fs::directory_iterator it(dpi_dir, ec);
    if (ec) throw Failure(io_message(dpi_dir, ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      std::string name = it->path().filename().string();
      if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".dpi") == 0) names.push_back(name);
    }
    // A failed increment can turn the iterator into the end iterator, which leaves the loop
    // without passing the test inside it, so the error is looked at once more.
    if (ec) throw Failure(io_message(dpi_dir, ec));
  }
  // A directory is listed in no particular order. Sorting settles which file wins when two have
  // the same key: the one whose name sorts last.
  std::sort(names.begin(), names.end());
  std::map<std::string, std::string> file_of_key;
  for (const std::string &name : names) {
    DpiValues values = oem_dpi_read(dpi_dir / name);
    if (const auto *key = words_of(values, "key")) file_of_key[key->front()] = name;
  }

  std::string map_bytes = read_bytes(dpi_dir / "sba.map");
  bool in_mapping = false;
  for (std::string_view line : dpi_lines(map_bytes)) {
    if (!in_mapping) {
      // The line that starts the section is used up here; rows are read from the next line on.
      in_mapping = line.substr(0, 7) == "mapping";
      continue;
    }
    std::vector<std::string_view> words = split_words(line);
    // The count is tested first, so there is a first word to look at when its first character is
    // read.
    if (words.size() != 7 || words[0].front() == '_') continue;
    if (words[0] != "any" || words[1] != "any") continue;
    if (!map_word_matches(words[2], source) || !map_word_matches(words[3], first) ||
        !map_word_matches(words[4], second))
      continue;
    // The index holds UTF-8 text with its letter case kept, so the Latin-1 word is converted first
    // and has to agree in case.
    auto found = file_of_key.find(latin1_to_utf8(words[6]));
    return found != file_of_key.end() ? found->second : std::string(kSbaDefaultDpi);
  }
  return std::string(kSbaDefaultDpi);
}

// ---- analysis images and tables ----

std::array<std::int64_t, 3> oem_sba_dmin(const std::array<double, 3> &counts, const ColourPolynomial &polynomial,
                                         std::span<const float> density_table) {
  std::array<std::uint16_t, 3> pixel{};
  for (std::size_t k = 0; k < 3; ++k) {
    // nearbyint rounds halves to even in the default rounding mode.
    double count = std::clamp(std::nearbyint(counts[k]), 0.0, 65535.0);
    // clamp lets a NaN through, and converting one to an integer is undefined.
    if (std::isnan(count)) count = 0.0;
    pixel[k] = static_cast<std::uint16_t>(count);
  }
  std::array<float, 3> working = scan_to_working(pixel, polynomial, density_table);
  std::array<std::int64_t, 3> out{};
  for (std::size_t k = 0; k < 3; ++k)
    out[k] = static_cast<std::int64_t>(std::clamp(std::nearbyint(working[k]), 0.0f, 4095.0f));
  return out;
}

AnalysisImage oem_sba_frame_image(ArrayView3<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                                  std::span<const float> density_table, std::size_t grid_rows,
                                  std::size_t grid_columns) {
  if (frame.channels < 3) throw Failure("analysis image: the frame has fewer than three channels");
  // A frame longer than wide is turned a quarter turn: new (r, q) = old (q, W − 1 − r).
  ArrayView3<const std::uint16_t> view = frame;
  if (frame.columns < frame.rows) {
    // No samples move: the view starts at the last column and steps back through the columns as
    // its rows. With four columns, new (0, 2) reads old (2, 3).
    view = ArrayView3<const std::uint16_t>(frame.data + static_cast<std::ptrdiff_t>(frame.columns - 1) * frame.column_stride,
                                           frame.columns, frame.rows, frame.channels, -frame.column_stride,
                                           frame.row_stride, frame.channel_stride);
  }
  const std::size_t h = view.rows, w = view.columns;
  // The zero tests come first because the grid sizes are divisors below. Past this point a cell is
  // at least one pixel in each direction.
  if (grid_rows == 0 || grid_columns == 0 || h < grid_rows || w < grid_columns)
    throw Failure("analysis image: a frame of " + std::to_string(h) + " x " + std::to_string(w) +
                  " is smaller than the " + std::to_string(grid_rows) + " x " + std::to_string(grid_columns) +
                  " grid");
  // Cells have whole-pixel sizes, and what is left over is cut from the borders. A height of 1000
  // over 24 rows gives cells of 41 pixels with 16 left, so the grid starts at row 8. An odd
  // remainder leaves the extra pixel at the bottom or right.
  const std::size_t cell_h = h / grid_rows, cell_w = w / grid_columns;
  const std::size_t top = (h % grid_rows) / 2, left = (w % grid_columns) / 2;
  const float area = static_cast<float>(cell_h * cell_w);

  AnalysisImage image(grid_rows, grid_columns, 3);
  auto out = image.view();
  // Each pass writes its own output row and only reads the frame, so the rows can run in any
  // order.
  parallel_rows(grid_rows, [&](std::size_t i) {
    for (std::size_t j = 0; j < grid_columns; ++j) {
      std::array<std::uint16_t, 3> mean{};
      for (std::size_t k = 0; k < 3; ++k) {
        // The sum is kept in single precision, which rounds once it passes 2^24. The order of the
        // additions is therefore part of the result, and another loop order or a wider type can
        // change a sample.
        float sum = 0.0f;
        for (std::size_t y = 0; y < cell_h; ++y)
          for (std::size_t x = 0; x < cell_w; ++x) sum += static_cast<float>(view.at(top + i * cell_h + y, left + j * cell_w + x, k));
        mean[k] = static_cast<std::uint16_t>(std::nearbyint(sum / area));
      }
      // The cell is averaged as scan counts and converted once, so this is the working value of
      // the mean and not the mean of the working values.
      std::array<float, 3> working = scan_to_working(mean, polynomial, density_table);
      for (std::size_t k = 0; k < 3; ++k)
        out.at(i, j, k) = static_cast<std::uint16_t>(std::clamp(std::nearbyint(working[k]), 0.0f, 4095.0f));
    }
  });
  return image;
}

AnalysisImage oem_scp_apply(const AnalysisImage &image, std::span<const std::uint16_t> tables) {
  KORVEL_CHECK(image.channels == 3 && tables.size() == 3 * kScpTableLength);
  AnalysisImage out(image.rows, image.columns, 3);
  for (std::size_t i = 0; i < image.samples.size(); ++i) {
    // The three channels alternate in the sample list, which the check on `channels` above
    // guarantees.
    const std::size_t k = i % 3;
    // A sample beyond the table takes its last entry.
    const std::size_t index = std::min<std::size_t>(image.samples[i], kScpTableLength - 1);
    out.samples[i] = tables[k * kScpTableLength + index];
  }
  return out;
}

// ---- emulated stages ----
//
// These run routines of the maker's imaging library in the emulated process;
// their step adapters are not part of this build yet, so each fails with that
// sentence and the roll goes on without the stage.

struct FleshContext {};
struct CnaContext {};
struct DraContext {};
struct ContrastContext {};

// Deleting needs the complete type, which is why the deleters are defined below the contexts.
void FleshContextDeleter::operator()(FleshContext *context) const { delete context; }
void CnaContextDeleter::operator()(CnaContext *context) const { delete context; }
void DraContextDeleter::operator()(DraContext *context) const { delete context; }
void ContrastContextDeleter::operator()(ContrastContext *context) const { delete context; }

SbaRollResult oem_sba_analyze_roll(const fs::path &, const fs::path &, std::span<const AnalysisImage>, const SbaMap &,
                                   std::span<const AnalysisImage>, const SbaRollOptions &,
                                   const std::optional<SbaOptions> &) {
  // No return statement follows in the functions with a result, so they rely on this call never
  // coming back.
  fail_not_built("the emulated scene balance");
}

FleshStage oem_flesh_load(const fs::path &, const fs::path &, std::size_t) {
  fail_not_built("the emulated flesh analysis");
}
std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &, const AnalysisImage &, const PackedBalance &) {
  fail_not_built("the emulated flesh analysis");
}

CnaStage oem_cna_load(const fs::path &, const fs::path &, std::size_t) { fail_not_built("the emulated CNA stage"); }
void oem_cna_analyze(CnaContext &, const AnalysisImage &, const PackedBalance &) {
  fail_not_built("the emulated CNA stage");
}
CnaRecord oem_cna_result(CnaContext &) { fail_not_built("the emulated CNA stage"); }
bool oem_cna_read_flag(CnaContext &) { fail_not_built("the emulated CNA stage"); }

DraStage oem_dra_load(const fs::path &, const fs::path &) { fail_not_built("the emulated DRA stage"); }
std::vector<std::uint16_t> oem_dra_generate_lut(DraContext &, std::span<const std::uint8_t>,
                                                std::span<const std::uint16_t>) {
  fail_not_built("the emulated DRA stage");
}
std::array<std::uint16_t, 2> oem_dra_read_range(DraContext &) { fail_not_built("the emulated DRA stage"); }

ContrastStage oem_contrast_load(const fs::path &, const fs::path &) {
  fail_not_built("the emulated ContrastAdjust stage");
}
std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &, std::span<const std::uint16_t>,
                                                        std::int32_t, std::int32_t) {
  fail_not_built("the emulated ContrastAdjust stage");
}
std::array<bool, 4> oem_contrast_read_flags(ContrastContext &) { fail_not_built("the emulated ContrastAdjust stage"); }

TcdfsResult oem_tcdfs_run(const fs::path &, const fs::path &, std::span<const AnalysisImage>,
                          std::span<const AnalysisImage>, const SbaRollOptions &, std::int32_t) {
  fail_not_built("the emulated TCDFS scene balance");
}

}  // namespace korvel
