// BBAS::apply on a 6000 x 4000 three-band image of 12-bit samples, on the
// calling thread: the time of one call per set of stages, and the process's
// peak resident memory (input included) after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

#include "BBAS.h"
#include "IemTImage.h"

namespace bbas_benchmark {

IemTImage<short> texturedImage(std::int32_t rows, std::int32_t columns) {
  IemTImage<short> image(3, rows, columns);
  // The fixed seed gives each benchmark the same picture.
  std::uint32_t state = 12345;
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t i = 0; i < rows; ++i) {
      short *row = image.getTPlane(b).getRow(i);
      for (std::int32_t j = 0; j < columns; ++j) {
        state = state * 1664525u + 1013904223u;
        // A checkerboard of 300 x 200 pixel blocks with slow ramps. Dark blocks reach at most 800
        // + 400 + 499 = 1699, and bright ones fall from 2800 to 2051; the noise adds 0 to 63, so
        // samples stay within 12 bits.
        const std::int32_t base = (j / 300 + i / 200) % 2 ? 800 + 200 * b + i / 8 : 2800 - j / 8;
        row[j] = static_cast<short>(base + static_cast<std::int32_t>(state >> 26));
      }
    }
  return image;
}

void runFilter(benchmark::State &state, const BBASParameters &parameters) {
  const IemTImage<short> input = texturedImage(4000, 6000);
  const std::vector<double> means = {0, 500, 2000, 4095}, sigmas = {3, 5, 8, 12};
  for (auto _ : state) {
    // The filter writes over its own input, so each pass needs a fresh clone. The copy and the
    // filter's construction are part of the measured time.
    IemImage output = input.clone();
    BBAS filter(parameters, nullptr);
    filter.apply(output, output, means, sigmas, sigmas, sigmas, {});
    benchmark::DoNotOptimize(output.getBody());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports this peak in KiB. It covers the whole process so far, so a later benchmark can't
  // show less than an earlier one reached.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // Two bytes a sample: 144000000 bytes, about 137.3 MiB.
  state.counters["input_MiB"] = 4000.0 * 6000.0 * 3 * 2.0 / (1024.0 * 1024.0);
}

void defaults(benchmark::State &state) { runFilter(state, BBASParameters()); }
// One iteration, so the reported time is a single pass and not a mean.
BENCHMARK(defaults)->Unit(benchmark::kMillisecond)->Iterations(1);

void reducedSnr(benchmark::State &state) {
  BBASParameters p;
  // The signal-to-noise map is made from 2 x 2 block averages and then brought back to full size.
  p.noiseAverageDown = 2;
  runFilter(state, p);
}
BENCHMARK(reducedSnr)->Unit(benchmark::kMillisecond)->Iterations(1);

void plainSnrBetterEdge(benchmark::State &state) {
  BBASParameters p;
  p.bBetterSNR = false;
  p.bBetterEdge = true;
  runFilter(state, p);
}
BENCHMARK(plainSnrBetterEdge)->Unit(benchmark::kMillisecond)->Iterations(1);

void noAmos(benchmark::State &state) {
  BBASParameters p;
  p.bNoAmos = true;
  runFilter(state, p);
}
BENCHMARK(noAmos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace bbas_benchmark

BENCHMARK_MAIN();
