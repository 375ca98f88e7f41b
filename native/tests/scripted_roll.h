// A roll for the call suites that place frames without decoding raws: the
// open roll installed as a finished `pf_open` leaves it, and a stand-in for
// the cut that writes a small ribbon of known samples, so that the assembly
// runs on a real mapped file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "frame_placement.h"
#include "npy.h"
#include "open_state.h"

namespace korvel::testing {

// An open folder of raws with the given resource and work folders, light
// falloff and the noise filter off.
inline OpenRoll scripted_open_roll(const std::filesystem::path &resources, const std::filesystem::path &work) {
  OpenRoll roll;
  roll.settings.resources_dir = resources;
  roll.settings.work_dir = work;
  roll.settings.raw_folder = true;
  roll.settings.falloff = false;
  roll.settings.nra = false;
  return roll;
}

// Installs `roll` as the open roll, as a finished `pf_open` would.
inline void install_open_roll(OpenRoll roll) {
  roll.generation = next_roll_generation();
  std::lock_guard guard(roll_lock());
  open_roll_record() = std::move(roll);
}

// Whether the library has an open roll.
inline bool roll_is_open() {
  std::lock_guard guard(roll_lock());
  return open_roll_record().has_value();
}

// A ribbon of `frame_rows` rows per scan across `columns` columns in
// "<work_dir>/ribbon.npy", whose sample at flat index i (rows, columns,
// channels in order) is `sample(i)`; frame i fills its own rows and is turned
// by `rotation(i)` degrees. The roll input asks for auto levels on the
// standard film base.
inline FrameCut ribbon_cut(const std::filesystem::path &work_dir, std::size_t scans, std::size_t frame_rows,
                           std::size_t columns, const std::function<std::uint16_t(std::size_t)> &sample,
                           const std::function<std::int32_t(std::size_t)> &rotation) {
  const std::size_t rows = frame_rows * scans;
  std::vector<std::uint16_t> samples(rows * columns * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = sample(i);
  FrameCut cut;
  cut.input.ribbon_path = work_dir / "ribbon.npy";
  NpyWriter writer(cut.input.ribbon_path, {rows, columns, 3}, 1 << 16);
  writer.write(samples);
  writer.close();
  for (std::size_t i = 0; i < scans; ++i) {
    cut.input.frame_centres.push_back(static_cast<std::int64_t>(frame_rows * i + frame_rows / 2));
    cut.frame_widths.push_back(frame_rows);
    cut.rotations.push_back(rotation(i));
  }
  cut.input.window_width = frame_rows;
  cut.input.film_base = {7200, 15000, 27000};
  cut.input.fixed_balance = GainOffset{};
  cut.input.auto_levels = true;
  return cut;
}

}  // namespace korvel::testing
