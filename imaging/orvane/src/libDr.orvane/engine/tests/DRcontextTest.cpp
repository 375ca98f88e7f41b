/*
 * Drives the context life cycle with a stub front end, so set-up, regions, tuning, buffers and
 * release are tested apart from real detection. A test sets a context up for detection, may set a
 * region and tune it, detects, sets the same context up for fixing, fixes and releases; the
 * refusals of calls out of that order are checked as well. The stub callbacks ask for three
 * buffers and flag which ones to free afterwards, and a counting allocator shows what is still
 * held. The last tests read default records and query single plane points.
 */
#include "DRcontext.h"
#include "DRstatus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// A front end for the tests: three buffers, fixed sizes, the shared fix
// geometry and region checks, and a detection that marks what it was given.
struct Probe {
  int detectCalls = 0;
  int fixCalls = 0;
};
// One instance serves all the tests and its counts keep running, so a test that reads a count sets
// it to zero first.
Probe gProbe;

int32_t needs(DRcontext*, int32_t* count, int32_t* sizes) {
  *count = 3;
  sizes[0] = 64;
  sizes[1] = 128;
  sizes[2] = 256;
  return 0;
}
// Only lower limits are checked: more buffers or larger ones than needed pass.
int32_t check(DRcontext*, int32_t count, const int32_t* sizes) {
  if (count < 3 || sizes[0] < 64 || sizes[1] < 128 || sizes[2] < 256) return kDRoutside;
  return 0;
}
int32_t detect(DRcontext* c, void*) {
  ++gProbe.detectCalls;
  c->detectWork.freeAfter[0] = 1;  // buffer 0 working, 1 and 2 kept
  return 0;
}
int32_t failingDetect(DRcontext*, void*) { return kDRwrongState; }
// Flags every fix buffer for freeing, so that after a fix only the buffers kept from detection are
// still held.
int32_t fix(DRcontext* c, void*) {
  ++gProbe.fixCalls;
  for (int i = 0; i < c->fixWork.count; ++i) c->fixWork.freeAfter[i] = 1;
  return 0;
}
int32_t classMap(DRcontext*, DRbitPlane**) { return 0; }
int32_t setRegion(DRcontext* c, int32_t l, int32_t t, int32_t r, int32_t b) {
  // The check comes before the store, so a refused region leaves the earlier one in place.
  const int32_t s = DRcheckRegion(c, l, t, r, b);
  if (s != 0) return s;
  c->region = {l, t, r, b};
  return 0;
}
int32_t defaults(DRcontext* c) {
  // Tests look for this 11 to see that set-up applied the defaults and that later failures kept
  // them.
  c->dust.filterSize = 11;
  return 0;
}
// The tag decides what value points to: an int32_t for 0x1104, a float for 0x1205. Other tags are
// accepted without effect. The filter size must be odd and from 1 to 51.
int32_t tune(DRcontext* c, int32_t tag, void* value) {
  if (tag == 0x1104) {
    const int32_t v = *static_cast<int32_t*>(value);
    if (v < 1 || v > 51 || v % 2 == 0) return kDRbadArgument;
    c->dust.filterSize = v;
  } else if (tag == 0x1205) {
    c->dust.avgRatio = *static_cast<float*>(value);
  }
  return 0;
}
// Kept apart from the tune callback so that a ratio above 1 is stored first and refused only once
// the whole list has been read.
int32_t validateDetect(DRcontext* c) { return c->dust.avgRatio > 1.0f ? kDRwrongState : 0; }
int32_t validateFix(DRcontext*) { return 0; }

// Filled by position, so the order must follow the members of DRcallbacks.
const DRcallbacks kProbe = {DRsharedFixGeometry, needs, check, detect, fix, classMap,
                            setRegion, defaults, tune, validateDetect, validateFix};

