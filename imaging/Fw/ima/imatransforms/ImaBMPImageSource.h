// A raw source whose description comes from the file's BMP header: found
// by file recognition, it reads rows bottom-up and turns palette indices
// into colours.
#pragma once

#include <string>

#include "ImaBMPHeader.h"
#include "ImaRawImageSource.h"

class ImaBMPImageSource : public ImaRawImageSource {
 public:
  ImaBMPImageSource();
  ImaBMPImageSource(const std::u16string &fileName, bool keepOpen);
  ImaBMPImageSource(const ImaBMPImageSource &other);
  ~ImaBMPImageSource() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void closeFile() override;
  void setupTransform() override;
  void genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &request) override;

  const ImaBMPHeader &getHeader() const { return header; }

 private:
  void readHeader();

  ImaBMPHeader header;
};
