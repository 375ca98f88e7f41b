// The colour engine's parameter files ("name = value" lines, one folder per
// capability), read on the host before an emulated routine is called. Every
// stage adapter and the roll engine read them with this one reader; the line,
// word and Latin-1 rules are shared with the scene balance's key map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace korvel {

// A parameter file: lower-cased key to its value words (case kept). A key
// that occurs on several lines keeps the words of its last line.
using DpiValues = std::map<std::string, std::vector<std::string>>;

// Reads "name = value" lines, byte by byte as Latin-1 (never fails on
// content). Throws "<path>: <system error text>" when the file cannot be read.
DpiValues oem_dpi_read(const std::filesystem::path &path);
// The same from text already in memory (Latin-1 bytes).
DpiValues oem_dpi_parse(std::string_view bytes);

// The first word of `key` lower-cased; "<key> missing from <path>" when the
// key is absent or has no words.
std::string oem_dpi_str(const DpiValues &values, const std::filesystem::path &path, const std::string &key);
// That word as a double; "<key>: not a number" when it does not read as one.
double oem_dpi_float(const DpiValues &values, const std::filesystem::path &path, const std::string &key);
// The first word of `key` as written; "<key> missing from the .dpi" when the
// key is absent or has no words.
std::string oem_dpi_string(const DpiValues &values, const std::string &key);
// Whether a word (lower-cased by `oem_dpi_str`) is "true".
bool oem_dpi_is_true(std::string_view word);
// Every word of UTF-8 `text` that reads as a number, in order; the others are
// skipped.
std::vector<double> oem_dpi_float_list(std::string_view text);
// A word in the decimal number grammar ("inf", "infinity" and "nan" too), or
// nothing.
std::optional<double> oem_parse_float(std::string_view word);
// A signed 64-bit integer: an optional sign and at least one digit, nothing
// else. Throws "not an integer: <word>".
std::int64_t oem_parse_int(std::string_view word);

// The text with its ASCII capitals A to Z in lower case (the stages' key
// look-ups), every other byte as it is.
std::string oem_ascii_lower(std::string text);

// The words of `key`, or none when it is absent or has no words.
const std::vector<std::string> *oem_dpi_words_of(const DpiValues &values, const std::string &key);

// ---- the file rules the other readers of the resource tree share ----

// "<path>: <system error text>", the text of every failed read.
std::string oem_io_message(const std::filesystem::path &path, const std::error_code &ec);
// The whole file as bytes; throws `oem_io_message` when it cannot be read.
std::string oem_read_bytes(const std::filesystem::path &path);
// The lines of a parameter file with the carriage return before a line feed
// dropped, everything from the first "#" cut and white space trimmed.
std::vector<std::string_view> oem_dpi_lines(std::string_view bytes);
// The words of a line split at runs of white space.
std::vector<std::string_view> oem_dpi_split_words(std::string_view text);
// Latin-1 bytes as UTF-8 text: each byte is one character.
std::string oem_latin1_to_utf8(std::string_view bytes);
// The words of UTF-8 text split at runs of Unicode white space.
std::vector<std::string_view> oem_utf8_split_words(std::string_view text);
// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates,
// nothing above U+10FFFF).
bool oem_is_utf8(std::string_view bytes);

}  // namespace korvel
