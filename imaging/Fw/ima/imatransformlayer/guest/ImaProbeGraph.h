// A small image graph to render, in the host build's tests and benchmark
// and in the DLL's render entry: a source painting a known pattern, a
// per-pixel transform adding a constant to every sample (its tiles depend
// on the input's tiles under them), and a sink gathering its input into
// one buffer in memory. Three 8-bit bands, square tiles of a chosen size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DroskMutexLock.h"
#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOp.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "ImaSink.h"
#include "ImaSinkRenderedItem.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTile.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"
#include "tileIdOfRegion.h"

namespace ima_probe_graph {

constexpr std::int32_t kBands = 3;

inline std::uint8_t sourceSample(std::int32_t x, std::int32_t y, std::int32_t b) {
  return static_cast<std::uint8_t>(x * 3 + y * 7 + b * 11);
}

inline ConstDroskSmartPtr<ImaDataOrg> threeBandOrg(std::int32_t w, std::int32_t h) {
  return ConstDroskSmartPtr<ImaDataOrg>(
      new ImaSimpleDataOrg(w, h, ImaDataType(ImaDataType::UnsignedChar), kBands, PixelInterleaved));
}

// Visits every sample of the buffer's rectangle: f(data offset, x, y, band)
// with image coordinates.
template <class F>
void eachSample(ImaRectBuffer &buffer, F f) {
  const ImaRect &r = buffer.getRect();
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b) f(org.offsetOf(x, y, b), r.x + x, r.y + y, b);
}

// Describes a three-band output of the given size in tiles of `tile`.
class ThreeBandOp : public ImaImageOp {
 public:
  ThreeBandOp(std::int32_t w, std::int32_t h, std::int32_t tile) : width(w), height(h), tile(tile) {}
  bool outputInfo(ImaOutputInfo &info, int) override {
    info.setSize(width, height);
    info.setNumBands(kBands);
    info.setRect(ImaRect(0, 0, tile, tile));
    return true;
  }
  std::int32_t width, height, tile;
};

class PatternSourceOp : public ThreeBandOp {
 public:
  using ThreeBandOp::ThreeBandOp;
  void genRect(ImaRectBuffer &buffer, int) override {
    std::uint8_t *data = buffer.data();
    eachSample(buffer, [&](std::int32_t at, std::int32_t x, std::int32_t y, std::int32_t b) {
      data[at] = sourceSample(x, y, b);
    });
  }
};

// The input's pixels under the buffer plus a constant.
class AddOp : public ThreeBandOp {
 public:
  AddOp(ImaImageInputCP *input, std::int32_t amount, std::int32_t w, std::int32_t h, std::int32_t tile)
      : ThreeBandOp(w, h, tile), input(input), amount(amount) {}
  void genRect(ImaRectBuffer &buffer, int) override {
    const ImaRect r = buffer.getRect();
    if (failFromX >= 0 && r.x >= failFromX) throw ImaError(77, "column refused", "AddOp", __LINE__);
    // The input's own bytes are never written: they may be shared.
    const DroskSmartPtr<ImaRectBuffer> in(new ImaRectBuffer(*threeBandOrg(r.width, r.height), r.x, r.y, r.width, r.height));
    in->setRect(r);
    DroskSmartPtr<ImaXyRegion> region = input->getMaxResRegion();
    region->setPixelRect(r);
    if (!input->imageStreamData->fillRWBuffer(in, region, 1))
      throw ImaError(5, "the input gave no pixels", "AddOp", __LINE__);
    const std::uint8_t *from = in->data();
    std::uint8_t *to = buffer.data();
    const auto &fromOrg = dynamic_cast<const ImaSimpleDataOrg &>(*in->getDataOrg());
    const auto &toOrg = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
    for (std::int32_t y = 0; y < r.height; ++y)
      for (std::int32_t x = 0; x < r.width; ++x)
        for (std::int32_t b = 0; b < kBands; ++b)
          to[toOrg.offsetOf(x, y, b)] = static_cast<std::uint8_t>(from[fromOrg.offsetOf(x, y, b)] + amount);
  }
  ImaImageInputCP *input;
  std::int32_t amount;
  std::int32_t failFromX = -1;
};

// The source: no inputs, one image output of width x height.
class PatternSource : public ImaTransform {
 public:
  PatternSource(std::int32_t w, std::int32_t h, std::int32_t tile) : width(w), height(h), tile(tile) {
    addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("out")));
  }
  PatternSource(const PatternSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), width(other.width), height(other.height), tile(other.tile) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new PatternSource(*this)); }
  void setupTransform() override {
    output()->setAttributes(true, ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(width, height)),
                            ConstDroskSmartPtr<ImaColorSpace>(), threeBandOrg(tile, tile));
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new PatternSourceOp(id.width, id.height, tile));
  }
  ImaImageOutputCP *output() const { return static_cast<ImaImageOutputCP *>(getOutputCP(0)); }

  std::uint32_t width, height;
  std::int32_t tile;
};

