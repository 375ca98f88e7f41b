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
  JxSample8 = 1,      // unsigned 8-bit samples
  JxSample12In16 = 4, // 16-bit samples holding 12-bit values (0 to 4095)
  JxSample16 = 5,     // 16-bit samples
};

constexpr int JxMaxLayoutChannels = 10;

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
// output channel counts, and the output colour space (ICC signatures).
struct JxXformDesc {
  std::uint32_t profileClass;
  std::uint32_t inputSpace;
  std::uint32_t inputChannels;
  std::uint32_t outputChannels;
  std::uint32_t outputSpace;
};

JxStatus JxInitialize(JxHandle *context, std::uint32_t reserved1, std::uint32_t reserved2);
JxStatus JxTerminate(JxHandle *context);
JxStatus JxInitThread(JxHandle context, std::uint32_t reserved1, std::uint32_t reserved2);
JxStatus JxTermThread(JxHandle context);
JxStatus JxProfileLoadProfile(JxHandle context, const char *path, std::uint32_t reserved, JxHandle *profile);
JxStatus JxProfileLoadProfileW(JxHandle context, const char16_t *path, std::uint32_t reserved, JxHandle *profile);
JxStatus JxProfileFree(JxHandle *profile);
JxStatus JxXformGet(JxHandle profile, std::int32_t style, std::int32_t type, JxHandle *xform);
JxStatus JxXformFree(JxHandle *xform);
JxStatus JxXformGetChannels(JxHandle xform, std::int32_t *inputChannels, std::int32_t *outputChannels);
JxStatus JxXformGetDesc(JxHandle xform, JxXformDesc *description);
JxStatus JxEvaluate(JxHandle xform, const JxImageLayout *input, const JxImageLayout *output, void *progress,
                    void *progressData);
JxStatus JxGetErrorText(JxStatus status, std::int32_t size, char *buffer);

}  // extern "C"

#if defined(__i386__)
static_assert(sizeof(JxImageLayout) == 64, "sixteen 32-bit words");
#endif
