// Time of reading a group's text with many alias lines (input aliases
// alone, or input and output aliases with a pass-through connection for
// each output), as a hostile graph text may hold, and of writing such a
// group back; run by hand.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "ImaTransform.h"
#include "ImaTransformAggregate.h"

namespace ima_graph_text_benchmark {

// A group with `count` input aliases; with `outputs`, as many output
// aliases, each passing its input on.
std::string aliasText(int count, bool outputs) {
  std::string text = "0: Transform  ImaTransformGroup\n{label = \"G\"\n";
  for (int i = 0; i < count; ++i) text += "\taliasIn " + std::to_string(i) + " in" + std::to_string(i) + "\n";
  if (outputs)
    for (int i = 0; i < count; ++i) {
      const std::string index = std::to_string(i);
      text += "\taliasOut " + index + " out" + index + "\n\tconnect alias " + index + " alias " + index + "\n";
    }
  return text + "}\n";
}

// Arguments: aliases, whether outputs pass them on.
void ReadAliases(benchmark::State &state) {
  const std::string text = aliasText(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    std::istringstream stream(text);
    std::string id, word;
    stream >> id >> word;
    ImaSaveTransformVector list;
    const DroskSmartPtr<ImaTransform> read = ImaTransform::readTransform(list, stream);
    if (read->inputCount() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("aliases lost");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadAliases)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Argument: aliases, each passed on by an output alias of its own.
void SaveAliases(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  std::istringstream stream(aliasText(count, true));
  std::string id, word;
  stream >> id >> word;
  ImaSaveTransformVector read;
  const DroskSmartPtr<ImaTransform> group = ImaTransform::readTransform(read, stream);
  for (auto _ : state) {
    ImaSaveTransformVector list{{group.get(), "0"}};
    std::ostringstream text;
    group->writeHeader(list, text, "0: Transform ", 0);
    if (text.str().find("\tconnect alias " + std::to_string(count - 1) + " alias ") == std::string::npos)
      state.SkipWithError("pass-through lost");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveAliases)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace ima_graph_text_benchmark

BENCHMARK_MAIN();
