// What a kernel will produce: the data organisation (bands, element type,
// layout, tile size and origin), the size of the whole output, and why it
// cannot produce it. A kernel fills it once through its set operations,
// which start from the framework's default organisation where none is set.
#pragma once

#include <cstdint>

#include "DroskError.h"
#include "DroskSmartPtr.h"
#include "ImaDataOrg.h"
#include "ImaDataType.h"
#include "ImaRect.h"
#include "ImaSimpleDataOrg.h"

class ImaOutputInfo {
 public:
  // No organisation, status code 0 with an empty component, not filled.
  ImaOutputInfo();
  // The organisation is copied as a clone of its own, not shared.
  ImaOutputInfo(const ImaOutputInfo &other);
  ImaOutputInfo &operator=(const ImaOutputInfo &other);
  ~ImaOutputInfo();

  // Makes the default organisation first when there is none: default tile
  // width by height, one unsigned 8-bit band, pixel-interleaved, origin
  // (0, 0).
  const ConstDroskSmartPtr<ImaDataOrg> &getDataOrg();
  std::int32_t numBands();
  ImaDataType getDataType();
  // Origin and size of the organisation.
  ImaRect getDataOrgRect();
  // The layout of a simple organisation; Explicit for any other.
  ImaLayout getLayout();

  // The described size of the whole output (not the organisation's).
  void setWidth(std::int32_t w) { width = w; }
  void setHeight(std::int32_t h) { height = h; }
  void setSize(std::int32_t w, std::int32_t h);
  void setError(const DroskError &error) { status = error; }
  // Without an organisation: default tile size, unsigned 8-bit, n bands.
  void setNumBands(std::int32_t n);
  // Without an organisation: default tile size, that type, three bands.
  void setDataType(const ImaDataType &type);
  void setDataOrgSize(std::int32_t w, std::int32_t h);
  void setOrigin(std::int32_t x, std::int32_t y);
  // setOrigin, then setDataOrgSize.
  void setRect(const ImaRect &rect);
  // ImaError 9 when the organisation is not a simple one.
  void setLayout(ImaLayout layout);

  bool sizeMatches(const ImaDataOrg &org) const;
  // An equal organisation; else one of the same band count and element type
  // that is a simple organisation.
  bool accepts(const ImaDataOrg &org);

  ConstDroskSmartPtr<ImaDataOrg> dataOrg;
  DroskError status;
  bool filled = false;
  std::int32_t width = 0;
  std::int32_t height = 0;

 private:
  void ensureDataOrg();
};
