// The dimensions of a coordinate space in axis order, owned by the list.
// Several spaces may share one list; the last release deletes it and its
// dimensions. A space copies the list before it changes anything.
#pragma once

#include <vector>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "ImaDimension.h"

class ImaDimensionList : public DroskRefCount<DroskMutex> {
 public:
  ImaDimensionList() = default;
  ImaDimensionList(const ImaDimensionList &) = delete;
  ImaDimensionList &operator=(const ImaDimensionList &) = delete;
  ~ImaDimensionList() {
    for (ImaDimension *dimension : dimensions) delete dimension;
  }

  std::vector<ImaDimension *> dimensions;
};
