// Seeded mutations of valid inputs, for the suites that feed every reader
// of outside input what a hostile or damaged file could hold. The same seed
// gives the same mutants on every run, so a failing mutant is named by its
// seed, its number and what was done to it, and can be kept as a named
// regression case.
//
// A mutant is one of: the input cut short; a few bits flipped; a field at
// the format's own offset (see mutation_fields.h) overwritten with 0, 1,
// 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF or a random value; a stretch of
// the input repeated in place; a stretch replaced or followed by garbage.
//
// Every mutant runs under a guard (MutationGuard): a watchdog ends the
// program, naming the mutant, when a run goes on past a time budget (a
// floor and a second per megabyte of input) or holds more memory than a
// bound; a run that ends past either fails its suite. The floor is many
// times what a sound reader needs, for slow machines and the sanitizers:
// a guard against hangs and runaway allocations, not a measurement. The
// tally reports each reader's slowest run and the most memory one held,
// so that the figures can be read off a suite's output.
//
// A guard confined to folders (MutationGuard::confineTo) also records every
// path the program opens or looks up while a mutant runs, on any thread,
// and fails the run, naming the mutant and the path, when one lies outside
// those folders and the system's own files (opened_files.h): no input may
// lead a reader out of the folder it was given.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mutation_heap.h"
#include "opened_files.h"

