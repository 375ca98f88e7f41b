// What every raw and BMP source and sink knows about its file: where the
// pixels start, how the whole file is organised, and how one tile (a strip
// of whole lines) of it is organised for reading or writing.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaBufferInfo.h"
#include "ImaSimpleDataOrg.h"

class ImaRawImage {
 public:
  // Takes the information (its organisation must be simple: ImaError 13)
  // and computes the tiles with the default strip height.
  void setInfo(const DroskSmartPtr<ImaBufferInfo> &info, std::int32_t offset);
  // The default strip height: the graph's least tile height when that
  // exceeds 256, else the smaller of its greatest and 256, never more than
  // the file's height.
  void computeTiles();
  // With 0 < fraction <= 1 the strip is the file's height / fraction lines,
  // kept within the graph's least and greatest tile heights and then the
  // file's height; any other fraction gives the default.
  void computeTiles(float fraction);

  std::int32_t dataOffset = 0;
  ImaLayout layout = PixelInterleaved;
  DroskSmartPtr<ImaBufferInfo> fileInfo;
  ConstDroskSmartPtr<ImaSimpleDataOrg> fileOrg;
  DroskSmartPtr<ImaBufferInfo> tileInfo;
  ConstDroskSmartPtr<ImaSimpleDataOrg> tileOrg;

 private:
  void makeTiles(std::int32_t lines);
};
