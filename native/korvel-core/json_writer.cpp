/*
 * Walks a Json value recursively and appends its text to one growing string. write_value chooses a
 * writer by the stored type and calls itself for array items and object members, so nesting costs
 * call stack. The envelope builders return plain Json values with an ok flag, and
 * reply_to_c_string sends such a value through write_json into a new result string.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "c_strings.h"
#include "failure.h"

namespace korvel {
namespace {

void write_string(std::string &out, std::string_view text) {
  out.push_back('"');
  for (char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the c < 0x20 test; the
    // unsigned copy lets UTF-8 bytes through unchanged.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void write_real(std::string &out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  KORVEL_CHECK(ec == std::errc());
  // to_chars writes no terminating NUL, so the length comes from end.
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out += text;
  // A real keeps a fractional part even when its value is integral.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <typename Integer>
void write_integer(std::string &out, Integer value) {
  // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  KORVEL_CHECK(ec == std::errc());
  out.append(buf, end);
}

void write_value(std::string &out, const Json &value) {
  switch (value.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: write_integer(out, value.get<std::int64_t>()); break;
    // Read as unsigned, since values above 2^63 - 1 do not fit the signed type.
    case Json::value_t::number_unsigned: write_integer(out, value.get<std::uint64_t>()); break;
    case Json::value_t::number_float: write_real(out, value.get<double>()); break;
    case Json::value_t::string: write_string(out, value.get_ref<const std::string &>()); break;
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const Json &item : value) {
        if (!first) out.push_back(',');
        first = false;
        write_value(out, item);
      }
      out.push_back(']');
      break;
    }
    case Json::value_t::object: {
      // nlohmann's object is a std::map<std::string, ...>: keys come in
      // ascending byte order.
      out.push_back('{');
      bool first = true;
      for (const auto &[key, item] : value.items()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(out, key);
        out.push_back(':');
        write_value(out, item);
      }
      out.push_back('}');
      break;
    }
    // Binary and discarded values of nlohmann::json end up here.
    default: throw InternalError("a reply holds a value that JSON cannot express");
  }
}

}  // namespace

std::string write_json(const Json &value) {
  std::string out;
  write_value(out, value);
  return out;
}

Json ok_reply(Json fields) {
  if (fields.is_null()) fields = Json::object();
  KORVEL_CHECK(fields.is_object());
  // An "ok" already among the fields is overwritten.
  fields["ok"] = true;
  return fields;
}

Json error_reply(std::string_view text) {
  return Json{{"error", std::string(text)}, {"ok", false}};
}

char *reply_to_c_string(const Json &reply) { return new_result_string(write_json(reply)); }

}  // namespace korvel
