// A strict JSON reader with positioned messages.
//
// Syntax errors and values of the wrong kind are reported as `Failure`s whose
// text ends with " at line <l> column <c>". Besides reading a whole value, the
// reader can be driven value by value to read a fixed shape, so that a value
// of the wrong kind is reported where it stands:
// "invalid type: string \"a\", expected a number at line 1 column 6".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json_writer.h"

namespace korvel {

class JsonReader {
 public:
  static constexpr int kMaxDepth = 128;

  explicit JsonReader(std::string_view text) : text_(text) {}

  // Any JSON value.
  Json value();

  // Shaped reading. `expected` names what was wanted ("a list").
  void begin_list(std::string_view expected);
  // After begin_list: true when another element follows, false at the end of
  // the list (which is consumed).
  bool next_item();
  // A number, integer or real, as a double.
  double number(std::string_view expected);
  // A non-negative integer.
  std::uint64_t unsigned_integer(std::string_view expected);

  // Only white space may follow.
  void end();

 private:
  [[noreturn]] void fail_at(std::size_t pos, std::string_view message) const;
  // Reported at the character at `pos_`.
  [[noreturn]] void fail_here(std::string_view message) const;
  // Reported after the last character read.
  [[noreturn]] void fail_after(std::string_view message) const;
  [[noreturn]] void fail_type(const Json &found, std::string_view expected) const;

  void skip_space();
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }

  Json parse_value(int depth);
  Json parse_list(int depth);
  Json parse_object(int depth);
  Json parse_number();
  std::string parse_string();
  unsigned parse_hex4();
  void parse_literal(std::string_view word);

  std::string_view text_;
  std::size_t pos_ = 0;
  // Shaped reading: whether the current list has had an element.
  std::vector<bool> list_started_;
};

// The whole text as one JSON value.
Json parse_json(std::string_view text);

// The whole text as a list of lists of numbers (integers accepted).
std::vector<std::vector<double>> read_number_lists(std::string_view text);

// How a value is described in "invalid type" messages.
std::string describe_json_value(const Json &value);

}  // namespace korvel
