// The JPEG encoder of the codec library. Calling order: the constructor;
// one output; setImageInfo; the inline settings and setDPI; the
// quantisation tables; startCompress; writeScanLines, from the top, until
// every line is written; stopCompress (then getCompSize for a buffer).
//
// Every member returns a status and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "JpegTypes.h"

class JpegCompress {
 public:
  explicit JpegCompress(JpegImpl impl);
  JpegCompress(const JpegCompress &) = delete;
  JpegCompress &operator=(const JpegCompress &) = delete;
  virtual ~JpegCompress();

  // Written at the file's present position; the caller closes the file.
  JpegStatus setFileOutput(std::FILE *file);
  // Creates the file itself (closed by stopCompress or the destructor).
  JpegStatus setFileOutput(char *path);
  // The stream must fit the caller's buffer (JpegBufferFull otherwise).
  JpegStatus setBufferOutput(unsigned char *buffer, std::size_t size);
  // Also sets the input colour space. Colour spaces the coder has no
  // transform for (YCC, the alpha spaces, other) are stored unchanged.
  JpegStatus setImageInfo(std::uint32_t width, std::uint32_t height, std::uint16_t components,
                          JpegColorSpace colorSpace);

  // Quality 1 to 100 for the coder's own tables (75 by default).
  void setJpegQuality(std::uint16_t quality) { quality_ = quality; }
  void setJpegDCTMethod(JpegDCTMethod method) { dctMethod_ = method; }
  void setInputColorSpace(JpegColorSpace colorSpace) { inputColorSpace_ = colorSpace; }
  void setJpegSubSampling(JpegSubSampling subSampling) { subSampling_ = subSampling; }
  // Writes the JFIF header (APP0), which carries the density.
  void writeApp0() { writeApp0_ = true; }
  // The coder chooses its own vector code; kept for callers that ask.
  void disableMMX() { mmxEnabled_ = false; }
  // Unit 0 none, 1 per inch, 2 per cm.
  void setDPI(std::uint16_t x, std::uint16_t y, std::uint16_t unit) {
    xDensity_ = x;
    yDensity_ = y;
    densityUnit_ = unit;
    densitySet_ = true;
  }

  // Table 0 to 3 in natural (row by row) order, scaled by the quality as
  // the coder scales its own tables. Table 2 serves the third component
  // and table 3 the fourth when given.
  JpegStatus setJpegQuantTable(std::int32_t index, const std::uint16_t table[64], std::int32_t quality);

  JpegStatus startCompress();
  // Encodes lineCount lines from rows, rowStride bytes apart.
  JpegStatus writeScanLines(const unsigned char *rows, std::int32_t rowStride, std::uint32_t lineCount,
                            std::uint32_t *linesWritten, std::uint32_t *nextLine);
  // Ends the stream; JpegBadCall when lines are missing (the stream is then
  // abandoned, not ended).
  JpegStatus stopCompress();
  // The bytes written to a buffer output.
  std::size_t getCompSize() const;

  JpegState getState() const { return state_; }
  std::uint16_t getJpegQuality() const { return quality_; }

 protected:
  JpegState state_ = JpegStateIdle;
  std::uint16_t quality_ = 75;
  JpegDCTMethod dctMethod_ = JpegDCTSlowInteger;
  JpegColorSpace inputColorSpace_ = JpegRGB;
  bool writeApp0_ = false;
  bool mmxEnabled_ = true;
  std::uint16_t xDensity_ = 1;
  std::uint16_t yDensity_ = 1;
  std::uint16_t densityUnit_ = 0;
  bool densitySet_ = false;
  JpegSubSampling subSampling_ = JpegSubSampling420;

 public:
  // The coder's state, opaque to callers.
  struct Codec;

 private:
  JpegStatus fail(JpegStatus status);

  Codec *codec_;
};
