// The parameter-file cache under spill pressure: hundreds of keys whose
// images together need several times the budget, stored and then all read
// back, each read spilling others; run by hand.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace cache_spill_benchmark {

struct BlockDPI : OrvDPI {
  std::vector<unsigned char> image;
  std::ostream &print(std::ostream &stream) override { return stream; }
  OrvDPI *clone() override { return new BlockDPI(*this); }
  OrvErrorPtr copyToBytes(void *bytes) override {
    std::memcpy(bytes, image.data(), image.size());
    return orvNoError;
  }
  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    std::memcpy(image.data(), bytes, image.size());
    return orvNoError;
  }
  std::uint32_t byteSize() override { return static_cast<std::uint32_t>(image.size()); }
};

// Keys of 4 to 12 KiB images in a budget of a quarter of their sum.
void storeAndReadBack(benchmark::State &state) {
  const int keys = static_cast<int>(state.range(0));
  std::vector<BlockDPI> files(static_cast<std::size_t>(keys));
  std::uint64_t total = 0;
  for (int i = 0; i < keys; ++i) {
    files[static_cast<std::size_t>(i)].image.assign(4096u + 4096u * static_cast<unsigned>(i % 3),
                                                     static_cast<unsigned char>(i));
    total += files[static_cast<std::size_t>(i)].image.size();
  }
  for (auto _ : state) {
    korvel::testing::TempDir folder;
    OrvCache cache(static_cast<std::uint32_t>(total / 4), folder.path().string());
    for (int i = 0; i < keys; ++i) {
      OrvCacheToken token = OrvInvalidToken;
      if (cache.putByKey(token, "param-" + std::to_string(i), files[static_cast<std::size_t>(i)]) != orvNoError)
        state.SkipWithError("store failed");
    }
    for (int i = 0; i < keys; ++i)
      if (cache.getByKey("param-" + std::to_string(i), files[static_cast<std::size_t>(i)]) != orvNoError)
        state.SkipWithError("read-back failed");
  }
  state.SetItemsProcessed(state.iterations() * keys * 2);
}
BENCHMARK(storeAndReadBack)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace cache_spill_benchmark

BENCHMARK_MAIN();
