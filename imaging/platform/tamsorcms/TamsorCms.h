// The colour-management library TAMSORCMS as the imaging library calls it:
// plain C calls that return 0 on success and a non-zero status otherwise
// (JxGetErrorText gives its text). Handles are 32-bit, 0 meaning none.
//
// The host build implements the calls over lcms2 (platform/tamsorcms); the
// 32-bit DLL imports them from TAMSORCMS.dll (tamsorcms.def) and links none
// of the library's code.
#pragma once

#include <cstdint>

extern "C" {

using JxHandle = std::uint32_t;
using JxStatus = std::int32_t;

// Sample codes of a layout record.
enum : std::int32_t {
  JxSample8 = 1,       // unsigned 8-bit samples
  JxSample12In16 = 4,  // 16-bit samples holding 12-bit values (0 to 4095)
  JxSample16 = 5,      // 16-bit samples
};

constexpr int JxMaxLayoutChannels = 10;

// The transform type no transform can be made for.
enum : std::int32_t { JxTransTypeUnknown = 0 };

// How JxEvaluate sees one image: sample code, columns, rows, byte steps
// from one pixel to the next and from one row to the next, channel count,
// then the first sample of each channel (only `channels` entries are read).
struct JxImageLayout {
  std::int32_t sampleCode;
  std::int32_t columns;
  std::int32_t rows;
  std::int32_t pixelStride;
  std::int32_t lineStride;
  std::int32_t channels;
  void *channel[JxMaxLayoutChannels];
};

// What JxXformGetDesc reports: profile class, input colour space, input and
// output channel counts, and the colour space of the transform's output
// (ICC signatures).
struct JxXformDesc {
  std::uint32_t profileClass;
  std::uint32_t inputSpace;
  std::uint32_t inputChannels;
  std::uint32_t outputChannels;
  std::uint32_t outputSpace;
};

// The table form of a transform (ICC "mft1" and "mft2" alike): input
// tables, a grid of output values and output tables, each table and grid
// channel after channel. "mft1" tables and grid hold bytes, 256 entries per
// table; "mft2" ones hold 16-bit values, with the entry counts given. The
// members match the ICC tag from its channel counts on, with addresses in
// place of the data, so that in the 32-bit build the record is the
// fifteen words callers know.
enum : std::uint32_t {
  JxLutKind8 = 0x6d667431,   // "mft1"
  JxLutKind16 = 0x6d667432,  // "mft2"
};

struct JxLut {
  std::uint32_t kind;
  std::uint8_t inputChannels;
  std::uint8_t outputChannels;
  std::uint8_t gridPoints;
  std::uint8_t reserved;
  // s15.16 values, row by row; the tables we make carry the identity.
  std::int32_t matrix[9];
  union {
    struct {
      std::uint8_t *inputTables;
      std::uint8_t *grid;
      std::uint8_t *outputTables;
    } mft1;
    struct {
      std::uint16_t inputEntries;
      std::uint16_t outputEntries;
      std::uint16_t *inputTables;
      std::uint16_t *grid;
      std::uint16_t *outputTables;
    } mft2;
  };
};

// An XYZ value in s15.16.
struct JxXYZ {
  std::int32_t x;
  std::int32_t y;
  std::int32_t z;
};

JxStatus JxInitialize(JxHandle *context, std::uint32_t reserved1, std::uint32_t reserved2);
JxStatus JxTerminate(JxHandle *context);
JxStatus JxInitThread(JxHandle context, std::uint32_t reserved1, std::uint32_t reserved2);
JxStatus JxTermThread(JxHandle context);
JxStatus JxProfileLoadProfile(JxHandle context, const char *path, std::uint32_t reserved, JxHandle *profile);
JxStatus JxProfileLoadProfileW(JxHandle context, const char16_t *path, std::uint32_t reserved, JxHandle *profile);
// The profile image's own size (its first four bytes, big-endian) says how
// many bytes are read.
JxStatus JxProfileLoadFromBuffer(JxHandle context, const void *image, JxHandle *profile);
JxStatus JxProfileFree(JxHandle *profile);
JxStatus JxXformGet(JxHandle profile, std::int32_t style, std::int32_t type, JxHandle *xform);
JxStatus JxXformFree(JxHandle *xform);
JxStatus JxXformGetChannels(JxHandle xform, std::int32_t *inputChannels, std::int32_t *outputChannels);
JxStatus JxXformGetDesc(JxHandle xform, JxXformDesc *description);
JxStatus JxEvaluate(JxHandle xform, const JxImageLayout *input, const JxImageLayout *output, void *progress,
                    void *progressData);
// One transform doing the `count` transforms in order; on failure,
// `failingItem` is the index of the transform that could not be joined.
JxStatus JxCombineXforms(std::int32_t count, const JxHandle *xforms, JxHandle *combined, std::int32_t *failingItem,
                         std::uint32_t reserved1, std::uint32_t reserved2);
// The table form of a transform and the eight values that describe its
// ends: input and output colour spaces, profile class, rendering style,
// media white and black points, and two reserved words. Free the record's
// tables with JxLutFree.
JxStatus JxXformToLut(JxHandle xform, JxLut *lut, std::uint32_t *inputSpace, std::uint32_t *outputSpace,
                      std::uint32_t *profileClass, std::uint32_t *style, JxXYZ *whitePoint, JxXYZ *blackPoint,
                      std::uint32_t *reserved1, std::uint32_t *reserved2);
// A new transform from a table form and the eight values of JxXformToLut.
JxStatus JxXformFromLut(JxHandle context, JxLut lut, std::uint32_t inputSpace, std::uint32_t outputSpace,
                        std::uint32_t profileClass, std::uint32_t style, JxXYZ whitePoint, JxXYZ blackPoint,
                        std::uint32_t reserved1, std::uint32_t reserved2, JxHandle *xform);
// Frees the record's tables and clears their addresses.
JxStatus JxLutFree(JxLut *lut);
JxStatus JxGetErrorText(JxStatus status, std::int32_t size, char *buffer);

}  // extern "C"

#if defined(__i386__)
static_assert(sizeof(JxImageLayout) == 64, "sixteen 32-bit words");
static_assert(sizeof(JxLut) == 60, "fifteen 32-bit words");
#endif
