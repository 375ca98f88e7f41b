// Costs of the built-in translation table, of one translator call and of
// reading and writing the metadata of a small TIFF file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "PmtMetadataT.h"
#include "PmtTiffAccessor.h"
#include "PmtTranslationTable.h"
#include "pmtCreateMetadataTree.h"
#include "pmtCreateTranslator.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"

namespace pmt_accessor_benchmark {

void BuiltInTable(benchmark::State &state) {
  for (auto _ : state) {
    PmtTranslationTable table;
    table.loadBuiltin();
    benchmark::DoNotOptimize(table.getEntries("TIFF"));
  }
}
BENCHMARK(BuiltInTable);

void TranslatorExport(benchmark::State &state) {
  PmtMetadataT<std::vector<float>> node("N", "vector<float>", 17, std::vector<float>(64, 2.5f), "false");
  for (auto _ : state) {
    void *data = nullptr;
    std::uint32_t count = 0;
    pmtCreateTranslator("builtin2ushort")->assign(&node, data, count, false);
    pmtDeleteStoredData(data);
  }
}
BENCHMARK(TranslatorExport);

std::string smallTiff() {
  pmtInitialize();
  pmtLoadTranslationTables();
  const std::string path = (std::filesystem::temp_directory_path() / "pmt_accessor_benchmark.tif").string();
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  const char *keys[] = {"ImageContainer.Width", "ImageContainer.Height", "CaptureDevice.Make", "CaptureDevice.Model",
                        "ImageContainer.DisplayXResolution", "ImageContainer.ColorSpaceInformation"};
  for (const char *key : keys) tree->getMetadata(key, true)->setValueText(u"12");
  PmtTiffAccessor writer;
  writer.open(path.c_str(), PMT_WRITE);
  writer.setMdValue(tree, false);
  writer.close();
  return path;
}

void TiffReadMetadata(benchmark::State &state) {
  const std::string path = smallTiff();
  PmtTiffAccessor reader;
  reader.open(path.c_str(), PMT_READ);
  for (auto _ : state) benchmark::DoNotOptimize(reader.readMetadata(""));
}
BENCHMARK(TiffReadMetadata);

void TiffOpenReadClose(benchmark::State &state) {
  const std::string path = smallTiff();
  for (auto _ : state) {
    PmtTiffAccessor reader;
    reader.open(path.c_str(), PMT_READ);
    benchmark::DoNotOptimize(reader.readMetadata(""));
  }
}
BENCHMARK(TiffOpenReadClose);

}  // namespace pmt_accessor_benchmark

BENCHMARK_MAIN();
