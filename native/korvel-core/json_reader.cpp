/*
 * Parses JSON by recursive descent over a borrowed text, with a single read position that moves
 * only forward. Whole values go through one dispatcher that looks at the first character, while
 * shaped reading steps through lists with begin_list and next_item and uses the same dispatcher
 * for their elements. The first error throws and ends the read, and its line and column are
 * counted from the start of the text only then. Callers finish with end(), as reading a value
 * leaves whatever follows it untouched.
 */
#include "json_reader.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "c_strings.h"
#include "failure.h"

namespace korvel {
namespace {

// JSON's own four white space characters; isspace would also let vertical tab and form feed
// through.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string describe_json_value(const Json &value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + write_json(value) + "`";
    case Json::value_t::number_float: return "floating point `" + write_json(value) + "`";
    case Json::value_t::string: return "string " + write_json(value);
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a value";
  }
}

// `pos` is the number of characters up to and including the one to blame, which makes the column
// count from 1. In "[1,x]" the x has index 3, so fail_here passes 4 and the message says column 4.
void JsonReader::fail_at(std::size_t pos, std::string_view message) const {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < pos && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  std::size_t column = pos >= line_start ? pos - line_start : 0;
  throw Failure(std::string(message) + " at line " + std::to_string(line) + " column " +
                std::to_string(column));
}

void JsonReader::fail_here(std::string_view message) const {
  if (at_end()) fail_at(text_.size(), message);
  fail_at(pos_ + 1, message);
}

void JsonReader::fail_after(std::string_view message) const { fail_at(pos_, message); }

// The value has been read by now, so the position is its end: for `["a"]` read as a list of lists,
// the message names column 4, just after the closing quote.
void JsonReader::fail_type(const Json &found, std::string_view expected) const {
  fail_after("invalid type: " + describe_json_value(found) + ", expected " + std::string(expected));
}

void JsonReader::skip_space() {
  while (!at_end() && is_space(peek())) ++pos_;
}

Json JsonReader::value() { return parse_value(0); }

Json JsonReader::parse_value(int depth) {
  skip_space();
  if (at_end()) fail_after("EOF while parsing a value");
  char c = peek();
  switch (c) {
    case '[':
    case '{': {
      // Bounds the recursion, and with it the stack a hostile or broken nesting can use. The
      // outermost bracket is at depth 0, so 128 nested levels are read and the 129th is refused,
      // at its own bracket because nothing is consumed yet.
      if (depth >= kMaxDepth) fail_here("recursion limit exceeded");
      return c == '[' ? parse_list(depth + 1) : parse_object(depth + 1);
    }
    case '"': return parse_string();
    case 't': parse_literal("true"); return true;
    case 'f': parse_literal("false"); return false;
    case 'n': parse_literal("null"); return nullptr;
    default:
      if (c == '-' || is_digit(c)) return parse_number();
      fail_here("expected value");
  }
}

// Checks only the word itself: in "nulls" the s is left for the caller to refuse.
void JsonReader::parse_literal(std::string_view word) {
  for (char expected : word) {
    if (at_end()) fail_after("EOF while parsing a value");
    if (peek() != expected) fail_here("expected ident");
    ++pos_;
  }
}

Json JsonReader::parse_list(int depth) {
  ++pos_;  // '['
  Json list = Json::array();
  skip_space();
  if (at_end()) fail_after("EOF while parsing a list");
  if (peek() == ']') {
    ++pos_;
    return list;
  }
  while (true) {
    list.push_back(parse_value(depth));
    skip_space();
    if (at_end()) fail_after("EOF while parsing a list");
    char c = peek();
    if (c == ']') {
      ++pos_;
      return list;
    }
    if (c != ',') fail_here("expected `,` or `]`");
    ++pos_;
    // Looking past the comma here gives a closing bracket its own message; parse_value would only
    // report "expected value".
    skip_space();
    if (at_end()) fail_after("EOF while parsing a list");
    if (peek() == ']') fail_here("trailing comma");
  }
}

