// The operand of one defect kind: the capability's current settings record
// at export and its list of rectangles, each with its own settings. Its tag
// form is the parameter pack's stored form: kind number, label, the current
// record, then per rectangle its identifier, its record and its corners.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "OrvDefectFunctionName.h"
#include "OrvDefectOperand.h"
#include "OrvDefectSettings.h"
#include "OrvDump.h"
#include "orvNoError.h"

template <class Kind, class Settings, class Self>
class OrvDefectOperandT : public OrvDefectOperand {
 public:
  using KindType = Kind;
  using SettingsType = Settings;
  using Record = typename Kind::Record;
  static constexpr std::int32_t kGroupCode = Kind::groupTag;

  // Blank, to be filled from tags: the kind's number and default label, an
  // empty list, a zero record.
  OrvDefectOperandT() {
    type = Kind::kindNumber;
    name = Kind::defaultLabel;
    std::memset(&currentSettings, 0, sizeof currentSettings);
  }

  OrvDefectOperandT(const std::string &label, const Record &record, const OrvDefectList &list)
      : OrvDefectOperand(Kind::kindNumber, label, list) {
    std::memcpy(&currentSettings, &record, sizeof currentSettings);
  }

  OrvDefectOperandT(const OrvDefectOperandT &other) : OrvDefectOperand(other) {
    std::memcpy(&currentSettings, &other.currentSettings, sizeof currentSettings);
  }

  OrvErrorPtr dup(OrvOperand *&copy) override {
    if (Kind::dupRefusesError && getError() != orvNoError) return getError();
    try {
      Self *made = new (std::nothrow) Self(static_cast<const Self &>(*this));
      if (made == nullptr) return dupFailed(__LINE__);
      copy = made;
      return orvNoError;
    } catch (const std::bad_alloc &) {
      // The list's copy could not be made.
      return dupFailed(__LINE__);
    }
  }

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    if (getError() != orvNoError) return 0;
    TagEntry *group = beginGroup(packer, tag, Kind::groupTag);
    if (group == nullptr) return 0;
    std::int32_t sum = 0;
    const auto add = [&sum](std::int32_t written) {
      if (sum < 0 || written <= 0)
        sum = -1;
      else
        sum += written;
    };
    add(exchangeLong(packer, 1, type));
    add(putString(packer, 2, name.c_str()));
    add(storeRecord(packer, &currentSettings, Kind::fields, Kind::fieldCount));
    Record working;
    std::memset(&working, 0, sizeof working);
    for (const OrvDefectRegion &region : defectList.regions) {
      // A rectangle whose settings cannot give their record is written
      // with the record before it.
      OrvDefectSettings *settings = dynamic_cast<OrvDefectSettings *>(region.settings.get());
      if (settings != nullptr) settings->getSettings(&working);
      add(exchangeLong(packer, 100, region.id));
      add(storeRecord(packer, &working, Kind::fields, Kind::fieldCount));
      add(storeRectangle(packer, region.rectangle));
    }
    if (sum <= 0) return 0;
    group->setByteCount(sum);
    return sum;
  }

  // Entries read back get the list's own identifiers (0, 1, ... on a new
  // operand), not those of the stream.
  std::int32_t extractTags(TagPacker &packer) override {
    if (getError() != orvNoError) return -1;
    constexpr std::int32_t lastFieldTag = kOrvDefectFirstFieldTag + Kind::fieldCount - 1;
    Record working;
    std::memset(&working, 0, sizeof working);
    bool currentRead = false;
    std::int32_t id = 0;
    double rectangle[4] = {};
    const std::int32_t result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
      const std::int32_t tag = entry.getTag();
      if (tag == 1) return getLong(&entry, &type);
      if (tag == 2) return readOperandName(entry, name);
      if (tag >= kOrvDefectFirstFieldTag && tag <= lastFieldTag) {
        const std::int32_t read =
            readRecordField(entry, &working, Kind::fields[tag - kOrvDefectFirstFieldTag]);
        if (read == 0 && tag == lastFieldTag && !currentRead) {
          std::memcpy(&currentSettings, &working, sizeof currentSettings);
          currentRead = true;
        }
        return read;
      }
      if (tag == 100) return getLong(&entry, &id);
      if (tag >= 101 && tag <= 103) return getDouble(&entry, &rectangle[tag - 101]);
      if (tag == 104) {
        const std::int32_t read = getDouble(&entry, &rectangle[3]);
        if (read != 0) return read;
        Settings *settings = new (std::nothrow) Settings(&working);
        if (settings == nullptr) return -1;
        std::int32_t given = 0;
        defectList.add(given, rectangle, OrvObjectPtr(settings));
        if (given < 0) return -1;
        id = 0;
        for (double &corner : rectangle) corner = 0;
        return 0;
      }
      return -1;
    });
    return result;
  }

  std::ostream &print(std::ostream &stream) override { return printAtLevel(stream, orvGetDumpLevel()); }

  // The print as it reads at a dump level: below 2 only the header and
  // "Data = " with the level.
  std::ostream &printAtLevel(std::ostream &stream, std::int32_t level) {
    stream << Kind::operandHeader << name << '\n' << "Data = ";
    if (level < 2) return stream << "not dumped due to dump Level of: " << level << '\n';
    stream << "\nCurrent Settings = {\n";
    orvPrintDefectRecord(stream, &currentSettings, Kind::fields, Kind::fieldCount);
    stream << "\n}\n";
    if (defectList.regions.empty()) return stream << "There are no <rectangle,settings pairs.\n";
    Record record;
    for (const OrvDefectRegion &region : defectList.regions) {
      stream << "For defectId = " << region.id << ", Rectangle = {";
      OrvDefectList::printRectangle(stream, region.rectangle) << "}\n";
      stream << "Settings = {\n";
      OrvDefectSettings *settings = dynamic_cast<OrvDefectSettings *>(region.settings.get());
      if (settings != nullptr && settings->getSettings(&record) == orvNoError)
        orvPrintDefectRecord(stream, &record, Kind::fields, Kind::fieldCount);
      else
        stream << "NULL settings\n";
      stream << "\n}\n";
    }
    return stream;
  }

  Record currentSettings;

 private:
  static OrvErrorPtr dupFailed(std::int32_t line) {
    return OrvError::create(202, OrvDefectFunctionName(Kind::operandClass, "::dup").c_str(), Kind::dupFailure,
                            Kind::operandFile, line);
  }
};
