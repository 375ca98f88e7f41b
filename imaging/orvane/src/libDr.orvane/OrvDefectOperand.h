// The base of the five defect operands (scratch, red eye, dust, date,
// blemish): a type code, a label and the list of defect regions, with a
// cursor over the regions for the render builder. Each defect operand
// writes and reads its own group.
#pragma once

#include <cstdint>
#include <string>

#include "OrvDefectField.h"
#include "OrvDefectList.h"
#include "OrvOperand.h"

class OrvDefectOperand : public OrvOperand {
 public:
  // Type 823, "Unknown defect operand", an empty list.
  OrvDefectOperand();
  // An empty label is 105 "label length is <= 0" in the status; the
  // operand keeps its type and regions all the same.
  OrvDefectOperand(std::int32_t typeCode, const std::string &label, const OrvDefectList &list);
  // Copies type, label and list, and the status.
  OrvDefectOperand(const OrvDefectOperand &other);
  ~OrvDefectOperand() override;

  std::int32_t getType() const override { return type; }
  void setType(std::int32_t value) override { type = value; }
  std::string getName() const override { return name; }
  void setName(std::string value) override { name = std::move(value); }
  OrvDefectList &getDefectList() { return defectList; }

  // The region under the cursor (after moving it to the first, or on by
  // one); false at the end.
  bool firstRegion(std::int32_t &id, double rectangle[4], OrvObjectPtr &settings);
  bool nextRegion(std::int32_t &id, double rectangle[4], OrvObjectPtr &settings);

 protected:
  // The rectangle as four double fields, tags 101 to 104: their total
  // size, or -1 as soon as one cannot be written.
  static std::int32_t storeRectangle(TagPacker &packer, const double rectangle[4]);
  // A settings record as one field per entry of `fields`, tags 10 upwards:
  // their total size, or -1 as soon as one cannot be written.
  static std::int32_t storeRecord(TagPacker &packer, const void *record, const OrvDefectField *fields,
                                  std::int32_t count);
  // One field of a record read into its place: 0, or the reader's -1.
  static std::int32_t readRecordField(const TagEntry &entry, void *record, const OrvDefectField &field);

  std::int32_t type;
  std::string name;
  OrvDefectList defectList;

 private:
  bool regionAtCursor(std::int32_t &id, double rectangle[4], OrvObjectPtr &settings) const;

  std::vector<OrvDefectRegion>::size_type cursor;
};
