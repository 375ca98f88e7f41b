/*
 * Narrows an image's coordinate space to one resolution and leaves the pixels alone. The set-up
 * copies the input's space, empties its resolution list and hands the copy to one of three
 * selectors, depending on the attributes. A selector either adds a single entry and returns true,
 * or sets a 600 status and returns false. The copy reaches the output only after success, and the
 * tile step then just wraps the input's matching image.
 */
#include "ImaResSelectOperation.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaNopOp.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXySimpleRegion.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_res_select_operation {

const char *const kImaResSelectOperationFile = "ImaResSelectOperation";

DroskSmartPtr<ImaTransform> makeResSelect() { return DroskSmartPtr<ImaTransform>(new ImaResSelectOperation()); }

// Constructing this namespace-scope object during static initialisation passes the class name, the
// display name and makeResSelect to the factory entry.
const ImaTransformFactoryEntry ImaResSelectOperationRegistryEntry("ImaResSelectOperation", "Res Select", 2, 6,
                                                                  makeResSelect);

struct Entry {
  std::uint32_t index, width, height;
  // The multiplication is done in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and sort as if
  // it had no pixels. An entry with a zero dimension has area 0, so areaOrder puts it behind every
  // entry that has both dimensions.
  std::uint64_t area() const { return width == 0 || height == 0 ? 0 : std::uint64_t{width} * height; }
};

// Larger area first; of equal areas the wider first.
bool areaOrder(const Entry &a, const Entry &b) {
  // 200 x 50 and 100 x 100 both have area 10000, so the wider 200 x 50 comes first. Identical
  // sizes compare false both ways, as the sort requires.
  return a.area() != b.area() ? a.area() > b.area() : a.width > b.width;
}

}  // namespace ima_res_select_operation

using ima_res_select_operation::kImaResSelectOperationFile;

ImaResSelectOperation::ImaResSelectOperation(const DroskSmartPtr<ImaTransform> &input)
    : ImaPointOperation("in", "out") {
  // With these defaults setupTransform takes the selectExtreme path with rel 0, which asks for the
  // maximum.
  declareAttribute<bool>("useFixedResolution", false, this);
  declareAttribute<int>("relativeResolution", 0, this);
  declareAttribute<int>("xResolution", -1, this);
  declareAttribute<int>("yResolution", -1, this);
  // makeResSelect passes no input, so a null one must leave the operation unconnected here.
  if (!input.isNull()) setPrimaryInput(input, 0);
}

// The virtual bases are initialised by the most derived class, so they are named here. The
// reference count is default-constructed: a copy must not inherit the number of holders of its
// source.
ImaResSelectOperation::ImaResSelectOperation(const ImaResSelectOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other) {}

ImaResSelectOperation::~ImaResSelectOperation() = default;

DroskSmartPtr<ImaTransform> ImaResSelectOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaResSelectOperation(*this));
}

// Expects a space with an empty resolution list, because success is judged at the end by finding
// exactly one entry.
bool ImaResSelectOperation::selectFixed(ImaXyCoordSpace &space, const ImaXyCoordSpace &in, std::int32_t x,
                                        std::int32_t y) {
  // A negative size names no resolution (the defaults are -1 by -1); it
  // must fail here, not become a huge pixel count.
  if (x >= 0 && y >= 0) {
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    // An input that renders at any size needs no search in its list; the requested size itself
    // becomes the entry.
    if (in.supportsArbitraryResolution()) {
      space.addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, ux), ImaResolution(0, 0, uy)});
    } else if (ux != 0 && uy == 0) {
      // A zero height asks for an entry that fixes only the width: 512 by 0 matches a listed 512 x
      // 0, not 512 x 384. Stopping at the first match keeps a duplicate from adding a second
      // entry, which would fail the count below.
      for (std::uint32_t i = 0; i < in.numResolutions(); ++i) {
        std::uint32_t w = 0, h = 0;
        in.getResolutionPixels(i, w, h);
        if (w == ux && h == 0) {
          space.addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, ux), ImaResolution()});
          break;
        }
      }
    } else if (ux == 0 && uy != 0) {
      for (std::uint32_t i = 0; i < in.numResolutions(); ++i) {
        std::uint32_t w = 0, h = 0;
        in.getResolutionPixels(i, w, h);
        if (w == 0 && h == uy) {
          space.addResolution(ImaXyCoordSpace::Resolution{ImaResolution(), ImaResolution(0, 0, uy)});
          break;
        }
      }
    } else if (ux != 0 && uy != 0 && in.isResolutionSupported(ux, uy)) {
      space.addResolution(ux, uy);
      space.selectResolutionByPixels(ux, uy);
    }
    // All branches meet here. If none matched, the list is still empty and the request fails, as
    // does 0 by 0 on an input with a fixed list. The sizes are read back to confirm that the entry
    // is the one asked for.
    if (space.numResolutions() == 1) {
      std::uint32_t w = 0, h = 0;
      space.getResolutionPixels(0, w, h);
      if (w == ux && h == uy) return true;
    }
  }
  std::ostringstream text;
  text << "ImaResSelectOperation cannot select resolution " << x << "," << y << " from input coordinate space ";
  in.print(text);
  setStatus(ImaError(600, text.str(), kImaResSelectOperationFile, __LINE__));
  return false;
}

