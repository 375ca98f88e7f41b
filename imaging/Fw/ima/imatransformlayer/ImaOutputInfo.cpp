/*
 * Builds up the description of a kernel's output step by step. The organisation is held const, so
 * each setter replaces the pointer with a changed organisation and leaves the old object alone.
 * Getters are not passive: they install the default organisation when there is none, which affects
 * what later setters start from.
 */
#include "ImaOutputInfo.h"

#include "ImaBaseLayerSettings.h"
#include "ImaError.h"

namespace ima_output_info {

ConstDroskSmartPtr<ImaDataOrg> defaultSized(const ImaDataType &type, std::int32_t bands) {
  const ImaBaseLayerSettings &settings = ImaBaseLayerSettings::get();
  return ConstDroskSmartPtr<ImaDataOrg>(
      new ImaSimpleDataOrg(settings.defaultTileWidth, settings.defaultTileHeight, type, bands, PixelInterleaved));
}

ConstDroskSmartPtr<ImaDataOrg> cloneOf(const ConstDroskSmartPtr<ImaDataOrg> &org) {
  // Keeps null as null, so copying an info without an organisation does not create one.
  return org.isNull() ? ConstDroskSmartPtr<ImaDataOrg>() : ConstDroskSmartPtr<ImaDataOrg>(org->clone());
}

}  // namespace ima_output_info

using ima_output_info::cloneOf;
using ima_output_info::defaultSized;

ImaOutputInfo::ImaOutputInfo() : status("", 0, "", 0) {}

ImaOutputInfo::ImaOutputInfo(const ImaOutputInfo &other)
    : dataOrg(cloneOf(other.dataOrg)),
      status(other.status),
      filled(other.filled),
      width(other.width),
      height(other.height) {}

ImaOutputInfo &ImaOutputInfo::operator=(const ImaOutputInfo &other) {
  if (this == &other) return *this;
  dataOrg = cloneOf(other.dataOrg);
  status = other.status;
  filled = other.filled;
  width = other.width;
  height = other.height;
  return *this;
}

ImaOutputInfo::~ImaOutputInfo() = default;

void ImaOutputInfo::ensureDataOrg() {
  if (dataOrg.isNull()) dataOrg = ImaBaseLayerSettings::get().defaultDataOrg();
}

// The reference is to the member itself, so a later setter changes what it shows; copy the smart
// pointer to keep the present organisation.
const ConstDroskSmartPtr<ImaDataOrg> &ImaOutputInfo::getDataOrg() {
  ensureDataOrg();
  return dataOrg;
}

std::int32_t ImaOutputInfo::numBands() { return getDataOrg()->numBands; }

ImaDataType ImaOutputInfo::getDataType() { return getDataOrg()->getDataType(); }

ImaRect ImaOutputInfo::getDataOrgRect() {
  const ImaDataOrg &org = *getDataOrg();
  return ImaRect(org.originX, org.originY, org.width, org.height);
}

ImaLayout ImaOutputInfo::getLayout() {
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(getDataOrg().get());
  return simple == nullptr ? Explicit : simple->layout;
}

void ImaOutputInfo::setSize(std::int32_t w, std::int32_t h) {
  width = w;
  height = h;
}

void ImaOutputInfo::setNumBands(std::int32_t n) {
  // On a fresh info, setNumBands(4) gives four unsigned 8-bit bands at the default tile size.
  dataOrg = dataOrg.isNull() ? defaultSized(ImaDataType(ImaDataType::UnsignedChar), n) : dataOrg->withBands(n);
}

void ImaOutputInfo::setDataType(const ImaDataType &type) {
  // Three bands are assumed only while there is no organisation. If a getter such as numBands()
  // ran first, the default organisation exists already and is converted instead, so the order of
  // calls matters.
  dataOrg = dataOrg.isNull() ? defaultSized(type, 3) : dataOrg->withDataType(type);
}

void ImaOutputInfo::setDataOrgSize(std::int32_t w, std::int32_t h) {
  ensureDataOrg();
  dataOrg = dataOrg->withSize(w, h);
}

void ImaOutputInfo::setOrigin(std::int32_t x, std::int32_t y) {
  ensureDataOrg();
  dataOrg = dataOrg->withOrigin(x, y);
}

void ImaOutputInfo::setRect(const ImaRect &rect) {
  setOrigin(rect.x, rect.y);
  setDataOrgSize(rect.width, rect.height);
}

void ImaOutputInfo::setLayout(ImaLayout layout) {
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(getDataOrg().get());
  if (simple == nullptr)
    throw ImaError(9, "Only a simple data organisation has a layout to set", "ImaOutputInfo", __LINE__);
  // simple points into the organisation that dataOrg holds; the new one is made before the
  // assignment releases the old.
  dataOrg = simple->simpleWithLayout(layout);
}

// Compares with the size of the whole output, not with the tile size of the described
// organisation.
bool ImaOutputInfo::sizeMatches(const ImaDataOrg &org) const { return org.width == width && org.height == height; }

bool ImaOutputInfo::accepts(const ImaDataOrg &org) {
  const ImaDataOrg &described = *getDataOrg();
  // If three unsigned 8-bit bands are described, a simple organisation with another layout but the
  // same bands and type still passes, while one with four bands is refused.
  if (described.isSameLayout(org, false)) return true;
  if (described.numBands != org.numBands) return false;
  if (described.getDataType() != org.getDataType()) return false;
  return dynamic_cast<const ImaSimpleDataOrg *>(&org) != nullptr;
}
