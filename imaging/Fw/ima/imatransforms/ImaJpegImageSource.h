// Reads a JPEG file into a graph ("JpegSource"): the full size and the
// codec's three reduced sizes, decoded as the graph asks for them, with the
// file's resolution, ICC profile and quantisation tables as metadata. File
// recognition finds it for files of a frame type the codec decodes.
#pragma once

#include <string>

#include "ImaImageFileSource.h"
#include "ImaJpegSourceCommon.h"

class ImaJpegImageSource : public ImaJpegSourceCommon, public ImaImageFileSource {
 public:
  ImaJpegImageSource(const std::string &fileName, bool keepOpen);
  ImaJpegImageSource(const std::u16string &fileName, bool keepOpen);
  // The cached density and the file attributes; not the kernel.
  ImaJpegImageSource(const ImaJpegImageSource &other);
  ~ImaJpegImageSource() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 130 "No filename specified in ImaJpegImagesource" without a
  // name; a change of "keep_open" makes a new kernel.
  void setupTransform() override;
  void createKernel() override;
  DroskSmartPtr<ImaJpegImageSourceOp> cloneKernel() override;
  void closeFile() override;
  // Closes the file and forgets it, kernel and density.
  void fileNameChanged() override;

  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override {
    return ImaJpegSourceCommon::determineOp(id, n);
  }
  ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option) override {
    return ImaJpegSourceCommon::getOwnMetadata(key, option);
  }
};
