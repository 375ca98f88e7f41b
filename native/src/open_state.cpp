#include "open_state.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "c_strings.h"
#include "failure.h"
#include "work_folder.h"

namespace korvel {
namespace fs = std::filesystem;

std::mutex &roll_lock() {
  // A function-local static: concurrent first uses create it once.
  static std::mutex lock;
  return lock;
}

std::optional<OpenRoll> &open_roll_record() {
  static std::optional<OpenRoll> record;
  return record;
}

std::mutex &opening_lock() {
  static std::mutex lock;
  return lock;
}

std::uint64_t next_roll_generation() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

RollSnapshot snapshot_open_roll() {
  std::lock_guard guard(roll_lock());
  auto &roll = open_roll_record();
  if (!roll) throw Failure("no roll open");
  if (!roll->frames) throw Failure("the frames are not placed yet");
  return RollSnapshot{roll->settings, roll->scans, *roll->frames, roll->generation};
}

Json scan_reply(const Scan &scan) {
  double w = static_cast<double>(scan.w);
  double h = static_cast<double>(scan.h);
  Json name = nullptr;
  if (scan.path.has_filename()) name = utf8_lossy(scan.path.filename().native());
  return Json{
      {"base", Json::array({scan.base[0], scan.base[1], scan.base[2]})},
      {"box", Json::array({static_cast<double>(scan.left) / w, static_cast<double>(scan.top) / h,
                           static_cast<double>(scan.right) / w, static_cast<double>(scan.bottom) / h,
                           scan.angle})},
      {"camera", scan.camera},
      {"h", scan.h},
      {"name", name},
      {"w", scan.w},
  };
}

namespace {

// The line that tells the files of `folder` the open left out for their
// names: a raw of a name the roll does not take would otherwise be missing
// from it without a word. The first few are named, the rest counted.
std::string left_out_warning(const std::string &folder, const std::vector<fs::path> &left_out) {
  constexpr std::size_t kNamed = 5;
  std::string names;
  for (std::size_t i = 0; i < std::min(left_out.size(), kNamed); ++i)
    names += (i > 0 ? ", " : "") + utf8_lossy(left_out[i].filename().native());
  if (left_out.size() > kNamed) names += " and " + std::to_string(left_out.size() - kNamed) + " more";
  return "WARNING: " + folder + ": " + std::to_string(left_out.size()) +
         (left_out.size() == 1 ? " file" : " files") + " left out of the roll, of no raw's name (" + names + ")\n";
}

}  // namespace

Json open_roll(const char *resources_arg, const char *work_arg, const char *folder_arg,
               ProgressCallback callback) {
  std::string resources = c_string_arg(resources_arg);
  std::string work = c_string_arg(work_arg);
  std::string folder = c_string_arg(folder_arg);

  std::vector<fs::path> left_out;
  std::vector<fs::path> files = raw_folder_list(folder, &left_out);
  if (!left_out.empty()) std::cerr << left_out_warning(folder, left_out) << std::flush;
  if (files.empty()) throw Failure("no raw files (DNG, NEF, ARW, CR2, ...) in " + folder);

  RollSettings settings = settings_from_env(resources, false, 0);
  settings.work_dir = work;
  settings.eeprom_archive.reset();
  settings.ebp_noise = false;
  settings.falloff = false;
  settings.flesh = false;
  settings.nra = false;
  settings.raw_folder = true;

  std::error_code ec;
  fs::create_directories(settings.work_dir, ec);
  if (ec) throw Failure(work + ": " + ec.message());

  // Opens run one at a time: they share the work folder and its cache names,
  // so a roll must never be installed over cache files another open wrote.
  // A later open waits here and then replaces the earlier one whole.
  std::lock_guard opening(opening_lock());
  {
    std::optional<OpenRoll> previous;
    {
      std::lock_guard guard(roll_lock());
      previous.swap(open_roll_record());
    }
  }  // the previous roll is released outside the lock
  work_dir_clean(settings, true, folder);

  std::vector<Scan> scans = raw_folder_open(files, settings.work_dir, Progress(callback));
  Json scan_list = Json::array();
  for (const Scan &scan : scans) scan_list.push_back(scan_reply(scan));

  OpenRoll roll{std::move(settings), folder, std::nullopt, std::move(scans), false, next_roll_generation()};
  {
    std::lock_guard guard(roll_lock());
    // Another open that finished meanwhile is replaced.
    open_roll_record() = std::move(roll);
  }
  return ok_reply({{"scans", std::move(scan_list)}});
}

void close_roll() {
  std::optional<OpenRoll> taken;
  {
    std::lock_guard guard(roll_lock());
    taken.swap(open_roll_record());
  }
  if (!taken) return;
  RollSettings settings = taken->settings;
  std::filesystem::path folder = taken->folder;
  taken.reset();  // the cut roll goes with the last snapshot that holds it
  work_dir_clean(settings, true, folder);
}

}  // namespace korvel