Json JsonReader::parse_object(int depth) {
  ++pos_;  // '{'
  Json object = Json::object();
  skip_space();
  if (at_end()) fail_after("EOF while parsing an object");
  if (peek() == '}') {
    ++pos_;
    return object;
  }
  while (true) {
    skip_space();
    if (at_end()) fail_after("EOF while parsing an object");
    if (peek() != '"') fail_here("key must be a string");
    std::string key = parse_string();
    skip_space();
    if (at_end()) fail_after("EOF while parsing an object");
    if (peek() != ':') fail_here("expected `:`");
    ++pos_;
    // A repeated key keeps its last value.
    object[key] = parse_value(depth);
    skip_space();
    if (at_end()) fail_after("EOF while parsing an object");
    char c = peek();
    if (c == '}') {
      ++pos_;
      return object;
    }
    if (c != ',') fail_here("expected `,` or `}`");
    ++pos_;
    skip_space();
    if (at_end()) fail_after("EOF while parsing an object");
    if (peek() == '}') fail_here("trailing comma");
  }
}

Json JsonReader::parse_number() {
  std::size_t start = pos_;
  if (peek() == '-') ++pos_;
  if (at_end()) fail_after("EOF while parsing a value");
  if (!is_digit(peek())) fail_here("invalid number");
  // A leading zero must stand alone, so "0" and "0.5" pass but "01" does not.
  if (peek() == '0') {
    ++pos_;
    if (!at_end() && is_digit(peek())) fail_here("invalid number");
  } else {
    while (!at_end() && is_digit(peek())) ++pos_;
  }
  bool integral = true;
  if (!at_end() && peek() == '.') {
    integral = false;
    ++pos_;
    if (at_end()) fail_after("EOF while parsing a value");
    if (!is_digit(peek())) fail_here("invalid number");
    while (!at_end() && is_digit(peek())) ++pos_;
  }
  if (!at_end() && (peek() == 'e' || peek() == 'E')) {
    integral = false;
    ++pos_;
    if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
    if (at_end()) fail_after("EOF while parsing a value");
    if (!is_digit(peek())) fail_here("invalid number");
    while (!at_end() && is_digit(peek())) ++pos_;
  }
  const char *first = text_.data() + start;
  const char *last = text_.data() + pos_;
  // The sign decides the stored kind: "5" becomes an unsigned integer and "-5" a signed one, which
  // unsigned_integer relies on. 18446744073709551615 still fits, while one more fails the
  // conversion and falls through to the real path.
  if (integral) {
    if (*first == '-') {
      std::int64_t v;
      if (std::from_chars(first, last, v).ec == std::errc()) return v;
    } else {
      std::uint64_t v;
      if (std::from_chars(first, last, v).ec == std::errc()) return v;
    }
    // Integers beyond 64 bits are read as reals.
  }
  // The token is a valid JSON number; the C locale's strtod reads it exactly
  // and tells overflow (infinite) from underflow (read as zero or subnormal).
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  // strtod_l needs a terminating NUL, which a view into the text does not have.
  std::string token(first, last);
  double v = strtod_l(token.c_str(), nullptr, c_locale);
  // 1e400 is refused here, whereas 1e-400 passes as zero.
  if (std::isinf(v)) fail_after("number out of range");
  return v;
}

// Each digit shifts the earlier ones up by four bits, so "00e9" gives 14 and then 14 * 16 + 9 =
// 233.
unsigned JsonReader::parse_hex4() {
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) {
    if (at_end()) fail_after("EOF while parsing a string");
    char c = peek();
    unsigned d;
    if (is_digit(c)) d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else fail_here("invalid escape");
    v = v * 16 + d;
    ++pos_;
  }
  return v;
}

