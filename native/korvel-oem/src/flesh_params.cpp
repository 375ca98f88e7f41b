#include "flesh_params.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

namespace flesh_params {

enum class Kind { real, int16, int32, flag };

struct Key {
  const char *name;
  Kind kind;
  std::size_t offset;
};

// In the order they are read.
constexpr Key kKeys[] = {
    {"axialProb", Kind::real, 8},          {"clipAmount", Kind::real, 16},
    {"loff", Kind::int16, 24},             {"soff", Kind::int16, 26},
    {"toff", Kind::int16, 28},             {"lscale", Kind::real, 32},
    {"sscale", Kind::real, 40},            {"tscale", Kind::real, 48},
    {"useAdvanced", Kind::int32, 68},      {"growThreshold", Kind::real, 72},
    {"regionThreshold", Kind::real, 80},   {"stOnly", Kind::int32, 88},
    {"tSpace", Kind::flag, 92},            {"oneDTable", Kind::int32, 96},
    {"beta", Kind::real, 20584},           {"frontLitBeta", Kind::real, 20592},
    {"backLitBeta", Kind::real, 20600},    {"fleshPrefAdj", Kind::real, 20608},
    {"fleshNeutralAim", Kind::real, 20616}, {"fleshCountThresh", Kind::real, 20624},
    {"percentFleshAdj", Kind::real, 20632}, {"exposureLimit", Kind::real, 20640},
    {"useSmallAnalysisImage", Kind::flag, 24745}, {"darkenOnly", Kind::flag, 24746},
};

constexpr const char *kTableKeys[3] = {"lcondprobkey", "scondprobkey", "tcondprobkey"};

std::string lower(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// x truncated toward zero and clamped to [lo, hi]; NaN gives 0.
std::int64_t clamped(double x, std::int64_t lo, std::int64_t hi) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t <= static_cast<double>(lo)) return lo;
  if (t >= static_cast<double>(hi)) return hi;
  return static_cast<std::int64_t>(t);
}

void store(std::vector<std::uint8_t> &block, std::size_t offset, const void *value, std::size_t n) {
  std::memcpy(block.data() + offset, value, n);  // the host is little-endian, as the guest
}

void put(std::vector<std::uint8_t> &block, const Key &key, double x) {
  switch (key.kind) {
    case Kind::real:
      store(block, key.offset, &x, 8);
      break;
    case Kind::int16: {
      const auto v = static_cast<std::int16_t>(clamped(x, INT16_MIN, INT16_MAX));
      store(block, key.offset, &v, 2);
      break;
    }
    case Kind::int32: {
      const auto v = static_cast<std::int32_t>(clamped(x, INT32_MIN, INT32_MAX));
      store(block, key.offset, &v, 4);
      break;
    }
    case Kind::flag:
      block[key.offset] = x != 0.0 ? 1 : 0;  // NaN too
      break;
  }
}

// An unsigned decimal integer: an optional "+", then digits only, within
// 64 bits.
std::optional<std::uint64_t> size_of(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

std::string_view trimmed(std::string_view text) {
  const auto words = oem_dpi_split_words(text);
  if (words.empty()) return {};
  return std::string_view(words.front().data(), words.back().data() + words.back().size() - words.front().data());
}

}  // namespace flesh_params

fs::path oem_flesh_dpi_file(const fs::path &flesh_dir) {
  return flesh_dir / "FleshDPI" / "flesh-srcType-metric-default-default.dpi";
}

double oem_flesh_number(const DpiValues &values, const std::string &key) {
  const std::vector<std::string> *words = oem_dpi_words_of(values, flesh_params::lower(key));
  if (words == nullptr) throw Failure(key + " missing from the flesh .dpi");
  const std::string &word = words->front();
  std::string_view number = word;
  while (!number.empty() && number.back() == '.') number.remove_suffix(1);
  if (number.empty()) throw Failure(key + " = " + word + ": cannot parse float from empty string");
  const std::optional<double> value = oem_parse_float(number);
  if (!value) throw Failure(key + " = " + word + ": invalid float literal");
  return *value;
}

FleshParamsFile oem_flesh_params(const fs::path &flesh_dir) {
  FleshParamsFile file{std::vector<std::uint8_t>(kFleshParamsSize, 0), oem_dpi_read(oem_flesh_dpi_file(flesh_dir))};
  for (const flesh_params::Key &key : flesh_params::kKeys)
    flesh_params::put(file.block, key, oem_flesh_number(file.values, key.name));
  file.block[kFleshWriteIntermediateImages] = 0;
  // The form check looks at the numbers as read: 0.5 is no advanced mode in
  // the record but is not 0 either.
  if (oem_flesh_number(file.values, "useAdvanced") != 0.0 || oem_flesh_number(file.values, "oneDTable") == 0.0)
    throw Failure("only V1 flesh detection (oneDTable = 1, useAdvanced = 0) is supported");
  return file;
}

std::vector<double> oem_flesh_table_parse(std::string_view bytes, const fs::path &path) {
  std::optional<std::uint64_t> size;
  std::vector<double> table;
  bool reading = false;
  const auto append = [&table](std::string_view text) {
    for (const std::string_view word : oem_dpi_split_words(text))
      if (const std::optional<double> value = oem_parse_float(word)) table.push_back(*value);
  };
  for (const std::string_view line : oem_dpi_lines(bytes)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      if (reading) append(line);
      continue;
    }
    const std::string key = flesh_params::lower(std::string(flesh_params::trimmed(line.substr(0, eq))));
    const std::string_view value = flesh_params::trimmed(line.substr(eq + 1));
    if (key == "size") {
      size = flesh_params::size_of(value);
    } else if (key == "vals") {
      append(value);
      reading = true;
    }
  }
  if (!size || *size != table.size())
    throw Failure(path.string() + ": size " + (size ? "Some(" + std::to_string(*size) + ")" : std::string("None")) +
                  " but " + std::to_string(table.size()) + " values");
  return table;
}

void oem_flesh_tables(EmuSession &session, const DpiValues &values, const fs::path &flesh_dir, std::uint32_t record) {
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string key = flesh_params::kTableKeys[k];
    const std::vector<std::string> *words = oem_dpi_words_of(values, key);
    if (words == nullptr) throw Failure(key + " missing from the flesh .dpi");
    const fs::path path = flesh_dir / "CondProbTables" / words->front();
    const std::vector<double> table = oem_flesh_table_parse(oem_read_bytes(path), path);
    std::vector<std::uint8_t> bytes(table.size() * 8);
    if (!bytes.empty()) std::memcpy(bytes.data(), table.data(), bytes.size());
    const std::uint32_t address = emu_heap_alloc(session, static_cast<std::uint32_t>(bytes.size()), bytes);
    emu_write_u32(session, record + kFleshTableSlots[k], address);
  }
}

}  // namespace korvel
