// The implementation behind one defect facade: the kind's current settings
// and the marked rectangles, each holding its own copy of the settings
// current when it was added, exported as one operand in a pack named after
// the kind.
#pragma once

#include <cstdint>
#include <new>
#include <ostream>

#include "OrvCapabilityParameterPack.h"
#include "OrvDefectCapabilityImpl.h"
#include "OrvDefectFunctionName.h"
#include "OrvDefectList.h"
#include "orvGuard.h"
#include "orvNoError.h"

template <class Kind, class DPI, class Settings, class Operand>
class OrvDefectCapabilityImplT : public OrvDefectCapabilityImpl {
 public:
  using KindType = Kind;

  OrvErrorPtr addRectangle(std::int32_t &id, const double (&rectangle)[4]) override {
    const OrvDefectFunctionName function(Kind::implClass, "::addRectangle");
    return orvGuard(OrvGuardSite{function.c_str(), Kind::implFile, __LINE__}, [&]() -> OrvErrorPtr {
      Settings *settings = new (std::nothrow) Settings(&currentSettings.record);
      if (settings == nullptr)
        return error(202, "::addRectangle", "Can't allocate space for rectangle/settings pair", __LINE__);
      defectList.add(id, rectangle, OrvObjectPtr(settings));
      if (id < 0) return error(7, "::addRectangle", "Can't add rectangle/settings pair to storage.", __LINE__);
      return orvNoError;
    });
  }

  OrvErrorPtr addRectangle(std::int32_t &id, double x0, double y0, double x1, double y1) {
    const double rectangle[4] = {x0, y0, x1, y1};
    return addRectangle(id, rectangle);
  }

  OrvErrorPtr removeRectangle(std::int32_t id) override {
    defectList.remove(id);
    return orvNoError;
  }

  std::int32_t getRectangleCount() override { return static_cast<std::int32_t>(defectList.regions.size()); }

  // A new pack named after the kind holding one operand with the current
  // record and the whole list; also without rectangles.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) {
    pack = OrvCapabilityParameterPackPtr();
    const OrvDefectFunctionName function(Kind::implClass, "::export");
    return orvGuard(OrvGuardSite{function.c_str(), Kind::implFile, __LINE__}, [&]() -> OrvErrorPtr {
      OrvCapabilityParameterPack *made = new (std::nothrow) OrvCapabilityParameterPack(Kind::word);
      if (made == nullptr) return error(202, "::export", Kind::packAllocFailure, __LINE__);
      pack = OrvCapabilityParameterPackPtr(made);
      if (made->getError() != orvNoError) return made->getError();
      Operand *operand = new (std::nothrow) Operand(Kind::word, currentSettings.record, defectList);
      if (operand == nullptr) return error(202, "::export", Kind::operandAllocFailure, __LINE__);
      OrvOperandPtr held(operand);
      if (operand->getError() != orvNoError) return operand->getError();
      return made->addOperand(held);
    });
  }

  std::ostream &print(std::ostream &stream) {
    stream << Kind::printTitle << '\n';
    currentSettings.print(stream) << '\n';
    stream << Kind::listHeading << '\n';
    return defectList.print(stream) << '\n';
  }

  // The facade fills these from the parameter-file cache.
  DPI &getCurrentSettings() { return currentSettings; }
  const OrvDefectList &getDefectList() const { return defectList; }

 private:
  static OrvErrorPtr error(std::uint32_t code, const char *method, const char *message, std::int32_t line) {
    return OrvError::create(code, OrvDefectFunctionName(Kind::implClass, method).c_str(), message, Kind::implFile,
                            line);
  }

  DPI currentSettings;
  OrvDefectList defectList;
};
