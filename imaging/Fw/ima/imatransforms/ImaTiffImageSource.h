// Reads a TIFF file into a graph ("TiffSource"): the first decodable main
// directory is the image, the directories marked as reduced versions of it
// are further resolutions, and the file's tags answer metadata requests.
// File recognition finds it for every file that starts with a TIFF header.
#pragma once

#include <string>

#include "DroskSmartPtr.h"
#include "ImaImageFileSource.h"
#include "ImaTiffImageSourceOp.h"
#include "PmtAccessor.h"
#include "TiffFileHolder.h"
#include "ZnSmartPtr.h"

namespace drosk_platform {
class File;
}

class ImaTiffImageSource : public ImaImageFileSource {
 public:
  // The registry's: no name, "keep_open" true.
  ImaTiffImageSource();
  ImaTiffImageSource(const std::u16string &fileName, bool keepOpen);
  // The file attributes; no accessor, holder or kernel.
  ImaTiffImageSource(const ImaTiffImageSource &other);
  ~ImaTiffImageSource() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  // The kernel itself for the full size, a copy sharing its file for a
  // reduced one; ImaError 3 "Unsupported resolution" for any other size.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
  // The item of the key filled from the file's tags; null when the file
  // has none or no accessor can be made. The status error when not usable.
  ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option) override;
  void postRender() override;
  void closeFile() override;
  void fileNameChanged() override;

  const DroskSmartPtr<ImaTiffImageSourceOp> &getKernel() const { return kernel; }

  // Whether the stream starts with a TIFF header of either byte order.
  static bool isTiffHeader(drosk_platform::File *stream);

 private:
  ZnSmartPtr<PmtAccessor> accessor;
  DroskSmartPtr<TiffFileHolder> holder;
  DroskSmartPtr<ImaTiffImageSourceOp> kernel;
  ZnSmartPtr<PmtMetadata> metadataTree;
};

// The file recogniser: a new source for a TIFF file, else null.
ImaImageFileSource *tiffRecognizer(const std::u16string &name, drosk_platform::File *stream, bool keepOpen);
