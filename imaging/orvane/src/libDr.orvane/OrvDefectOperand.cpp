#include "OrvDefectOperand.h"

#include "orvNoError.h"

OrvDefectOperand::OrvDefectOperand() : type(823), name("Unknown defect operand"), cursor(0) {}

OrvDefectOperand::OrvDefectOperand(std::int32_t typeCode, const std::string &label, const OrvDefectList &list)
    : type(typeCode), name(label), defectList(list), cursor(defectList.regions.size()) {
  if (label.empty())
    setStatus(OrvError::create(105, "OrvDefectOperand::OrvDefectOperand", "label length is <= 0",
                               "src/libDr.orvane/OrvDefectOperand", __LINE__));
}

OrvDefectOperand::OrvDefectOperand(const OrvDefectOperand &other)
    : OrvOperand(other), type(other.type), name(other.name), defectList(other.defectList),
      cursor(defectList.regions.size()) {
  setStatus(other.getError());
}

OrvDefectOperand::~OrvDefectOperand() = default;

bool OrvDefectOperand::regionAtCursor(std::int32_t &id, double rectangle[4], OrvObjectPtr &settings) const {
  if (cursor >= defectList.regions.size()) return false;
  const OrvDefectRegion &region = defectList.regions[cursor];
  id = region.id;
  for (int i = 0; i < 4; ++i) rectangle[i] = region.rectangle[i];
  settings = region.settings;
  return true;
}

bool OrvDefectOperand::firstRegion(std::int32_t &id, double rectangle[4], OrvObjectPtr &settings) {
  cursor = 0;
  return regionAtCursor(id, rectangle, settings);
}

bool OrvDefectOperand::nextRegion(std::int32_t &id, double rectangle[4], OrvObjectPtr &settings) {
  if (cursor < defectList.regions.size()) ++cursor;
  return regionAtCursor(id, rectangle, settings);
}

std::int32_t OrvDefectOperand::storeRectangle(TagPacker &packer, const double rectangle[4]) {
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::int32_t written = exchangeDouble(packer, 101 + i, rectangle[i]);
    if (written <= 0) return -1;
    sum += written;
  }
  return sum;
}
