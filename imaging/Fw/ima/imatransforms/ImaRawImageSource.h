// A graph source over a headerless image file that the caller describes:
// size, bands, element type, colour space, where the pixels start, the
// interleaving and how the file stores numbers. Tiles are read by seeking
// and reading the file under the source's lock and converted to the native
// number format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskPlatform.h"
#include "ImaHardwareDesc.h"
#include "ImaImageFileSource.h"
#include "ImaRawImage.h"
#include "ImaSampleConversion.h"

class ImaXyCoordSpace;

class ImaRawImageSource : public ImaRawImage, public ImaImageFileSource {
 public:
  // No file name: set-up reports the missing name until one is set.
  ImaRawImageSource();
  ImaRawImageSource(const std::u16string &fileName, bool keepOpen);
  // Its own stream; the description is set again from the other's.
  ImaRawImageSource(const ImaRawImageSource &other);
  ~ImaRawImageSource() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void closeFile() override;
  void fileNameChanged() override;
  void setupTransform() override;
  void genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &request) override;
  bool saveAttributes(ImaSaveTransformVector &list, std::ostream &stream, std::int32_t option) override;
  void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) override;
  bool restoreKey(const std::string &key, std::istream &stream) override;

  // Organisation 0 pixel-, 1 band-, 2 line-interleaved (ImaError 414 for
  // any other); width, height and channels non-zero (ImaError 13); no
  // colour space means RGB 0 to 255. Failures also become the information
  // status, which the next set-up reports.
  void setFile(std::uint32_t organization, std::uint32_t width, std::uint32_t height, std::uint32_t channels,
               const ConstDroskSmartPtr<ImaColorSpace> &colorSpace, const ImaDataType &type, std::uint32_t offset,
               const ImaHardwareDesc &desc);
  void setFile(const DroskSmartPtr<ImaBufferInfo> &info, std::uint32_t offset, const ImaHardwareDesc &desc);

  virtual ConstDroskSmartPtr<ImaXyCoordSpace> makeCoordSpace(std::int32_t width, std::int32_t height);
  // Rewinds an open stream; else opens the file ("file:" prefix dropped).
  virtual bool openStream();
  virtual void closeStream();

  ImaHardwareDesc fileDesc = ImaHardwareDesc::native();
  ImaInPlaceConverter converter = noInPlaceConversion();
  std::int32_t fileStatusCode = 0;
  std::string fileStatusMessage;
  std::int32_t infoStatusCode = 0;
  std::string infoStatusMessage;
  bool opened = false;
  std::unique_ptr<drosk_platform::File> stream;

 protected:
  // The "raw_img_" keys of a graph block being read; the description is
  // set only when all eight came.
  struct RestoredDescription {
    std::uint32_t width = 0, height = 0, channels = 0, offset = 0;
    ImaDataType type;
    ConstDroskSmartPtr<ImaColorSpace> colorSpace;
    ImaLayout layout = PixelInterleaved;
    ImaHardwareDesc desc = ImaHardwareDesc::native();
    std::uint32_t seen = 0;
  };
  std::unique_ptr<RestoredDescription> restoring;

  // The name as messages show it.
  std::string quotedName() const;
  // Opens the file when it is not open yet; false (with the status set)
  // when that fails.
  bool ensureOpened();
  // The file or information status as the transform's status; true when
  // both are clear.
  bool reportStoredStatus();
  void setInfoStatus(std::int32_t code, const std::string &message);
};
