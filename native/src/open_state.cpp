#include "open_state.h"

#include <atomic>
#include <string>
#include <system_error>
#include <vector>

#include "c_strings.h"
#include "failure.h"
#include "named_count.h"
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

// The files the open left out, as the reply names them: those left out
// for their names, and the raws of a kind the decoder cannot read.
struct LeftOut {
  std::vector<std::string> others;
  std::vector<std::string> unread;
};

LeftOut left_out_names(const std::vector<fs::path> &left_out) {
  LeftOut names;
  for (const fs::path &path : left_out)
    (has_unread_raw_extension(path) ? names.unread : names.others).push_back(utf8_lossy(path.filename().native()));
  return names;
}

// The first few of `names` named, the rest counted: "a, b and 2 more".
std::string named_list(const std::vector<std::string> &names) {
  constexpr std::size_t kNamed = 5;
  const std::size_t named = named_count(names.size(), kNamed);
  std::vector<std::string> items(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(named));
  if (named < names.size()) items.push_back(std::to_string(names.size() - named) + " more");
  std::string list = items.front();
  for (std::size_t i = 1; i < items.size(); ++i) list += (i + 1 == items.size() ? " and " : ", ") + items[i];
  return list;
}

// What a folder of no raw holds instead, for the open's refusal: without it
// a folder of raws of a name the roll does not take, or that the decoder
// cannot read, would look empty. Empty when it holds nothing.
std::string other_files_text(const LeftOut &left_out) {
  std::vector<std::string> parts;
  if (const std::size_t n = left_out.unread.size(); n > 0)
    parts.push_back(std::to_string(n) + (n == 1 ? " raw" : " raws") + " of a kind this program cannot read (" +
                    named_list(left_out.unread) + ")");
  if (const std::size_t n = left_out.others.size(); n > 0)
    parts.push_back(std::to_string(n) + (n == 1 ? " file of another name (" : " files of other names (") +
                    named_list(left_out.others) + ")");
  if (parts.empty()) return "";
  return ": it holds " + parts.front() + (parts.size() > 1 ? " and " + parts.back() : "");
}

}  // namespace

Json open_roll(const char *resources_arg, const char *work_arg, const char *folder_arg,
               ProgressCallback callback) {
  std::string resources = c_string_arg(resources_arg);
  std::string work = c_string_arg(work_arg);
  std::string folder = c_string_arg(folder_arg);

  std::vector<fs::path> left_out;
  std::vector<fs::path> files = raw_folder_list(folder, &left_out);
  const LeftOut left_out_lists = left_out_names(left_out);
  if (files.empty())
    throw Failure("no raw files (DNG, NEF, ARW, CR2, ...) in " + folder + other_files_text(left_out_lists));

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
  return ok_reply(
      {{"left_out", left_out_lists.others}, {"no_reader", left_out_lists.unread}, {"scans", std::move(scan_list)}});
}

Json follow_roll(const char *folder_arg) {
  const fs::path folder(c_string_arg(folder_arg));
  std::lock_guard guard(roll_lock());
  auto &roll = open_roll_record();
  if (!roll) throw Failure("no roll open");
  roll->folder = folder;
  // Work started before (a cut that read the raws) keeps its own copy of
  // the scans; what starts from now on reads them here.
  for (Scan &scan : roll->scans) scan.path = folder / scan.path.filename();
  return ok_reply();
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
