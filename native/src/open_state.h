// The one open roll of the process, behind one lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cut_roll.h"
#include "engines.h"
#include "json_writer.h"
#include "korvel_invert.h"
#include "raw_folder.h"
#include "settings.h"

namespace korvel {

struct CutResult;  // the ribbon and frame geometry that cutting returns
struct CutRoll;    // the assembled roll with its render caches

// The engine in force: 0 "quorix3", 1 "quorix3premium", 2 "quorix24".
using EngineId = EngineKind;

// What a successful `pf_frame` installs.
struct PlacedFrames {
  std::shared_ptr<const CutResult> cut;
  // The roll input the cut made, from which every later assembly of this
  // placement builds its own (`make_roll_input`).
  std::shared_ptr<const RollInput> roll_input;
  std::shared_ptr<CutRoll> cut_roll;
  EngineId engine = EngineId::quorix3;
  std::vector<std::uint64_t> frame_widths;
  // Identifies this placement, so that work computed from it is never
  // installed into another.
  std::uint64_t placement = 0;
};

struct OpenRoll {
  RollSettings settings;
  std::filesystem::path folder;  // the folder of raws, as `pf_open` was given it
  std::optional<PlacedFrames> frames;  // absent: "not placed"
  std::vector<Scan> scans;
  bool colour_lock = false;
  // Identifies this open, so that work started on it is never installed
  // into a roll opened later.
  std::uint64_t generation = 0;
};

// A private copy of what rendering calls need, taken under the lock.
struct RollSnapshot {
  RollSettings settings;
  std::vector<Scan> scans;
  PlacedFrames frames;
  std::uint64_t generation = 0;
};

// The lock and the record it guards. Hold the lock only to read or change
// the record, never during long work.
std::mutex &roll_lock();
std::optional<OpenRoll> &open_roll_record();  // guarded by roll_lock()

// Held by `pf_open` from the moment it drops the open roll until it installs
// the new one. Never taken while holding roll_lock().
std::mutex &opening_lock();

// A new identity for an open or a placement.
std::uint64_t next_roll_generation();

// Fails with "no roll open" or "the frames are not placed yet".
RollSnapshot snapshot_open_roll();

// The scan object of the `pf_open` reply.
Json scan_reply(const Scan &scan);

Json open_roll(const char *resources, const char *work, const char *folder, ProgressCallback progress);
// The open roll's folder is at `folder` now: its folder and every scan's
// raw are named there. Fails with "no roll open".
Json follow_roll(const char *folder);
void close_roll();

}  // namespace korvel
