// The library's C interface. Every call runs under the export boundary's
// trap; what each call does lives in its own module.
#include "korvel_invert.h"

#include "c_strings.h"
#include "failure.h"
#include "frame_placement.h"
#include "json_reader.h"
#include "last_error.h"
#include "open_state.h"
#include "trap.h"

using namespace korvel;

namespace {

// The text argument parsed as JSON.
Json json_arg(const char *text) { return parse_json(c_string_arg(text)); }

// The 1-based number of an index, without wrapping at the top of the range.
std::string one_based(uint64_t index) {
  if (index < UINT64_MAX) return std::to_string(index + 1);
  return "18446744073709551616";
}

}  // namespace

extern "C" {

char *pf_open(const char *resources, const char *work, const char *folder, ProgressCallback progress) {
  return trap_json([&] { return open_roll(resources, work, folder, progress); });
}

void pf_close(void) { close_roll(); }

char *pf_frame(const char *boxes_json, const char *engine_id, ProgressCallback progress) {
  return trap_json([&] { return place_frames(boxes_json, engine_id, progress); });
}

uint8_t *pf_preview(uint64_t, const char *edit_json, uint64_t, size_t *out_len) {
  return trap_bytes(out_len, [&]() -> std::vector<uint8_t> {
    json_arg(edit_json);
    snapshot_open_roll();
    fail_not_built("rendering frame previews");
  });
}

uint8_t *pf_scan_preview(uint64_t scan, uint64_t, size_t *out_len) {
  return trap_bytes(out_len, [&]() -> std::vector<uint8_t> {
    {
      std::lock_guard guard(roll_lock());
      auto &roll = open_roll_record();
      if (!roll) throw Failure("no roll open");
      if (scan >= roll->scans.size()) throw Failure("no scan " + one_based(scan));
    }
    fail_not_built("scan previews");
  });
}

char *pf_export(const char *request_json, ProgressCallback) {
  return trap_json([&]() -> Json {
    Json request = json_arg(request_json);
    if (!request.is_object() || !request.contains("out") || !request["out"].is_string())
      throw Failure("no output folder");
    snapshot_open_roll();
    fail_not_built("exporting frames");
  });
}

char *pf_pick_neutral(uint64_t, const char *edit_json, double, double) {
  return trap_json([&]() -> Json {
    json_arg(edit_json);
    snapshot_open_roll();
    fail_not_built("picking a neutral");
  });
}

char *pf_set_engine(const char *engine_id, ProgressCallback) {
  return trap_json([&]() -> Json {
    parse_engine_id(c_string_arg(engine_id));
    snapshot_open_roll();
    fail_not_built("switching engines");
  });
}

char *pf_set_colour_lock(bool on) {
  return trap_json([&]() -> Json {
    std::lock_guard guard(roll_lock());
    auto &roll = open_roll_record();
    if (!roll) throw Failure("no roll open");
    roll->colour_lock = on;
    if (roll->frames) fail_not_built("the colour lock of a placed roll");
    return ok_reply({{"colour", nullptr}, {"on", on}});
  });
}

char *pf_last_error(void) {
  const std::string &text = last_error();
  // A text holding a NUL byte could not be read back whole: send "".
  if (text.find('\0') != std::string::npos) return new_result_string("");
  return new_result_string(text);
}

void pf_free_string(char *text) { free_result_string(text); }

void pf_free_bytes(uint8_t *bytes, size_t length) { free_byte_result(bytes, length); }

}  // extern "C"
