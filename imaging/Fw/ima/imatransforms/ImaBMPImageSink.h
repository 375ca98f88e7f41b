// Writes its input as a Windows 3.x bitmap: the header, a grey palette for
// one-band images, then the rows bottom-up, each padded to four bytes with
// zeros. Input must be 8-bit grey (one band) or colour (three bands).
#pragma once

#include <string>

#include "ImaBMPHeader.h"
#include "ImaRawImageSink.h"

class ImaBMPImageSink : public ImaRawImageSink {
 public:
  ImaBMPImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName);
  ImaBMPImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName);
  ImaBMPImageSink(const ImaBMPImageSink &other);
  ~ImaBMPImageSink() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  void prepareFileInfo(const DroskSmartPtr<ImaXyRegion> &region, ImaImageOutputCP *input) override;
  void writeHeader(drosk_platform::File *stream) override;
  void writeStrip(ImaRectBuffer &buffer, drosk_platform::File &stream) override;
  DroskSmartPtr<ImaRectBuffer> makeStripBuffer(const ImaRect &rect) override;

  const ImaBMPHeader &getHeader() const { return header; }

 protected:
  // The header and bottom-up rows go through the stream only.
  bool writesUnbuffered() const override { return false; }

 private:
  void declareResolution();

  ImaBMPHeader header;
};
