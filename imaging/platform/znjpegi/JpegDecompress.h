// The JPEG decoder of the codec library. Calling order: the constructor;
// one input; getImageInfo (then the output fields are valid); optionally the
// size, density, ICC and table queries; setScaling, setOutputColorSpace and
// the inline switches; startDecompress; readScanLines, from the top;
// stopDecompress. To start again at line 0: resetDecompress, then
// getImageInfo on input positioned at the stream's start, and on.
//
// Every member returns a status and never throws; a damaged stream fails
// the call that meets the damage and leaves the decoder failed until it is
// reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "JpegTypes.h"

class JpegDecompress {
 public:
  explicit JpegDecompress(JpegImpl impl);
  JpegDecompress(const JpegDecompress &) = delete;
  JpegDecompress &operator=(const JpegDecompress &) = delete;
  virtual ~JpegDecompress();

  // The stream is read from the file's present position; the caller keeps
  // the file open and closes it.
  JpegStatus setFileInput(std::FILE *file);
  // Opens the file itself (closed with the decoder).
  JpegStatus setFileInput(char *path);
  // The resource of an open internet handle (KorvelInternet.h), read from
  // the handle's present position; the caller keeps the handle open and
  // closes it. JpegBadCall for a handle that is not an open resource.
  JpegStatus setFileInput(void *urlHandle);
  // The bytes stay the caller's and must outlive the decoding.
  JpegStatus setBufferInput(unsigned char *data, std::size_t size);

  // Reads the header. A frame of another sample precision than 8 bits
  // still answers its size and precision, but does not decode.
  JpegStatus getImageInfo(std::uint32_t *width, std::uint32_t *height, std::uint16_t *components, bool reserved);
  // The output size at a scale factor.
  JpegStatus getJpegScaleSize(JpegScaleFactor factor, std::uint32_t *width, std::uint32_t *height);
  // The JFIF density; JpegNotPresent without a JFIF header. Unit 0 none,
  // 1 per inch, 2 per cm.
  JpegStatus getDPI(std::uint16_t *x, std::uint16_t *y, std::uint16_t *unit);
  // A new block (released with std::free by the caller) and its length;
  // null, 0 and JpegNotPresent when the stream carries no profile.
  JpegStatus getICCProfile(unsigned char **bytes, std::uint32_t *length);
  // Table 0 to 3 in natural (row by row) order.
  JpegStatus getJpegQuantTable(std::int32_t index, std::uint16_t table[64]);

  JpegStatus setScaling(JpegScaleFactor factor);
  // Codes the decoder can produce: RGB, RGBA and grayscale from a
  // grayscale, YCbCr or RGB stream, CMYK from a CMYK or YCCK stream, and
  // any stream's own space (other: the components as they are stored).
  // Other codes and conversions are refused (JpegBadCall); on success
  // outputComps and getOutputColorSpace tell what will come out.
  JpegStatus setOutputColorSpace(JpegColorSpace colorSpace);
  void setJpegDCTMethod(JpegDCTMethod method) { dctMethod_ = method; }
  // The coder chooses its own vector code; kept for callers that ask.
  void disableMMX() { mmxEnabled_ = false; }

  JpegStatus startDecompress();
  // Decodes up to lineCount lines into rows, rowStride bytes apart; the
  // lines decoded and the index of the next line come back.
  JpegStatus readScanLines(unsigned char *rows, std::uint32_t lineCount, std::int32_t rowStride,
                           std::uint32_t *linesRead, std::uint32_t *nextLine);
  JpegStatus stopDecompress();
  JpegStatus resetDecompress();

  JpegState getState() const { return state_; }
  JpegDCTMethod getJpegDCTMethod() const { return dctMethod_; }
  std::uint32_t outputWidth() const { return outputWidth_; }
  std::uint32_t outputHeight() const { return outputHeight_; }
  std::uint16_t outputComps() const { return outputComponents_; }
  std::uint16_t outputPrecision() const { return outputPrecision_; }
  JpegColorSpace getOutputColorSpace() const { return outputColorSpace_; }
  bool mmxEnabled() const { return mmxEnabled_; }

 protected:
  JpegState state_ = JpegStateIdle;
  JpegDCTMethod dctMethod_ = JpegDCTSlowInteger;
  std::uint32_t outputWidth_ = 0;
  std::uint32_t outputHeight_ = 0;
  std::uint16_t outputComponents_ = 0;
  std::uint16_t outputPrecision_ = 0;
  JpegColorSpace outputColorSpace_ = JpegRGB;
  bool mmxEnabled_ = true;

 public:
  // The coder's state, opaque to callers.
  struct Codec;

 private:
  JpegStatus fail(JpegStatus status);
  JpegStatus readHeader();

  Codec *codec_;
};
