// Packing and unpacking a block of ten 4096 x 3 tone tables, the size of a
// scene's export; run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "OrvLut.h"

namespace operand_pack_benchmark {

// Ten tables embedded in one group, as a parameter pack holds its operands.
struct TenTables : TagStoreAble {
  std::vector<DroskSmartPtr<OrvLut<std::uint16_t>>> tables;

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 999);
    if (group == nullptr) return 0;
    std::int32_t sum = 0;
    std::int32_t index = 1;
    for (const auto &table : tables) {
      const std::int32_t written = table->storeEmbeddedObject(packer, index++);
      if (written <= 0) return 0;
      sum += written;
    }
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &packer) override {
    tables.clear();
    return readFields(packer, [&](const TagEntry &) {
      DroskSmartPtr<OrvLut<std::uint16_t>> table(new OrvLut<std::uint16_t>());
      tables.push_back(table);
      return table->retrieveEmbeddedObject(packer);
    });
  }
};

TenTables makeTables() {
  std::vector<std::uint16_t> values(4096 * 3);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i);
  TenTables pack;
  for (int i = 0; i < 10; ++i)
    pack.tables.emplace_back(new OrvLut<std::uint16_t>(806, "tone", 4096, 3, values.data()));
  return pack;
}

void PackTenTables(benchmark::State &state) {
  TenTables pack = makeTables();
  for (auto _ : state) {
    std::int32_t size = 0;
    unsigned char *block = nullptr;
    benchmark::DoNotOptimize(pack.packToBytes(size, block));
    delete[] block;
    state.SetBytesProcessed(state.bytes_processed() + size);
  }
}
BENCHMARK(PackTenTables);

void UnpackTenTables(benchmark::State &state) {
  TenTables pack = makeTables();
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  pack.packToBytes(size, block);
  TenTables back;
  for (auto _ : state) {
    benchmark::DoNotOptimize(back.unpackFromBytes(block, size));
    state.SetBytesProcessed(state.bytes_processed() + size);
  }
  delete[] block;
}
BENCHMARK(UnpackTenTables);

}  // namespace operand_pack_benchmark

BENCHMARK_MAIN();
