// Tables a kernel builds on its first tile and again when a tile arrives
// with another input size or working-buffer stride. Render threads compute
// tiles of one kernel at once: the tables in force are published with a
// release store after they are complete and read with an acquire load, so
// a thread that finds matching tables uses them without the lock. Tables
// that a rebuild replaces are kept until the kernel goes, since a tile on
// another thread may still be reading them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "DroskMutex.h"
#include "DroskMutexLock.h"

// Tables needs the fields builtWidth, builtHeight and builtStride.
template <class Tables>
class ImaLazyTables {
 public:
  // The lock is the kernel's; it guards only the builds.
  explicit ImaLazyTables(DroskMutex &lock_) : lock(lock_) {}
  ImaLazyTables(const ImaLazyTables &) = delete;
  ImaLazyTables &operator=(const ImaLazyTables &) = delete;

  // The tables for that size and stride; make(tables) fills a new set under
  // the lock when the ones in force were built for another key.
  template <class Make>
  const Tables &get(std::int32_t width, std::int32_t height, std::int32_t stride, Make make) {
    const Tables *current = published.load(std::memory_order_acquire);
    if (matches(current, width, height, stride)) return *current;
    DroskMutexLock hold(&lock);
    current = published.load(std::memory_order_acquire);
    if (matches(current, width, height, stride)) return *current;
    std::unique_ptr<Tables> made(new Tables());
    make(*made);
    made->builtWidth = width;
    made->builtHeight = height;
    made->builtStride = stride;
    built.push_back(std::move(made));
    published.store(built.back().get(), std::memory_order_release);
    return *built.back();
  }

  // The tables in force, or null before the first tile.
  const Tables *peek() const { return published.load(std::memory_order_acquire); }

 private:
  static bool matches(const Tables *t, std::int32_t width, std::int32_t height, std::int32_t stride) {
    return t != nullptr && t->builtWidth == width && t->builtHeight == height && t->builtStride == stride;
  }

  std::atomic<const Tables *> published{nullptr};
  DroskMutex &lock;
  std::vector<std::unique_ptr<Tables>> built;
};
