// The 54-byte header of a Windows 3.x bitmap (8-bit grey or palette, or
// 24-bit), its palette, and the data organisations that follow from them:
// rows bottom-up, each padded to four bytes, pixels blue-green-red.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskPlatform.h"
#include "ImaBufferInfo.h"
#include "ImaHeaderItem.h"
#include "ImaSimpleDataOrg.h"

class ImaColorSpace;
class ImaImageOutputCP;
class ImaXyRegion;

class ImaBMPHeader {
 public:
  ImaBMPHeader();
  // Field values, flags and palette; no organisations.
  ImaBMPHeader(const ImaBMPHeader &other);
  ImaBMPHeader &operator=(const ImaBMPHeader &) = delete;

  // Reads and checks the header of an open file and builds the
  // organisations (ImaError 130 for anything this library cannot read).
  void read(drosk_platform::File &stream);
  // The header for writing the region of an input (ImaError 130 unless it
  // is 8-bit grey or colour).
  void setFromInput(ImaImageOutputCP &input, const DroskSmartPtr<ImaXyRegion> &region);
  // Pixels per metre from a resolution in a unit of the unit registry; 0
  // when the unit is no length.
  void setResolution(std::uint32_t unit, double x, double y);
  // The fields and, for a grey image, the grey palette.
  void write(drosk_platform::File &stream);
  void clear();

  // Bytes of one file row (padded to four).
  std::int64_t rowSize() const;
  // Bytes of one row's pixels in the file (no padding).
  std::int64_t rowBytes() const;
  ConstDroskSmartPtr<ImaSimpleDataOrg> makeDataOrg(std::int32_t width, std::int32_t height, bool oneBand) const;
  static ConstDroskSmartPtr<ImaColorSpace> makeColorSpace(bool oneBand);

  std::uint16_t bfType = 0;
  std::uint32_t bfSize = 0;
  std::uint32_t bfOffBits = 0;
  std::uint32_t biSize = 0;
  std::uint32_t biWidth = 0;
  std::uint32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::uint32_t biXPelsPerMeter = 0;
  std::uint32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
  // 256 entries of blue, green, red and a reserved byte; empty when none.
  std::vector<std::uint8_t> palette;
  bool paletteImage = false;
  bool grey = false;

  ConstDroskSmartPtr<ImaSimpleDataOrg> tileOrg;
  DroskSmartPtr<ImaBufferInfo> tileInfo;
  ConstDroskSmartPtr<ImaSimpleDataOrg> fileOrg;
  DroskSmartPtr<ImaBufferInfo> fileInfo;

 private:
  void makeItems();
  void readPalette(drosk_platform::File &stream);
  void buildOrganisations();

  ImaHeaderItemList items;
};

// Whether the stream starts with "BM".
bool isBMPStream(drosk_platform::File &stream);