namespace korvel::testing {

// splitmix64: small, and the same numbers from the same seed everywhere
// (the standard distributions are not).
class MutationRandom {
 public:
  explicit MutationRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0 .. bound - 1 (0 for a bound of 0).
  std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

// A field of an input that a reader takes a size, count, offset or kind
// from. Binary fields are `size` bytes (1, 2 or 4) in the format's byte
// order; a text field is a run of decimal digits, replaced by a number
// written in decimal.
struct MutationField {
  std::size_t offset = 0;
  std::size_t size = 0;
  bool bigEndian = false;
  bool text = false;
  std::string name;
};

struct Mutant {
  std::string name;
  std::string bytes;
};

// A seed read whole from its file (empty when it cannot be read).
inline std::string seedFromFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes `bytes` to `path` as a new file. Overwriting a file of the same
// name in place is what costs: a file cut to nothing and written again is
// flushed to disk when it is closed (ext4 does so to keep its old contents
// safe), a few milliseconds a mutant, most of a suite's time. A file made
// anew after the old one is removed is not.
inline void writeMutantFile(const std::filesystem::path &path, const std::string &bytes) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream(path, std::ios::binary) << bytes;
}

// The values every field is overwritten with, besides random ones.
inline const std::vector<std::uint64_t> &mutationFieldValues() {
  static const std::vector<std::uint64_t> values = {0, 1, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
  return values;
}

// `bytes` with the field set to `value` (cut to the field's width).
inline std::string withField(std::string bytes, const MutationField &field, std::uint64_t value) {
  if (field.text) {
    if (field.offset + field.size > bytes.size()) return bytes;
    return bytes.replace(field.offset, field.size, std::to_string(value));
  }
  if (field.offset + field.size > bytes.size()) return bytes;
  for (std::size_t i = 0; i < field.size; ++i) {
    const std::size_t shift = 8 * (field.bigEndian ? field.size - 1 - i : i);
    bytes[field.offset + i] = static_cast<char>((value >> shift) & 0xFF);
  }
  return bytes;
}

inline std::string hexValue(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// `count` mutants of `seed`, from the random `seed number`: first every
// field with each of the fixed values (as many as fit), then random kinds
// of damage. Mutants are named "<seed name> #<n> <what was done>".
inline std::vector<Mutant> mutantsOf(const std::string &seedName, const std::string &seed,
                                     const std::vector<MutationField> &fields, std::size_t count,
                                     std::uint64_t seedNumber = 81) {
  MutationRandom random(seedNumber);
  std::vector<Mutant> out;
  const auto add = [&](const std::string &what, std::string bytes) {
    if (out.size() < count)
      out.push_back({seedName + " #" + std::to_string(out.size()) + " " + what, std::move(bytes)});
  };
  // Fixed values on the fields, spread over all fields when they do not
  // all fit: at most half the mutants.
  const std::vector<std::uint64_t> &values = mutationFieldValues();
  const std::size_t planned = fields.size() * values.size();
  const std::size_t fixedShare = std::min(planned, count / 2);
  for (std::size_t k = 0; k < fixedShare; ++k) {
    const std::size_t pick = planned <= fixedShare ? k : k * planned / fixedShare;
    const MutationField &field = fields[pick / values.size()];
    const std::uint64_t value = values[pick % values.size()];
    add(field.name + "=" + hexValue(value), withField(seed, field, value));
  }
  while (out.size() < count && !seed.empty()) {
    std::string bytes = seed;
    switch (random.below(6)) {
      case 0: {
        const std::size_t length = random.below(bytes.size());
        add("cut to " + std::to_string(length), bytes.substr(0, length));
        break;
      }
      case 1: {
        const std::size_t flips = 1 + random.below(8);
        std::string what = "flips at";
        for (std::size_t i = 0; i < flips; ++i) {
          const std::size_t at = random.below(bytes.size());
          bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.below(8)));
          what += " " + std::to_string(at);
        }
        add(what, bytes);
        break;
      }
      case 2: {
        if (fields.empty()) break;
        const MutationField &field = fields[random.below(fields.size())];
        std::uint64_t value = random.next();
        if (field.text) value %= 1000000000000ull;
        add(field.name + "=" + hexValue(value) + " (random)", withField(bytes, field, value));
        break;
      }
      case 3: {
        const std::size_t from = random.below(bytes.size());
        const std::size_t length = 1 + random.below(std::min<std::size_t>(bytes.size() - from, 4096));
        const std::size_t to = random.below(bytes.size() + 1);
        bytes.insert(to, seed.substr(from, length));
        add("bytes " + std::to_string(from) + "+" + std::to_string(length) + " repeated at " + std::to_string(to),
            bytes);
        break;
      }
      case 4: {
        const std::size_t at = random.below(bytes.size());
        const std::size_t length = 1 + random.below(64);
        for (std::size_t i = at; i < std::min(bytes.size(), at + length); ++i)
          bytes[i] = static_cast<char>(random.next() & 0xFF);
        add("garbage over " + std::to_string(at) + "+" + std::to_string(length), bytes);
        break;
      }
      default: {
        const std::size_t length = 1 + random.below(256);
        std::string garbage(length, '\0');
        for (char &c : garbage) c = static_cast<char>(random.next() & 0xFF);
        const std::size_t at = random.below(bytes.size() + 1);
        bytes.insert(at, garbage);
        add("garbage of " + std::to_string(length) + " inserted at " + std::to_string(at), bytes);
        break;
      }
    }
  }
  return out;
}

// `count` mutants of the mutants a reader took, spread evenly over them,
// from the random `seedNumber`: damage on damage reaches what a reader
// checks only after a first change has passed its early checks. The
// seed's fields serve a first mutant of the seed's length (their offsets
// still hold); others get random kinds of damage only. Named "<first
// mutant's name>, then #<n> <what was done>". None without a taken mutant.
inline std::vector<Mutant> mutantsOfTaken(const std::vector<Mutant> &taken, const std::string &seed,
                                          const std::vector<MutationField> &fields, std::size_t count,
                                          std::uint64_t seedNumber = 82) {
  std::vector<Mutant> out;
  if (taken.empty()) return out;
  for (std::size_t i = 0; i < count; ++i) {
    const Mutant &first = taken[i * taken.size() / count];
    const std::vector<MutationField> none;
    const std::vector<MutationField> &kept = first.bytes.size() == seed.size() ? fields : none;
    std::vector<Mutant> one = mutantsOf(first.name + ", then", first.bytes, kept, 1, seedNumber + i);
    if (one.empty()) one.push_back({first.name + ", then #0 kept", first.bytes});  // an empty first mutant
    out.push_back(std::move(one.front()));
  }
  return out;
}

// What one run under the guard took: its time and the most memory it
// held above what was in use when it started (see MutationHeap).
struct MutationRun {
  double seconds = 0;
  std::int64_t heapBytes = 0;
  // The paths it opened or looked up outside its folders (a confined
  // guard's runs only), as they were named.
  std::vector<std::string> outside;
};

// Runs actions under a watchdog. The budget of one run is `floor` plus
// `perMegabyte` for each megabyte of its input; the memory it holds at
// once above what was in use when it started must stay within
// `memoryBytes`. A run that overstays, or holds four times its memory
// bound, ends the program with a line naming it, so that a hang or a
// runaway allocation fails the suite instead of stalling it or the
// machine. A finished run past either bound is reported to the caller
// (and named on the standard error), however briefly it held the memory.
class MutationGuard {
 public:
  // The defaults: the slowest mutant of any suite took under half a
  // second under the sanitizers on a loaded machine, and the most memory
  // one held was 90 MB (a raw's develop, whatever the raw).
  explicit MutationGuard(std::chrono::milliseconds floor = std::chrono::seconds(10),
                         std::chrono::milliseconds perMegabyte = std::chrono::seconds(1),
                         std::int64_t memoryBytes = std::int64_t{256} << 20)
      : floor_(floor), perMegabyte_(perMegabyte), memoryBytes_(memoryBytes), watchdog_([this] { watch(); }) {}
  ~MutationGuard() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
  }
  MutationGuard(const MutationGuard &) = delete;
  MutationGuard &operator=(const MutationGuard &) = delete;

