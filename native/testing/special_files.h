// Names in a test's folder that are not regular files, for opens that must
// refuse them at once: a FIFO that nobody writes, a link to it, a folder
// and a socket. Should an open wait on the FIFO all the same, the other end
// is opened (and closed again, so reads see its end) time and again once a
// generous bound has passed, so that the test fails, by `released`, rather
// than hangs.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace korvel::testing {

class SpecialFiles {
 public:
  explicit SpecialFiles(const std::filesystem::path &in, std::chrono::seconds bound = std::chrono::seconds(10))
      : fifo(in / "fifo"), fifo_link(in / "link to fifo"), folder(in / "folder"), socket(in / "socket") {
    if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    std::filesystem::create_symlink(fifo, fifo_link);
    std::filesystem::create_directory(folder);
    make_socket();
    watch_ = std::thread([this, bound] { watch(bound); });
  }
  ~SpecialFiles() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    changed_.notify_all();
    watch_.join();
  }
  SpecialFiles(const SpecialFiles &) = delete;
  SpecialFiles &operator=(const SpecialFiles &) = delete;

  // Whether the bound passed while the object lived, so that an open still
  // waiting on the FIFO may have been let go.
  bool released() const {
    std::lock_guard<std::mutex> hold(lock_);
    return released_;
  }

  const std::filesystem::path fifo, fifo_link, folder, socket;

 private:
  void make_socket() const {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    if (s < 0 || path.size() >= sizeof address.sun_path) throw std::runtime_error("no socket for the test");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int bound = ::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::close(s);  // the name stays
    if (bound != 0) throw std::runtime_error("bind failed");
  }

  void watch(std::chrono::seconds bound) {
    std::unique_lock<std::mutex> hold(lock_);
    if (changed_.wait_for(hold, bound, [this] { return done_; })) return;
    released_ = true;
    // Opened for reading and writing, a FIFO never waits, and it counts as
    // both ends for an open that waits on either.
    while (!changed_.wait_for(hold, std::chrono::milliseconds(100), [this] { return done_; })) {
      const int end = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (end >= 0) ::close(end);
    }
  }

  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool done_ = false;
  bool released_ = false;
  std::thread watch_;
};

}  // namespace korvel::testing
