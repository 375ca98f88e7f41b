/*
 * Changes how already placed frames are rendered, by engine or by colour lock, while their
 * placement stays. The slow assembly works on a snapshot without holding the roll lock, and the
 * result is installed under the lock only if the open roll still has that placement.
 */
#include "engine_switch.h"

#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

#include "c_strings.h"
#include "cut_roll.h"
#include "failure.h"
#include "frame_placement.h"
#include "open_state.h"
#include "progress.h"

namespace korvel {

Json switch_engine(const char *engine_arg, ProgressCallback callback) {
  const EngineId engine = parse_engine_id(c_string_arg(engine_arg));
  const RollSnapshot snapshot = snapshot_open_roll();

  std::vector<std::size_t> all_frames(snapshot.frames.frame_widths.size());
  std::iota(all_frames.begin(), all_frames.end(), std::size_t{0});
  const RollInput input = make_roll_input(snapshot, all_frames, engine);
  std::shared_ptr<CutRoll> cut_roll = assemble_cut_roll(snapshot.settings, input, Progress(callback));

  // Built before the swap, so a failure here leaves the installed roll as it was.
  Json reply = ok_reply({{"adjustable", engine_adjustable(snapshot.settings, engine)},
                         {"engine", engine_id_text(engine)}});
  std::shared_ptr<CutRoll> replaced;  // released after the lock
  {
    std::lock_guard guard(roll_lock());
    auto &roll = open_roll_record();
    // Read from the record now, since set_roll_colour_lock may have changed it during the
    // assembly.
    set_colour_lock(*cut_roll, roll && roll->colour_lock);
    // Only the placement this roll was assembled from may take it: a newer
    // `pf_frame` or `pf_open` has made other frames meanwhile.
    const bool same_placement = roll && roll->generation == snapshot.generation && roll->frames &&
                                roll->frames->placement == snapshot.frames.placement;
    if (same_placement) {
      // Roll and engine change under one lock: export_roll compares the two before it reuses the
      // placed analysis.
      replaced = std::exchange(roll->frames->cut_roll, cut_roll);
      roll->frames->engine = engine;
      return reply;
    }
  }
  throw Failure("the frames are not placed yet");
}

Json set_roll_colour_lock(bool on) {
  std::lock_guard guard(roll_lock());
  auto &roll = open_roll_record();
  if (!roll) throw Failure("no roll open");
  // Kept on the record even with no frames placed, where switch_engine finds it later.
  roll->colour_lock = on;
  // Stays null without a placed cut roll or an average cast; otherwise the cast is reported
  // whether the lock goes on or off.
  Json colour = nullptr;
  if (roll->frames && roll->frames->cut_roll) {
    CutRoll &cut_roll = *roll->frames->cut_roll;
    set_colour_lock(cut_roll, on);
    if (cut_roll.average_cast) colour = Json::array({(*cut_roll.average_cast)[0], (*cut_roll.average_cast)[1],
                                                      (*cut_roll.average_cast)[2]});
  }
  return ok_reply({{"colour", std::move(colour)}, {"on", on}});
}

}  // namespace korvel
