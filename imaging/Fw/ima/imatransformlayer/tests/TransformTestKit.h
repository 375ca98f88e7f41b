// Small transforms and helpers shared by the transform layer's suites.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaError.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTileContainer.h"
#include "ImaTransform.h"

namespace transform_test_kit {

// The text an error carries after its header line.
inline std::string errorText(const DroskError &error) {
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

// Runs call, which must raise an ImaError of that code and text (and, when
// given, source file).
inline void expectImaError(const std::function<void()> &call, std::uint32_t code, const std::string &text,
                           const char *file = nullptr) {
  try {
    call();
    ADD_FAILURE() << "no error; expected " << text;
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), code) << text;
    EXPECT_EQ(errorText(error), text);
    if (file != nullptr) {
      EXPECT_STREQ(error.getFileName(), file);
    }
  }
}

// A transform whose set-up does what the test asks, counting its calls, and
// whose typed int outputs compute `produced`.
class Probe : public ImaTransform {
 public:
  enum class Setup { Good, Bad, Throw, ThrowOther, Silent };

  Probe() = default;
  Probe(const Probe &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), setup(other.setup), produced(other.produced) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new Probe(*this)); }

  void setupTransform() override {
    ++setups;
    switch (setup) {
      case Setup::Good:
        clearStatus();
        break;
      case Setup::Bad:
        setStatus(ImaError(7, "probe is bad", "Probe", 1));
        break;
      case Setup::Throw:
        throw ImaError(9, "probe threw", "Probe", 2);
      case Setup::ThrowOther:
        throw 5;
      case Setup::Silent:
        break;
    }
  }
  void inputChanged(ImaInputConnectionPoint *input, bool resetSetup) override {
    if (log != nullptr) log->push_back(label);
    if (onInputChanged) onInputChanged();
    ImaTransform::inputChanged(input, resetSetup);
  }
  // Joins the list, so that the thread's end reaches it.
  void threadStarting(std::uint32_t, bool, ThreadList &list) override { list.push_back(this); }
  void threadFinished(std::uint32_t, bool) override {
    if (log != nullptr) log->push_back("end " + label);
  }
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override {
    ++computes;
    lastRequester = requester;
    auto *typed = dynamic_cast<ImaSimpleRenderedItem<int> *>(item);
    typed->value = produced;
    typed->setValid(true);
  }

  ImaSimpleInputCP<int> *addIntInput(const std::string &name) {
    return static_cast<ImaSimpleInputCP<int> *>(
        addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>(name))));
  }
  ImaSimpleOutputCP<int> *addIntOutput(const std::string &name) {
    return static_cast<ImaSimpleOutputCP<int> *>(
        addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<int>(name))));
  }
  void setRendering(bool on) { rendering = on; }

  Setup setup = Setup::Good;
  int produced = 0;
  int setups = 0;
  int computes = 0;
  ImaRenderedItem *lastRequester = nullptr;
  // Where the labels of transforms told of an input change go, in order.
  std::vector<std::string> *log = nullptr;
  std::function<void()> onInputChanged;
};

// A probe with one int input "in" and one int output "out", labelled.
inline DroskSmartPtr<Probe> makeProbe(const std::string &label, int inputs = 1, int outputs = 1) {
  DroskSmartPtr<Probe> probe(new Probe());
  probe->setLabel(label);
  for (int i = 0; i < inputs; ++i) probe->addIntInput(i == 0 ? "in" : "in" + std::to_string(i));
  for (int i = 0; i < outputs; ++i) probe->addIntOutput(i == 0 ? "out" : "out" + std::to_string(i));
  return probe;
}

// Tiles by column and row, enough to see the common operations at work.
class MapTileContainer : public ImaTileContainer<ImaTileId> {
 public:
  MapTileContainer() : ImaTileContainer<ImaTileId>(nullptr) {}
  void addTile(const DroskSmartPtr<ImaTile> &tile) override { tiles[key(tile->id)] = tile; }
  DroskSmartPtr<ImaTile> findTile(const ImaTileId &id) override {
    auto found = tiles.find(key(id));
    return found == tiles.end() ? DroskSmartPtr<ImaTile>() : found->second;
  }
  DroskSmartPtr<ImaTile> createTile(const ImaTileId &id) override { return findTile(id); }
  DroskSmartPtr<ImaTile> getComputedTile(const ImaTileId &id) override { return findTile(id); }
  void discardReference(ImaRenderedItem *item) override {
    for (auto it = tiles.begin(); it != tiles.end(); ++it)
      if (it->second.get() == item) {
        tiles.erase(it);
        return;
      }
  }
  void setCaching(bool) override {}
  void invalidateAll() override {}
  // Walks a snapshot of the tiles in column and row order.
  class Walk : public ImaRenderedItemContainer::Iterator {
   public:
    explicit Walk(const MapTileContainer &container) {
      for (const auto &entry : container.tiles) items.addItem(entry.second);
    }
    DroskSmartPtr<ImaRenderedItem> current() override { return walk.current(); }
    void advance() override { walk.advance(); }
    bool atEnd() const override { return walk.atEnd(); }

   private:
    ImaSmartRenderedItemVector items;
    ImaSmartRenderedItemVector::Iterator walk{items};
  };
  ImaRenderedItemContainer::Iterator *makeIterator(int, const DroskSmartPtr<ImaDataDesc> &) override {
    return new Walk(*this);
  }

  static std::tuple<int, int> key(const ImaTileId &id) { return {id.column, id.row}; }
  std::map<std::tuple<int, int>, DroskSmartPtr<ImaTile>> tiles;
};

// S feeding A feeding B.
struct Chain {
  Chain() {
    a->connect(0, s, 0);
    b->connect(0, a, 0);
  }
  DroskSmartPtr<Probe> s = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> a = makeProbe("A");
  DroskSmartPtr<Probe> b = makeProbe("B");
};

// S feeding A and B, which feed inputs 0 and 1 of C.
struct Diamond {
  Diamond() {
    a->connect(0, s, 0);
    b->connect(0, s, 0);
    c->connect(0, a, 0);
    c->connect(1, b, 0);
  }
  DroskSmartPtr<Probe> s = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> a = makeProbe("A");
  DroskSmartPtr<Probe> b = makeProbe("B");
  DroskSmartPtr<Probe> c = makeProbe("C", 2, 1);
};

}  // namespace transform_test_kit
