/*
 * Grows, shrinks, bridges and searches regions of bit planes. Dilation, erosion and region growing
 * need distinct planes, since they read one while writing another; the bridging functions also
 * work in place. Dilation hands each matching pixel to a callback that paints a rectangle, and
 * both bridging functions share one template that sees only positions. Region growing uses up its
 * source plane as it goes and keeps its open pixels in a caller-supplied frontier plane.
 */
#include "DRmorphology.h"

#include "DRstatus.h"

#include <initializer_list>

namespace DRmorphologyFile {

inline bool sameSize(const DRbitPlane* a, const DRbitPlane* b) {
  return a->width == b->width && a->height == b->height;
}

// Bridging along positions 0..n - 1; get and put read the source and write
// the destination at a position.
template <typename Get, typename Put>
void bridge(int32_t n, const double* w, Get s, Put put) {
  bool previous = false;
  for (int32_t i = 0; i < n; ++i) {
    const bool here = s(i);
    bool set = here;
    if (!here && w[i] > 0) {
      const bool next = i + 1 < n && s(i + 1);
      // previous is the decision just made, while next is the source's own bit, so filling runs
      // forward over any stretch of positive weights but reaches back only one position. With all
      // weights positive, 1 0 0 0 becomes 1 1 1 1, but 0 0 1 becomes 0 1 1.
      set = (i > 0 && previous) || (i < n - 1 && next);
    }
    if (set && !here) put(i);
    previous = set;
  }
}

} // namespace DRmorphologyFile

namespace DRmorphologyFile {

struct DilateJob {
  DRbitPlane* destination;
  int32_t w, h, value;
};

// Fills the w x h rectangle around one pixel of the wanted value, cut to the
// plane.
int32_t dilatePixel(void* user, int32_t x, int32_t y) {
  const DilateJob& j = *static_cast<const DilateJob*>(user);
  // An even size reaches one pixel further left and up: w = 4 covers x - 2 to x + 1.
  int32_t x0 = x - j.w / 2, y0 = y - j.h / 2, x1 = x0 + j.w - 1, y1 = y0 + j.h - 1;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 >= j.destination->width) x1 = j.destination->width - 1;
  if (y1 >= j.destination->height) y1 = j.destination->height - 1;
  return DRplaneFillRect(j.destination, x0, y0, x1, y1, j.value);
}

} // namespace DRmorphologyFile

int32_t DRplaneDilate(DRbitPlane* destination, const DRbitPlane* source, int32_t value, int32_t w, int32_t h) {
  if (!destination || !source || destination == source || w <= 0 || h <= 0) return kDRnoPlane;
  if (!DRmorphologyFile::sameSize(destination, source)) return kDRsizeMismatch;
  // Pixels that no rectangle covers must keep their source state. With value 0 the clear pixels
  // spread, which shrinks the set regions.
  DRplaneCopy(destination, source);
  // The walk skips whole bytes without a pixel of the value.
  DRmorphologyFile::DilateJob job{destination, w, h, value != 0};
  return DRplaneForEach(source, value, DRmorphologyFile::dilatePixel, &job);
}

int32_t DRplaneErodeBlock(DRbitPlane* destination, const DRbitPlane* source, int32_t value, int32_t w, int32_t h) {
  (void)value;  // only set regions are ever eroded
  if (!destination || !source || destination == source || w <= 0 || h <= 0) return kDRnoPlane;
  if (!DRmorphologyFile::sameSize(destination, source)) return kDRsizeMismatch;
  DRplaneFill(destination, 0);
  // Only blocks wholly inside the plane are tried, so a border always ends up clear: a full 5 x 5
  // plane eroded by 3 x 3 keeps pixels 1..3 in both directions.
  for (int32_t y = 0; y + h <= source->height; ++y) {
    int32_t run = 0;
    for (int32_t x = 0; x < source->width; ++x) {
      run = DRplaneGetBitFast(source, x, y) ? run + 1 : 0;
      // The run along the block's top row is a cheap first test; the whole block is counted only
      // where that row is fully set.
      if (run < w) continue;
      int32_t n = 0;
      DRplaneCountRect(source, x - w + 1, y, x, y + h - 1, &n);
      // The mark sits w / 2 and h / 2 from the block's corner, the same anchor dilatePixel uses,
      // so dilating set pixels by the same size restores exactly the blocks found here.
      if (n == w * h) DRplaneSetBitFast(destination, x - w + 1 + w / 2, y + h / 2, 1);
    }
  }
  return kDRok;
}

// In place is safe: a position is decided from its own source pixel, the
// next one (not yet written) and the decision before it.
int32_t DRprofileBridgeColumn(const DRbitPlane* source, const double* weights, DRbitPlane* destination) {
  if (!source || !weights || !destination) return kDRnoPlane;
  if (destination != source) {
    const int32_t status = DRplaneCopy(destination, source);
    if (status != kDRok) return status;
  }
  DRmorphologyFile::bridge(source->height, weights, [&](int32_t i) { return DRplaneGetBitFast(source, 0, i) != 0; },
                           [&](int32_t i) { DRplaneSetBitFast(destination, 0, i, 1); });
  return kDRok;
}

