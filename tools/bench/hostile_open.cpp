// Opens every file of the given folders through a built library, each as the
// first raw of a roll of its own beside a good raw, and prints what each
// open gave: its error text, or that it opened and whether the file's scan
// is the picture it was written from. Each open runs in a process of its own
// with a time limit, so that a file that hangs or takes the machine's memory
// is ended and measured instead of ending the run. Not a test: run it by
// hand (or through hostile_run.sh) and read the table.
//
//   korvel-hostile-open --library PATH [--resources DIR] [--companion RAW]
//                       [--truth RAW]... [--tolerance N] [--timeout SECONDS]
//                       [--logs DIR] FOLDER_OR_FILE...
//
// One line per file: `name | reply | seconds | peak MB`, the seconds being
// pf_open's own when it answered and the process's life when it did not.
// A line below it says what the sanitizers printed, when they did.
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_run.h"
#include "command_options.h"
#include "npy.h"
#include "roll_open_child.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char *kChildOption = "--open-roll";

struct Options {
  fs::path library;
  fs::path resources = "/nonexistent-resources";
  fs::path companion;
  std::vector<fs::path> truths;
  std::uint32_t tolerance = 0;
  std::chrono::seconds timeout{60};
  fs::path logs;
  std::vector<fs::path> inputs;
};

// What one open of a file gave.
struct Outcome {
  std::string reply;                       // its error text, or how the process ended without one
  bool opened = false;
  std::string scan_size;                   // "WxH" of the file's scan, when it opened
  std::optional<korvel::NpyArray> sample;  // the file's cache sample, when it opened and was read
  std::string sample_trouble;              // why the sample could not be read
  std::string then;                        // how a child that answered ended, when not well
  double seconds = 0;
  double peak_mib = 0;
  std::string sanitizers;                  // the first thing the sanitizers said, if anything
};

struct Truth {
  std::string name;
  korvel::NpyArray sample;
};

std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text on one line, the temporary roll folder's path taken out of it so
// that the tables of two runs compare line by line.
std::string one_line(std::string text, const fs::path &roll) {
  const std::string folder = roll.string() + "/";
  for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.erase(at, folder.size());
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// How a process without a reply ended.
std::string ending_of(const korvel::bench::ChildRun &run) {
  if (run.timed_out) return "timeout";
  if (WIFSIGNALED(run.status))
    return "died of signal " + std::to_string(WTERMSIG(run.status)) + " (" + strsignal(WTERMSIG(run.status)) + ")";
  if (WIFEXITED(run.status)) return "exited with " + std::to_string(WEXITSTATUS(run.status));
  return "ended with wait status " + std::to_string(run.status);
}

// The report line a sanitizer left in a child's output: its summary, else
// the first line that names one (an undefined-behaviour report is one
// "runtime error:" line).
std::string sanitizer_report(const fs::path &log) {
  std::ifstream in(log);
  std::string first;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("SUMMARY: ") && line.find("Sanitizer") != std::string::npos) return line;
    if (first.empty() && (line.find("runtime error:") != std::string::npos ||
                          line.find("ERROR: AddressSanitizer") != std::string::npos ||
                          line.find("ERROR: LeakSanitizer") != std::string::npos))
      first = line;
  }
  return first;
}

std::string file_label(const fs::path &file) {
  return (file.parent_path().filename() / file.filename()).string();
}

