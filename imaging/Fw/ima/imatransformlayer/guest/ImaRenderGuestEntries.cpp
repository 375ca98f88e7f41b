// Entry of rendering: a small graph rendered from its sink on the calling
// thread, the source's kernel computed alone, and a value passed between
// two transforms through a value input's kernel.
#include <cstring>

#include "ImaProbeGraph.h"
#include "ImaRenderContext.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"
#include "KorvelIMAuEntries.h"
#include "imaCompute.h"

namespace ima_render_guest_entries {

// One typed output "value" worked out on demand as base * 3 + 1, or, when
// the requesting item is given, base * 3 + 2.
class ValueSource : public ImaTransform {
 public:
  explicit ValueSource(std::int32_t base) : base(base) {
    addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<std::int32_t>("value")));
  }
  ValueSource(const ValueSource &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), base(other.base) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new ValueSource(*this)); }
  void setupTransform() override { clearStatus(); }
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override {
    auto *typed = dynamic_cast<ImaSimpleRenderedItem<std::int32_t> *>(item);
    typed->value = base * 3 + (requester != nullptr ? 2 : 1);
    typed->setValid(true);
  }
  ImaSimpleOutputCP<std::int32_t> *output() const {
    return static_cast<ImaSimpleOutputCP<std::int32_t> *>(getOutputCP(0));
  }

  std::int32_t base;
};

// One typed input "value".
class ValueUser : public ImaTransform {
 public:
  ValueUser() {
    addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<std::int32_t>("value")));
  }
  ValueUser(const ValueUser &other) : DroskRefCount<DroskMutex>(), ImaTransform(other) { requireCopyConstructed(); }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new ValueUser(*this)); }
  void setupTransform() override { clearStatus(); }
  ImaSimpleInputCP<std::int32_t> *input() const {
    return static_cast<ImaSimpleInputCP<std::int32_t> *>(getInputCP(0));
  }
};

// Four words: the value kernel's status question unconnected and
// connected, the value it fetches for a requesting item, and the value
// after the producer set one directly.
bool putValueWords(std::int32_t base, std::uint8_t *&out, std::int64_t &left) {
  if (left < 16) return false;
  const DroskSmartPtr<ValueSource> source(new ValueSource(base));
  const DroskSmartPtr<ValueUser> user(new ValueUser());
  const DroskSmartPtr<ImaRenderedItem> requester(new ImaSimpleRenderedItem<std::int32_t>(nullptr));
  using Op = ImaSimpleInputCP<std::int32_t>::Op;
  const DroskSmartPtr<Op> op(new Op(user->input(), requester.get()));
  std::int32_t words[4];
  // Nothing may leave the entry: a failure gives no words.
  try {
    words[0] = op->prepare(0) ? 1 : 0;
    user->input()->connect(source->output());
    words[1] = op->prepare(0) ? 1 : 0;
    words[2] = op->getValue();
    source->output()->setValue(base - 5);
    words[3] = op->getValue();
  } catch (...) {
    return false;
  }
  std::memcpy(out, words, sizeof words);
  out += sizeof words;
  left -= sizeof words;
  return true;
}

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
  if (!putValueWords(width + steps, at, left)) return 0;
  return static_cast<std::uint32_t>(at - out);
}

}  // extern "C"