// Counts the buffers it hands out and fails the one it is told to.
struct CountingAllocator {
  int calls = 0;
  // Calls are numbered from 1, so -1 never matches and no call fails.
  int failAt = -1;
  std::set<void*> live;
  // The table holds this object's address, so the object must stay where it is while a context
  // uses it.
  DRbufferAllocator table{&allocate, &release, this};
  static void* allocate(void* user, int32_t bytes) {
    auto* self = static_cast<CountingAllocator*>(user);
    // A failed call still counts, but nothing enters live.
    if (++self->calls == self->failAt) return nullptr;
    void* p = std::calloc(static_cast<size_t>(bytes), 1);
    self->live.insert(p);
    return p;
  }
  static void release(void* user, void* p) {
    auto* self = static_cast<CountingAllocator*>(user);
    // Erasing nothing means a pointer was freed twice or never came from here.
    EXPECT_EQ(self->live.erase(p), 1u);
    std::free(p);
  }
};

// Samples deeper than 8 bits take two bytes. With own at 1 the engine allocates the buffers
// itself; with 0 the caller supplies them.
int32_t initDetect(DRcontext* c, const DRcallbacks* ops = &kProbe, int32_t bitDepth = 8, int32_t encoding = 0,
                   int32_t own = 1, int32_t width = 100, int32_t height = 80) {
  return DRinitDetectWith(c, ops, width, height, bitDepth > 8 ? 2 : 1, bitDepth, 0, 1, 2, 3, 0, own, encoding);
}
int32_t initFix(DRcontext* c, int32_t width, int32_t height) {
  return DRinitFixWith(c, &kProbe, width, height, 1, 8, 0, 1, 2, 3, 0, 1, 0);
}

TEST(DRcontext, UnknownTypeClearsTheContext) {
  DRcontext c;
  // The pattern makes every field non-zero, so the zeros found below were written by the failed
  // set-up.
  std::memset(&c, 0x5A, sizeof c);
  EXPECT_EQ(DRinitDetect(&c, 10, 10, 1, 8, 0, 1, 2, 3, 0, 5, 1, 0), kDRbadArgument);
  EXPECT_EQ(c.detectImage.width, 0);
  EXPECT_EQ(c.state, 0);
  EXPECT_EQ(c.callbacks.detect, nullptr);
  DRcallbacks out{};
  for (int32_t type : {-1, 5, 100}) EXPECT_EQ(DRselectCallbacks(type, &out), kDRbadArgument) << type;
  // Each known type hands out its own table.
  for (int32_t type : {kDRdefectDust, kDRdefectRedEye, kDRdefectScratch, kDRdefectBlemish, kDRdefectDate}) {
    ASSERT_EQ(DRselectCallbacks(type, &out), kDRok) << type;
    EXPECT_EQ(out.detect, DRfrontEnd(type)->detect);
  }
  EXPECT_EQ(DRinitDetect(nullptr, 10, 10, 1, 8, 0, 1, 2, 3, 0, 0, 1, 0), kDRbadArgument);
}

TEST(DRcontext, ArgumentChecks) {
  struct Case {
    int32_t width, height, bytes, bits, o0, o1, o2, stride, pad, own, encoding;
  };
  // Most rows change one value of a valid 10x10 set-up. Two-byte samples appear where the depth is
  // above 8: 12 bits are refused with encoding 1, though a later test takes them with encoding 0.
  const Case bad[] = {
      {0, 10, 1, 8, 0, 1, 2, 3, 0, 1, 0},   {10, 0, 1, 8, 0, 1, 2, 3, 0, 1, 0},  {10, 10, 0, 8, 0, 1, 2, 3, 0, 1, 0},
      {10, 10, 1, 0, 0, 1, 2, 3, 0, 1, 0},  {10, 10, 1, 17, 0, 1, 2, 3, 0, 1, 0}, {10, 10, 1, 8, -1, 1, 2, 3, 0, 1, 0},
      {10, 10, 1, 8, 0, -1, 2, 3, 0, 1, 0}, {10, 10, 1, 8, 0, 1, -1, 3, 0, 1, 0}, {10, 10, 1, 8, 0, 1, 2, 0, 0, 1, 0},
      {10, 10, 1, 8, 0, 1, 2, 3, -1, 1, 0}, {10, 10, 1, 8, 0, 1, 2, 3, 0, 2, 0},  {10, 10, 1, 8, 0, 1, 2, 3, 0, 1, 2},
      {10, 10, 2, 12, 0, 1, 2, 3, 0, 1, 1},
      // 16-bit samples would wrap in the signed 16-bit work planes.
      {10, 10, 2, 16, 0, 1, 2, 3, 0, 1, 0},
  };
  for (const Case& k : bad) {
    // A fresh context for each row keeps one refusal from affecting the next.
    DRcontext c;
    EXPECT_EQ(DRinitDetectWith(&c, &kProbe, k.width, k.height, k.bytes, k.bits, k.o0, k.o1, k.o2, k.stride, k.pad,
                               k.own, k.encoding),
              kDRbadArgument)
        << k.width << " " << k.height << " " << k.bytes << " " << k.bits << " " << k.encoding;
  }
}

