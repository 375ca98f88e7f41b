#include "child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char **environ;

namespace korvel::bench {

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

// Reaps `child` and fills in its status and its peak memory.
void reap(pid_t child, ChildRun &run) {
  rusage usage{};
  while (wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.ok = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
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
    _exit(code);
  }
  close(pipe_fds[1]);
  run.reply = read_all(pipe_fds[0]);
  close(pipe_fds[0]);
  reap(child, run);
  run.seconds = seconds_since(start);
  return run;
}

ChildRun run_program(const std::vector<std::string> &argv, const std::vector<std::string> &environment) {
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
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int started = posix_spawnp(&child, args[0], &quiet, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (started != 0) return run;
  reap(child, run);
  run.seconds = seconds_since(start);
  return run;
}

}  // namespace korvel::bench
