/*
 * Turns loosely typed JSON from the caller into the values that the renderers and the export work
 * with. Each field is looked up on its own, so an unusable one falls back without disturbing its
 * neighbours. A sharpen level is read apart from the sliders and handed to parse_edit, where it
 * overrides the sharpness slider. In an export request the frame list has to be settled before the
 * edits, which are picked by its frame numbers. The functions share no state.
 */
#include "edit_request.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "failure.h"

namespace korvel {

namespace {

// A slider's raw value: numbers as they are, true 1, false 0, a text that
// holds a decimal number its number; anything else 0.
double slider_number(const Json &value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    std::string_view text = value.get_ref<const std::string &>();
    // from_chars accepts no leading plus, so one is dropped: "+5" gives 5. "+-5" keeps its plus
    // and fails to parse, which gives 0 and not -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double number = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    // The whole text has to be used up, so "5px" and "5 " give 0. from_chars also reads "inf" and
    // "nan", which the finite test turns into 0.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
  }
  return 0.0;
}

// Rounded to the nearest integer, halves to even, then limited to ±limit.
std::int32_t slider_value(const Json &edit, const char *key, std::int32_t limit) {
  auto it = edit.find(key);
  if (it == edit.end()) return 0;
  const double number = slider_number(*it);
  // A NaN would pass through the clamps, and casting it to an integer is undefined.
  if (std::isnan(number)) return 0;
  const double rounded = std::nearbyint(std::clamp(number, -1e12, 1e12));  // default mode: halves to even
  // Limiting comes before the cast, so the number always fits 32 bits. With limit 5, 2.5 ends as
  // 2, 3.5 as 4 and 7 as 5.
  return static_cast<std::int32_t>(std::clamp(rounded, static_cast<double>(-limit), static_cast<double>(limit)));
}

// The match is exact, so "Warm" gives 0 just as a missing tone does.
std::uint8_t tone_of(const Json &edit) {
  auto it = edit.find("tone");
  if (it == edit.end() || !it->is_string()) return 0;
  const std::string &text = it->get_ref<const std::string &>();
  if (text == "warm") return 1;
  if (text == "cold") return 2;
  if (text == "sepia") return 3;
  return 0;
}

// floor(degrees / 90) modulo 4, in degrees.
std::int32_t rotation_of(const Json &edit) {
  auto it = edit.find("rotate");
  if (it == edit.end()) return 0;
  std::int64_t degrees = 0;
  // Tested ahead of the signed case because is_number_integer holds for unsigned numbers too, and
  // a value above the int64 maximum would not survive that conversion. A fraction, even 90.0,
  // matches neither branch and gives 0.
  if (it->is_number_unsigned()) {
    const std::uint64_t value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
    degrees = static_cast<std::int64_t>(value);
  } else if (it->is_number_integer()) {
    degrees = it->get<std::int64_t>();
  } else {
    return 0;
  }
  std::int64_t turns = degrees / 90;
  // Division truncates toward zero, so a negative remainder needs one turn less: -45 gives 0, then
  // -1, which the next line wraps to 3 turns, or 270. 450 gives 5 turns, wrapped to 90.
  if (degrees % 90 != 0 && degrees < 0) --turns;
  return static_cast<std::int32_t>(((turns % 4) + 4) % 4) * 90;
}

// Only a JSON true sets a flag; the number 1 does not, though slider_number treats the two alike.
bool flag_of(const Json &edit, const char *key) {
  auto it = edit.find(key);
  return it != edit.end() && it->is_boolean() && it->get<bool>();
}

// A frame number: a JSON non-negative integer below `count`.
std::optional<std::size_t> frame_number(const Json &value, std::size_t count) {
  std::uint64_t number = 0;
  if (value.is_number_unsigned()) {
    number = value.get<std::uint64_t>();
  } else if (value.is_number_integer()) {
    const std::int64_t signed_number = value.get<std::int64_t>();
    if (signed_number < 0) return std::nullopt;
    number = static_cast<std::uint64_t>(signed_number);
  } else {
    return std::nullopt;
  }
  // Compared at 64 bits before the cast, so a huge number cannot shrink into a valid index.
  if (number >= count) return std::nullopt;
  return static_cast<std::size_t>(number);
}

}  // namespace

SharpenLevel sharpen_level_of(const Json &value) {
  if (!value.is_string()) return SharpenLevel::off;
  const std::string &text = value.get_ref<const std::string &>();
  if (text == "low") return SharpenLevel::low;
  if (text == "medium") return SharpenLevel::medium;
  if (text == "high") return SharpenLevel::high;
  return SharpenLevel::off;
}

std::optional<std::int32_t> sharpen_level_sharpness(SharpenLevel level) {
  switch (level) {
    case SharpenLevel::low: return 67;
    case SharpenLevel::medium: return 133;
    case SharpenLevel::high: return 200;
    case SharpenLevel::off: break;
  }
  return std::nullopt;
}