// Counts from the large end for rel >= 0 and from the small end for negative values. With four
// usable entries, 1 gives index 1, the second largest; -2 gives 4 - 2 = 2, the second smallest; 4
// and -5 are out of range.
bool ImaResSelectOperation::selectRelative(ImaXyCoordSpace &space, const ImaXyCoordSpace &in, std::int32_t rel) {
  using ima_res_select_operation::Entry;
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < in.numResolutions(); ++i) {
    Entry e{i, 0, 0};
    in.getResolutionPixels(i, e.width, e.height);
    entries.push_back(e);
  }
  // The stable sort keeps the input's order among identical sizes. Entries with a zero dimension
  // gather at the end, so the first m places hold exactly the usable ones.
  std::stable_sort(entries.begin(), entries.end(), ima_res_select_operation::areaOrder);
  const auto m = static_cast<std::int64_t>(
      std::count_if(entries.begin(), entries.end(), [](const Entry &e) { return e.width != 0 && e.height != 0; }));
  // 64 bits keep m + rel from overflowing for any 32-bit rel.
  const std::int64_t i = rel >= 0 ? rel : m + rel;
  if (i < 0 || i >= m) {
    std::ostringstream text;
    text << "Relative index out of range in ImaResSelectOperation: index is " << rel
         << "; number of non-arbitrary resolutions is " << m;
    setStatus(ImaError(600, text.str(), kImaResSelectOperationFile, __LINE__));
    return false;
  }
  const Entry &chosen = entries[static_cast<std::size_t>(i)];
  space.addResolution(chosen.width, chosen.height);
  space.selectResolutionByPixels(chosen.width, chosen.height);
  return true;
}

// setupTransform calls this only with rel 0 for the maximum or -1 for the minimum.
bool ImaResSelectOperation::selectExtreme(ImaXyCoordSpace &space, const ImaXyCoordSpace &in, std::int32_t rel) {
  // The nearest fixed entry to a huge request is the one of the largest
  // width plus height; to 1 x 1, the one of the smallest.
  const std::uint32_t request = rel == 0 ? 2147483647u : 1u;
  ImaXyCoordSpace::Resolution chosen;
  if (!in.findBestResolution(chosen, request, request,
                             IMA_RES_ACCEPT_SMALLER | IMA_RES_ACCEPT_LARGER | IMA_RES_FIXED_ONLY)) {
    setStatus(ImaError(600,
                       std::string("Resolution select operation cannot select ") +
                           (rel == 0 ? "maximum" : "minimum") +
                           " input resolution, because input supports no non-arbitrary resolutions",
                       kImaResSelectOperationFile, __LINE__));
    return false;
  }
  space.addResolution(chosen.x.samples, chosen.y.samples);
  space.selectResolutionByPixels(chosen.x.samples, chosen.y.samples);
  return true;
}

void ImaResSelectOperation::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  const ConstDroskSmartPtr<ImaXyCoordSpace> in = getPrimaryImageInput()->getCoordSpace();
  const DroskSmartPtr<ImaXyCoordSpace> space(in->cloneXy());
  // The selectors count on an empty list; the input's own entries must not remain beside the
  // chosen one.
  space->clearResolutions();
  const std::int32_t x = getAttributeValue<int>(this, "xResolution"), y = getAttributeValue<int>(this, "yResolution");
  const std::int32_t rel = getAttributeValue<int>(this, "relativeResolution");
  bool chosen = false;
  // The fixed size takes precedence over relativeResolution. Of the relative values, 0 and -1 go
  // to selectExtreme and the rest to the area-ordered list.
  if (getAttributeValue<bool>(this, "useFixedResolution"))
    chosen = selectFixed(*space, *in, x, y);
  else if (rel != 0 && rel != -1)
    chosen = selectRelative(*space, *in, rel);
  else
    chosen = selectExtreme(*space, *in, rel);
  // The selector has already set the status, and the output keeps the space it had.
  if (!chosen) return;
  getPrimaryImageOutput()->setCoordSpace(space);
  // The two size attributes are tested whichever selector ran; at their default of -1 this block
  // is skipped.
  if (x > 0 && y > 0 && space->isResolutionSupported(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) {
    // The selection is made on another copy, because the space itself now belongs to the output as
    // well.
    const DroskSmartPtr<ImaXyCoordSpace> at(space->cloneXy());
    at->selectResolutionByPixels(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    const DroskSmartPtr<ImaXyRegion> whole(new ImaXySimpleRegion(at));
    getPrimaryImageOutput()->setDataOrg(getPrimaryImageInput()->getDataOrg(whole));
  }
}

DroskSmartPtr<ImaImageOp> ImaResSelectOperation::determineOp(const ImaTileId &id, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>(new ImaNopOp(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, -1))));
}
