/*
 * Finds red pupils inside a clicked point's window or a chosen rectangle and darkens them in the
 * same image or in a rescaled one. Its operations are reached through a callback table and share
 * one context. Setting the region and tuning fix the working sizes, from which the buffer needs
 * are computed, so both must come before allocation. Detection leaves two results in its own
 * buffers, a bit map of the defect pixels and a list of the eyes, and correction reads both.
 * Correction then recolours directly, searches again at a higher resolution, or greys blocks at a
 * lower one.
 */
#include "DRredEyeFrontEnd.h"

#include "DRmorphology.h"
#include "DRpixels.h"
#include "DRredCandidate.h"
#include "DRredEyeRecolour.h"
#include "DRstatus.h"

#include <cmath>
#include <cstring>

namespace DRredEyeFrontEndFile {

constexpr int32_t kMinSearchSide = 61;

DRbitPlane* plane(DRbufferTable& t, int32_t i) { return static_cast<DRbitPlane*>(t.buffers[i]); }
int16_t* samples(DRbufferTable& t, int32_t i) { return static_cast<int16_t*>(t.buffers[i]); }
DRredCandidate* candidates(DRbufferTable& t) { return static_cast<DRredCandidate*>(t.buffers[5]); }

// A negative left edge marks a region that has not been set; detect refuses it with kDRwrongState.
bool regionIsPoint(const DRrect& r) { return r.left >= 0 && r.left == r.right && r.top == r.bottom; }

// Overwrites the band limits in the context's geometry, so it has to run before the limits are
// passed to the classifier, bind or the recolouring job.
void bytesRange(DRimageGeometry& g) {
  g.bandMin0 = g.bandMin1 = g.bandMin2 = 0;
  g.bandMax0 = g.bandMax1 = g.bandMax2 = 255;
}

// Ties a record to the image and settings it will be measured against. The pointers are borrowed,
// so both must outlive the record. The limits are copied here, which is why a change by bytesRange
// has to come first.
void bind(DRredCandidate& c, const DRredEyeSettings* s, const int16_t* image, const DRimageGeometry& g, int32_t w,
          int32_t h, int32_t inRectangle) {
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.settings = s;
  c.image = image;
  c.low = static_cast<int16_t>(g.bandMin0);
  c.high = static_cast<int16_t>(g.bandMax0);
  c.width = w;
  c.height = h;
  c.inRectangle = inRectangle;
  DRcandidateReset(&c);
}

// State 0 asks for the detection buffers, any other state for the correction buffers. Sizes are in
// bytes, and unused slots stay 0. The slot numbers are a contract with the searches and fixes
// below, which address buffers by index.
int32_t bufferNeeds(DRcontext* c, int32_t* count, int32_t* sizes) {
  if (!c || !count || !sizes) return kDRbadArgument;
  std::memset(sizes, 0, sizeof(int32_t) * kDRmaxBuffers);
  if (c->state == 0) {
    const int32_t w = c->detectWork.workWidth, h = c->detectWork.workHeight;
    *count = 6;
    // Three planes of two-byte samples: a 61 by 61 window takes 61 * 61 * 6 = 22326 bytes.
    // Clipping at the image edge can only shrink a point's window later, so the full square is
    // enough.
    sizes[0] = w * h * 6;
    for (int32_t i = 1; i <= 4; ++i) sizes[i] = DRplaneBufferSize(w, h);
    sizes[5] = kDRcandidateCount * static_cast<int32_t>(sizeof(DRredCandidate));
    return kDRok;
  }
  const int32_t w = c->fixWork.workWidth, h = c->fixWork.workHeight;
  sizes[0] = w * h * 6;
  // Both sides must shrink for the reduced path, which works from the class map and needs only the
  // samples. fix repeats this test before it creates planes 2 to 7, so the two must stay in step.
  const bool smaller = c->fixImage.width < c->detectImage.width && c->fixImage.height < c->detectImage.height;
  *count = smaller ? 1 : 8;
  if (!smaller) {
    sizes[1] = w * h * 6;
    for (int32_t i = 2; i <= 7; ++i) sizes[i] = DRplaneBufferSize(w, h);
  }
  return kDRok;
}

// Both corners are inclusive, hence the + 1 in the sizes.
struct Window {
  int32_t x0, y0, x1, y1;
  int32_t width() const { return x1 - x0 + 1; }
  int32_t height() const { return y1 - y0 + 1; }
};

// Clips at the image edges without shifting, so the centre can end up off the middle: left 10 with
// half 30 gives columns 0 to 40, a width of 41 and not 61. Callers therefore locate a pixel by
// subtracting x0 and y0.
Window around(const DRrect& r, int32_t half, int32_t width, int32_t height) {
  Window w{r.left - half, r.top - half, r.right + half, r.bottom + half};
  if (w.x0 < 0) w.x0 = 0;
  if (w.y0 < 0) w.y0 = 0;
  if (w.x1 > width - 1) w.x1 = width - 1;
  if (w.y1 > height - 1) w.y1 = height - 1;
  return w;
}

// The red ratio moved by modifyAreaPercent towards 1.0 (more red area) or
// towards 3.0 (less), measured by the window's ratio histogram.
double adjustedRatio(const DRredEyeSettings& s, const int32_t* histogram) {
  // Counts the pixels from bin t upwards. A bin is a hundredth of a ratio, so a lower t never
  // gives a smaller count, and the two loops below rely on that.
  auto above = [&](int32_t t) {
    int32_t n = 0;
    DRhistogramSum(histogram, kDRratioBins, t, kDRratioBins - 1, &n);
    return n;
  };
  const int32_t p = s.modifyAreaPercent;
  const int32_t t0 = static_cast<int32_t>(s.redRatio * 100.0f);
  const int32_t far = p > 0 ? 100 : 300;
  // With no pixels between the current ratio and the limit there is nothing to gain or lose, so
  // the ratio stays exactly as set.
  if (above(t0) == above(far)) return s.redRatio;
  int32_t t = t0;
  if (p > 0) {
    // The percentage applies to the pixels still to be gained, not to the ratio. With 200 pixels
    // above the current ratio, 1000 above 1.0 and p = 25, the target is 200 + (800 * 25 + 50) /
    // 100 = 400, and t falls until that many are reached or it hits 100.
    const int32_t target = above(t0) + ((above(100) - above(t0)) * p + 50) / 100;
    for (t = t0 - 1; t > 100 && above(t) < target; --t) {
    }
  } else {
    // Here p is negative, so the target lies below the present count and t climbs until the count
    // has dropped to it, or stops at 300.
    const int32_t target = above(t0) + (p * (above(t0) - above(300)) + 50) / 100;
    for (t = t0 + 1; t < 300 && above(t) > target; ++t) {
    }
  }
  return t * 0.01;
}

// The effective ratio and, when asked for, the ratio at the requested share
// of the reddest pixels; both from the working image's ratio histogram.
int32_t ratios(DRredEyeSettings& s, const int16_t* image, int32_t w, int32_t h) {
  int32_t histogram[kDRratioBins];
  // The histogram costs a pass over the image and is skipped when neither an area change nor a
  // ratio was asked for.
  if (s.modifyAreaPercent == 0 && s.calcRatio == -1.0f) {
    s.adjRedRatio = s.redRatio;
    return kDRok;
  }
  const int32_t status = DRredRatioHistogram(image, w, h, nullptr, histogram);
  if (status != kDRok) return status;
  s.adjRedRatio = s.modifyAreaPercent == 0 ? s.redRatio : static_cast<float>(adjustedRatio(s, histogram));
  // calcRatio is both request and answer: -1 means not wanted, and any other value is replaced by
  // the measured ratio.
  if (s.calcRatio != -1.0f) {
    double at = 0;
    // The area is a percentage of the working image: 20 percent of a 61 by 61 window is 3721 * 20
    // / 100 = 744 pixels.
    DRratioAtTopCount(histogram, w * h * s.area / 100, &at);
    s.calcRatio = static_cast<float>(at);
  }
  return kDRok;
}

// Planes 1 to 4 and an empty candidate list; QuillYCC samples are searched
// as the bytes they are.
int32_t startSearch(DRcontext* c) {
  DRbufferTable& t = c->detectWork;
  const int32_t status = DRplaneArrayCreate(&t, 1, 4);
  if (status != kDRok) return status;
  // fix takes a zero count in the first record as "no eye found", so the list must be emptied
  // before a search that may return early.
  DRcandidatesClear(candidates(t), kDRcandidateCount);
  if (c->detectImage.colourEncoding == kDRencodingQuillYcc) bytesRange(c->detectImage);
  return kDRok;
}

// Runs at most twice. If the clicked pixel is red, the first window serves; otherwise the region
// moves to the nearest red pixel and the window is read again around it, so that the pupil is not
// cut off on one side. The class map ends up in plane 3 and the single eye in the first record.
int32_t pointSearch(DRcontext* c, void* pixels) {
  DRbufferTable& t = c->detectWork;
  DRredEyeSettings& s = c->redEye;
  int32_t status = startSearch(c);
  if (status != kDRok) return status;
  DRredCandidate* list = candidates(t);
  int16_t* image = samples(t, 0);
  DRbitPlane* red = plane(t, 1);
  Window win{};
  for (int32_t pass = 0; pass < 2; ++pass) {
    win = around(c->region, s.detSearchSize, c->detectImage.width, c->detectImage.height);
    // A window clipped at the edge is smaller than the planned square, and the second one may
    // differ from the first. The planes must follow, because they are addressed with the same
    // coordinates as the samples.
    if (win.width() != t.workWidth || win.height() != t.workHeight) {
      t.workWidth = win.width();
      t.workHeight = win.height();
      if ((status = DRplaneArrayReshape(&t, 1, 4)) != kDRok) return status;
    }
    status = DRimportRect(c, image, 0, 0, t.workWidth, t.workHeight, pixels, win.x0, win.y0, t.workWidth,
                          t.workHeight);
    if (status != kDRok) return status;
    // Measured in the first window only, so the second pass judges redness by the same ratio that
    // found the new centre.
    if (pass == 0 && (status = ratios(s, image, t.workWidth, t.workHeight)) != kDRok) return status;
    DRplaneFill(red, 0);
    status = DRclassifyRedPixels(&s, c->detectImage.bandMin0, c->detectImage.bandMax0, image, red);
    if (status != kDRok) return status;
    int32_t x = c->region.left - win.x0, y = c->region.top - win.y0;
    if (DRplaneGetBitFast(red, x, y)) break;
    if (pass == 1) return kDRok;
    if ((status = DRplaneNearestSet(red, s.detSearchSize, &x, &y)) != kDRok) return status;
    if (x < 0) return kDRok;  // nothing red near the click: an empty class map
    // The nearest pixel is relative to the window, so the window's corner is added back. The moved
    // region stays in the context after the search.
    c->region = {win.x0 + x, win.y0 + y, win.x0 + x, win.y0 + y};
  }
  DRredCandidate cand;
  bind(cand, &s, image, c->detectImage, t.workWidth, t.workHeight, 0);
  const int32_t px = c->region.left - win.x0, py = c->region.top - win.y0;
  // Two growths: the first gathers the connected red area around the seed into plane 2 and finds
  // its best pixel, the second starts from that pixel and keeps what DRgrowSimilar accepts in
  // plane 3.
  status = DRgrowCandidate(plane(t, 2), red, plane(t, 4), px, py, DRgrowAll, &cand);
  if (status == kDRok)
    status = DRgrowCandidate(plane(t, 3), plane(t, 2), plane(t, 4), cand.bestX, cand.bestY, DRgrowSimilar, &cand);
  if (status != kDRok) return status;
  // A region of the wrong shape is no error: the map is emptied, the list stays empty and fix will
  // leave the image alone.
  if (!s.ignoreShape && !DRcandidateShapeOk(&cand)) return DRplaneFill(plane(t, 3), 0);
  return DRcandidateCopy(&list[0], &cand);
}

// Grows the red areas of the rectangle, keeps the best of them, drops those that fail the shape
// test and ends with at most numberOfEyes. Plane 1 changes its role midway, from the map of red
// pixels to the map of accepted regions.
int32_t rectangleSearch(DRcontext* c, void* pixels) {
  DRbufferTable& t = c->detectWork;
  DRredEyeSettings& s = c->redEye;
  int32_t status = startSearch(c);
  if (status != kDRok) return status;
  DRredCandidate* list = candidates(t);
  const int32_t w = t.workWidth, h = t.workHeight;
  int16_t* image = samples(t, 0);
  DRbitPlane *red = plane(t, 1), *grown = plane(t, 2), *final = plane(t, 3), *frontier = plane(t, 4);
  status = DRimportRect(c, image, 0, 0, w, h, pixels, c->region.left, c->region.top, w, h);
  if (status == kDRok) status = ratios(s, image, w, h);
  if (status == kDRok) status = DRclassifyRedPixels(&s, c->detectImage.bandMin0, c->detectImage.bandMax0, image, red);
  if (status != kDRok) return status;

  // One record serves all growths here. What has to survive is copied into the list by
  // DRcandidateKeepBest.
  DRredCandidate work;
  bind(work, &s, image, c->detectImage, w, h, 1);
  for (int32_t x = 0, y = 0;;) {
    if ((status = DRplaneFindNext(red, 1, &x, &y)) != kDRok) return status;
    if (x < 0) break;
    if ((status = DRgrowCandidate(grown, red, frontier, x, y, DRgrowAll, &work)) != kDRok) return status;
    DRcandidateKeepBest(list, &work, kDRcandidateCount);
  }

  // From here the red map collects the accepted regions.
  DRplaneFill(red, 0);
  int32_t best = -1;
  // The index advances only when a region is accepted; after a removal the same index is examined
  // again. The scores compared are those of the first growth, since the second one only updates
  // the work record.
  for (int32_t i = 0; i < kDRcandidateCount && list[i].count != 0;) {
    DRplaneFill(final, 0);
    status = DRgrowCandidate(final, grown, frontier, list[i].bestX, list[i].bestY, DRgrowSimilar, &work);
    if (status != kDRok) return status;
    if (s.ignoreShape || DRcandidateShapeOk(&work)) {
      DRplaneCombine(red, red, final, 7);
      // Only a positive mean score can win. If no region has one, best stays -1, nothing is kept,
      // and both the map and the list end up empty.
      if (list[i].meanScore > 0 && (best < 0 || list[i].meanScore > list[best].meanScore)) best = i;
      ++i;
    } else {
      DRcandidateRemove(list, i, kDRcandidateCount);
    }
  }
  int32_t kept = 0;
  if (best >= 0) {
    if (!s.ignoreShape) DRweighPairs(list, best);
    int32_t available = kDRcandidateCount;
    if ((status = DRcandidateSort(list, best, s.numberOfEyes, &available)) != kDRok) return status;
    // Fewer regions than requested eyes is normal: with one available and two asked for, one is
    // kept.
    kept = available < s.numberOfEyes ? available : s.numberOfEyes;
  }
  // The plane still holds the last region tested. It is rebuilt from the accepted map by growing
  // from the kept records only, without a callback or statistics, so rejected and surplus regions
  // disappear from the class map.
  DRplaneFill(final, 0);
  for (int32_t k = 0; k < kept; ++k)
    if ((status = DRgrowCandidate(final, red, frontier, list[k].bestX, list[k].bestY, nullptr, nullptr)) != kDRok)
      return status;
  // Clears the tail so that a zero count marks the end of the list for fixEnlarged.
  return DRcandidatesClear(list + kept, kDRcandidateCount - kept);
}

// Lends planes 4 to 6 as working space next to both sample buffers. The map must therefore not be
// one of these planes.
int32_t recolour(DRcontext* c, const DRbitPlane* map, const DRredCandidate* list, int32_t count) {
  DRbufferTable& t = c->fixWork;
  DRredEyeRecolourJob job{samples(t, 0), samples(t, 1), t.workWidth, t.workHeight,
                          c->fixImage.bandMin0, c->fixImage.bandMax0, map, plane(t, 4), plane(t, 5), plane(t, 6),
                          list, count, c->redEye.bodyLightnessFactor, c->redEye.borderLightnessFactor};
  return DRredEyeRecolour(&job);
}

// A larger fix image is searched again around each eye found, so the
// pupils are traced at the fix image's own resolution.
int32_t fixEnlarged(DRcontext* c, const DRredCandidate* list) {
  DRbufferTable& t = c->fixWork;
  DRredEyeSettings& s = c->redEye;
  const int32_t w = t.workWidth, h = t.workHeight;
  int16_t* image = samples(t, 0);
  DRbitPlane *red = plane(t, 2), *final = plane(t, 3), *one = plane(t, 5), *grown = plane(t, 6),
             *frontier = plane(t, 7);
  int32_t status = DRclassifyRedPixels(&s, c->fixImage.bandMin0, c->fixImage.bandMax0, image, red);
  if (status != kDRok) return status;
  DRredCandidate kept[kDRcandidateCount];
  DRcandidatesClear(kept, kDRcandidateCount);
  int32_t found = 0;
  const int32_t inRectangle = regionIsPoint(c->region) ? 0 : 1;
  for (int32_t i = 0; i < s.numberOfEyes && i < kDRcandidateCount && list[i].count != 0; ++i) {
    // List positions are relative to the detection window and are scaled into the fix window:
    // column 20 at scale 2 becomes 40. The clamp keeps the bit lookup inside the plane.
    int32_t x = static_cast<int32_t>(list[i].bestX * c->scaleX), y = static_cast<int32_t>(list[i].bestY * c->scaleY);
    if (x >= w) x = w - 1;
    if (y >= h) y = h - 1;
    // The scaled position is only approximate, so it may miss the red area at this resolution. The
    // nearest red pixel within the search size replaces it, and an eye without one is skipped
    // rather than failing the whole fix.
    if (!DRplaneGetBitFast(red, x, y)) {
      if ((status = DRplaneNearestSet(red, s.fixSearchSize, &x, &y)) != kDRok) return status;
      if (x < 0) continue;
    }
    DRredCandidate cand;
    bind(cand, &s, image, c->fixImage, w, h, inRectangle);
    status = DRgrowCandidate(grown, red, frontier, x, y, DRgrowAll, &cand);
    // Grown apart first, so that a region failing the shape test leaves the
    // regions kept before it untouched.
    DRplaneFill(one, 0);
    if (status == kDRok) status = DRgrowCandidate(one, grown, frontier, cand.bestX, cand.bestY, DRgrowSimilar, &cand);
    if (status != kDRok) return status;
    if (s.ignoreShape || DRcandidateShapeOk(&cand)) {
      kept[found++] = cand;
      DRplaneCombine(final, final, one, 7);
    }
  }
  // With no eye confirmed the samples are unchanged, and fix writes them back as they were read.
  if (found == 0) return kDRok;
  // Planes 5 to 7 still hold the growths, and recolour reuses 4 to 6. Plane 3, the finished map,
  // is left out of the clearing.
  if ((status = DRplaneArrayClear(&t, 4, 7)) != kDRok) return status;
  return recolour(c, final, kept, found);
}

// A smaller fix image gets each block's share of defect pixels as grey.
int32_t fixReduced(DRcontext* c) {
  DRbufferTable& t = c->fixWork;
  const DRbitPlane* map = c->classMap;
  // Detection pixels per fix pixel, rounded to the nearest whole number: a scale of 0.25 gives
  // blocks 4 wide.
  const int32_t dx = static_cast<int32_t>(std::floor(1.0 / c->scaleX + 0.5));
  const int32_t dy = static_cast<int32_t>(std::floor(1.0 / c->scaleY + 0.5));
  if (dx < 1 || dy < 1) return kDRbadArgument;
  const int32_t w = t.workWidth, h = t.workHeight, n = w * h;
  int16_t* image = samples(t, 0);
  const double body = c->redEye.bodyLightnessFactor;
  // Only whole blocks are visited; a remainder at the right or bottom edge of the map has no
  // effect.
  for (int32_t by = 0; by + dy <= map->height; by += dy)
    for (int32_t bx = 0; bx + dx <= map->width; bx += dx) {
      int32_t k = 0;
      DRplaneCountRect(map, bx, by, bx + dx - 1, by + dy - 1, &k);
      const int32_t fx = bx / dx, fy = by / dy;
      if (k == 0 || fx >= w || fy >= h) continue;
      const int32_t i = fy * w + fx;
      // Uses the usual luma weights for red, green and blue; the planes lie n samples apart.
      double grey = 0.299 * image[i] + 0.587 * image[n + i] + 0.114 * image[2 * n + i];
      grey = grey < 0 ? 0 : grey > 65535 ? 65535 : grey;
      // The darkening follows the defect share of the block. With body 0.5, 8 of 16 pixels set and
      // grey 120, the factor is 1 - 0.5 * 8 / 16 = 0.75 and the result 90; a fully covered block
      // gets the body factor itself.
      const int16_t v = static_cast<int16_t>(std::floor(grey * (1 - (1 - body) * k / (dx * dy)) + 0.5));
      image[i] = image[n + i] = image[2 * n + i] = v;
    }
  return kDRok;
}

// ---- the eleven operations ----

int32_t fixGeometry(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRrect& r = c->region;
  DRredEyeSettings& s = c->redEye;
  DRrect& f = c->fixRegion;
  if (!c->rescaled) {
    f = r;
    c->scaleX = c->scaleY = 1.0f;
    c->fixWork.workWidth = c->detectWork.workWidth;
    c->fixWork.workHeight = c->detectWork.workHeight;
    s.fixSearchSize = s.detSearchSize;
    return kDRok;
  }
  c->scaleX = static_cast<float>(c->fixImage.width) / static_cast<float>(c->detectImage.width);
  c->scaleY = static_cast<float>(c->fixImage.height) / static_cast<float>(c->detectImage.height);
  // A positive factor multiplies and a negative one divides. Zero on either axis, or one axis
  // growing while the other shrinks, is refused below.
  const int32_t kx = DRintegerScaleFactor(c->scaleX), ky = DRintegerScaleFactor(c->scaleY);
  const int32_t rw = r.right - r.left + 1, rh = r.bottom - r.top + 1;
  int32_t ww = 0, wh = 0;
  // With factor 2, columns 10 to 19 become 20 to 39; with -2 they become 5 to 9.
  if (kx > 0 && ky > 0) {
    f.left = kx * r.left, f.top = ky * r.top;
    ww = kx * rw, wh = ky * rh;
  } else if (kx < 0 && ky < 0) {
    f.left = r.left / -kx, f.top = r.top / -ky;
    ww = rw / -kx, wh = rh / -ky;
  } else {
    return kDRbadArgument;
  }
  // The side must be odd to have a centre pixel. At scale 2 and search size 30 it is 2 * 61 = 122,
  // raised to 123, which gives a half size of 61. The horizontal scale serves both axes.
  int32_t side = static_cast<int32_t>(c->scaleX * (2 * s.detSearchSize + 1));
  if (side % 2 == 0) ++side;
  s.fixSearchSize = side / 2;
  // A point stays one pixel, but its work area is the full square; fix clips it at the image edges
  // later.
  if (regionIsPoint(r)) {
    f.right = f.left, f.bottom = f.top;
    ww = wh = side;
  } else {
    f.right = f.left + ww - 1, f.bottom = f.top + wh - 1;
  }
  c->fixWork.workWidth = ww;
  c->fixWork.workHeight = wh;
  return kDRok;
}

int32_t detect(DRcontext* c, void* pixels) {
  if (!c || !pixels) return kDRbadArgument;
  if (c->region.left < 0) return kDRwrongState;
  DRbufferTable& t = c->detectWork;
  const int32_t status = regionIsPoint(c->region) ? pointSearch(c, pixels) : rectangleSearch(c, pixels);
  if (status != kDRok) return status;
  // Flags the samples, the red map and the first growth for release. Buffers 3 and 5 must stay,
  // because fix reads the class map and the eye list from them.
  for (int32_t i = 0; i < 6; ++i) t.freeAfter[i] = i < 3 ? 1 : 0;
  c->classMap = plane(t, 3);
  return kDRok;
}

int32_t fix(DRcontext* c, void* pixels) {
  if (!c || !pixels) return kDRbadArgument;
  DRbufferTable& t = c->fixWork;
  // Returns past the argument check go through here, so the work buffers are flagged for release
  // after a failure too.
  auto done = [&](int32_t status) {
    for (int32_t i = 0; i < t.count && i < kDRmaxBuffers; ++i) t.freeAfter[i] = 1;
    return status;
  };
  const DRredCandidate* list = candidates(c->detectWork);
  if (!list || !c->classMap) return done(kDRwrongState);
  if (list[0].count == 0) return done(kDRok);
  const DRrect& r = c->region;
  const bool point = r.left == r.right || r.top == r.bottom;
  // A rectangle is taken as it is, with half size 0; a point is widened by the search size. The
  // region corners can be compared singly because setRegion refuses lines.
  const Window win = around(c->fixRegion, point ? c->redEye.fixSearchSize : 0, c->fixImage.width,
                            c->fixImage.height);
  t.workWidth = win.width();
  t.workHeight = win.height();
  if (c->fixImage.colourEncoding == kDRencodingQuillYcc) bytesRange(c->fixImage);
  int16_t* image = samples(t, 0);
  int32_t status = DRimportRect(c, image, 0, 0, t.workWidth, t.workHeight, pixels, win.x0, win.y0, t.workWidth,
                                t.workHeight);
  if (status != kDRok) return done(status);
  const bool smaller = c->fixImage.width < c->detectImage.width && c->fixImage.height < c->detectImage.height;
  if (!c->rescaled || !smaller) {
    if ((status = DRplaneArrayCreate(&t, 2, 7)) != kDRok) return done(status);
  }
  if (!c->rescaled) {
    // The class map is used pixel for pixel here, so a window of another size would shift the
    // eyes.
    if (c->classMap->width != t.workWidth || c->classMap->height != t.workHeight) return done(kDRwrongState);
    status = recolour(c, c->classMap, list, c->redEye.numberOfEyes);
  } else if (!smaller) {
    status = fixEnlarged(c, list);
  } else {
    status = fixReduced(c);
  }
  if (status != kDRok) return done(status);
  // Reached only on success: a failed fix returns before anything is exported. The window is the
  // one imported above.
  status = DRexportRect(c, pixels, win.x0, win.y0, image, 0, 0, t.workWidth, t.workHeight, t.workWidth,
                        t.workHeight);
  return done(status);
}

int32_t classMap(DRcontext* c, DRbitPlane** out) { return DRcopyClassMap(c, 4, out); }

int32_t setRegion(DRcontext* c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t status = DRcheckRegion(c, left, top, right, bottom);
  if (status != kDRok) return status;
  // Exactly one pair of equal edges is a line, such as 5,5 to 5,9, and is neither a point nor an
  // area. Nothing is stored until both checks have passed.
  if ((left == right) != (top == bottom)) return kDRlineRegion;
  c->region = {left, top, right, bottom};
  if (left == right) {
    // A click means one eye, and the work window follows from the search size: 30 gives 61.
    c->redEye.numberOfEyes = 1;
    c->detectWork.workWidth = c->detectWork.workHeight = 2 * c->redEye.detSearchSize + 1;
  } else {
    c->detectWork.workWidth = right - left + 1;
    c->detectWork.workHeight = bottom - top + 1;
  }
  return kDRok;
}

int32_t defaults(DRcontext* c) {
  if (!c) return kDRbadArgument;
  // The values are positional, so they depend on the order of the fields in DRredEyeSettings.
  c->redEye = DRredEyeSettings{1, 1.6f, 2, 0, 0, 1, 0, -1.0f, 30, 0.5f, 0.7f, 0, 0.0f};
  return kDRok;
}

// A side below the minimum is replaced by 1/32 of the image's shorter side, but not less than 61.
// A shorter side of 3200 gives 100, made odd as 101 and stored as half size 50; one of 1000 gives
// 31 and so 61.
int32_t tuneSearchSide(DRcontext* c, int32_t side) {
  if (side < kMinSearchSide) {
    const int32_t shorter = c->detectImage.width < c->detectImage.height ? c->detectImage.width : c->detectImage.height;
    const int32_t fromImage = static_cast<int32_t>(shorter * 0.03125);
    side = fromImage > kMinSearchSide ? fromImage : kMinSearchSide;
  }
  if (side % 2 == 0) ++side;
  const DRrect& r = c->region;
  // A region already set gets its work size renewed, so the side may be tuned before or after the
  // region. Without a region only the search size changes.
  if (regionIsPoint(r)) {
    c->redEye.numberOfEyes = 1;
    c->detectWork.workWidth = c->detectWork.workHeight = side;
  } else if (r.left >= 0) {
    c->detectWork.workWidth = r.right - r.left + 1;
    c->detectWork.workHeight = r.bottom - r.top + 1;
  }
  c->redEye.detSearchSize = side / 2;
  return kDRok;
}

int32_t tune(DRcontext* c, int32_t tag, void* value) {
  if (!c || !value) return kDRbadArgument;
  DRredEyeSettings& s = c->redEye;
  // The same four bytes are read both ways, and the tag decides which reading counts.
  const int32_t i = *static_cast<const int32_t*>(value);
  const float f = *static_cast<const float*>(value);
  // A refused value leaves the field as it was. A float that is not a number fails the range
  // comparisons and is refused as well.
  auto store = [](bool ok, auto& field, auto v) {
    if (!ok) return kDRbadArgument;
    field = v;
    return kDRok;
  };
  switch (tag) {
    // Both types pass validation, so both are taken here too.
    case kDRredEyeTagType: return store(i == 0 || i == 1, s.type, i);
    case kDRredEyeTagRedRatio: return store(f >= 1.0f && f <= 3.0f, s.redRatio, f);
    case kDRredEyeTagNumEyes: return store(i == 1 || i == 2, s.numberOfEyes, i);
    case kDRredEyeTagIgnoreShape: return store(true, s.ignoreShape, i);
    case kDRredEyeTagModifyArea: return store(i >= -100 && i <= 100, s.modifyAreaPercent, i);
    case kDRredEyeTagCenterWeight: return store(i >= 1 && i <= 100, s.centerWt, i);
    case kDRredEyeTagCalcRatio:
      // -1 withdraws the request; 5 to 95 is the share of pixels in percent. The 0 in calcRatio
      // marks a pending request, which ratios later overwrites with the result.
      if (i == -1) {
        s.area = 0;
        s.calcRatio = -1.0f;
        return kDRok;
      }
      if (i < 5 || i > 95) return kDRbadArgument;
      s.area = i;
      s.calcRatio = 0.0f;
      return kDRok;
    case kDRredEyeTagSearchSide: return tuneSearchSide(c, i);
    case kDRredEyeTagBodyLightness: return store(f >= 0.0f && f <= 1.0f, s.bodyLightnessFactor, f);
    case kDRredEyeTagBorderLightness: return store(f >= 0.0f && f <= 1.0f, s.borderLightnessFactor, f);
    // Tags not listed here are accepted without effect.
    default: return kDRok;
  }
}

int32_t validateDetect(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRredEyeSettings& s = c->redEye;
  // Accepts the two states tune can set: no request, or a pending one with a valid share.
  const bool ratioOk = s.calcRatio == -1.0f || (s.calcRatio == 0.0f && s.area >= 5 && s.area <= 95);
  const bool ok = (s.type == 0 || s.type == 1) && s.redRatio >= 1.0f && s.redRatio <= 3.0f &&
                  (s.numberOfEyes == 1 || s.numberOfEyes == 2) && s.modifyAreaPercent >= -100 &&
                  s.modifyAreaPercent <= 100 && s.centerWt >= 1 && s.centerWt <= 100 && ratioOk;
  return ok ? kDRok : kDRwrongState;
}

// Checks only the two lightness factors, the settings handed on to the recolouring.
int32_t validateFix(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRredEyeSettings& s = c->redEye;
  const bool ok = s.bodyLightnessFactor >= 0.0f && s.bodyLightnessFactor <= 1.0f &&
                  s.borderLightnessFactor >= 0.0f && s.borderLightnessFactor <= 1.0f;
  return ok ? kDRok : kDRwrongState;
}

} // namespace DRredEyeFrontEndFile

// The entries are matched by position, so their order must be that of the members of DRcallbacks.
const DRcallbacks DRredEyeCallbacks = {
    DRredEyeFrontEndFile::fixGeometry, DRredEyeFrontEndFile::bufferNeeds, DRcheckBuffersAgainstNeeds,
    DRredEyeFrontEndFile::detect,      DRredEyeFrontEndFile::fix,         DRredEyeFrontEndFile::classMap,
    DRredEyeFrontEndFile::setRegion,   DRredEyeFrontEndFile::defaults,    DRredEyeFrontEndFile::tune,
    DRredEyeFrontEndFile::validateDetect, DRredEyeFrontEndFile::validateFix};

// The inverse of the halving in tuneSearchSide: half size 30 gives 61. For null settings the
// status code comes back in place of a side.
int32_t DRredEyeSearchSide(const DRredEyeSettings* settings) {
  if (!settings) return kDRbadArgument;
  return 2 * settings->detSearchSize + 1;
}
