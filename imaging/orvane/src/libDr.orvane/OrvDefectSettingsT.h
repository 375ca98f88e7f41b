// The settings holder of one defect kind over its parameter-file class.
#pragma once

#include <new>

#include "OrvDefectFunctionName.h"
#include "OrvDefectSettings.h"
#include "orvNoError.h"

// Links the untyped settings interface to one concrete record: Kind gives the record type and the
// class name for errors, DPI the parameter-file object that stores the bytes. A null record or a
// failed allocation leaves dpi empty, and the constructor can report that only through the
// object's status.
template <class Kind, class DPI>
class OrvDefectSettingsT : public OrvDefectSettings {
 public:
  using KindType = Kind;
  using Record = typename Kind::Record;

  // Holds a parameter file made from the record and takes its status.
  explicit OrvDefectSettingsT(const Record *record) {
    if (record == nullptr) {
      setStatus(error(101, "::", "Settings parameter is NULL", __LINE__, Kind::settingsClass));
      return;
    }
    DPI *made = new (std::nothrow) DPI(*record);
    if (made == nullptr) {
      setStatus(error(202, "::", "Can't allocate DPI", __LINE__, Kind::settingsClass));
      return;
    }
    // Kept even when its own status is an error, which the next line passes on to the holder.
    dpi = OrvDPIPtr(made);
    setStatus(made->getError());
  }

  OrvErrorPtr getSettings(void *destination) override {
    if (destination == nullptr) return error(101, "::getSettings", "Settings parameter is NULL", __LINE__);
    if (!dpi) return error(1, "::getSettings", "No settings to get.", __LINE__);
    return dpi->copyToBytes(destination);
  }

  // A holder left empty by its constructor first gets a default parameter file, so it can still be
  // filled; the holder's own status stays as it was.
  OrvErrorPtr setSettings(const void *source) override {
    if (source == nullptr) return error(101, "::setSettings", "Settings parameter is NULL", __LINE__);
    if (!dpi) {
      DPI *made = new (std::nothrow) DPI();
      if (made == nullptr) return error(202, "::setSettings", "Can't allocate DPI", __LINE__);
      dpi = OrvDPIPtr(made);
    }
    return dpi->initializeFromBytes(source);
  }

 private:
  static OrvErrorPtr error(std::uint32_t code, const char *method, const char *message, std::int32_t line,
                           const char *more = "") {
    // The temporary name lives until create returns, so its c_str is valid for the whole call.
    return OrvError::create(code, OrvDefectFunctionName(Kind::settingsClass, method, more).c_str(), message,
                            "src\\libDr.orvane\\OrvDefectSettings", line);
  }
};