  // Confines every later run to `roots` (the mutant's own folder or file,
  // the folders the suite gives the reader, its temporary folders) and the
  // system's own files: a run that opens or looks up a path outside them,
  // after `..` and symbolic links are resolved, fails. No roots: a run may
  // touch no file but the system's.
  void confineTo(const std::vector<std::filesystem::path> &roots) {
    roots_ = OpenedFiles::resolved(roots);
    confined_ = true;
  }

  // True when the action ended within its time and memory bounds and, for a
  // confined guard, touched no path outside its folders.
  bool run(const std::string &name, std::size_t inputBytes, const std::function<void()> &action) {
    const auto budget = floor_ + std::chrono::duration_cast<std::chrono::milliseconds>(
                                     perMegabyte_ * (static_cast<double>(inputBytes) / (1 << 20)));
    std::int64_t startBytes = 0;
    const auto start = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> hold(lock_);
      current_ = name;
      deadline_ = start + budget;
      startBytes = MutationHeap::inUse();
      MutationHeap::startRun();
      startBytes_ = startBytes;
      armed_ = true;
    }
    // The watchdog is not woken: it looks every 20 ms, and budgets are
    // seconds. Waking it for every run cost two thread switches a mutant.
    // Disarmed however the action ends: an exception it lets out is the
    // suite's to report.
    struct Disarm {
      MutationGuard &guard;
      ~Disarm() {
        if (guard.confined_) OpenedFiles::stop();
        std::lock_guard<std::mutex> hold(guard.lock_);
        guard.armed_ = false;
      }
    } disarm{*this};
    if (confined_) OpenedFiles::start();
    action();
    const auto took = std::chrono::steady_clock::now() - start;
    const std::vector<std::string> opened = confined_ ? OpenedFiles::stop() : std::vector<std::string>();
    MutationHeap::sample();
    last_.seconds = std::chrono::duration<double>(took).count();
    last_.heapBytes = MutationHeap::peak() - startBytes;
    last_.outside = OpenedFiles::outside(opened, roots_);
    const bool inTime = took <= budget, inMemory = last_.heapBytes <= memoryBytes_;
    if (!inMemory)
      std::fprintf(stderr, "mutant %s held %lld bytes, more than its bound of %lld\n", name.c_str(),
                   static_cast<long long>(last_.heapBytes), static_cast<long long>(memoryBytes_));
    for (const std::string &path : last_.outside)
      std::fprintf(stderr, "mutant %s opened %s, outside the folders it was given\n", name.c_str(), path.c_str());
    return inTime && inMemory && last_.outside.empty();
  }

  // What the last run took.
  const MutationRun &last() const { return last_; }

 private:
  void watch() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_) {
      wake_.wait_for(hold, std::chrono::milliseconds(20));
      if (!armed_) continue;
      MutationHeap::sample();
      const char *broken = nullptr;
      if (std::chrono::steady_clock::now() > deadline_) broken = "ran past its time budget";
      else if (MutationHeap::peak() - startBytes_ > kRunaway * memoryBytes_) broken = "grew far past the memory bound";
      if (broken != nullptr) {
        std::fprintf(stderr, "mutant %s %s\n", current_.c_str(), broken);
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  // How many times its memory bound a run may hold before the watchdog
  // ends the program.
  static constexpr std::int64_t kRunaway = 4;

  std::chrono::milliseconds floor_, perMegabyte_;
  std::int64_t memoryBytes_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false, armed_ = false;
  std::string current_;
  std::chrono::steady_clock::time_point deadline_;
  std::int64_t startBytes_ = 0;
  bool confined_ = false;
  std::vector<std::filesystem::path> roots_;
  MutationRun last_;
  std::thread watchdog_;
};

// What became of the mutants of one reader: reported by the suites so that
// the figures can be read off their output.
struct MutationTally {
  explicit MutationTally(std::string readerName) : reader(std::move(readerName)) {}

  std::string reader;
  std::size_t seeds = 0, mutants = 0, cleanErrors = 0, successes = 0;
  // The time of all runs.
  double seconds = 0;
  // The slowest run and the one that held the most memory, by name.
  MutationRun slowest, largest;
  std::string slowestName, largestName;

  void count(bool taken) {
    ++mutants;
    ++(taken ? successes : cleanErrors);
  }
  void count(bool taken, const std::string &name, const MutationRun &run) {
    count(taken);
    seconds += run.seconds;
    if (run.seconds > slowest.seconds) {
      slowest = run;
      slowestName = name;
    }
    if (run.heapBytes > largest.heapBytes) {
      largest = run;
      largestName = name;
    }
  }
  void print(std::ostream &out) const {
    out << "[mutation] " << reader << ": seeds " << seeds << ", mutants " << mutants << ", clean errors "
        << cleanErrors << ", successes " << successes << "; " << static_cast<long>(seconds * 1000)
        << " ms in all, slowest " << static_cast<long>(slowest.seconds * 1000)
        << " ms (" << slowestName << "), most memory " << largest.heapBytes / 1024 << " KiB "
        << (MutationHeap::exact() ? "allocated" : "resident") << " (" << largestName << ")\n";
  }
  // Prints the figures and checks that all `expected` mutants ran and that
  // they reached both ends: some taken and, unless the reader is lenient
  // (it keeps defaults for what it cannot read), some refused.
  void finish(std::size_t expected, bool lenient = false) const {
    print(std::cout);
    EXPECT_EQ(mutants, expected) << reader;
    EXPECT_GT(successes, 0u) << reader;
    if (!lenient) {
      EXPECT_GT(cleanErrors, 0u) << reader;
    }
  }
};

// Runs each mutant through `read` (true when the reader took it; a refusal
// of the reader's own kind is caught inside it) under the guard, failing the
// test for a run past its budget, and counts the outcomes. Answers the
// mutants the reader took, for a second generation.
inline std::vector<Mutant> readMutants(MutationGuard &guard, MutationTally &tally, const std::vector<Mutant> &mutants,
                                       const std::function<bool(const Mutant &)> &read) {
  std::vector<Mutant> taken;
  for (const Mutant &mutant : mutants) {
    bool took = false;
    EXPECT_TRUE(guard.run(mutant.name, mutant.bytes.size(), [&] { took = read(mutant); }))
        << mutant.name << (guard.last().outside.empty() ? "" : " opened " + guard.last().outside.front());
    tally.count(took, mutant.name, guard.last());
    if (took) taken.push_back(mutant);
  }
  return taken;
}

// How many second-generation mutants follow `count` mutants of a seed.
constexpr std::size_t secondGenerationCount(std::size_t count) { return count / 5; }

// `count` mutants of the seed through `read`, then a second generation of
// mutants of those it took.
inline void readTwoGenerations(MutationGuard &guard, MutationTally &tally, const std::string &seedName,
                               const std::string &seed, const std::vector<MutationField> &fields, std::size_t count,
                               const std::function<bool(const Mutant &)> &read) {
  const std::vector<Mutant> taken = readMutants(guard, tally, mutantsOf(seedName, seed, fields, count), read);
  readMutants(guard, tally, mutantsOfTaken(taken, seed, fields, secondGenerationCount(count)), read);
}

}  // namespace korvel::testing
