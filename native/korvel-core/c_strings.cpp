#include "c_strings.h"

#include <cstring>
#include <new>

#include "allocator.h"
#include "failure.h"

namespace korvel {
namespace {

// Ahead of every result string: the size of the whole block. Sixteen bytes
// keep the text as aligned as a plain malloc block.
struct alignas(16) StringHeader {
  std::size_t block_size;
};
constexpr std::size_t kHeader = sizeof(StringHeader);
constexpr std::size_t kStringAlign = alignof(StringHeader);

[[noreturn]] void out_of_memory() {
  // Memory the library cannot do without: there is no way to answer.
  throw std::bad_alloc();
}

// The outcome of checking one UTF-8 sequence starting at `i`.
struct Utf8Step {
  std::size_t length;   // bytes of a valid sequence, 0 when invalid
  std::size_t invalid;  // bytes of the invalid sequence; 0 when the input ends inside it
};

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One step of the standard validation: the second byte's range depends on the
// first so that overlong forms, surrogates and code points above U+10FFFF are
// rejected; the length of an invalid sequence counts the bytes that could
// still have begun a valid one.
Utf8Step check_sequence(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char first = byte(i);
  if (first < 0x80) return {1, 0};
  std::size_t width = first >= 0xC2 && first <= 0xDF   ? 2
                      : first >= 0xE0 && first <= 0xEF ? 3
                      : first >= 0xF0 && first <= 0xF4 ? 4
                                                       : 0;
  if (width == 0) return {0, 1};
  if (i + 1 >= s.size()) return {0, 0};
  unsigned char second = byte(i + 1);
  bool second_ok;
  if (width == 2) {
    second_ok = is_continuation(second);
  } else if (width == 3) {
    second_ok = first == 0xE0   ? second >= 0xA0 && second <= 0xBF
                : first == 0xED ? second >= 0x80 && second <= 0x9F
                                : is_continuation(second);
  } else {
    second_ok = first == 0xF0   ? second >= 0x90 && second <= 0xBF
                : first == 0xF4 ? second >= 0x80 && second <= 0x8F
                                : is_continuation(second);
  }
  if (!second_ok) return {0, 1};
  for (std::size_t k = 2; k < width; ++k) {
    if (i + k >= s.size()) return {0, 0};
    if (!is_continuation(byte(i + k))) return {0, k};
  }
  return {width, 0};
}

}  // namespace

char *new_result_string(std::string_view text) {
  std::size_t block_size = kHeader + text.size() + 1;
  auto *block = static_cast<unsigned char *>(global_alloc(block_size, kStringAlign));
  if (block == nullptr) out_of_memory();
  new (block) StringHeader{block_size};
  char *out = reinterpret_cast<char *>(block + kHeader);
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

void free_result_string(char *text) {
  if (text == nullptr) return;
  auto *block = reinterpret_cast<unsigned char *>(text) - kHeader;
  std::size_t block_size = reinterpret_cast<StringHeader *>(block)->block_size;
  global_dealloc(block, block_size, kStringAlign);
}

std::uint8_t *new_byte_result(std::span<const std::uint8_t> bytes) {
  auto *block = static_cast<std::uint8_t *>(global_alloc(bytes.size(), 1));
  if (block == nullptr) out_of_memory();
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

void free_byte_result(std::uint8_t *block, std::size_t length) {
  if (block == nullptr || length == 0) return;
  global_dealloc(block, length, 1);
}

std::optional<std::string> utf8_error(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    Utf8Step step = check_sequence(bytes, i);
    if (step.length > 0) {
      i += step.length;
    } else if (step.invalid == 0) {
      return "incomplete utf-8 byte sequence from index " + std::to_string(i);
    } else {
      return "invalid utf-8 sequence of " + std::to_string(step.invalid) + " bytes from index " +
             std::to_string(i);
    }
  }
  return std::nullopt;
}

std::string c_string_arg(const char *text) {
  if (text == nullptr) throw Failure("null string");
  std::string_view view(text);
  if (auto error = utf8_error(view)) throw Failure(*error);
  return std::string(view);
}

void append_utf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string utf8_lossy(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    Utf8Step step = check_sequence(bytes, i);
    if (step.length > 0) {
      out.append(bytes.substr(i, step.length));
      i += step.length;
    } else {
      out.append(kReplacement);
      i += step.invalid == 0 ? bytes.size() - i : step.invalid;
    }
  }
  return out;
}

std::string path_text(const std::filesystem::path &path) { return utf8_lossy(path.native()); }

}  // namespace korvel