ParsedEdit parse_edit(const Json &edit, SharpenLevel level) {
  ParsedEdit parsed;
  EditValues values;
  if (edit.is_object()) {
    values.red = slider_value(edit, "red", 1000);
    values.green = slider_value(edit, "green", 1000);
    values.blue = slider_value(edit, "blue", 1000);
    values.brightness = slider_value(edit, "brightness", 1000);
    values.contrast = slider_value(edit, "contrast", 1000);
    values.sharpness = slider_value(edit, "sharpness", 1000);
    values.saturation = slider_value(edit, "saturation", 5);
    values.tone = tone_of(edit);
    parsed.orientation = {rotation_of(edit), flag_of(edit, "flip_h"), flag_of(edit, "flip_v")};
  }
  // Kept outside the object branch so that a frame without an edit is sharpened too: level high
  // with an empty edit still sets 200.
  if (auto sharpness = sharpen_level_sharpness(level)) values.sharpness = *sharpness;
  // Clamped once more, and all zero is no adjustment at all.
  parsed.edit = normalise_edit(values);
  return parsed;
}

// parse_edit never looks at "sharpen", so the level has to be fetched here and passed to it.
SharpenLevel preview_sharpen_level(const Json &edit) {
  if (!edit.is_object()) return SharpenLevel::off;
  auto it = edit.find("sharpen");
  return it == edit.end() ? SharpenLevel::off : sharpen_level_of(*it);
}

std::string read_export_folder(const Json &request) {
  if (request.is_object()) {
    auto it = request.find("out");
    if (it != request.end() && it->is_string()) return it->get<std::string>();
  }
  throw Failure("no output folder");
}

std::vector<std::size_t> read_export_frames(const Json &request, std::size_t frame_count) {
  std::vector<std::size_t> frames;
  const Json *list = nullptr;
  if (request.is_object()) {
    auto it = request.find("frames");
    if (it != request.end() && it->is_array() && !it->empty()) list = &*it;
  }
  if (list != nullptr) {
    for (const Json &element : *list)
      if (auto frame = frame_number(element, frame_count)) frames.push_back(*frame);
  } else {
    for (std::size_t f = 0; f < frame_count; ++f) frames.push_back(f);
  }
  // A list whose elements were all dropped ends here instead of meaning all frames: [99] on a roll
  // of 36 fails, while [] exports all 36. A roll without frames fails as well.
  if (frames.empty()) throw Failure("no frames to export");
  return frames;
}

// One level serves the whole export; a "sharpen" inside a single frame's edit has no effect here.
SharpenLevel read_export_sharpen(const Json &request) {
  if (!request.is_object()) return SharpenLevel::off;
  auto it = request.find("sharpen");
  return it == request.end() ? SharpenLevel::off : sharpen_level_of(*it);
}

// Results follow the order of `frames`, but edits are looked up by frame number: for frames 4 and
// 2, result 0 comes from edits[4] and result 1 from edits[2].
std::vector<ParsedEdit> read_export_edits(const Json &request, const std::vector<std::size_t> &frames,
                                          SharpenLevel level) {
  const Json *edits = nullptr;
  if (request.is_object()) {
    auto it = request.find("edits");
    if (it != request.end() && it->is_array()) edits = &*it;
  }
  const Json empty = Json::object();
  std::vector<ParsedEdit> parsed;
  parsed.reserve(frames.size());
  for (std::size_t frame : frames) {
    const bool listed = edits != nullptr && frame < edits->size();
    parsed.push_back(parse_edit(listed ? (*edits)[frame] : empty, level));
  }
  return parsed;
}

// The default replaces only an empty result: [5] becomes "tiff", but ["png"] is kept and makes
// export_format_of throw later.
std::vector<std::string> read_export_formats(const Json &request) {
  std::vector<std::string> formats;
  if (request.is_object()) {
    auto it = request.find("formats");
    if (it != request.end() && it->is_array())
      for (const Json &element : *it)
        if (element.is_string()) formats.push_back(element.get<std::string>());
  }
  if (formats.empty()) formats.push_back("tiff");
  return formats;
}

std::string read_export_record(const Json &request) {
  if (!request.is_object()) return {};
  auto it = request.find("record");
  return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ExportRequest read_export_request(const Json &request, std::size_t frame_count) {
  ExportRequest read;
  read.folder = read_export_folder(request);
  read.frames = read_export_frames(request, frame_count);
  read.sharpen = read_export_sharpen(request);
  read.edits = read_export_edits(request, read.frames, read.sharpen);
  read.formats = read_export_formats(request);
  read.record = read_export_record(request);
  return read;
}

}  // namespace korvel
