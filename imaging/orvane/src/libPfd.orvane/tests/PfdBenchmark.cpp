// Pfd::generatePedestal on a 6000 x 4000 plane of 12-bit samples: the time
// of one call and the most memory it holds beyond its input at any moment
// (counted through this program's operator new). The record has no base
// pass: the base passes' Gaussian blur needs the pad and integer separable
// convolution kernels, which the library does not have yet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Pfd.h"

namespace pfd_benchmark {

std::size_t current = 0;
std::size_t peak = 0;

// A size header in front of every block, so that delete knows what it
// frees; 16 bytes keep the blocks aligned as malloc's.
void *take(std::size_t size) {
  auto *block = static_cast<unsigned char *>(std::malloc(size + 16));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t *>(block) = size;
  current += size;
  if (current > peak) peak = current;
  return block + 16;
}

void give(void *memory) {
  if (memory == nullptr) return;
  unsigned char *block = static_cast<unsigned char *>(memory) - 16;
  current -= *reinterpret_cast<std::size_t *>(block);
  std::free(block);
}

Pfd::Plane texturedPlane(std::int32_t rows, std::int32_t cols) {
  Pfd::Plane plane(rows, cols);
  std::uint32_t state = 12345;
  for (std::int32_t i = 0; i < rows; ++i) {
    short *row = plane.getRow(i);
    for (std::int32_t j = 0; j < cols; ++j) {
      state = state * 1664525u + 1013904223u;
      const std::int32_t base = j < cols / 2 ? 800 + i / 4 : 2800 - j / 8;
      row[j] = static_cast<short>(base + static_cast<std::int32_t>(state >> 27));
    }
  }
  return plane;
}

void runPedestal(benchmark::State &state, PfdParams params) {
  const Pfd::Plane input = texturedPlane(4000, 6000);
  params.validate(4000);
  std::size_t mostHeld = 0;
  for (auto _ : state) {
    const std::size_t before = current;
    peak = current;
    Pfd pfd(params);
    Pfd::Plane pedestal;
    Pfd::Plane texture;
    pfd.generatePedestal(input, pedestal, texture);
    benchmark::DoNotOptimize(pedestal.getRow(0));
    if (peak - before > mostHeld) mostHeld = peak - before;
  }
  state.counters["peak_MiB"] = static_cast<double>(mostHeld) / (1024.0 * 1024.0);
  state.counters["input_MiB"] = 4000.0 * 6000.0 * 2.0 / (1024.0 * 1024.0);
}

void generatePedestal(benchmark::State &state) { runPedestal(state, PfdParams()); }
BENCHMARK(generatePedestal)->Unit(benchmark::kMillisecond);

void generatePedestalResidualOnly(benchmark::State &state) {
  PfdParams params;
  params.nBaseFilterPasses = 0;
  runPedestal(state, params);
}
BENCHMARK(generatePedestalResidualOnly)->Unit(benchmark::kMillisecond);

}  // namespace pfd_benchmark

void *operator new(std::size_t size) { return pfd_benchmark::take(size); }
void *operator new[](std::size_t size) { return pfd_benchmark::take(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return pfd_benchmark::take(size);
  } catch (...) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *memory) noexcept { pfd_benchmark::give(memory); }
void operator delete[](void *memory) noexcept { pfd_benchmark::give(memory); }
void operator delete(void *memory, std::size_t) noexcept { pfd_benchmark::give(memory); }
void operator delete[](void *memory, std::size_t) noexcept { pfd_benchmark::give(memory); }

BENCHMARK_MAIN();
