// Time of rendering a 4000 x 3000 three-band graph of per-pixel transforms
// on 1 to 8 render threads in tiles of 128 and 256, and of finding the next
// ready item behind 10,000 waiting ones; run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ImaComputeOrderList.h"
#include "ImaProbeGraph.h"
#include "ImaRenderContext.h"
#include "imaCompute.h"

namespace ima_render_benchmark {

using ima_probe_graph::Graph;

constexpr std::int32_t kWidth = 4000;
constexpr std::int32_t kHeight = 3000;

std::int64_t tilesPerImage(std::int32_t tile) {
  return static_cast<std::int64_t>((kWidth + tile - 1) / tile) * ((kHeight + tile - 1) / tile);
}

// Arguments: threads, tile size, per-pixel transforms.
void RenderGraph(benchmark::State &state) {
  const auto threads = static_cast<std::int32_t>(state.range(0));
  const auto tile = static_cast<std::int32_t>(state.range(1));
  const auto steps = static_cast<int>(state.range(2));
  Graph graph(kWidth, kHeight, tile, steps);
  if (threads > 1) graph.sink->setMultiThreaded(true, threads, 0);
  for (auto _ : state) {
    const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
    graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    if (context->getState() != ImaRenderContext::Done) state.SkipWithError("the render failed");
  }
  if (graph.mismatches() != 0) state.SkipWithError("wrong pixels");
  // Every output of the graph is cut into tiles: the source's and each
  // transform's.
  const std::int64_t tiles = tilesPerImage(tile) * (steps + 1);
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["tile_time"] =
      benchmark::Counter(static_cast<double>(tiles * state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(RenderGraph)
    ->ArgNames({"threads", "tile", "steps"})
    ->ArgsProduct({{1, 2, 4, 8}, {128, 256}, {3, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The pixel work of one tile without the graph: the source's kernel run
// alone into a buffer of the tile's size. A rendered tile's time less this
// is what the framework costs per tile.
void KernelAlonePerTile(benchmark::State &state) {
  const auto tile = static_cast<std::int32_t>(state.range(0));
  const DroskSmartPtr<ImaImageOp> op(new ima_probe_graph::PatternSourceOp(tile, tile, tile));
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*ima_probe_graph::threeBandOrg(tile, tile), 0, 0, tile, tile));
  DroskError error;
  for (auto _ : state)
    if (imaCompute(error, op, buffer, 0).isNull()) state.SkipWithError("the kernel failed");
  state.SetItemsProcessed(state.iterations() * tile * tile);
}
BENCHMARK(KernelAlonePerTile)->ArgName("tile")->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

class Item : public ImaRenderedItem {
 public:
  void compute() override { setComputed(true); }
};

// 10,000 items wait for one that is being computed elsewhere; each round a
// ready item joins at the back and is found behind them.
void NextBehindWaitingItems(benchmark::State &state) {
  const auto waiting = static_cast<std::int32_t>(state.range(0));
  DroskSmartPtr<ImaComputeOrderList> list(new ImaComputeOrderList());
  const DroskSmartPtr<ImaRenderedItem> blocker(new Item());
  // In flight on another thread: queued elsewhere, not computed.
  blocker->setFlags(ImaRenderedItem::queued, true);
  for (std::int32_t i = 0; i < waiting; ++i) {
    const DroskSmartPtr<ImaRenderedItem> item(new Item());
    item->getDependents().addItem(blocker);
    list->append(item);
  }
  const DroskSmartPtr<ImaRenderedItem> ready(new Item());
  DroskSmartPtr<ImaRenderedItem> out;
  for (auto _ : state) {
    list->append(ready);
    if (!list->getNext(out) || out.get() != ready.get()) state.SkipWithError("the ready item was not found");
    list->itemDone();
  }
  state.SetItemsProcessed(state.iterations() * waiting);
}
BENCHMARK(NextBehindWaitingItems)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace ima_render_benchmark

BENCHMARK_MAIN();
