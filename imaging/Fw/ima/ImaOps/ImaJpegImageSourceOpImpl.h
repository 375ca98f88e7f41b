// The decoding common to the JPEG kernels. JPEG decodes from the top, so
// the kernel keeps the decoder's next row and reads forward; a request
// above the rows read restarts the decoder. Rows passed over on the way to
// a request go into the source's cached tiles that wait for them.
#pragma once

#include <cstdint>
#include <memory>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaJpegImageSourceOpBase.h"
#include "JpegDecompress.h"

class ImaTile;

class ImaJpegImageSourceOpImpl : public ImaJpegImageSourceOpBase {
 public:
  ImaJpegImageSourceOpImpl() = default;
  // The getter and the resolutions; no decoder, colour space or rows read.
  ImaJpegImageSourceOpImpl(const ImaJpegImageSourceOpImpl &other);
  // Stops a started decoder.
  ~ImaJpegImageSourceOpImpl() override;

  // The current level's size, the header's bands, unsigned 8-bit samples
  // pixel-interleaved in strips of the graph's least tile height. False
  // (with the status) for a precision other than 8 or a colour space the
  // kernel cannot name.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace() override;
  // The four decoding levels, full size first.
  void collectResolutions() override;

  void setOutputColorSpaceName(const std::string &name) override;
  bool getDensity(std::uint16_t &x, std::uint16_t &y, std::uint8_t &unit) override;
  bool getIccProfile(unsigned char *&bytes, std::uint32_t &length) override;
  bool getQuantTable(std::int32_t index, std::uint16_t table[64]) override;

  // Puts the input back at the stream's start for a restart.
  virtual bool rewindInput();
  virtual bool openDecoder() = 0;

  ConstDroskSmartPtr<ImaColorSpace> colorSpace;
  // The decoder's output: the space asked for by name, or the stream's
  // own, and its band count.
  JpegColorSpace outputColorSpace = JpegRGB;
  std::uint16_t bands = 0;
  bool colorSpaceRequested = false;
  JpegColorSpace requestedColorSpace = JpegRGB;
  // The decoder has read the header and not started: its output can still
  // be chosen.
  bool headerRead = false;
  std::unique_ptr<JpegDecompress> decoder;
  bool started = false;
  std::int32_t nextRow = 0;
  std::int64_t savedPosition = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t components = 0;

 protected:
  // The decoder's steps after its input is set: the MMX switch, the header
  // and the resolutions. False with the status set when the header does
  // not read.
  bool readHeader();
  void setStatus(const DroskError &error);

 private:
  // Builds the colour space of the decoder's output; false with the
  // status set (133 for a space the decoder cannot produce from the file).
  bool makeColorSpace();
  // Gives the decoder the space asked for; false when it cannot produce it.
  bool chooseOutput();
  void startDecoding();
  void restart();
  // Decodes count rows into rows (stride bytes apart) and moves the next
  // row on; ImaError 130 when the decoder fails.
  void decodeRows(std::uint8_t *rows, std::int32_t count, std::int32_t stride);
  // Decodes the rows from the next row up to `end`, into the source's
  // waiting tiles where there are some.
  void passOver(std::int32_t end, std::int32_t stride);
};
