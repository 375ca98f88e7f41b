// The pixel path of the Exif library's file objects: rows of the main image
// decoded from or encoded into a JPEG stream through the codec library.
// Every operation reports a handle status (NIFExifTypes.h); nothing is
// thrown.
#pragma once

#include <cstdint>
#include <cstdio>

#include "JpegCompress.h"
#include "JpegDecompress.h"
#include "NIFExifTypes.h"

// Tables given to the encoder: quantisation tables of 65 words (word 0 not
// used, words 1 to 64 in natural order) and Huffman tables of 273 bytes.
struct NIFCodecTables {
  std::uint16_t *quant[4] = {};
  unsigned char *huffman[4] = {};
};

class NIFJpegFile {
 public:
  static constexpr std::size_t kQuantTableBytes = 130;
  static constexpr std::size_t kHuffmanTableBytes = 273;

  NIFJpegFile();
  // The plain object of a create without Exif data: writes only pixels, to
  // `fileName` (made "wb"); `status` receives 19 when it cannot be made.
  NIFJpegFile(int useIJL, const char *fileName, const NIFImageInfo &info, int &status);
  NIFJpegFile(const NIFJpegFile &) = delete;
  NIFJpegFile &operator=(const NIFJpegFile &) = delete;
  virtual ~NIFJpegFile();

  // Writes what the object still holds; the plain object has nothing left.
  virtual int Finish(unsigned *outLength);
  // Both answer the rows of this call and put the rows so far in linesDone.
  virtual int WriteScanLines(const NIFImageDesc &desc, int lines, int &linesDone, int &status);
  virtual int ReadScanLines(const NIFImageDesc &desc, int lines, int &linesDone, int &status);
  virtual int SetCodecTables(const std::uint16_t *q0, const std::uint16_t *q1, const std::uint16_t *q2,
                             const std::uint16_t *q3, const unsigned char *h0, const unsigned char *h1,
                             const unsigned char *h2, const unsigned char *h3, int mode);
  // Kept for callers of the exported class; nothing reads the value.
  virtual void SetOption(std::int32_t value);
  virtual int SetPredefinedTables(int choice);
  // Kept for callers of the exported class; nothing reads the tables.
  virtual int SetShortTables(const std::uint16_t *t0, const std::uint16_t *t1, const std::uint16_t *t2, int length);

  int SetReadSampleFactor(int factor, unsigned &width, unsigned &height);
  int SetQuality(std::uint16_t q);
  int SetDCTMethod(int method);

  // The codec colour spaces a descriptor's first band code selects.
  static JpegColorSpace decoderColorSpace(std::int32_t bandCode);
  static JpegColorSpace encoderColorSpace(std::int32_t bandCode);
  static JpegScaleFactor scaleFactorOf(unsigned readScale);

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t components = 0;
  std::int32_t dctMethod = 1;
  std::uint16_t quality = 90;
  std::uint16_t readScale = 1;
  std::int32_t mode = 0;
  std::uint8_t disableMMX = 0;
  std::uint8_t encoding = 0;
  std::uint8_t decoding = 0;
  std::uint8_t inputSet = 0;
  JpegCompress *encoder = nullptr;
  JpegDecompress *decoder = nullptr;
  std::int32_t useIJL = 0;
  std::FILE *stream = nullptr;
  const unsigned char *memData = nullptr;
  char *fileNameCopy = nullptr;
  std::uint32_t memSize = 0;
  std::uint32_t memWritePos = 0;
  std::uint8_t isFile = 0;
  std::uint32_t scaledSizes[4][2] = {};
  NIFCodecTables *codecTables = nullptr;
  std::int32_t tablesMode = 0;
  std::int32_t useTables = 0;
  float densityX = 0;
  float densityY = 0;
  std::uint16_t densityUnit = 0;
  std::uint8_t densitySet = 0;

 protected:
  // Where the encoder writes the main image and where the decoder reads it.
  virtual JpegStatus setEncoderOutput(JpegCompress &coder);
  virtual JpegStatus setDecoderInput(JpegDecompress &coder);
  void fillScaledSizes();
  void releaseEncoder();
  void releaseDecoder();
  void releaseCodecTables();
  // Gives the encoder its image size, settings and tables and starts it.
  JpegStatus startEncoder(std::int32_t bandCode);
  // Starts the decoder on its input at the present scale; 19 on failure.
  int startDecoder(std::int32_t bandCode);

 private:
  std::int32_t option_ = 0;
  std::uint16_t *shortTables_[3] = {};
  int shortTableLength_ = 0;
  bool ownsStream_ = false;
};
