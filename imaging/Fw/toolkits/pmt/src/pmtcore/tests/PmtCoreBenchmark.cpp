// Costs of making trees and of listing a full tree with "*[*]".
#include <benchmark/benchmark.h>

#include "PmtTestDefinition.h"

namespace pmt_core_benchmark {

using namespace pmt_test_definition;

void TreeCreation(benchmark::State &state) {
  // The definition is registered before the timed loop, so each pass measures the making of a tree
  // alone.
  registerDefinition("bench");
  for (auto _ : state) benchmark::DoNotOptimize(pmtCreateMetadataTree("bench"));
}
BENCHMARK(TreeCreation);

// Every element of the test definition made, with `range` occurrences of
// the unbounded ones.
ZnSmartPtr<PmtMetadata> fullTree(std::int64_t occurrences) {
  ZnSmartPtr<PmtMetadata> tree = newTree("bench");
  // Asking for every key with creation on makes a first instance of the elements. The loop below
  // then raises the indexes one by one, so an argument of 10 asks for A.B[0] to A.B[9] and W[0] to
  // W[9].
  tree->getMetadataList("*[*]", true, 0);
  for (std::int64_t i = 0; i < occurrences; ++i) {
    const std::string index = std::to_string(i);
    tree->getMetadata(("A.B[" + index + "].D").c_str(), true);
    tree->getMetadata(("A.B[" + index + "].E").c_str(), true);
    tree->getMetadata(("W[" + index + "]").c_str(), true);
  }
  return tree;
}

void ListEverything(benchmark::State &state) {
  registerDefinition("bench");
  ZnSmartPtr<PmtMetadata> tree = fullTree(state.range(0));
  std::size_t leaves = 0;
  // Creation is off here, so the listing leaves the tree at one size and every pass does the same
  // work.
  for (auto _ : state) leaves = tree->getMetadataList("*[*]", false, 0).size();
  state.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(ListEverything)->Arg(10)->Arg(1000);

void CloneFullTree(benchmark::State &state) {
  registerDefinition("bench");
  ZnSmartPtr<PmtMetadata> tree = fullTree(state.range(0));
  // The smart pointer takes the raw clone and drops it at the end of the pass, so the time
  // includes destroying the copy.
  for (auto _ : state) benchmark::DoNotOptimize(ZnSmartPtr<PmtMetadata>(tree->clone()));
}
BENCHMARK(CloneFullTree)->Arg(1000);

}  // namespace pmt_core_benchmark

BENCHMARK_MAIN();
