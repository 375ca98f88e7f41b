// A source that reads an image file: the file name, whether the file stays
// open between renders ("keep_open"), and what the file offers (size,
// bands, element type, layout) once the source is set up. A new file name
// closes the old file and invalidates the graph below; so does clearing
// "keep_open".
#pragma once

#include <cstdint>
#include <string>

#include "ImaFilenameAttribute.h"
#include "ImaImageSource.h"

class ImaImageFileSource : public ImaImageSource, public ImaFilenameAttribute {
 public:
  explicit ImaImageFileSource(const std::string &fileName, bool keepOpen = true);
  explicit ImaImageFileSource(const std::u16string &fileName, bool keepOpen = true);
  ImaImageFileSource(const ImaImageFileSource &other);
  ~ImaImageFileSource() override;

  // Releases the open file.
  virtual void closeFile() = 0;
  void fileNameChanged() override;
  // Closes the file when "keep_open" became false; marks the source
  // changed either way.
  void keepOpenChanged(const DroskSmartPtr<ImaAttribute> &attribute);
  bool keepOpen() const { return keepOpenAttribute->getValue(); }

  // Each raises the source's status error while its status is bad.
  std::int32_t width();
  std::int32_t height();
  std::int32_t numBands();
  ImaDataType dataType();
  // The layout code of a simple organisation; -1 for any other.
  std::int32_t layout();

 private:
  void declareKeepOpen(bool keepOpen);
  void requireGoodStatus();

  // Owned by the attribute map.
  ImaSimpleAttribute<bool> *keepOpenAttribute = nullptr;
  // The selected pixel size, or the largest the space offers when nothing
  // is selected.
  void pixelSize(std::int32_t &w, std::int32_t &h);
};
