// The reply envelope and its canonical JSON form.
//
// Replies are nlohmann::json values (objects keep their keys in ascending byte
// order). They are written compactly: integers as integers, reals in the
// shortest form that reads back to the same double and always with a
// fractional part or exponent ("2.0"), non-finite reals as null, and texts with
// only the quotation mark, the backslash and control characters escaped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace korvel {

using Json = nlohmann::json;

std::string write_json(const Json &value);

// {"ok":true, ...fields}; `fields` must be an object (or null for none).
Json ok_reply(Json fields = Json::object());
// {"error":"<text>","ok":false}
Json error_reply(std::string_view text);

// The reply written as JSON in a new result string.
char *reply_to_c_string(const Json &reply);

}  // namespace korvel
