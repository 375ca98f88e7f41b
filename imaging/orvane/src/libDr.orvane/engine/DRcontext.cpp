/*
 * Runs the life of a detection and fix context: set-up, region, tuning, the two passes and
 * release. The work specific to a defect type goes through the callback table copied into the
 * context, while this code checks arguments, tracks the state and manages buffers. State 0 follows
 * DRinitDetect and state 1 follows DRinitFix, which needs a context already set up for detection.
 * Each pass has its own buffer table, filled by the engine or by the caller according to its
 * ownership flag, and the class map points into the detection table.
 */
#include "DRcontext.h"

#include "DRstatus.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace DRcontextFile {

// Zero bytes still ask calloc for one, so there a null result means failure and not an empty
// buffer.
void* allocateBuffer(const DRcontext* c, int32_t bytes) {
  if (bytes < 0) return nullptr;
  if (c->allocator) return c->allocator->allocate(c->allocator->user, bytes);
  return std::calloc(bytes > 0 ? static_cast<size_t>(bytes) : 1, 1);
}

// The choice between allocator and free is made anew here, so the context's allocator must not
// change while engine-owned buffers are held.
void releaseBuffer(const DRcontext* c, void* buffer) {
  if (!buffer) return;
  if (c->allocator)
    c->allocator->release(c->allocator->user, buffer);
  else
    std::free(buffer);
}

// Pointers are nulled as they are released, so a second call on the same table does nothing. The
// count stays.
void releaseTable(const DRcontext* c, DRbufferTable& t) {
  for (int32_t i = 0; i < t.count && i < kDRmaxBuffers; ++i) {
    releaseBuffer(c, t.buffers[i]);
    t.buffers[i] = nullptr;
  }
}

// Forgets the pointers without releasing them; the table's work size is left alone.
void clearTable(DRbufferTable& t, int32_t count) {
  t.count = count;
  std::memset(t.sizes, 0, sizeof t.sizes);
  std::memset(t.buffers, 0, sizeof t.buffers);
  std::memset(t.freeAfter, 0, sizeof t.freeAfter);
}

// The argument checks and stores shared by both set-ups.
int32_t storeGeometry(DRimageGeometry& g, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bitDepth,
                      int32_t band0Offset, int32_t band1Offset, int32_t band2Offset, int32_t pixelStride,
                      int32_t linePadding, int32_t colourEncoding) {
  // Fields are stored as the checks go along, so a refused call leaves the record partly filled.
  if (width < 1) return kDRbadArgument;
  g.width = width;
  if (height < 1) return kDRbadArgument;
  g.height = height;
  g.layout = 1;
  // Only one- and two-byte samples can be read.
  if (bytesPerSample < 1 || bytesPerSample > 2) return kDRbadArgument;
  g.bytesPerSample = bytesPerSample;
  // Samples go through signed 16-bit work planes: 16-bit data would turn
  // negative above 32767, so at most 15 bits are taken.
  if (bitDepth < 1 || bitDepth > 15) return kDRbadArgument;
  g.bitDepth = bitDepth;
  // Largest sample value of the depth: 8 bits give 255, 12 bits give 4095.
  const int32_t top = (1 << bitDepth) - 1;
  g.bandMin0 = g.bandMin1 = g.bandMin2 = 0;
  g.bandMax0 = g.bandMax1 = g.bandMax2 = top;
  if (band0Offset < 0) return kDRbadArgument;
  g.bandOffset0 = band0Offset;
  if (band1Offset < 0) return kDRbadArgument;
  g.bandOffset1 = band1Offset;
  if (band2Offset < 0) return kDRbadArgument;
  g.bandOffset2 = band2Offset;
  if (pixelStride < 1) return kDRbadArgument;
  g.pixelStride = pixelStride;
  if (linePadding < 0) return kDRbadArgument;
  g.linePadding = linePadding;
  if (colourEncoding != kDRencodingRgb && colourEncoding != kDRencodingQuillYcc && colourEncoding != kDRencodingHooks)
    return kDRbadArgument;
  // This encoding is taken at 8 bits only, and its bands get a signed range wider than the
  // samples, replacing the 0..top set above.
  if (colourEncoding == kDRencodingQuillYcc) {
    if (bitDepth != 8) return kDRbadArgument;
    g.bandMin0 = g.bandMin1 = g.bandMin2 = -345;
    g.bandMax0 = g.bandMax1 = g.bandMax2 = 566;
  }
  g.colourEncoding = colourEncoding;
  return kDRok;
}

