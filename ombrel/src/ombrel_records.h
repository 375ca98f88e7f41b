// The two records callers hand to the defect-correction library, and its
// status codes. The records are plain 32-bit words in the order callers lay
// them on the stack, so their layout is fixed on every build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ombrel {

// Given once, when an engine is made.
struct OmbrelInfoStaticTag {
  int32_t size;        // record size in bytes; callers pass 32
  int32_t fixedWord1;  // always 2; the defect count checks it again
  int32_t fixedWord2;  // always 1
  int32_t bitDepth;    // 12 or 14 significant bits per sample
  int32_t fixedWord4;  // always 2
  int32_t reserved5;
  int32_t reserved6;
  int32_t reserved7;
};

// Given with every frame.
struct OmbrelInfoDynamicTag {
  int32_t size;          // record size in bytes; callers pass 48
  int32_t planes;        // 32-bit address of the four sample planes; never 0
  int32_t width;         // samples per row
  int32_t height;        // rows
  int32_t freeWord;      // not looked at
  int32_t switchWord;    // 0 or 1, not otherwise used
  int32_t regionFlag;    // 0: the whole frame; else only the region below
  int32_t regionLeft;    // inclusive
  int32_t regionTop;     // inclusive
  int32_t regionRight;   // inclusive
  int32_t regionBottom;  // inclusive
  int32_t reserved;
};

static_assert(sizeof(OmbrelInfoStaticTag) == 32, "the static record is eight words");
static_assert(sizeof(OmbrelInfoDynamicTag) == 48, "the dynamic record is twelve words");
static_assert(offsetof(OmbrelInfoStaticTag, bitDepth) == 12, "bit depth is word 3");
static_assert(offsetof(OmbrelInfoDynamicTag, planes) == 4, "planes is word 1");
static_assert(offsetof(OmbrelInfoDynamicTag, regionFlag) == 24, "region flag is word 6");
static_assert(offsetof(OmbrelInfoDynamicTag, reserved) == 44, "reserved is word 11");

constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusNullEngine = -4;
constexpr int32_t kStatusBadRecord = -5;

constexpr uint32_t kInterfaceVersion = 101;  // the only version Begin accepts
constexpr int32_t kLibraryVersion = 34;      // what OmbrelVersion reports

// The record rules, without any engine.
int32_t check_static_record(const OmbrelInfoStaticTag &info);
int32_t check_dynamic_record(const OmbrelInfoDynamicTag &info);

}  // namespace ombrel
