// A stand-in for the native library korvel_invert: the thirteen pf_ functions
// answer replies that a test scripts, record every call with its arguments
// and thread, and count every text and byte block they hand out so a test can
// check that each one is given back exactly once.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "korvel_invert.h"

struct FakeReply {
  std::string text;            // the reply of a text call
  bool nullBytes = false;      // byte calls: return NULL with `lastError`
  std::string bytes;           // byte calls: the block returned
  bool echo = false;           // byte calls: the block names the call instead
  // Byte calls: the block made from the call's arguments instead, as the
  // library makes each picture of what it has open.
  std::function<std::string(const std::vector<std::string> &args)> bytesOf;
  std::string lastError;
  std::vector<std::pair<std::string, double>> progress;  // sent before returning
  int progressThreads = 0;     // 0: from the calling thread; n: every step from each of n threads
  bool hold = false;           // wait for release() before answering
  // Run with the call's arguments before the reply is given (and before its
  // hold), as the library's own work would: an export's notes in its record.
  std::function<void(const std::vector<std::string> &args)> before;
};

struct FakeCall {
  std::string function;
  std::vector<std::string> args;
  std::thread::id thread;
};

class FakeNative {
 public:
  // Replies are used in order; when none is queued the function's default
  // answers, and without one a failure reply.
  void script(const std::string &function, FakeReply reply) {
    std::lock_guard guard(lock_);
    queued_[function].push_back(std::move(reply));
  }
  void setDefault(const std::string &function, FakeReply reply) {
    std::lock_guard guard(lock_);
    defaults_[function] = std::move(reply);
  }
  void reset() {
    std::lock_guard guard(lock_);
    queued_.clear();
    defaults_.clear();
    calls_.clear();
    badFrees_ = 0;
    released_.clear();
    held_.clear();
  }

  std::vector<FakeCall> calls() {
    std::lock_guard guard(lock_);
    return calls_;
  }
  std::vector<FakeCall> calls(const std::string &function) {
    std::lock_guard guard(lock_);
    std::vector<FakeCall> found;
    for (const FakeCall &call : calls_)
      if (call.function == function) found.push_back(call);
    return found;
  }
  int count(const std::string &function) { return static_cast<int>(calls(function).size()); }

  // Texts and blocks handed out and not given back yet.
  int outstanding() {
    std::lock_guard guard(lock_);
    return static_cast<int>(liveTexts_.size() + liveBytes_.size());
  }
  // Frees of something never handed out, or handed back before.
  int badFrees() {
    std::lock_guard guard(lock_);
    return badFrees_;
  }
  int handedOut() {
    std::lock_guard guard(lock_);
    return handedOut_;
  }

  // Calls waiting in a held reply.
  int held(const std::string &function) {
    std::lock_guard guard(lock_);
    return held_[function];
  }
  // Lets `n` held calls of the function answer.
  void release(const std::string &function, int n = 1) {
    {
      std::lock_guard guard(lock_);
      released_[function] += n;
    }
    wake_.notify_all();
  }

  // The progress callback of the last call that had one, for late calls.
  ProgressCallback lastCallback() {
    std::lock_guard guard(lock_);
    return lastCallback_;
  }

  // ---- used by the pf_ functions ----
  FakeReply answer(const std::string &function, std::vector<std::string> args, ProgressCallback callback = nullptr) {
    std::unique_lock guard(lock_);
    calls_.push_back({function, args, std::this_thread::get_id()});
    if (callback != nullptr) lastCallback_ = callback;
    FakeReply reply;
    if (auto &queue = queued_[function]; !queue.empty()) {
      reply = std::move(queue.front());
      queue.pop_front();
    } else if (auto found = defaults_.find(function); found != defaults_.end()) {
      reply = found->second;
    } else {
      reply.text = "{\"ok\":false,\"error\":\"fake: no reply scripted for " + function + "\"}";
      reply.nullBytes = true;
      reply.lastError = "fake: no reply scripted for " + function;
    }
    if (reply.before) {
      guard.unlock();
      reply.before(args);
      guard.lock();
    }
    if (reply.hold) {
      ++held_[function];
      wake_.wait(guard, [&] { return released_[function] > 0; });
      --released_[function];
      --held_[function];
    }
    return reply;
  }

  char *newText(const std::string &text) {
    char *copy = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    std::lock_guard guard(lock_);
    liveTexts_.insert(copy);
    ++handedOut_;
    return copy;
  }
  void freeText(char *text) {
    if (text == nullptr) return;
    std::lock_guard guard(lock_);
    if (liveTexts_.erase(text) == 0) {
      ++badFrees_;
      return;
    }
    delete[] text;
  }
  uint8_t *newBytes(const std::string &bytes) {
    auto *copy = new uint8_t[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    std::lock_guard guard(lock_);
    liveBytes_[copy] = bytes.size();
    ++handedOut_;
    return copy;
  }
  void freeBytes(uint8_t *bytes, size_t length) {
    if (bytes == nullptr) return;
    std::lock_guard guard(lock_);
    auto found = liveBytes_.find(bytes);
    if (found == liveBytes_.end() || found->second != length) {
      ++badFrees_;
      return;
    }
    liveBytes_.erase(found);
    delete[] bytes;
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::map<std::string, std::deque<FakeReply>> queued_;
  std::map<std::string, FakeReply> defaults_;
  std::vector<FakeCall> calls_;
  std::set<char *> liveTexts_;
  std::map<uint8_t *, size_t> liveBytes_;
  int badFrees_ = 0;
  int handedOut_ = 0;
  std::map<std::string, int> held_;
  std::map<std::string, int> released_;
  ProgressCallback lastCallback_ = nullptr;
};

extern "C" FakeNative *fake_native();