TEST(DRcontext, SetUpStoresGeometryAndRanges) {
  DRcontext c;
  ASSERT_EQ(initDetect(&c, &kProbe, 12), 0);
  EXPECT_EQ(c.detectImage.layout, 1);
  // The top of a 12-bit sample, 2^12 - 1.
  EXPECT_EQ(c.detectImage.bandMax2, 4095);
  // A region of -1 means that none has been set yet.
  EXPECT_EQ(c.region.left, -1);
  EXPECT_EQ(c.region.bottom, -1);
  EXPECT_EQ(c.dust.filterSize, 11);
  ASSERT_EQ(initDetect(&c, &kProbe, 8, 1), 0);
  // With encoding 1 the bands have different ranges, and the first reaches below zero, so the
  // limits are kept for each band.
  EXPECT_EQ(c.detectImage.bandMin0, -345);
  EXPECT_EQ(c.detectImage.bandMax1, 566);
  EXPECT_EQ(c.detectImage.bandMax2, 566);
  // 15 bits is the deepest that fits: 32767 is the largest signed 16-bit value.
  EXPECT_EQ(initDetect(&c, &kProbe, 15), 0);
}

TEST(DRcontext, StateOrder) {
  DRcontext c;
  ASSERT_EQ(initDetect(&c), 0);
  EXPECT_EQ(DRsetRegion(&c, 10, 20, 19, 29), 0);
  EXPECT_EQ(DRsetRegion(&c, -1, 20, 19, 29), kDRbadArgument);
  // Corners are inclusive, so column 100 is already outside a width of 100.
  EXPECT_EQ(DRsetRegion(&c, 10, 20, 100, 29), kDRbadArgument);
  EXPECT_EQ(DRsetRegion(&c, 10, 30, 19, 29), kDRbadArgument);
  // The three refusals above left the first region as it was.
  EXPECT_EQ(c.region.left, 10);
  uint8_t pixels[4] = {};
  ASSERT_EQ(DRdetect(&c, pixels), 0);
  ASSERT_EQ(initFix(&c, 100, 80), 0);
  EXPECT_EQ(c.state, 1);
  // The region belongs to detection; once the context is set up for fixing (state 1) it can no
  // longer be changed.
  EXPECT_EQ(DRsetRegion(&c, 10, 20, 19, 29), kDRwrongState);
  EXPECT_EQ(DRfix(&c, pixels), 0);
  EXPECT_EQ(DRrelease(&c), 0);
  // A state outside the engine's own, which release must refuse.
  c.state = 7;
  EXPECT_EQ(DRrelease(&c), kDRwrongState);
  EXPECT_EQ(DRrelease(nullptr), kDRbadArgument);
  EXPECT_EQ(DRdetect(nullptr, pixels), kDRbadArgument);
  EXPECT_EQ(DRdetect(&c, nullptr), kDRbadArgument);
}

