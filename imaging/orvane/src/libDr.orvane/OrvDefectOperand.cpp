/*
 * Carries what the defect operands share: a label, a list of regions, a cursor to walk them, and
 * helpers that turn settings records and rectangles into tagged fields and read record fields
 * back. A walk starts with firstRegion and goes on with nextRegion until one returns false.
 * Writing and reading a record must use the same field table, because tags and offsets both come
 * from it.
 */
#include "OrvDefectOperand.h"

#include <cstring>

#include "orvNoError.h"

OrvDefectOperand::OrvDefectOperand() : type(823), name("Unknown defect operand"), cursor(0) {}

// The cursor is sized from the member list, which is declared before it and so already filled. It
// starts at the end, so nextRegion yields nothing until firstRegion has been called.
OrvDefectOperand::OrvDefectOperand(std::int32_t typeCode, const std::string &label, const OrvDefectList &list)
    : type(typeCode), name(label), defectList(list), cursor(defectList.regions.size()) {
  if (label.empty())
    setStatus(OrvError::create(105, "OrvDefectOperand::OrvDefectOperand", "label length is <= 0",
                               "src/libDr.orvane/OrvDefectOperand", __LINE__));
}

// The copy's cursor goes to the end of its own list wherever the source's stood, so a walk in
// progress does not carry over.
OrvDefectOperand::OrvDefectOperand(const OrvDefectOperand &other)
    : OrvOperand(other), type(other.type), name(other.name), defectList(other.defectList),
      cursor(defectList.regions.size()) {
  setStatus(other.getError());
}

OrvDefectOperand::~OrvDefectOperand() = default;

// At the end it returns false and leaves the three outputs as they were.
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
  // The cursor stops at the list size, so further calls keep returning false. With two regions it
  // goes 0, 1, 2 and stays at 2.
  if (cursor < defectList.regions.size()) ++cursor;
  return regionAtCursor(id, rectangle, settings);
}

std::int32_t OrvDefectOperand::storeRectangle(TagPacker &packer, const double rectangle[4]) {
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::int32_t written = exchangeDouble(packer, 101 + i, rectangle[i]);
    // A zero size counts as failure too, so a partial sum never reaches the caller.
    if (written <= 0) return -1;
    sum += written;
  }
  return sum;
}

std::int32_t OrvDefectOperand::storeRecord(TagPacker &packer, const void *record, const OrvDefectField *fields,
                                           std::int32_t count) {
  const unsigned char *bytes = static_cast<const unsigned char *>(record);
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    // The tag follows the table position: the fourth entry is written as 13. Reordering the table
    // therefore changes the stored form.
    const std::int32_t tag = kOrvDefectFirstFieldTag + i;
    const unsigned char *at = bytes + fields[i].offset;
    std::int32_t written = 0;
    switch (fields[i].kind) {
      case OrvDefectFieldKind::i32: {
        std::int32_t value;
        std::memcpy(&value, at, sizeof value);
        written = exchangeLong(packer, tag, value);
        break;
      }
      case OrvDefectFieldKind::f32: {
        float value;
        std::memcpy(&value, at, sizeof value);
        written = exchangeFloat(packer, tag, value);
        break;
      }
      case OrvDefectFieldKind::f64: {
        double value;
        std::memcpy(&value, at, sizeof value);
        written = exchangeDouble(packer, tag, value);
        break;
      }
    }
    // A kind with no case above leaves written at 0 and fails here as well.
    if (written <= 0) return -1;
    sum += written;
  }
  return sum;
}

// In each case the field is overwritten even when the getter fails, so callers must go by the
// result, not by the record's contents.
std::int32_t OrvDefectOperand::readRecordField(const TagEntry &entry, void *record, const OrvDefectField &field) {
  unsigned char *at = static_cast<unsigned char *>(record) + field.offset;
  std::int32_t result = -1;
  switch (field.kind) {
    case OrvDefectFieldKind::i32: {
      std::int32_t value = 0;
      result = getLong(&entry, &value);
      std::memcpy(at, &value, sizeof value);
      break;
    }
    case OrvDefectFieldKind::f32: {
      float value = 0;
      result = getFloat(&entry, &value);
      std::memcpy(at, &value, sizeof value);
      break;
    }
    case OrvDefectFieldKind::f64: {
      double value = 0;
      result = getDouble(&entry, &value);
      std::memcpy(at, &value, sizeof value);
      break;
    }
  }
  return result;
}