// Opens a roll of `file` as "a.<its extension>" and the companion as
// "z.dng" in a fresh folder under `scratch`, in a child process.
Outcome open_beside_companion(const fs::path &file, const Options &options, const fs::path &scratch) {
  static int serial = 0;
  const fs::path folder = scratch / std::to_string(++serial);
  const fs::path roll = folder / "roll", work = folder / "work", result = folder / "result";
  fs::create_directories(roll);
  fs::create_directories(work);
  fs::create_directories(result);
  const std::string raw_name = "a" + file.extension().string();
  fs::copy_file(file, roll / raw_name);
  fs::copy_file(options.companion, roll / "z.dng");

  const fs::path log = folder / "child.log";
  const korvel::bench::ChildRun run = korvel::bench::run_program(
      {fs::read_symlink("/proc/self/exe").string(), kChildOption, options.library.string(), options.resources.string(),
       roll.string(), work.string(), result.string()},
      {}, {log, options.timeout});

  Outcome outcome;
  outcome.seconds = run.seconds;
  outcome.peak_mib = run.peak_mib;
  outcome.sanitizers = sanitizer_report(log);
  if (!options.logs.empty()) {
    fs::create_directories(options.logs);
    std::string name = file_label(file);
    std::replace(name.begin(), name.end(), '/', '_');
    fs::copy_file(log, options.logs / (name + ".log"), fs::copy_options::overwrite_existing);
  }

  const fs::path reply_path = result / korvel::bench::kReplyFile;
  if (!fs::exists(reply_path)) {
    outcome.reply = ending_of(run);
    if (!run.timed_out) {
      // The child's own last words say why, when it got to none of the open.
      std::istringstream lines(read_text(log));
      std::string last;
      for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
      if (!last.empty() && outcome.sanitizers.empty()) outcome.reply += ": " + one_line(last, roll);
    }
  } else {
    const std::string seconds = read_text(result / korvel::bench::kOpenSecondsFile);
    if (!seconds.empty()) outcome.seconds = std::stod(seconds);
    const std::string text = read_text(reply_path);
    const Json reply = Json::parse(text, nullptr, false);
    const auto is_scan = [](const Json &scan) {
      return scan.is_object() && scan.contains("name") && scan["name"].is_string() && scan.contains("w") &&
             scan["w"].is_number_unsigned() && scan.contains("h") && scan["h"].is_number_unsigned();
    };
    if (reply.is_discarded() || !reply.is_object() || (reply.value("ok", false) == true &&
        (!reply.contains("scans") || !reply["scans"].is_array() || !std::all_of(reply["scans"].begin(), reply["scans"].end(), is_scan)))) {
      outcome.reply = "reply not of pf_open's form: " + one_line(text, roll);
    } else if (reply.value("ok", false) != true) {
      outcome.reply = "error: " + one_line(reply.value("error", std::string("(no error text) ") + text), roll);
    } else {
      const Json &scans = reply["scans"];
      std::optional<std::size_t> index;
      for (std::size_t i = 0; i < scans.size(); ++i)
        if (scans[i]["name"] == raw_name) index = i;
      if (!index) {
        outcome.reply = "opened without " + raw_name;
      } else {
        char sample_name[32];
        std::snprintf(sample_name, sizeof sample_name, "scan_%03zu.npy", *index);
        outcome.opened = true;
        outcome.scan_size = scans[*index]["w"].dump() + "x" + scans[*index]["h"].dump();
        try {
          outcome.sample = korvel::read_npy(result / sample_name);
        } catch (const std::exception &e) {
          outcome.sample_trouble = e.what();
        }
      }
    }
    // A child that answered and then died (in pf_close, or at its exit's
    // leak check) says so too.
    if (!run.ok) outcome.then = "; then " + ending_of(run);
  }
  fs::remove_all(folder);
  return outcome;
}

std::uint32_t max_difference(const korvel::NpyArray &a, const korvel::NpyArray &b) {
  std::uint32_t most = 0;
  for (std::size_t i = 0; i < a.samples.size(); ++i)
    most = std::max<std::uint32_t>(most, a.samples[i] > b.samples[i] ? a.samples[i] - b.samples[i]
                                                                     : b.samples[i] - a.samples[i]);
  return most;
}

std::string shape_text(const std::vector<std::uint64_t> &shape) {
  std::string text;
  for (std::uint64_t n : shape) text += (text.empty() ? "" : "x") + std::to_string(n);
  return text;
}

// Whether a sample is a truth's, judged by the truth of its shape nearest
// to it.
std::string judgement(const korvel::NpyArray &sample, const std::vector<Truth> &truths, std::uint32_t tolerance) {
  const Truth *nearest = nullptr;
  std::uint32_t nearest_difference = 0;
  for (const Truth &truth : truths) {
    if (truth.sample.shape != sample.shape) continue;
    const std::uint32_t difference = max_difference(truth.sample, sample);
    if (!nearest || difference < nearest_difference) {
      nearest = &truth;
      nearest_difference = difference;
    }
  }
  // A picture of no truth is told by its range: all 0 is a raw whose data
  // was never read.
  const auto [low, high] = std::minmax_element(sample.samples.begin(), sample.samples.end());
  const std::string range = sample.samples.empty() ? std::string("empty")
                                                   : std::to_string(*low) + " to " + std::to_string(*high);
  if (!nearest) return "sample " + shape_text(sample.shape) + (truths.empty() ? "" : " of no truth's shape") + ", " + range;
  const std::string difference = "max diff " + std::to_string(nearest_difference) + " from " + nearest->name;
  if (nearest_difference <= tolerance) return "its truth (" + difference + ")";
  return "NOT its truth (nearest: " + difference + "; sample " + range + ")";
}

