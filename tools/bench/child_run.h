// Runs work in a child process and reports what it cost: wall time, peak
// resident memory (the child's own, from wait4) and what it wrote back.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel::bench {

struct ChildRun {
  bool ok = false;          // exited with status 0
  int status = 0;           // the raw wait status
  double seconds = 0;       // from fork to reaping
  double peak_mib = 0;      // the child's peak resident set
  std::string reply;        // what the child wrote to its reply pipe
  bool timed_out = false;   // ended by the run's time limit
};

// Where a started program's output goes and how long it may take.
struct ProgramLimits {
  // Its standard output and error, together; thrown away when empty.
  std::filesystem::path output;
  // Past this the program and every process it started are killed.
  std::optional<std::chrono::milliseconds> time_limit;
};

// Forks; the child runs `work` with a writable descriptor for its reply and
// exits with what `work` returns. Call before the parent starts threads.
ChildRun run_in_child(const std::function<int(int reply_fd)> &work);

// Starts `argv` (no shell: the arguments reach the program as they are) with
// `environment` added to this process's own, its output written or thrown
// away as `limits` say, and waits for it, at most for their time limit. A
// program with a time limit runs in a process group of its own, so that
// what it started goes with it.
ChildRun run_program(const std::vector<std::string> &argv, const std::vector<std::string> &environment = {},
                     const ProgramLimits &limits = {});

// Writes all of `text` to `fd`.
void write_all(int fd, const std::string &text);

}  // namespace korvel::bench
