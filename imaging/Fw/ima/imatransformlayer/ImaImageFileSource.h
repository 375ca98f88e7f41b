// A source that reads an image file: the file name, and what the file
// offers (size, bands, element type, layout) once the source is set up. A
// new file name closes the old file and invalidates the graph below.
#pragma once

#include <cstdint>
#include <string>

#include "ImaFilenameAttribute.h"
#include "ImaImageSource.h"

class ImaImageFileSource : public ImaImageSource, public ImaFilenameAttribute {
 public:
  explicit ImaImageFileSource(const std::string &fileName);
  explicit ImaImageFileSource(const std::u16string &fileName);
  ImaImageFileSource(const ImaImageFileSource &other);
  ~ImaImageFileSource() override;

  // Releases the open file.
  virtual void closeFile() = 0;
  void fileNameChanged() override;

  // Each raises the source's status error while its status is bad.
  std::int32_t width();
  std::int32_t height();
  std::int32_t numBands();
  ImaDataType dataType();
  // The layout code of a simple organisation; -1 for any other.
  std::int32_t layout();

 private:
  void requireGoodStatus();
  // The selected pixel size, or the largest the space offers when nothing
  // is selected.
  void pixelSize(std::int32_t &w, std::int32_t &h);
};