// The table's reply column.
std::string reply_column(const Outcome &outcome, const std::vector<Truth> &truths, std::uint32_t tolerance) {
  if (!outcome.opened) return outcome.reply + outcome.then;
  std::string text = "opened " + outcome.scan_size + ", ";
  if (outcome.sample) text += judgement(*outcome.sample, truths, tolerance);
  else text += "its sample unread: " + outcome.sample_trouble;
  return text + outcome.then;
}

std::vector<fs::path> files_of(const fs::path &input) {
  if (!fs::is_directory(input)) return {input};
  std::vector<fs::path> files;
  for (const fs::directory_entry &entry : fs::directory_iterator(input))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void print_row(const std::string &name, const std::string &reply, const Outcome &outcome) {
  std::printf("%s | %s | %.2f | %.0f\n", name.c_str(), reply.c_str(), outcome.seconds, outcome.peak_mib);
  if (!outcome.sanitizers.empty()) std::printf("    sanitizers: %s\n", outcome.sanitizers.c_str());
  std::fflush(stdout);
}

Options parse(int argc, char **argv) {
  Options options;
  for (korvel::synthetic::CommandOptions args(argc, argv); args.next();) {
    const std::string &arg = args.argument();
    if (arg == "--library") options.library = args.value();
    else if (arg == "--resources") options.resources = args.value();
    else if (arg == "--companion") options.companion = args.value();
    else if (arg == "--truth") options.truths.emplace_back(args.value());
    else if (arg == "--tolerance") options.tolerance = static_cast<std::uint32_t>(std::stoul(args.value()));
    else if (arg == "--timeout") options.timeout = std::chrono::seconds(std::stoul(args.value()));
    else if (arg == "--logs") options.logs = args.value();
    else if (arg.starts_with("--")) throw std::invalid_argument("unknown option " + arg);
    else options.inputs.emplace_back(arg);
  }
  if (options.library.empty()) throw std::invalid_argument("--library is needed");
  if (options.companion.empty()) throw std::invalid_argument("--companion is needed");
  if (options.inputs.empty()) throw std::invalid_argument("no folder or file to open");
  for (const fs::path &path : options.truths)
    if (!fs::is_regular_file(path)) throw std::invalid_argument(path.string() + ": no such file");
  for (const fs::path &path : {options.library, options.companion})
    if (!fs::is_regular_file(path)) throw std::invalid_argument(path.string() + ": no such file");
  for (const fs::path &path : options.inputs)
    if (!fs::exists(path)) throw std::invalid_argument(path.string() + ": no such file or folder");
  options.library = fs::absolute(options.library);
  return options;
}

int run(const Options &options) {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "korvel-hostile-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error(pattern + ": " + std::strerror(errno));
  const fs::path scratch = pattern;

  std::printf("# library: %s\n# resources: %s\n", options.library.c_str(), options.resources.c_str());
  std::printf("# each file opened as a.<its extension> beside %s as z.dng, time limit %lld s\n",
              options.companion.c_str(), static_cast<long long>(options.timeout.count()));
  std::vector<Truth> truths;
  for (const fs::path &path : options.truths) {
    Outcome outcome = open_beside_companion(path, options, scratch);
    if (outcome.sample) {
      truths.push_back({file_label(path), std::move(*outcome.sample)});
      std::printf("# truth %s: sample %s\n", file_label(path).c_str(), shape_text(truths.back().sample.shape).c_str());
    } else {
      std::printf("# truth %s not compared with, its open gave: %s\n", file_label(path).c_str(),
                  reply_column(outcome, {}, 0).c_str());
    }
  }
  std::printf("name | reply | seconds | peak MB\n");
  std::fflush(stdout);
  for (const fs::path &input : options.inputs)
    for (const fs::path &file : files_of(input)) {
      try {
        const Outcome outcome = open_beside_companion(file, options, scratch);
        print_row(file_label(file), reply_column(outcome, truths, options.tolerance), outcome);
      } catch (const std::exception &e) {
        // A file the harness cannot copy is the harness's trouble, not the
        // library's: its row says so and the run goes on.
        print_row(file_label(file), std::string("not opened: ") + e.what(), Outcome{});
      }
    }
  fs::remove_all(scratch);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 7 && std::strcmp(argv[1], kChildOption) == 0) {
    // An open that outlives the harness (stopped with ^C, which reaches its
    // process group only) would run on unwatched.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return korvel::bench::open_roll_child(argv[2], argv[3], argv[4], argv[5], argv[6]);
  }
  try {
    return run(parse(argc, argv));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-hostile-open: %s\n", e.what());
    return 2;
  }
}
