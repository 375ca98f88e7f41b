// What every JPEG-writing sink shares: the JPEG settings as attributes
// ("quality", "dctMethod", "optimizeHuffman", "smooth", "disableIntelJpeg",
// "Xresolution", "Yresolution", "resolutionUnit", "quantTables"), the
// codec's set-up from them or from the image's metadata, and the bands
// fed to the codec from the top. The codec exists only while a render runs;
// the subclass provides it and its output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ImaColorSpace.h"
#include "ImaInputRgnSink.h"
#include "JpegCompress.h"
#include "PmtMetadata.h"
#include "declareQuantTablesAttribute.h"

class ImaJpegSinkCommon : public ImaInputRgnSink {
 public:
  enum dctMethod : std::int32_t {
    DCT_ISLOW = 0,
    DCT_IFAST = 1,
    DCT_FLOAT = 2,
  };

  ImaJpegSinkCommon();
  // The settings, not the codec.
  ImaJpegSinkCommon(const ImaJpegSinkCommon &other);
  ~ImaJpegSinkCommon() override;

  // Reloads the cached settings, then the sink's set-up.
  void setupTransform() override;
  // Full-width bands as high as the input's organisation, top to bottom.
  void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) override;
  // Sets the codec up and delivers the bands to it. A failure while the
  // bands are computed stops and discards the codec and raises the error
  // with the system error block added.
  void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) override;
  // One band, under the sink's lock.
  void writeItem(ImaRenderedItem &item) override;

  // The codec's colour-space code for the input's colour space.
  static JpegColorSpace colorSpaceCode(const ImaColorSpace &space);

 protected:
  // ImaError 130 unless the input is unsigned 8-bit (also the status).
  void requireEightBitInput();
  // The quality the codec gets: 75 for "not set" (999).
  std::int32_t codecQuality() const;

  bool disableIntelJpeg = false;
  std::unique_ptr<JpegCompress> codec;
  dctMethod dct = DCT_ISLOW;
  std::int32_t quality = 999;
  ImaQuantTables quantTables;
  bool optimizeHuffman = false;
  std::int32_t smooth = 0;
  std::int32_t bandHeight = 0;
  std::int32_t rowStride = 0;

 private:
  void declareSettings();
  void loadSettings();
  void setQuantTables();
  void setResolution();
  // The item of the key in the metadata upstream, its flag set; null when
  // there is none or the toolkit fails.
  ZnSmartPtr<PmtMetadata> metadataItem(const char *key);
};
