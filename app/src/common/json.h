// The application's JSON value: nlohmann's ordered form, because the edit
// JSON, the export request, the session file and the reports have fixed key
// orders that a sorted object would lose.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace korvel {

using Json = nlohmann::ordered_json;

// A JSON value that does not have the shape its reader expects (a reply of
// the native library or a file of the application).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string utf8(const QString &text) { return text.toStdString(); }
inline QString qtext(const std::string &text) { return QString::fromStdString(text); }

// Compact JSON text, UTF-8 as it stands (no \u escapes for non-ASCII).
inline std::string compact(const Json &value) { return value.dump(); }

// The member `key` of an object, or null when the object lacks it.
inline const Json &member(const Json &object, const char *key) {
  static const Json null_value;
  if (!object.is_object()) return null_value;
  auto it = object.find(key);
  return it == object.end() ? null_value : *it;
}

// Typed readers that fail with a FormatError naming the key.
inline QString textMember(const Json &object, const char *key) {
  const Json &value = member(object, key);
  if (!value.is_string()) throw FormatError(std::string("\"") + key + "\" is not a text");
  return qtext(value.get<std::string>());
}

inline bool boolMember(const Json &object, const char *key) {
  const Json &value = member(object, key);
  if (!value.is_boolean()) throw FormatError(std::string("\"") + key + "\" is not true or false");
  return value.get<bool>();
}

inline double numberValue(const Json &value, const std::string &what) {
  if (!value.is_number()) throw FormatError(what + " is not a number");
  return value.get<double>();
}

// A number turned into an integer by dropping its fraction; values that no
// 32-bit integer holds are refused rather than wrapped.
inline int truncatedInt(const Json &value, const std::string &what) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      auto v = value.get<std::uint64_t>();
      if (v > 2147483647u) throw FormatError(what + " is out of range");
      return static_cast<int>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < -2147483648LL || v > 2147483647LL) throw FormatError(what + " is out of range");
    return static_cast<int>(v);
  }
  double v = numberValue(value, what);
  if (!(v > -2147483649.0 && v < 2147483648.0)) throw FormatError(what + " is out of range");
  return static_cast<int>(v);  // truncation toward zero drops the fraction
}

inline qint64 integerMember(const Json &object, const char *key) {
  const Json &value = member(object, key);
  if (!value.is_number_integer()) throw FormatError(std::string("\"") + key + "\" is not an integer");
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT64_MAX)) throw FormatError(std::string("\"") + key + "\" is out of range");
    return static_cast<qint64>(v);
  }
  return value.get<std::int64_t>();
}

// The text of a file of the application (the session, kept edits) as
// JSON, discarded when it is not JSON. Lists and objects nested deeper than
// 128 are refused while it is read, before anything deep is built: the JSON
// object type copies its members' values whole when it grows, so a value
// nested thousands deep would overflow the stack. A session nests five
// deep, kept edits seven.
inline Json parseFile(const std::string &text) {
  constexpr int kMaxNesting = 128;
  auto nesting = [](int depth, Json::parse_event_t event, Json &) {
    bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxNesting)
      throw FormatError("nested more than " + std::to_string(kMaxNesting) + " levels deep");
    return true;
  };
  return Json::parse(text, nesting, false);
}

}  // namespace korvel
