// Costs of building the built-in definition, of reading a definition file,
// and of writing and reading the instance document of a full built-in
// tree.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "PmtDefinitionLoader.h"
#include "PmtSchemaSAX2Handler.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtParseXml.h"
#include "pmtReadInstance.h"
#include "pmtWriteInstance.h"

namespace pmt_xml_benchmark {

// The definition builds once per process: one timed run.
void BuildBuiltInDefinition(benchmark::State &state) {
  // The result goes to DoNotOptimize so that the call counts as used and stays in the timed loop.
  for (auto _ : state) benchmark::DoNotOptimize(pmtInitialize());
}
// Without the fixed count the library would choose its own number of passes, and those after the
// first would time a definition that is already built.
BENCHMARK(BuildBuiltInDefinition)->Iterations(1)->Unit(benchmark::kMicrosecond);

// A definition of `range` elements in one complex type, read into records.
void ReadDefinition(benchmark::State &state) {
  // The text is put together before the timed loop, so its cost stays out of the result.
  std::string text = "<schema><complexType name=\"R\"><sequence>";
  for (std::int64_t i = 0; i < state.range(0); ++i)
    text += "<element name=\"E" + std::to_string(i) + "\" type=\"xsd:int\"><annotation><documentation><brief>"
            "Item number " + std::to_string(i) + "</brief></documentation></annotation></element>";
  text += "</sequence></complexType></schema>";
  for (auto _ : state) {
    // Handler and stream are made anew in each pass: a stream read to its end has nothing left for
    // the next one, and records must not pile up in one handler.
    PmtSchemaSAX2Handler handler(nullptr);
    std::istringstream in(text);
    pmtParseXml(handler, in);
    benchmark::DoNotOptimize(handler.status);
  }
  // Passes times text length, from which the library reports bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadDefinition)->Arg(235)->Unit(benchmark::kMicrosecond);

// Builds the default tree and gives each leaf the list finds a value, so that writer and reader
// have text to handle throughout. The definition must be initialised before the tree is made from
// it.
ZnSmartPtr<PmtMetadata> fullTree() {
  pmtInitialize();
  ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  PmtMetadataListIterator leaves = tree->getMetadataList(ptstring<char>("*[*]"), true, 0);
  // The iterator ends with a null pointer. Leaves of type code 20 get words, and the others get
  // "12".
  for (ZnSmartPtr<PmtMetadata> leaf = leaves.first(); !leaf.isNull(); leaf = leaves.next())
    leaf->setValueText(leaf->mTypeCode == 20 ? u"some text" : u"12");
  return tree;
}

void WriteFullTree(benchmark::State &state) {
  const ZnSmartPtr<PmtMetadata> tree = fullTree();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    pmtWriteInstance(out, tree);
    // Taking the size copies the text inside the timed loop, so that copy is part of the figure.
    // The counter reports the last pass.
    bytes = out.str().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteFullTree)->Unit(benchmark::kMicrosecond);

void ReadFullTree(benchmark::State &state) {
  std::ostringstream out;
  // The input is the writer's own output, produced once outside the timing.
  pmtWriteInstance(out, fullTree());
  const std::string document = out.str();
  for (auto _ : state) {
    std::istringstream in(document);
    // Starts null in each pass, so no pass reads into the tree of the one before. It also goes out
    // of scope inside the loop, which puts its release in the measured time.
    ZnSmartPtr<PmtMetadata> tree;
    pmtReadInstance(in, tree);
    benchmark::DoNotOptimize(tree.get());
  }
}
BENCHMARK(ReadFullTree)->Unit(benchmark::kMicrosecond);

}  // namespace pmt_xml_benchmark

BENCHMARK_MAIN();
