// Writes its input as one uncompressed TIFF image of chunky strips
// ("TiffSink"; a PackBits request is accepted and written uncompressed),
// with the tags of its size, samples, colour, range and resolution, then
// the metadata the graph asks a TIFF file to keep. Every render writes a
// file of one main directory; a render that fails closes what it wrote.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaFilenameAttribute.h"
#include "ImaInputRgnSink.h"
#include "ImaSinkMetadata.h"
#include "ImaTiffImageSinkOp.h"
#include "ImaTiffMemImageSinkRenderData.h"

class ImaTiffImageSink : public ImaInputRgnSink, public ImaFilenameAttribute, public ImaSinkMetadata {
 public:
  ImaTiffImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName);
  ImaTiffImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName);
  ImaTiffImageSink(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex, const std::string &fileName);
  // The attributes and strip size; no kernel and no render data.
  ImaTiffImageSink(const ImaTiffImageSink &other);
  ~ImaTiffImageSink() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 600 for a compression other than 1 or 32773, for memory
  // output, and without a file name.
  void setupTransform() override;
  // Strips as tall as the input's tiles, finished in any order.
  void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) override;
  void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) override;
  void writeItem(ImaRenderedItem &item) override;

  std::int32_t stripWidth = 0;
  std::int32_t rowsPerStrip = 0;
  DroskSmartPtr<ImaTiffMemImageSinkRenderData> renderData;

 private:
  void declareAttributes(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex);
  // The resolution from the attributes, else from the display-resolution
  // metadata, else 72 by 72 per inch.
  void resolution(float &x, float &y, std::uint16_t &unit);

  // Null between renders.
  DroskSmartPtr<ImaTiffImageSinkOp> kernel;
};
