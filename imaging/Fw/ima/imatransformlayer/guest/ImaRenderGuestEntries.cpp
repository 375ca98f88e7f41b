// Entry of rendering: a small graph rendered from its sink on the calling
// thread, and the source's kernel computed alone.
#include <cstring>

#include "ImaProbeGraph.h"
#include "ImaRenderContext.h"
#include "KorvelIMAuEntries.h"
#include "imaCompute.h"

namespace ima_render_guest_entries {

// Appends the samples in row order; false when they do not fit.
bool putProbeSamples(ImaRectBuffer &buffer, std::uint8_t *&out, std::int64_t &left) {
  const ImaRect &r = buffer.getRect();
  if (static_cast<std::int64_t>(r.width) * r.height * ima_probe_graph::kBands > left) return false;
  const std::uint8_t *data = buffer.data();
  ima_probe_graph::eachSample(buffer, [&](std::int32_t at, std::int32_t, std::int32_t, std::int32_t) {
    *out++ = data[at];
    --left;
  });
  return true;
}

}  // namespace ima_render_guest_entries

extern "C" {

std::uint32_t IMA_CDECL ImaRenderProbeGraph(const std::int32_t *geometry, std::uint8_t *out, std::int32_t *work) {
  using namespace ima_render_guest_entries;
  const std::int32_t width = geometry[0], height = geometry[1], tile = geometry[2], steps = geometry[3];
  const std::int32_t capacity = geometry[4];
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || tile < 1 || tile > 1024 || steps < 0 ||
      steps > 8 || capacity < 0)
    return 0;
  ima_probe_graph::Graph graph(width, height, tile, steps);
  const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
  graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
  const std::int32_t values[] = {static_cast<std::int32_t>(context->getExpectedWork()),
                                 static_cast<std::int32_t>(context->getWorkDone()),
                                 static_cast<std::int32_t>(context->getState())};
  std::memcpy(work, values, sizeof values);
  std::uint8_t *at = out;
  std::int64_t left = capacity;
  if (graph.sink->result.isNull() || !putProbeSamples(*graph.sink->result, at, left)) return 0;
  // The source's kernel alone, into a buffer of its own.
  DroskError error;
  const DroskSmartPtr<ImaRectBuffer> alone = imaCompute(
      error, DroskSmartPtr<ImaImageOp>(new ima_probe_graph::PatternSourceOp(width, height, tile)),
      DroskSmartPtr<ImaRectBuffer>(), 0);
  if (alone.isNull() || !putProbeSamples(*alone, at, left)) return 0;
  return static_cast<std::uint32_t>(at - out);
}

}  // extern "C"