// Buffers of one pass: allocated by the engine from the front end's needs,
// or the caller's checked and cleared.
int32_t prepareBuffers(DRcontext* c, DRbufferTable& t, int32_t owns) {
  if (owns == 1) {
    // Whatever an earlier pass of this set-up still holds would otherwise be
    // lost when the table is filled anew.
    releaseTable(c, t);
    // The class map lies in a detection buffer just released, so the pointer must go with it.
    if (&t == &c->detectWork) c->classMap = nullptr;
    int32_t count = 0;
    int32_t sizes[kDRmaxBuffers] = {};
    const int32_t status = c->callbacks.bufferNeeds(c, &count, sizes);
    if (status != kDRok) return status;
    if (count < 0 || count > kDRmaxBuffers) return kDRbadArgument;
    // Buffers are collected locally and enter the table only once all exist. If one allocation
    // fails, the earlier ones are released and the table keeps no half-filled set.
    void* buffers[kDRmaxBuffers] = {};
    for (int32_t i = 0; i < count; ++i) {
      buffers[i] = allocateBuffer(c, sizes[i]);
      if (!buffers[i]) {
        for (int32_t k = 0; k < i; ++k) releaseBuffer(c, buffers[k]);
        return kDRoutside;
      }
    }
    t.count = count;
    for (int32_t i = 0; i < count; ++i) {
      t.sizes[i] = sizes[i];
      t.buffers[i] = buffers[i];
    }
    return kDRok;
  }
  // The caller's buffers stay the caller's, but each pass zeroes them up to their stated size, so
  // nothing kept in them survives into the next pass.
  const int32_t status = c->callbacks.checkBuffers(c, t.count, t.sizes);
  if (status != kDRok) return status;
  for (int32_t i = 0; i < t.count && i < kDRmaxBuffers; ++i)
    if (t.buffers[i]) std::memset(t.buffers[i], 0, static_cast<size_t>(t.sizes[i]));
  return kDRok;
}

// Buffers whose flag is not 1 stay until DRrelease or the next pass of the same kind, which is how
// results remain readable after a pass.
void releaseFlagged(const DRcontext* c, DRbufferTable& t) {
  for (int32_t i = 0; i < t.count && i < kDRmaxBuffers; ++i) {
    if (t.freeAfter[i] != 1) continue;
    releaseBuffer(c, t.buffers[i]);
    t.buffers[i] = nullptr;
  }
}

// Integer enlargement (positive) or reduction (negative) factor of a scale,
// 0 when it is neither within 0.001.
int32_t integerFactor(float scale) {
  // 3.0 gives 3 and 0.5 gives -2. For 0.3333 the inverse is 3.0003, close enough for -3, while
  // 0.333 gives 3.003 and so 0, as does 1.5.
  const double s = scale;
  const double k = std::floor(s + 0.5);
  if (k >= 1 && std::fabs(s - k) <= 0.001) return static_cast<int32_t>(k);
  const double inv = 1.0 / s;
  const double d = std::floor(inv + 0.5);
  if (d >= 1 && std::fabs(inv - d) <= 0.001) return -static_cast<int32_t>(d);
  return 0;
}

} // namespace DRcontextFile

int32_t DRselectCallbacks(int32_t defectType, DRcallbacks* out) {
  const DRcallbacks* table = DRfrontEnd(defectType);
  if (!table || !out) return kDRbadArgument;
  *out = *table;
  return kDRok;
}

int32_t DRinitDetectWith(DRcontext* context, const DRcallbacks* operations, int32_t width, int32_t height,
                         int32_t bytesPerSample, int32_t bitDepth, int32_t band0Offset, int32_t band1Offset,
                         int32_t band2Offset, int32_t pixelStride, int32_t linePadding, int32_t ownBuffers,
                         int32_t colourEncoding) {
  using namespace DRcontextFile;
  if (!context) return kDRbadArgument;
  // Wipes everything the context held, including an allocator and buffer pointers, so an allocator
  // has to be put in after this call and old buffers released before it.
  std::memset(context, 0, sizeof *context);
  if (!operations) return kDRbadArgument;
  context->callbacks = *operations;
  const int32_t status = storeGeometry(context->detectImage, width, height, bytesPerSample, bitDepth, band0Offset,
                                       band1Offset, band2Offset, pixelStride, linePadding, colourEncoding);
  if (status != kDRok) return status;
  if (ownBuffers != 0 && ownBuffers != 1) return kDRbadArgument;
  context->detectOwnsBuffers = ownBuffers;
  clearTable(context->detectWork, 0);
  context->region = {-1, -1, -1, -1};
  context->state = 0;
  // Runs last so that the type's defaults can rely on the stored geometry and replace the region.
  return context->callbacks.defaults(context);
}

