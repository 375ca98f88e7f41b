#ifndef KORVEL_DR_TEST_PLANE_H
#define KORVEL_DR_TEST_PLANE_H

#include "DRbitPlane.h"

#include <gtest/gtest.h>

#include <vector>

// A plane with inline bits in a block of its own, as the engine's buffers
// hold them.
struct DRtestPlane {
  std::vector<uint64_t> block;
  DRbitPlane* p;
  DRtestPlane(int32_t w, int32_t h, int32_t fill = 0) : block((DRplaneBufferSize(w, h) + 7) / 8 + 1) {
    p = reinterpret_cast<DRbitPlane*>(block.data());
    EXPECT_EQ(DRplaneCreate(p, w, h, fill, 1), 0);
  }
  int get(int32_t x, int32_t y) const { return DRplaneGetBitFast(p, x, y); }
  int32_t count() const {
    int32_t n = 0;
    DRplaneCountRect(p, 0, 0, p->width - 1, p->height - 1, &n);
    return n;
  }
};

#endif
