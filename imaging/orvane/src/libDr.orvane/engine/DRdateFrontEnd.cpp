/*
 * Plugs the date defect into the engine through a table of operations. Detection turns the region
 * into display samples, folds them into one imprint plane and has DRdateLocate mark the characters
 * in a bit plane, which becomes the context's class map. The fix brings that map to the work size
 * of the fix, fills the marked pixels in one of two ways and writes the rectangle back. Both
 * passes share the context's date settings and class map, so detection has to succeed first. A
 * picture without a date leaves an empty map, which the fix passes over.
 */
#include "DRdateFrontEnd.h"

#include "DRsettingChecks.h"

#include "DRblemishFrontEnd.h"

#include "DRdateLocate.h"
#include "DRfill.h"
#include "DRmorphology.h"
#include "DRpixels.h"
#include "DRstatus.h"

#include <cstring>

namespace DRdateFrontEndFile {

DRbitPlane* plane(DRbufferTable& t, int32_t i) { return static_cast<DRbitPlane*>(t.buffers[i]); }
int16_t* samples(DRbufferTable& t, int32_t i) { return static_cast<int16_t*>(t.buffers[i]); }


// Gives the sizes in bytes for detection in state 0 and for the fix otherwise. The position of an
// entry is the buffer number that detect and fix use, so the three must change together.
int32_t bufferNeeds(DRcontext* c, int32_t* count, int32_t* sizes) {
  if (!c || !count || !sizes) return kDRbadArgument;
  std::memset(sizes, 0, sizeof(int32_t) * kDRmaxBuffers);
  if (c->state == 0) {
    const int32_t w = c->detectWork.workWidth, h = c->detectWork.workHeight;
    *count = 6;
    // Six bytes a pixel hold three bands of 16-bit samples: a 100 x 50 region needs 30000 bytes
    // for each buffer.
    sizes[0] = sizes[1] = w * h * 6;
    sizes[2] = w * h * 2;
    // Two int32_t arrays as long as the longer side, because the text may run either way: 100 x 50
    // gives 800 bytes.
    sizes[3] = (w > h ? w : h) * 8;
    sizes[4] = sizes[5] = DRplaneBufferSize(w, h);
    return kDRok;
  }
  const int32_t w = c->fixWork.workWidth, h = c->fixWork.workHeight;
  *count = 5;
  sizes[0] = sizes[1] = w * h * 6;
  sizes[2] = sizes[3] = sizes[4] = DRplaneBufferSize(w, h);
  return kDRok;
}

// Needs a region set beforehand; a negative left edge counts as none. After an error the class map
// pointer and the freeAfter marks are as they were.
int32_t detect(DRcontext* c, void* pixels) {
  if (!c || !pixels) return kDRbadArgument;
  if (c->region.left < 0) return kDRwrongState;
  DRbufferTable& t = c->detectWork;
  DRdateSettings& s = c->date;
  const int32_t w = t.workWidth, h = t.workHeight;
  int16_t *raw = samples(t, 0), *display = samples(t, 1), *imprint = samples(t, 2);
  // QuillYCC samples are wanted as stored: the display conversion below
  // starts from them directly.
  const int32_t encoding = c->detectImage.colourEncoding;
  const DRcolourHook hook = c->importHook;
  if (encoding == kDRencodingQuillYcc) {
    c->detectImage.colourEncoding = kDRencodingHooks;
    c->importHook = nullptr;
  }
  int32_t status = DRimportRegion(c, pixels, 0, raw);
  // Both fields go back before the status is looked at, so a failed import leaves the context's
  // encoding and hook unchanged.
  c->detectImage.colourEncoding = encoding;
  c->importHook = hook;
  if (status != kDRok) return status;
  // The thresholds expect 8-bit values, so other depths are mapped in place first: at 10 bits top
  // is 1023 and becomes 255.
  const int32_t top = (1 << c->detectImage.bitDepth) - 1;
  if (top != 255 && (status = DRlinearMap3(0, top, raw, w, h, 0, 255, raw)) != kDRok) return status;
  status = DRtransformPixels(0, 255, raw, w, h, encoding == kDRencodingQuillYcc ? DRyccToDisplay : DRrgbToDisplay,
                             nullptr, 0, 255, display);
  if (status != kDRok) return status;
  // The contrast variant overwrites raw as its work area. That is possible because the steps after
  // it read imprint and no longer need the imported samples.
  status = s.detectMode == 2 ? DRdateBandsPlain(display, w, h, &s, imprint)
                             : DRdateBandsContrast(display, w, h, &s, raw, imprint);
  if (status != kDRok) return status;
  if ((status = DRplaneArrayCreate(&t, 4, 5)) != kDRok) return status;
  int32_t* profiles = static_cast<int32_t*>(t.buffers[3]);
  // The final mask has to end up in plane 4. With dilation the located mask goes to plane 5 first,
  // so that input and result are different planes.
  if (s.dilationFactor < 2) {
    status = DRdateLocate(imprint, w, h, profiles, &s, plane(t, 4), nullptr);
  } else {
    status = DRdateLocate(imprint, w, h, profiles, &s, plane(t, 5), nullptr);
    if (status == kDRok) status = DRplaneDilate(plane(t, 4), plane(t, 5), 1, s.dilationFactor, s.dilationFactor);
  }
  if (status != kDRok) return status;
  // Planes 4 and 5 outlive the pass: 4 is the class map that the fix reads, and 5 receives the
  // copy handed out by classMap.
  for (int32_t i = 0; i < 6; ++i) t.freeAfter[i] = i < 4 ? 1 : 0;
  c->classMap = plane(t, 4);
  return kDRok;
}

// Steps of a 3 x 3 block erosion until the mask is gone: how far the line
// fill has to reach past the thickest stroke.
int32_t erosionDepth(DRbitPlane* a, DRbitPlane* b, int32_t* depth) {
  *depth = 0;
  // A stroke 5 pixels thick, well inside the plane, shrinks to 3, then 1, then nothing, which
  // gives a depth of 3. The planes swap roles after each step, so the contents of both are lost.
  for (;;) {
    int32_t status = DRplaneErodeBlock(b, a, 1, 3, 3);
    if (status != kDRok) return status;
    ++*depth;
    int32_t empty = 0;
    if ((status = DRplaneIsUniform(b, 0, &empty)) != kDRok) return status;
    if (empty) return kDRok;
    DRbitPlane* held = a;
    a = b;
    b = held;
  }
}

int32_t fix(DRcontext* c, void* pixels) {
  if (!c || !pixels) return kDRbadArgument;
  DRbufferTable& t = c->fixWork;
  // Every exit from here on marks the whole fix table to be freed, after success and failure
  // alike.
  auto done = [&](int32_t status) {
    for (int32_t i = 0; i < t.count && i < kDRmaxBuffers; ++i) t.freeAfter[i] = 1;
    return status;
  };
  const DRbitPlane* map = c->classMap;
  if (!map) return done(kDRwrongState);
  int32_t empty = 0;
  int32_t status = DRplaneIsUniform(map, 0, &empty);
  // An empty map ends the pass with kDRok before the pixels are touched.
  if (status != kDRok || empty) return done(status);
  const int32_t w = t.workWidth, h = t.workHeight, n = w * h;
  if ((status = DRplaneArrayCreate(&t, 2, 4)) != kDRok) return done(status);
  DRbitPlane *mask = plane(t, 2), *a = plane(t, 3), *b = plane(t, 4);
  if (c->rescaled) {
    // A scale of 2.0 gives the factor 2, and one of 0.5 gives -2.
    const int32_t fx = DRintegerScaleFactor(c->scaleX), fy = DRintegerScaleFactor(c->scaleY);
    status = DRplaneRescale(mask, map, fx, fy);
  } else {
    status = DRplaneCopy(mask, map);
  }
  int16_t *source = samples(t, 0), *target = samples(t, 1);
  if (status == kDRok) status = DRimportRegion(c, pixels, 0, source);
  if (status != kDRok) return done(status);
  const DRdateSettings& s = c->date;
  int16_t* filled = target;
  if (s.fixMode == 2) {
    int32_t depth = 0;
    // The erosion overwrites its input, so it runs on a copy and leaves mask whole for the fill.
    if ((status = DRplaneCopy(a, mask)) == kDRok) status = erosionDepth(a, b, &depth);
    if (status != kDRok) return done(status);
    // The line fill visits the mask pixels, but the export writes the full rectangle, so the
    // pixels around them must already be in target.
    std::memcpy(target, source, sizeof(int16_t) * 3 * static_cast<size_t>(n));
    // The job lives on this call's stack, so fixes on two contexts never
    // share one.
    DRlineFillJob job;
    status = DRlineFillJobInit(&job, target, source, mask, w, h, static_cast<uint32_t>(2 * depth));
    if (status == kDRok) status = DRplaneForEach(mask, 1, DRfillAlongLines, &job);
  } else {
    DRfillParams p{};
    p.source = source;
    p.target = target;
    p.lowBound = static_cast<int16_t>(c->detectImage.bandMin0);
    p.highBound = static_cast<int16_t>(c->detectImage.bandMax0);
    p.mask = mask;
    p.nextMask = a;
    p.width = w;
    p.height = h;
    p.windowWidth = s.erosionWidth;
    p.windowHeight = s.erosionHeight;
    p.minUsable = p.minUsableAtBorder = s.nErosionPixels;
    status = DRfillInverseDistance(&p);
    // The fill gets p by pointer, so the result is read from p.target as it stands after the call.
    filled = p.target;
    for (int32_t i = 0; status == kDRok && i < 3 * n; ++i)
      filled[i] = filled[i] < p.lowBound ? p.lowBound : filled[i] > p.highBound ? p.highBound : filled[i];
  }
  if (status != kDRok) return done(status);
  const DRrect& f = c->fixRegion;
  return done(DRexportRect(c, pixels, f.left, f.top, filled, 0, 0, w, h, w, h));
}

// The copy lands in plane 5 and replaces an earlier one; the class map in plane 4 stays untouched.
int32_t classMap(DRcontext* c, DRbitPlane** out) { return DRcopyClassMap(c, 5, out); }

int32_t defaults(DRcontext* c) {
  if (!c) return kDRbadArgument;
  return DateGetParameterSet(&c->date);
}

// The value is read as an int32_t before the tag is looked at, so it must point to one even for a
// tag not listed here, which changes nothing and returns kDRok. A rejected value leaves its
// setting as it was.
int32_t tune(DRcontext* c, int32_t tag, void* value) {
  if (!c || !value) return kDRbadArgument;
  DRdateSettings& s = c->date;
  const int32_t v = *static_cast<const int32_t*>(value);
  auto store = [v](bool ok, int32_t& field) {
    if (!ok) return kDRbadArgument;
    field = v;
    return kDRok;
  };
  switch (tag) {
    case kDRdateTagDetectMode:
      if (v != 1 && v != 2) return kDRbadArgument;
      s.detectMode = v;
      // Changing the mode also replaces the starting threshold and its step. Mode 1 tries 64, 48,
      // 36 and so on; mode 2 tries 240, 216, 194.
      s.threshold = v == 1 ? 64 : 240;
      s.thresholdAdjFactor = v == 1 ? 0.75 : 0.9;
      return kDRok;
    case kDRdateTagColour: return store(v >= 1 && v <= 4, s.color);
    case kDRdateTagOrientation: return store(v == 1 || v == 2 || v == -1, s.orientation);
    case kDRdateTagCharHeight: return store(v == -1 || v >= 1, s.charHeight);
    case kDRdateTagStringWidth: return store(v == -1 || v >= 1, s.stringWidth);
    case kDRdateTagAggression: return store(v >= 1 && v <= 100, s.aggression);
    case kDRdateTagDilation: return store(DRoddWithin(v, 1, 21), s.dilationFactor);
    case kDRdateTagFixMode: return store(v == 1 || v == 2, s.fixMode);
    case kDRtagErosionWidth: return store(DRoddWithin(v, 1, 9), s.erosionWidth);
    case kDRtagErosionHeight: return store(DRoddWithin(v, 1, 9), s.erosionHeight);
    case kDRtagErosionQuorum: return store(v >= 1, s.nErosionPixels);
    default: return kDRok;
  }
}

// Repeats the ranges of tune, so a limit changed in one place must change in the other. The result
// is kDRwrongState because the settings are at fault, not the argument.
int32_t validateDetect(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRdateSettings& s = c->date;
  const bool ok = (s.detectMode == 1 || s.detectMode == 2) && s.color >= 1 && s.color <= 4 &&
                  (s.orientation == 1 || s.orientation == 2 || s.orientation == -1) &&
                  (s.charHeight == -1 || s.charHeight >= 1) && (s.stringWidth == -1 || s.stringWidth >= 1) &&
                  s.aggression >= 1 && s.aggression <= 100 && DRoddWithin(s.dilationFactor, 1, 21);
  return ok ? kDRok : kDRwrongState;
}

int32_t validateFix(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRdateSettings& s = c->date;
  // Mode 2 does not use the erosion window, so its settings are not checked there.
  if (s.fixMode == 2) return kDRok;
  if (s.fixMode != 1) return kDRwrongState;
  return DRerosionWindowValid(s.erosionWidth, s.erosionHeight, s.nErosionPixels, 1, 9) ? kDRok : kDRwrongState;
}

} // namespace DRdateFrontEndFile

// The entries are matched by position and must follow the member order of DRcallbacks. The extern
// declaration in the header gives this const object external linkage.
const DRcallbacks DRdateCallbacks = {
    DRsharedFixGeometry,               DRdateFrontEndFile::bufferNeeds, DRcheckBuffersAgainstNeeds,
    DRdateFrontEndFile::detect,        DRdateFrontEndFile::fix,         DRdateFrontEndFile::classMap,
    DRsetRegionNoMargin,     DRdateFrontEndFile::defaults,    DRdateFrontEndFile::tune,
    DRdateFrontEndFile::validateDetect, DRdateFrontEndFile::validateFix};