int32_t DRinitDetect(DRcontext* context, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bitDepth,
                     int32_t band0Offset, int32_t band1Offset, int32_t band2Offset, int32_t pixelStride,
                     int32_t linePadding, int32_t defectType, int32_t ownBuffers, int32_t colourEncoding) {
  // A defect type without a table arrives as null and is refused there, after the context has been
  // cleared.
  return DRinitDetectWith(context, DRfrontEnd(defectType), width, height, bytesPerSample, bitDepth, band0Offset,
                          band1Offset, band2Offset, pixelStride, linePadding, ownBuffers, colourEncoding);
}

int32_t DRinitFixWith(DRcontext* context, const DRcallbacks* operations, int32_t width, int32_t height,
                      int32_t bytesPerSample, int32_t bitDepth, int32_t band0Offset, int32_t band1Offset,
                      int32_t band2Offset, int32_t pixelStride, int32_t linePadding, int32_t ownBuffers,
                      int32_t colourEncoding) {
  using namespace DRcontextFile;
  if (!context) return kDRbadArgument;
  // Hooks are dropped before the other checks, so even a refused call removes them and they must
  // be set after it.
  context->importHook = nullptr;
  context->exportHook = nullptr;
  // The fix belongs to the type that detected.
  if (!operations || operations->detect != context->callbacks.detect) return kDRbadArgument;
  int32_t status = storeGeometry(context->fixImage, width, height, bytesPerSample, bitDepth, band0Offset, band1Offset,
                                 band2Offset, pixelStride, linePadding, colourEncoding);
  if (status != kDRok) return status;
  if (ownBuffers != 0 && ownBuffers != 1) return kDRbadArgument;
  context->fixOwnsBuffers = ownBuffers;
  // Compares whole image sizes; DRsharedFixGeometry derives the scale factors only when they
  // differ.
  context->rescaled = (width == context->detectImage.width && height == context->detectImage.height) ? 0 : 1;
  clearTable(context->fixWork, kDRmaxBuffers);
  // The state changes before validation, so after a refused validateFix the context is already in
  // the fix state and DRtune can supply other values and validate again.
  context->state = 1;
  status = context->callbacks.validateFix(context);
  if (status != kDRok) return status;
  return context->callbacks.fixGeometry(context);
}

int32_t DRinitFix(DRcontext* context, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bitDepth,
                  int32_t band0Offset, int32_t band1Offset, int32_t band2Offset, int32_t pixelStride,
                  int32_t linePadding, int32_t defectType, int32_t ownBuffers, int32_t colourEncoding) {
  return DRinitFixWith(context, DRfrontEnd(defectType), width, height, bytesPerSample, bitDepth, band0Offset,
                       band1Offset, band2Offset, pixelStride, linePadding, ownBuffers, colourEncoding);
}

int32_t DRsetRegion(DRcontext* context, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return context->callbacks.setRegion(context, left, top, right, bottom);
}

// Takes pairs of tag and value ended by a tag of 0. Without that 0 the loop would read past the
// arguments.
int32_t DRtune(DRcontext* context, ...) {
  if (!context) return kDRbadArgument;
  va_list args;
  va_start(args, context);
  for (;;) {
    const int32_t tag = va_arg(args, int32_t);
    if (tag == 0) break;
    int32_t asInt = 0;
    float asFloat = 0.0f;
    void* value;
    // Bit 0x100 of the tag tells the type of the value: set means int32_t, clear means floating
    // point. A float passed through an ellipsis arrives as double, so it must be read as one.
    if (tag & 0x100) {
      asInt = va_arg(args, int32_t);
      value = &asInt;
    } else {
      asFloat = static_cast<float>(va_arg(args, double));
      value = &asFloat;
    }
    const int32_t status = context->callbacks.tune(context, tag, value);
    // Pairs before the refused one have already been handed to the callback, and the final
    // validation is skipped.
    if (status != kDRok) {
      va_end(args);
      return status;
    }
  }
  va_end(args);
  // Validation runs once over the whole set of values, not after each one. In the fix state the
  // geometry is derived again as well, since tuning may have changed what it depends on.
  if (context->state == 0) return context->callbacks.validateDetect(context);
  if (context->state == 1) {
    const int32_t status = context->callbacks.validateFix(context);
    if (status != kDRok) return status;
    return context->callbacks.fixGeometry(context);
  }
  return kDRwrongState;
}

