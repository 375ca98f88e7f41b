// Threads of their own that write what workers have finished, so that a
// worker's next frame renders while the disk takes its last one. A worker
// waits until a writer takes its job: beside the frames at work, no more
// than one finished frame per writer is held in memory.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvel {

class WriteBehind {
 public:
  explicit WriteBehind(std::size_t threads);
  ~WriteBehind();  // runs the jobs handed over, keeping any failure unheard
  WriteBehind(const WriteBehind &) = delete;
  WriteBehind &operator=(const WriteBehind &) = delete;

  // Returns once a writer has taken `job`; one taken after another job's
  // failure is dropped unrun.
  void hand_over(std::function<void()> job);
  // Whether a job has failed: no further work need be handed over.
  bool failed() const;
  // Waits for every job handed over and rethrows the first one's failure.
  void finish();

 private:
  void write();

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::optional<std::function<void()>> waiting_;
  std::size_t handed_ = 0, taken_ = 0;  // jobs so far, in the order they were handed over
  bool closing_ = false;
  std::exception_ptr failure_;
  std::vector<std::jthread> threads_;
};

}  // namespace korvel
