// Writes the pixels of its input to a headerless file: the render region
// in full-width strips, each written at its place as it arrives, in the
// input's organisation (or a forced interleaving), through a buffered
// stream or an unbuffered file. Subclasses add a header, a data offset and
// the file's number format.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ImaFilenameAttribute.h"
#include "ImaHardwareDesc.h"
#include "ImaInputRgnSink.h"
#include "ImaLayoutText.h"
#include "ImaRawImage.h"
#include "ImaSampleConversion.h"
#include "ImaSimpleAttribute.h"

class ImaImageOutputCP;

class ImaRawImageSink : public ImaRawImage, public ImaInputRgnSink, public ImaFilenameAttribute {
 public:
  ImaRawImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName);
  ImaRawImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName);
  // Shares the file description; no stream, handle or conversion buffer.
  ImaRawImageSink(const ImaRawImageSink &other);
  ~ImaRawImageSink() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 600 without a file name.
  void setupTransform() override;
  void writeItem(ImaRenderedItem &item) override;
  // The output is open only around the engine's run.
  void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) override;
  // Strips of the tile organisation, written in any order.
  void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) override;

  virtual void beforeOpen(const DroskSmartPtr<ImaXyRegion> &region, ImaImageOutputCP *input);
  virtual void openOutput();
  // The file's description from the input's organisation for the region
  // (with the forced interleaving), built again at every render so that a
  // changed input never meets a stale description.
  virtual void prepareFileInfo(const DroskSmartPtr<ImaXyRegion> &region, ImaImageOutputCP *input);
  // Nothing for a raw file; the stream is null when writing unbuffered.
  virtual void writeHeader(drosk_platform::File *stream);
  virtual void writeStrip(ImaRectBuffer &buffer, drosk_platform::File &stream);
  virtual DroskSmartPtr<ImaRectBuffer> makeStripBuffer(const ImaRect &rect);

  void setInfo(const DroskSmartPtr<ImaBufferInfo> &info, std::int32_t offset, const ImaHardwareDesc &desc);
  // Whether strips go through the unbuffered file ("useUnbufferedIO").
  bool useUnbufferedIO() const { return writesUnbuffered(); }

  ImaHardwareDesc fileDesc = ImaHardwareDesc::native();
  ImaCopyConverter converter = noCopyConversion();
  std::vector<std::uint8_t> conversionBuffer;
  std::unique_ptr<drosk_platform::File> stream;
  std::unique_ptr<drosk_platform::UnbufferedFile> handle;

 protected:
  virtual bool writesUnbuffered() const { return unbuffered->getValue(); }
  // The bytes of the strip to write: the buffer's own, or their conversion.
  const std::uint8_t *stripBytes(ImaRectBuffer &buffer);
  void closeOutput();
  // The offset of a strip's last sample byte from its first: a strip spans
  // whole lines but the last line's padding.
  std::int64_t lastSample(const ImaRect &rect) const;
  // The file spans of a strip in file coordinates: one for interleaved
  // layouts, one per band for planes.
  using SpanWriter =
      std::function<void(std::int64_t position, const std::uint8_t *from, std::int64_t count, bool banded)>;
  void eachSpan(const ImaRect &rect, const std::uint8_t *bytes, const SpanWriter &put) const;
  static std::string linesOf(const ImaRect &rect);

  // Owned by the attribute map.
  ImaSimpleAttribute<bool> *unbuffered = nullptr;
  ImaSimpleAttribute<bool> *overrideInterleaving = nullptr;
  ImaSimpleAttribute<ImaLayout> *interleaving = nullptr;

 private:
  void declareAttributes(const DroskSmartPtr<ImaTransform> &input);
  void findAttributes();
  void writeUnbuffered(ImaRectBuffer &buffer);
};
