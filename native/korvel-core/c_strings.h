// Texts and byte blocks that cross the C interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// A new NUL-terminated result string the caller releases with
// `free_result_string`. The block keeps its own size in a hidden header, so
// releasing it never depends on the text's length: a caller that writes a NUL
// into it cannot make the release use a wrong size.
char *new_result_string(std::string_view text);
void free_result_string(char *text);

// A new byte block of exactly `bytes.size()` bytes, released with
// `free_byte_result(block, size)`.
std::uint8_t *new_byte_result(std::span<const std::uint8_t> bytes);
void free_byte_result(std::uint8_t *block, std::size_t length);

// Why a byte sequence is not UTF-8, in the words of the validator:
// "invalid utf-8 sequence of <n> bytes from index <i>" or
// "incomplete utf-8 byte sequence from index <i>". Empty when it is valid.
std::optional<std::string> utf8_error(std::string_view bytes);

// Takes a text argument: "null string" for NULL, the validator's message for
// bytes that are not UTF-8, otherwise an owned copy. Throws `Failure`.
std::string c_string_arg(const char *text);

// Appends one Unicode code point to `out` as UTF-8.
void append_utf8(std::string &out, char32_t code_point);

// Replaces every byte sequence that is not UTF-8 with U+FFFD, one replacement
// per maximal invalid sequence.
std::string utf8_lossy(std::string_view bytes);

// A path as the UTF-8 text of messages (utf8_lossy of its bytes).
std::string path_text(const std::filesystem::path &path);

}  // namespace korvel
