// The library's C interface. Every call runs under the export boundary's
// trap; what each call does lives in its own module.
#include "korvel_invert.h"

#include "c_strings.h"
#include "engine_switch.h"
#include "export.h"
#include "frame_placement.h"
#include "last_error.h"
#include "neutral_pick.h"
#include "open_state.h"
#include "previews.h"
#include "trap.h"

using namespace korvel;

extern "C" {

char *pf_open(const char *resources, const char *work, const char *folder, ProgressCallback progress) {
  return trap_json([&] { return open_roll(resources, work, folder, progress); });
}

// follow_roll is given only a folder and no progress callback, so the caller hears nothing before
// the reply.
char *pf_follow(const char *folder) {
  return trap_json([&] { return follow_roll(folder); });
}

void pf_close(void) { close_roll(); }

// Expects one box per scan, each with four edges from -1 to 2 and an optional angle within 45
// degrees. place_frames takes the earlier placement out before it checks these, so a refused box
// leaves the roll with no placed frames. An unknown engine id counts as quorix3.
char *pf_frame(const char *boxes_json, const char *engine_id, ProgressCallback progress) {
  return trap_json([&] { return place_frames(boxes_json, engine_id, progress); });
}

// Picture bytes may hold zeros, so their length travels apart in out_len; the caller keeps it for
// pf_free_bytes.
uint8_t *pf_preview(uint64_t frame, const char *edit_json, uint64_t size, size_t *out_len) {
  return trap_bytes(out_len, [&] { return frame_preview(frame, edit_json, size); });
}

uint8_t *pf_scan_preview(uint64_t scan, uint64_t size, size_t *out_len) {
  return trap_bytes(out_len, [&] { return scan_preview(scan, size); });
}

char *pf_export(const char *request_json, ProgressCallback progress) {
  return trap_json([&] { return export_roll(request_json, Progress(progress)); });
}

char *pf_pick_neutral(uint64_t frame, const char *edit_json, double x, double y) {
  return trap_json([&] { return pick_neutral(frame, edit_json, x, y); });
}

char *pf_set_engine(const char *engine_id, ProgressCallback progress) {
  return trap_json([&] { return switch_engine(engine_id, progress); });
}

// A switch made while pf_frame is cutting is kept, because place_frames reads the roll's setting
// again just before it installs the new frames.
char *pf_set_colour_lock(bool on) {
  return trap_json([&] { return set_roll_colour_lock(on); });
}

// Hands the text over directly, not through trap_json as the other string calls do.
char *pf_last_error(void) {
  const std::string &text = last_error();
  // A text holding a NUL byte could not be read back whole: send "".
  if (text.find('\0') != std::string::npos) return new_result_string("");
  return new_result_string(text);
}

void pf_free_string(char *text) { free_result_string(text); }

void pf_free_bytes(uint8_t *bytes, size_t length) { free_byte_result(bytes, length); }

}  // extern "C"
