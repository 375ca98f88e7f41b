// Reads an Exif JPEG file into a graph ("ExifSource"): the main image at
// full size and 1/2, 1/4 and 1/8 scale, the thumbnail and the FlashPix
// extended image, each read whole by a tile of its size; the colour space
// from the file (with the Adobe RGB interoperability check) or from
// "color_space"; metadata key by key through an Exif accessor on the
// source's handle, the ICC profile from the file's APP2 profile. File
// recognition asks this source before any other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskPlatform.h"
#include "ImaExifSourceCommon.h"
#include "ImaImageFileSource.h"
#include "ImaSimpleAttribute.h"

class ImaExifImageSource : public ImaExifSourceCommon, public ImaImageFileSource {
 public:
  // openMode 1 opens the file for update.
  ImaExifImageSource(const std::u16string &fileName, std::int32_t openMode, bool keepOpen);
  ImaExifImageSource();
  // The image information, deferred error, metadata settings, open mode and
  // attributes; the copy starts closed.
  ImaExifImageSource(const ImaExifImageSource &other);
  ~ImaExifImageSource() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  void genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &request) override;
  // The status error when the source is not usable. The ICC profile is
  // answered even when metadata is ignored; a toolkit error gives no item.
  // Under the lock of the tile reads, which use the same handle.
  ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option) override;
  // Only the output's own default organisation.
  bool acceptsOutputDataOrg(const ImaDataOrg &org) const;
  // Leaves a lent handle open.
  void closeFile() override;
  void fileNameChanged() override;
  virtual void closeStream();

  // For the exported interface: the open handle, which then stays open
  // until the source is destroyed. The status error when the set-up fails.
  NIFExifHandle *getExifHandle();

  bool handleLent = false;
  std::int32_t openMode = 0;
  // The file the source opened itself and handed to the library.
  std::unique_ptr<drosk_platform::File> file;

 private:
  void openFile();
  std::string narrowName() const;

  // Owned by the attribute map.
  ImaSimpleAttribute<std::string> *colorSpaceName = nullptr;
  ConstDroskSmartPtr<ImaDataOrg> outputOrg;
  // Items answered from the file's tags.
  ZnSmartPtr<PmtMetadata> metadataTree;
};