TEST(DRcontext, FixMustBeOfTheDetectionType) {
  DRcontext c;
  DRcallbacks other = kProbe;
  // The two tables differ in their detect function alone, which is enough for the fix to be
  // refused.
  other.detect = failingDetect;
  ASSERT_EQ(initDetect(&c, &other), 0);
  ASSERT_EQ(DRsetRegion(&c, 0, 0, 9, 9), 0);
  EXPECT_EQ(initFix(&c, 100, 80), kDRbadArgument);
  EXPECT_EQ(c.region.right, 9);  // nothing of the detection was lost
}

TEST(DRcontext, FixScales) {
  struct Case {
    int32_t width, height, status;
    DRrect expected;
    float scaleX;
  };
  // Right and bottom scale as edges, one past the last pixel: doubled, right 19 becomes (19 + 1) *
  // 2 - 1 = 39, and halved it becomes 20 / 2 - 1 = 9. Scaling 19 itself would give 38 and lose a
  // column. A factor of 1.5 is refused.
  const Case cases[] = {
      {100, 80, 0, {10, 20, 19, 29}, 1.0f},
      {200, 160, 0, {20, 40, 39, 59}, 2.0f},
      {50, 40, 0, {5, 10, 9, 14}, 0.5f},
      {150, 120, kDRbadArgument, {}, 1.5f},
      {200, 80, 0, {20, 20, 39, 29}, 2.0f},  // enlarged one way, kept the other
  };
  for (const Case& k : cases) {
    DRcontext c;
    ASSERT_EQ(initDetect(&c), 0);
    ASSERT_EQ(DRsetRegion(&c, 10, 20, 19, 29), 0);
    EXPECT_EQ(initFix(&c, k.width, k.height), k.status) << k.width;
    if (k.status != 0) continue;
    EXPECT_EQ(c.fixRegion.left, k.expected.left);
    EXPECT_EQ(c.fixRegion.top, k.expected.top);
    EXPECT_EQ(c.fixRegion.right, k.expected.right);
    EXPECT_EQ(c.fixRegion.bottom, k.expected.bottom);
    EXPECT_FLOAT_EQ(c.scaleX, k.scaleX);
    // The work area covers just the scaled region, 20 columns when doubled.
    EXPECT_EQ(c.fixWork.workWidth, k.expected.right - k.expected.left + 1);
    EXPECT_EQ(c.fixWork.count, kDRmaxBuffers);
  }
}

TEST(DRcontext, TuneTakesIntegersAndReals) {
  DRcontext c;
  ASSERT_EQ(initDetect(&c), 0);
  EXPECT_EQ(DRtune(&c, 0), 0);
  // Pairs of tag and value, ended by a zero tag. An integer must be passed as int and a real as
  // double, since the tag alone tells how the argument is read.
  EXPECT_EQ(DRtune(&c, 0x1104, 21, 0x1205, 0.5, 0x3101, 2, 0), 0);
  EXPECT_EQ(c.dust.filterSize, 21);
  EXPECT_FLOAT_EQ(c.dust.avgRatio, 0.5f);
  // A refused value ends the list; values before it stay.
  EXPECT_EQ(DRtune(&c, 0x1205, 0.25, 0x1104, 20, 0x1205, 0.75, 0), kDRbadArgument);
  EXPECT_FLOAT_EQ(c.dust.avgRatio, 0.25f);
  EXPECT_EQ(c.dust.filterSize, 21);
  // Validation runs after the list.
  EXPECT_EQ(DRtune(&c, 0x1205, 2.0, 0), kDRwrongState);
  EXPECT_EQ(DRtune(nullptr, 0), kDRbadArgument);
}

