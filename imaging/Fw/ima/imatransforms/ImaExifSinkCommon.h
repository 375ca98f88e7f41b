// What the Exif JPEG sinks share: the settings as attributes, handed to the
// Exif library's handle functions, and the strips fed to its file object
// from the top. The subclass creates the file on the handle and closes it.
#pragma once

#include <cstdint>
#include <memory>

#include "ExifTagList.h"
#include "ImaError.h"
#include "ImaInputRgnSink.h"
#include "ImaSinkMetadata.h"
#include "NIFExifTypes.h"
#include "declareQuantTablesAttribute.h"

class ImaColorSpace;
class PmtAccessor;

class ImaExifSinkCommon : public ImaInputRgnSink, public ImaSinkMetadata {
 public:
  // A fixed underlying type: values past the table stay representable.
  enum dctMethod : std::int32_t { DCT_ISLOW = 0, DCT_IFAST = 1, DCT_FLOAT = 2 };
  enum exifVersion : std::int32_t { UNSPECIFIED_EXIF_VERSION = 0, EXIF_V2_0 = 1, EXIF_V2_1 = 2, EXIF_V2_2 = 3 };

  ImaExifSinkCommon();
  // The settings, the metadata keys and writeJFIF; no file object and no
  // extended image.
  ImaExifSinkCommon(const ImaExifSinkCommon &other);
  ~ImaExifSinkCommon() override;

  // Reloads the cached settings, runs the sink's set-up, then refuses
  // (as the status) an input that is not RGB- or YCC-like unsigned 8-bit.
  void setupTransform() override;
  // Full-width strips as high as the input's organisation, top to bottom.
  void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) override;
  // Hands the settings to the file object on the handle, delivers the
  // strips, then the thumbnail and extended image. A failure closes the
  // handle and is raised with the system error block added.
  void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) override;
  // One strip, under the sink's lock.
  void writeItem(ImaRenderedItem &item) override;

  // At most 100; below 0 passes as it is.
  virtual void setQuality(std::int32_t q);
  virtual std::int32_t getQuality();
  virtual void setDctMethod(dctMethod method);
  virtual dctMethod getDctMethod();
  virtual void setTableSelection(std::int32_t selection);
  virtual std::int32_t getTableSelection();
  // ImaError 13 for a slot past 3 or no table.
  virtual void setQuantTable(unsigned char slot, const unsigned short *table);
  // False for a slot past 3 or one not holding 64 values.
  virtual bool getQuantTable(unsigned char slot, unsigned short *out);
  virtual void setMetaData(const ExifTagList &list);
  virtual ExifTagList getMetaData();
  virtual void setThumbnailSize(std::int32_t width, std::int32_t height);
  virtual void getThumbnailSize(std::int32_t &width, std::int32_t &height);
  virtual void clearThumbnailSize();
  // Both also drop the extended image of the last write.
  virtual void setExtendedImageSize(std::int32_t width, std::int32_t height);
  virtual void getExtendedImageSize(std::int32_t &width, std::int32_t &height);
  virtual void clearExtendedImageSize();
  virtual void setExifVersion(exifVersion version);
  virtual exifVersion getExifVersion();

  // For Adobe RGB input the sink supplies the file's colour description
  // (gamma, white point, primaries, YCbCr coefficients, colour space,
  // interoperability index, Exif version); other keys and other input get
  // no item.
  ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option) override;

  // A JFIF APP0 segment ahead of the Exif one; the owner sets it before a
  // render.
  bool writeJFIF = false;

 protected:
  NIFExifHandle handle;
  bool disableIntelJpeg = false;
  dctMethod dct = DCT_ISLOW;
  std::int32_t quality = 999;
  ImaQuantTables quantTables;
  ExifTagList metaData;
  std::int32_t tableSelection = 999;
  NIFImageDesc descriptor;
  std::int32_t thumbnailWidth = 160;
  std::int32_t thumbnailHeight = 120;
  std::int32_t extendedImageWidth = 0;
  std::int32_t extendedImageHeight = 0;
  std::unique_ptr<unsigned char[]> extendedImage;
  exifVersion version = UNSPECIFIED_EXIF_VERSION;
  bool inputIsAdobeSRGB = false;
  // The items the sink supplies itself.
  ZnSmartPtr<PmtMetadata> ownTree;

  // The error becomes the status, then is raised.
  [[noreturn]] void raiseAsStatus(const ImaError &error);
  // The facade's status as ImaError 130 (also the status) with its text.
  [[noreturn]] void facadeFailure(const char *text, int status, std::int32_t line);

 private:
  void declareSettings();
  void loadSettings();
  void setCodecTables();
  // Step by step as the file wants them: the metadata keys this write
  // adds, then the collected metadata through the accessor.
  void persistSinkMetadata(const ConstDroskSmartPtr<ImaColorSpace> &colors, PmtAccessor &accessor);
  // The density, and its three items written through the accessor.
  void setResolution(PmtAccessor &accessor);
  void addDecimated(const unsigned char *strip, std::int32_t x0, std::int32_t y0, std::int32_t width,
                    std::int32_t height);
  std::int32_t stripHeight = 0;
  bool tablesFromMetadata = false;
};