std::string JsonReader::parse_string() {
  ++pos_;  // '"'
  std::string out;
  while (true) {
    if (at_end()) fail_after("EOF while parsing a string");
    // Unsigned, because bytes of multi-byte UTF-8 sequences would be negative in a signed char and
    // be taken for control characters below.
    auto c = static_cast<unsigned char>(peek());
    if (c == '"') {
      ++pos_;
      return out;
    }
    if (c < 0x20) fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    if (c != '\\') {
      out.push_back(static_cast<char>(c));
      ++pos_;
      continue;
    }
    ++pos_;
    if (at_end()) fail_after("EOF while parsing a string");
    char e = peek();
    ++pos_;
    switch (e) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        std::uint32_t cp = parse_hex4();
        // append_utf8 encodes whatever it is given, so surrogates that form no pair have to be
        // stopped here.
        if (cp >= 0xDC00 && cp <= 0xDFFF) fail_after("lone leading surrogate in hex escape");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (at_end() || peek() != '\\') fail_after("unexpected end of hex escape");
          ++pos_;
          if (at_end() || peek() != 'u') fail_after("unexpected end of hex escape");
          ++pos_;
          std::uint32_t low = parse_hex4();
          if (low < 0xDC00 || low > 0xDFFF) fail_after("lone leading surrogate in hex escape");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, cp);
        break;
      }
      // The position is already past the escape letter, so the column is that of the letter
      // itself.
      default: fail_at(pos_, "invalid escape");
    }
  }
}

void JsonReader::begin_list(std::string_view expected) {
  skip_space();
  if (at_end()) fail_after("EOF while parsing a value");
  // The value of the wrong kind is read whole so that the message can describe it; a syntax error
  // inside it is reported instead.
  if (peek() != '[') fail_type(parse_value(0), expected);
  ++pos_;
  list_started_.push_back(false);
}

// After each true the caller must read exactly one value, or begin and finish a nested list,
// before calling again. The stack holds one flag per open list, so an inner list's end brings back
// the state of the outer one.
bool JsonReader::next_item() {
  KORVEL_CHECK(!list_started_.empty());
  skip_space();
  if (at_end()) fail_after("EOF while parsing a list");
  if (peek() == ']') {
    ++pos_;
    list_started_.pop_back();
    return false;
  }
  // A comma is due only between elements, so the first call on a list skips this.
  if (list_started_.back()) {
    if (peek() != ',') fail_here("expected `,` or `]`");
    ++pos_;
    skip_space();
    if (at_end()) fail_after("EOF while parsing a list");
    if (peek() == ']') fail_here("trailing comma");
  }
  list_started_.back() = true;
  return true;
}

// Integers beyond 2^53 may be rounded by the conversion to double.
double JsonReader::number(std::string_view expected) {
  Json v = parse_value(0);
  if (!v.is_number()) fail_type(v, expected);
  return v.get<double>();
}

std::uint64_t JsonReader::unsigned_integer(std::string_view expected) {
  Json v = parse_value(0);
  // The unsigned test has to come first, since is_number_integer is true for both kinds. What
  // reaches the second test was written with a minus sign, and gets "invalid value" rather than
  // "invalid type".
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) fail_after("invalid value: " + describe_json_value(v) + ", expected " + std::string(expected));
  fail_type(v, expected);
}

void JsonReader::end() {
  skip_space();
  if (!at_end()) fail_here("trailing characters");
}

// Without end(), text such as "1 2" would be accepted as 1.
Json parse_json(std::string_view text) {
  JsonReader reader(text);
  Json v = reader.value();
  reader.end();
  return v;
}

std::vector<std::vector<double>> read_number_lists(std::string_view text) {
  JsonReader reader(text);
  std::vector<std::vector<double>> lists;
  reader.begin_list("a list of lists of numbers");
  while (reader.next_item()) {
    // The reference stays valid because `lists` does not grow until the inner list is finished.
    // "[[],[1,2]]" gives an empty list and one of two numbers.
    std::vector<double> &list = lists.emplace_back();
    reader.begin_list("a list of numbers");
    while (reader.next_item()) list.push_back(reader.number("a number"));
  }
  reader.end();
  return lists;
}

}  // namespace korvel