int32_t DRdetect(DRcontext* context, void* pixels) {
  using namespace DRcontextFile;
  if (!context || !pixels) return kDRbadArgument;
  int32_t status = prepareBuffers(context, context->detectWork, context->detectOwnsBuffers);
  if (status != kDRok) return status;
  status = context->callbacks.detect(context, pixels);
  // A failed detection gives back all engine-owned buffers and the class map; a successful one
  // gives back only the flagged ones, so the map can still be read.
  if (context->detectOwnsBuffers == 1) {
    if (status != kDRok) {
      releaseTable(context, context->detectWork);
      context->classMap = nullptr;
    } else {
      releaseFlagged(context, context->detectWork);
    }
  }
  return status;
}

int32_t DRfix(DRcontext* context, void* pixels) {
  using namespace DRcontextFile;
  if (!context || !pixels) return kDRbadArgument;
  int32_t status = prepareBuffers(context, context->fixWork, context->fixOwnsBuffers);
  if (status != kDRok) return status;
  status = context->callbacks.fix(context, pixels);
  // Flagged buffers go whether or not the fix succeeded; the others wait for DRrelease or the next
  // fix.
  if (context->fixOwnsBuffers == 1) releaseFlagged(context, context->fixWork);
  return status;
}

int32_t DRgetClassMap(DRcontext* context, DRbitPlane** out) { return context->callbacks.classMap(context, out); }

// Succeeds only when the engine owned at least one of the tables in use. When the caller supplied
// them all there is nothing to release, and kDRsizeMismatch is returned.
int32_t DRrelease(DRcontext* context) {
  using namespace DRcontextFile;
  if (!context) return kDRbadArgument;
  if (context->state != 0 && context->state != 1) return kDRwrongState;
  bool freedFix = false;
  // The fix table counts only in state 1, because before DRinitFix it has not been set up.
  if (context->state == 1 && context->fixOwnsBuffers == 1) {
    releaseTable(context, context->fixWork);
    freedFix = true;
  }
  if (context->detectOwnsBuffers == 1) {
    releaseTable(context, context->detectWork);
    // The class map lay in a detection buffer.
    context->classMap = nullptr;
    return kDRok;
  }
  return freedFix ? kDRok : kDRsizeMismatch;
}

int32_t DRqueryPoint(const DRbitPlane* plane, int32_t x, int32_t y, int32_t* out) {
  if (!plane || !out) return kDRbadArgument;
  return DRplaneGetBit(plane, x, y, out);
}

int32_t RedEyeGetParameters(const DRcontext* context, DRredEyeSettings* out) {
  if (!context || !out) return kDRbadArgument;
  *out = context->redEye;
  return kDRok;
}

// Compares buffers by index with what the front end would ask for itself. More or larger buffers
// are fine; one too small, or too few, gives kDRoutside.
int32_t DRcheckBuffersAgainstNeeds(DRcontext* context, int32_t count, const int32_t* sizes) {
  if (!context || !sizes || !context->callbacks.bufferNeeds) return kDRbadArgument;
  int32_t want = 0, wanted[kDRmaxBuffers] = {};
  const int32_t status = context->callbacks.bufferNeeds(context, &want, wanted);
  if (status != kDRok) return status;
  if (count < want) return kDRoutside;
  for (int32_t i = 0; i < want; ++i)
    if (sizes[i] < wanted[i]) return kDRoutside;
  return kDRok;
}

int32_t DRcopyClassMap(DRcontext* context, int32_t copyBuffer, DRbitPlane** out) {
  if (!context || !out) return kDRbadArgument;
  if (context->state != 0 && context->state != 1) return kDRwrongState;
  const DRbufferTable& t = context->detectWork;
  const DRbitPlane* map = context->classMap;
  // The copy buffer must have outlived the detection pass: one flagged for release is null by now
  // and leads to kDRwrongState.
  DRbitPlane* copy = copyBuffer < t.count ? static_cast<DRbitPlane*>(t.buffers[copyBuffer]) : nullptr;
  if (!map || !copy) return kDRwrongState;
  // The target must already hold a plane of the work size, since its own dimensions are read
  // before anything is copied.
  if (map->width != t.workWidth || map->height != t.workHeight || copy->width != t.workWidth ||
      copy->height != t.workHeight)
    return kDRwrongState;
  const int32_t status = DRplaneCopy(copy, map);
  if (status != kDRok) return status;
  *out = copy;
  return kDRok;
}