// One image input "in", one image output "out" of the input's size; an
// output tile needs the input's tiles under it.
class AddTransform : public ImaTransform {
 public:
  AddTransform(std::int32_t amount, std::int32_t tile) : amount(amount), tile(tile) {
    addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("in")));
    addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("out")));
  }
  AddTransform(const AddTransform &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), amount(other.amount), tile(other.tile),
        failFromX(other.failFromX) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new AddTransform(*this)); }
  void setupTransform() override {
    if (!input()->isStatusGood()) {
      DroskError status;
      setStatus(input()->getStatusError(status));
      return;
    }
    output()->setAttributes(true, input()->getCoordSpace(), ConstDroskSmartPtr<ImaColorSpace>(), threeBandOrg(tile, tile));
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    DroskSmartPtr<AddOp> op(new AddOp(input(), amount, id.width, id.height, tile));
    op->failFromX = failFromX;
    return DroskSmartPtr<ImaImageOp>(op.get());
  }
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item, ImaSmartRenderedItemVector &dependencies) override {
    const auto *tileItem = dynamic_cast<const ImaTile *>(item.get());
    if (tileItem == nullptr) return;
    DroskSmartPtr<ImaXyRegion> region = input()->getMaxResRegion();
    region->setPixelRect(tileItem->getRect());
    input()->imageStreamData->generateDependencies(region, dependencies);
  }
  ImaImageInputCP *input() const { return static_cast<ImaImageInputCP *>(getInputCP(0)); }
  ImaImageOutputCP *output() const { return static_cast<ImaImageOutputCP *>(getOutputCP(0)); }

  std::int32_t amount;
  std::int32_t tile;
  // Rectangles starting at or right of this column cannot be computed; -1
  // for none.
  std::int32_t failFromX = -1;
};

// Gathers the whole input into `result`; `onConsume` runs first, when set.
class MemorySink : public ImaSink {
 public:
  MemorySink() { addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("in"))); }
  MemorySink(const MemorySink &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaSink(other), onConsume(other.onConsume) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new MemorySink(*this)); }
  void consumeItem(ImaSinkRenderedItem &) override {
    DroskMutexLock hold(&sinkLock);
    ++consumed;
    if (onConsume) onConsume();
    std::int32_t w = 0;
    std::int32_t h = 0;
    input()->getMaxAvailableResolution(w, h);
    result = DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(*threeBandOrg(w, h), 0, 0, w, h));
    if (!input()->imageStreamData->fillRWBuffer(result, 1))
      throw ImaError(6, "the sink's input gave no pixels", "MemorySink", __LINE__);
  }
  ImaImageInputCP *input() const { return static_cast<ImaImageInputCP *>(getInputCP(0)); }
  // The samples of the result in row order.
  std::vector<std::uint8_t> bytes() {
    std::vector<std::uint8_t> out;
    if (result.isNull()) return out;
    const std::uint8_t *data = result->data();
    eachSample(*result, [&](std::int32_t at, std::int32_t, std::int32_t, std::int32_t) { out.push_back(data[at]); });
    return out;
  }

  DroskSmartPtr<ImaRectBuffer> result;
  int consumed = 0;
  std::function<void()> onConsume;
};

// Source, `steps` adders (+1, +2, ...) and a memory sink.
struct Graph {
  Graph(std::int32_t w, std::int32_t h, std::int32_t tile, int steps) : source(new PatternSource(w, h, tile)) {
    DroskSmartPtr<ImaTransform> previous(source.get());
    for (int i = 0; i < steps; ++i) {
      DroskSmartPtr<AddTransform> add(new AddTransform(i + 1, tile));
      add->connect(0, previous, 0);
      adders.push_back(add);
      previous = DroskSmartPtr<ImaTransform>(add.get());
    }
    sink->connect(0, previous, 0);
  }
  // What every sample should be after the adders.
  std::int32_t total() const {
    std::int32_t sum = 0;
    for (const auto &add : adders) sum += add->amount;
    return sum;
  }
  // Samples of the sink's result that differ from the expected image.
  int mismatches() {
    if (sink->result.isNull()) return -1;
    const std::uint8_t *data = sink->result->data();
    int wrong = 0;
    eachSample(*sink->result, [&](std::int32_t at, std::int32_t x, std::int32_t y, std::int32_t b) {
      if (data[at] != static_cast<std::uint8_t>(sourceSample(x, y, b) + total())) ++wrong;
    });
    return wrong;
  }

  DroskSmartPtr<PatternSource> source;
  std::vector<DroskSmartPtr<AddTransform>> adders;
  DroskSmartPtr<MemorySink> sink{new MemorySink()};
};

}  // namespace ima_probe_graph