// Here the profile is row 0, with one weight per column.
int32_t DRprofileBridgeRow(const DRbitPlane* source, const double* weights, DRbitPlane* destination) {
  if (!source || !weights || !destination) return kDRnoPlane;
  if (destination != source) {
    const int32_t status = DRplaneCopy(destination, source);
    if (status != kDRok) return status;
  }
  DRmorphologyFile::bridge(source->width, weights, [&](int32_t i) { return DRplaneGetBitFast(source, i, 0) != 0; },
                           [&](int32_t i) { DRplaneSetBitFast(destination, i, 0, 1); });
  return kDRok;
}

// Searches growing squares, not circles, and leaves the centre pixel untested. Within a ring the
// topmost row wins, then the leftmost pixel, so a hit at (-1, -1) from the centre comes before one
// at (1, 0).
int32_t DRplaneNearestSet(const DRbitPlane* plane, int32_t rings, int32_t* x, int32_t* y) {
  if (!plane || !x || !y) return kDRnoPlane;
  const int32_t cx = *x, cy = *y;
  for (int32_t j = 1; j <= rings; ++j) {
    const int32_t x0 = cx - j < 0 ? 0 : cx - j, x1 = cx + j > plane->width - 1 ? plane->width - 1 : cx + j;
    const int32_t y0 = cy - j < 0 ? 0 : cy - j, y1 = cy + j > plane->height - 1 ? plane->height - 1 : cy + j;
    for (int32_t yy = y0; yy <= y1; ++yy) {
      int32_t v = 0;
      // On the centre's own row only the two ends are new; smaller rings have covered the pixels
      // between. An end cut back to the centre by the plane's edge is skipped.
      if (yy == cy) {
        for (const int32_t xx : {x0, x1}) {
          if (xx == cx) continue;
          const int32_t status = DRplaneGetBit(plane, xx, yy, &v);
          if (status != kDRok) return status;
          if (v) {
            *x = xx;
            *y = yy;
            return kDRok;
          }
        }
        continue;
      }
      for (int32_t xx = x0; xx <= x1; ++xx) {
        const int32_t status = DRplaneGetBit(plane, xx, yy, &v);
        if (status != kDRok) return status;
        if (v) {
          *x = xx;
          *y = yy;
          return kDRok;
        }
      }
    }
  }
  *x = -1;
  *y = -1;
  return kDRok;
}

// Grows an 8-connected region from the seed. A seed without growValue, or refused by accept,
// returns kDRok with nothing grown. The region plane may be null, and it is added to, not cleared.
// A negative result from accept ends the growth with that status, and pixels taken so far stay
// flipped in the source.
int32_t DRregionGrow(DRbitPlane* region, int32_t regionValue, DRbitPlane* source, int32_t growValue,
                     DRbitPlane* frontier, int32_t seedX, int32_t seedY, DRgrowCallback accept, void* user) {
  using DRmorphologyFile::sameSize;
  if (!source || !frontier) return kDRnoPlane;
  if (source == frontier || (region && (region == source || region == frontier))) return kDRnoPlane;
  if (!sameSize(source, frontier) || (region && !sameSize(region, source))) return kDRsizeMismatch;
  if (seedX < 0 || seedY < 0 || seedX >= source->width || seedY >= source->height) return kDRoutside;
  DRplaneFill(frontier, 0);
  const int rv = regionValue != 0, gv = growValue != 0;
  int32_t pending = 0;
  // Tests one pixel; takes it (consuming it in the source) when accepted.
  auto tryTake = [&](int32_t fx, int32_t fy, int32_t x, int32_t y) -> int32_t {
    // A refused pixel keeps its value and may be offered again from another neighbour; a taken one
    // is flipped and can't come back, which bounds the loop.
    if (DRplaneGetBitFast(source, x, y) != gv) return 0;
    if (accept) {
      const int32_t r = accept(user, fx, fy, x, y);
      if (r <= 0) return r;
    }
    DRplaneSetBitFast(source, x, y, !gv);
    DRplaneSetBitFast(frontier, x, y, 1);
    // pending equals the number of set frontier pixels, so the loop can end without scanning the
    // plane.
    ++pending;
    return 1;
  };
  int32_t r = tryTake(-1, -1, seedX, seedY);
  if (r <= 0) return r < 0 ? r : kDRok;
  int32_t cx = seedX, cy = seedY;
  static const int32_t kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  while (pending > 0) {
    if (region) DRplaneSetBitFast(region, cx, cy, rv);
    DRplaneSetBitFast(frontier, cx, cy, 0);
    --pending;
    int32_t nextX = -1, nextY = -1;
    for (int k = 0; k < 8; ++k) {
      const int32_t nx = cx + kSteps[k][0], ny = cy + kSteps[k][1];
      if (nx < 0 || ny < 0 || nx >= source->width || ny >= source->height) continue;
      r = tryTake(cx, cy, nx, ny);
      if (r < 0) return r;
      // Continues directly with the first pixel taken above or beside the current one. Pixels
      // taken in the row below wait in the frontier.
      if (r > 0 && k < 5 && nextX < 0) nextX = nx, nextY = ny;
    }
    if (pending == 0) break;
    if (nextX >= 0) {
      cx = nextX;
      cy = nextY;
      continue;
    }
    // With no direct neighbour to go on with, the search resumes at the start of the current row,
    // and from the top if nothing is left below. As pending is above zero, the second search has a
    // pixel to find.
    int32_t fx = 0, fy = cy;
    DRplaneFindNext(frontier, 1, &fx, &fy);
    if (fx < 0) {
      fx = 0;
      fy = 0;
      DRplaneFindNext(frontier, 1, &fx, &fy);
    }
    cx = fx;
    cy = fy;
  }
  return kDRok;
}