int32_t DRintegerScaleFactor(float scale) { return DRcontextFile::integerFactor(scale); }

int32_t DRcheckRegion(const DRcontext* context, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!context) return kDRbadArgument;
  if (context->state != 0) return kDRwrongState;
  const DRimageGeometry& g = context->detectImage;
  // Bounds are inclusive, so a width of 100 allows right up to 99, and left == right is a region
  // one pixel wide. The state check above means a region can be checked only before DRinitFix.
  if (left < 0 || right < left || right >= g.width || top < 0 || bottom < top || bottom >= g.height)
    return kDRbadArgument;
  return kDRok;
}

int32_t DRsharedFixGeometry(DRcontext* context) {
  if (!context) return kDRbadArgument;
  DRrect& f = context->fixRegion;
  const DRrect& r = context->region;
  if (!context->rescaled) {
    f = r;
    context->scaleX = context->scaleY = 1.0f;
  } else {
    context->scaleX = static_cast<float>(context->fixImage.width) / static_cast<float>(context->detectImage.width);
    context->scaleY = static_cast<float>(context->fixImage.height) / static_cast<float>(context->detectImage.height);
    const int32_t kx = DRcontextFile::integerFactor(context->scaleX);
    const int32_t ky = DRcontextFile::integerFactor(context->scaleY);
    if (kx > 0 && ky > 0) {
      // Edges are inclusive, hence the + 1 and - 1: a factor of 2 turns 10..19 into 20..39, twice
      // as many pixels.
      f = {kx * r.left, ky * r.top, kx * (r.right + 1) - 1, ky * (r.bottom + 1) - 1};
    } else if (kx < 0 && ky < 0) {
      // The size is divided on its own and added to the divided left edge: 11..20 reduced by 2
      // starts at 5, holds 10 / 2 = 5 pixels and ends at 9.
      const int32_t dx = -kx, dy = -ky;
      f = {r.left / dx, r.top / dy, (r.right - r.left + 1) / dx + r.left / dx - 1,
           (r.bottom - r.top + 1) / dy + r.top / dy - 1};
    } else {
      // Reached when an axis has no integer factor, or when one axis is reduced while the other is
      // enlarged or unchanged. Different factors in the same direction, such as 2 and 3, are
      // accepted.
      return kDRbadArgument;
    }
  }
  context->fixWork.workWidth = f.right - f.left + 1;
  context->fixWork.workHeight = f.bottom - f.top + 1;
  return kDRok;
}

int32_t DustGetParameterSet(int32_t dustType, int32_t preset, DRdustSettings* out) {
  // Bad arguments are refused before anything is written, so the output keeps its old values.
  if (!out || dustType < 0 || dustType > 2 || preset < 1 || preset > 3) return kDRbadArgument;
  *out = DRdustSettings{dustType, 200, 100, -1, -1, 11, 0.4f, 4.0f, 4.0f, 3, 5, 5, 6, 48};
  // Preset 1 is the base set as it stands; the other two change just two fields each.
  if (preset == 2) {
    out->filterSize = 45;
    out->naveNum = 810;
  } else if (preset == 3) {
    out->darkStdDev = 2.0f;
    out->lightStdDev = 2.0f;
  }
  return kDRok;
}

int32_t DateGetParameterSet(DRdateSettings* out) {
  // The values are positional, so their order has to follow the field order of DRdateSettings.
  if (!out) return kDRbadArgument;
  *out = DRdateSettings{1, 1, -1, -1, -1, 50, 5, 2, 5, 5, 6, 23, 23, 64, 0.75, 5, 0,
                        0.1, 0.07, 0.9, 0.2, 0.25, 0.9, 0.5, 0.5};
  return kDRok;
}

int32_t BlemishGetParameterSet(DRblemishSettings* out) {
  // As with the date set, a field added or moved in the struct shifts the values after it.
  if (!out) return kDRbadArgument;
  *out = DRblemishSettings{300, 27, 0, 60, 96, 41, 1, 5, 5, 6, 50, 128, 0.7,
                           50, 96, 160, 205, 15, 15, 1, 75, 5, 64, 0, 0};
  return kDRok;
}
