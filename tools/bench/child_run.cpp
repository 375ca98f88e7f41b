/*
 * Starts a child by fork, with a pipe for its reply, or by posix_spawnp, with its output sent to a
 * file, and collects it with wait4, which gives the exit status and that child's own resource
 * usage in one call. Both ways fill a ChildRun, which keeps ok false when no child could be
 * started. The clock starts before the child is created and is read after the wait.
 */
#include "child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <thread>

extern char **environ;

namespace korvel::bench {

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads until end of file, which comes only once every copy of the pipe's write end is closed. An
// interrupted read is tried again; another error ends the text with what has arrived.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR) break;
  }
  return text;
}

void record(ChildRun &run, const rusage &usage) {
  run.ok = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
  // Linux counts ru_maxrss in KiB, so 204800 becomes 200 MiB.
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Reaps `child` and fills in its status and its peak memory.
void reap(pid_t child, ChildRun &run) {
  rusage usage{};
  while (wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  record(run, usage);
}

// Reaps `child` once it ends or, past `deadline`, kills its process group
// first and records that its time ran out.
void reap_by(pid_t child, std::chrono::steady_clock::time_point deadline, ChildRun &run) {
  rusage usage{};
  for (;;) {
    // WNOHANG returns 0 while the child still runs. Asking before the deadline check means a child
    // that has already ended is not counted as timed out.
    const pid_t reaped = wait4(child, &run.status, WNOHANG, &usage);
    if (reaped == child) break;
    if (reaped < 0 && errno != EINTR) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timed_out = true;
      // The negative number addresses the process group whose id is the child's pid, so the child
      // must have been started as a group leader. It is not yet reaped, so its pid cannot have
      // been reused.
      kill(-child, SIGKILL);
      reap(child, run);
      return;
    }
    // The poll's step is the figure's grain; a blocking wait would need a
    // signal handler or a second thread to end at the limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  record(run, usage);
}

}  // namespace

void write_all(int fd, const std::string &text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

ChildRun run_in_child(const std::function<int(int)> &work) {
  ChildRun run;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return run;
  }
  if (child == 0) {
    close(pipe_fds[0]);
    const int code = work(pipe_fds[1]);
    close(pipe_fds[1]);
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be flushed a second time.
    _exit(code);
  }
  // While the parent held this end open, read_all would never see end of file.
  close(pipe_fds[1]);
  // The reply is drained before the wait: a child whose reply overfills the pipe blocks in write
  // and could not end.
  run.reply = read_all(pipe_fds[0]);
  close(pipe_fds[0]);
  reap(child, run);
  run.seconds = seconds_since(start);
  return run;
}

ChildRun run_program(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                     const ProgramLimits &limits) {
  ChildRun run;
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  // The added settings first: the first of two entries with one name wins.
  std::vector<char *> env;
  for (const std::string &entry : environment) env.push_back(const_cast<char *>(entry.c_str()));
  for (char **entry = environ; *entry != nullptr; ++entry) env.push_back(*entry);
  env.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const std::string output = limits.output.empty() ? std::string("/dev/null") : limits.output.string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in order, so standard error shares the file just opened and its offset, and
  // neither stream overwrites the other.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (limits.time_limit) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered by the child's own pid, which the kill in reap_by relies
    // on.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t child = 0;
  const int started = posix_spawnp(&child, args[0], &files, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (started != 0) return run;
  if (limits.time_limit) reap_by(child, start + *limits.time_limit, run);
  else reap(child, run);
  run.seconds = seconds_since(start);
  return run;
}

}  // namespace korvel::bench