TEST(DRcontext, TuneInFixStateRederivesTheGeometry) {
  DRcontext c;
  ASSERT_EQ(initDetect(&c), 0);
  ASSERT_EQ(DRsetRegion(&c, 10, 20, 19, 29), 0);
  ASSERT_EQ(initFix(&c, 200, 160), 0);
  // Wiped so that the 39 found below can only come from a new calculation, which even an empty
  // list starts.
  c.fixRegion = {};
  EXPECT_EQ(DRtune(&c, 0), 0);
  EXPECT_EQ(c.fixRegion.right, 39);
  // 150 against a detection width of 100 is a scale of 1.5, so tuning reports the same refusal as
  // set-up would.
  c.fixImage.width = 150;
  EXPECT_EQ(DRtune(&c, 0), kDRbadArgument);
}

TEST(DRcontext, OwnBuffersKeptAndFreedByFlags) {
  CountingAllocator memory;
  DRcontext c;
  ASSERT_EQ(initDetect(&c), 0);
  // The allocator goes in after set-up and before detection, so that the three buffers pass
  // through it.
  c.allocator = &memory.table;
  ASSERT_EQ(DRsetRegion(&c, 0, 0, 9, 9), 0);
  uint8_t pixels[4] = {};
  ASSERT_EQ(DRdetect(&c, pixels), 0);
  EXPECT_EQ(c.detectWork.count, 3);
  EXPECT_EQ(c.detectWork.buffers[0], nullptr);
  EXPECT_NE(c.detectWork.buffers[1], nullptr);
  // Buffer 0 was flagged and freed; 1 and 2 stay for the fix.
  EXPECT_EQ(memory.live.size(), 2u);
  ASSERT_EQ(initFix(&c, 200, 160), 0);
  c.allocator = &memory.table;
  ASSERT_EQ(DRfix(&c, pixels), 0);
  // The fix's own buffers are gone again, and the two from detection are held until release.
  EXPECT_EQ(memory.live.size(), 2u);
  EXPECT_EQ(DRrelease(&c), 0);
  EXPECT_TRUE(memory.live.empty());
}

TEST(DRcontext, AllocationFailureAtTheThirdBufferLeavesNothing) {
  CountingAllocator memory;
  // Two buffers have been handed out when the third request fails. Both must come back, and the
  // detect callback must not run with an incomplete set.
  memory.failAt = 3;
  DRcontext c;
  ASSERT_EQ(initDetect(&c), 0);
  c.allocator = &memory.table;
  uint8_t pixels[4] = {};
  gProbe.detectCalls = 0;
  EXPECT_EQ(DRdetect(&c, pixels), kDRoutside);
  EXPECT_EQ(gProbe.detectCalls, 0);
  EXPECT_TRUE(memory.live.empty());
  EXPECT_EQ(c.detectWork.count, 0);
  EXPECT_EQ(c.dust.filterSize, 11);  // settings survive
}

TEST(DRcontext, FailedDetectionFreesEveryBuffer) {
  CountingAllocator memory;
  DRcallbacks failing = kProbe;
  failing.detect = failingDetect;
  DRcontext c;
  ASSERT_EQ(initDetect(&c, &failing), 0);
  c.allocator = &memory.table;
  uint8_t pixels[4] = {};
  EXPECT_EQ(DRdetect(&c, pixels), kDRwrongState);
  // The failing callback set no freeAfter flags, so a failure frees the buffers without regard to
  // them.
  EXPECT_TRUE(memory.live.empty());
  EXPECT_EQ(memory.calls, 3);
}

TEST(DRcontext, CallerBuffersCheckedClearedAndNotReleased) {
  DRcontext c;
  ASSERT_EQ(initDetect(&c, &kProbe, 8, 0, 0), 0);
  std::vector<uint8_t> a(64, 7), b(128, 7), d(100, 7);
  c.detectWork.count = 3;
  c.detectWork.sizes[0] = 64;
  c.detectWork.sizes[1] = 128;
  // The stub's check wants 256, so detection stops with kDRoutside.
  c.detectWork.sizes[2] = 100;  // too small
  c.detectWork.buffers[0] = a.data();
  c.detectWork.buffers[1] = b.data();
  c.detectWork.buffers[2] = d.data();
  uint8_t pixels[4] = {};
  EXPECT_EQ(DRdetect(&c, pixels), kDRoutside);
  std::vector<uint8_t> e(256, 7);
  c.detectWork.sizes[2] = 256;
  c.detectWork.buffers[2] = e.data();
  EXPECT_EQ(DRdetect(&c, pixels), 0);
  // The vectors were filled with 7, so a zero at the end shows that the buffers are cleared over
  // their full length first. The stub flags buffer 0 for freeing, but memory of the caller's is
  // left alone.
  EXPECT_EQ(a[63], 0);
  EXPECT_EQ(e[255], 0);
  EXPECT_EQ(DRrelease(&c), kDRsizeMismatch);  // nothing of the engine's to free
}

TEST(DRcontext, DefaultRecords) {
  DRdustSettings dust{};
  EXPECT_EQ(DustGetParameterSet(3, 1, &dust), kDRbadArgument);
  EXPECT_EQ(DustGetParameterSet(0, 4, &dust), kDRbadArgument);
  ASSERT_EQ(DustGetParameterSet(2, 2, &dust), 0);
  // The first argument is stored as the type, 0 to 2; the second stops at 3.
  EXPECT_EQ(dust.type, 2);
  EXPECT_EQ(dust.filterSize, 45);
  EXPECT_EQ(dust.naveNum, 810);
  ASSERT_EQ(DustGetParameterSet(1, 3, &dust), 0);
  EXPECT_FLOAT_EQ(dust.darkStdDev, 2.0f);
  EXPECT_EQ(dust.filterSize, 11);
  DRdateSettings date;
  // Filled with a pattern so that a zero in padding shows it was written, not left over.
  std::memset(&date, 0x77, sizeof date);
  ASSERT_EQ(DateGetParameterSet(&date), 0);
  EXPECT_EQ(date.padding, 0);
  EXPECT_EQ(date.threshold, 64);
  EXPECT_DOUBLE_EQ(date.charHeightRatio, 0.5);
  DRblemishSettings blemish{};
  ASSERT_EQ(BlemishGetParameterSet(&blemish), 0);
  EXPECT_EQ(blemish.lowSkinHue, 300);
  EXPECT_DOUBLE_EQ(blemish.fomWeight, 0.7);
  EXPECT_EQ(blemish.blemThresholdDelta, 64);
  EXPECT_EQ(DateGetParameterSet(nullptr), kDRbadArgument);
  EXPECT_EQ(BlemishGetParameterSet(nullptr), kDRbadArgument);
  DRcontext c;
  ASSERT_EQ(initDetect(&c), 0);
  // Changed by hand to show that RedEyeGetParameters reads the context's current settings, not a
  // default record.
  c.redEye.numberOfEyes = 2;
  DRredEyeSettings redEye{};
  EXPECT_EQ(RedEyeGetParameters(&c, &redEye), 0);
  EXPECT_EQ(redEye.numberOfEyes, 2);
  EXPECT_EQ(RedEyeGetParameters(nullptr, &redEye), kDRbadArgument);
}

TEST(DRcontext, QueryPoint) {
  // The plane's header and its inline bits share this block: two rows of two bytes fit in the 8
  // added.
  alignas(8) uint8_t block[sizeof(DRbitPlane) + 8];
  auto* plane = reinterpret_cast<DRbitPlane*>(block);
  ASSERT_EQ(DRplaneCreate(plane, 9, 2, 0, 1), 0);
  // The last pixel, the single used bit of its row's second byte; column 9 is a spare bit and must
  // be refused.
  DRplaneSetBit(plane, 8, 1, 1);
  int32_t v = 0;
  EXPECT_EQ(DRqueryPoint(plane, 8, 1, &v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(DRqueryPoint(plane, 9, 1, &v), kDRoutside);
  EXPECT_EQ(DRqueryPoint(nullptr, 0, 0, &v), kDRbadArgument);
  EXPECT_EQ(DRqueryPoint(plane, 0, 0, nullptr), kDRbadArgument);
}

} // namespace
