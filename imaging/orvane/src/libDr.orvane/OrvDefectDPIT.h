// The parameter-file class of one defect kind: one settings record with
// its defaults, read from a ".su" settings file, as the cache's byte image.
// The record is copied whole, padding included, and never checked: the
// engine checks the values it is handed.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "DroskPlatform.h"
#include "OrvDPI.h"
#include "OrvDefectField.h"
#include "OrvDefectFunctionName.h"
#include "orvNoError.h"

template <class Kind, class Self>
class OrvDefectDPIT : public OrvDPI {
 public:
  using KindType = Kind;
  using Record = typename Kind::Record;

  // The kind's defaults; a failure of the engine's set-up leaves the record
  // zero and code 1 in the status.
  OrvDefectDPIT() { setStatus(Kind::makeDefaults(record)); }

  // The settings file's values over the file base. A file that cannot be
  // read leaves what the reader got to (the file base when it could not be
  // opened) and code 1 naming the path.
  explicit OrvDefectDPIT(const std::string &path) {
    std::memset(&record, 0, sizeof record);
    // The facades build the path the Windows way; the reader opens it as
    // the system names it.
    if (Kind::readFile(drosk_platform::systemPath(path).c_str(), &record) != 0)
      setStatus(OrvError::createFromString(
          1, Kind::pathFunction, std::string("Can't ") + Kind::readerName + ", path='" + path + "'", Kind::dpiFile,
          __LINE__));
  }

  explicit OrvDefectDPIT(const Record &source) { std::memcpy(&record, &source, sizeof record); }

  // A new parameter file (empty key, flag false) with the record; some
  // kinds carry the source's status over.
  OrvDefectDPIT(const OrvDefectDPIT &other) : OrvDPI() {
    std::memcpy(&record, &other.record, sizeof record);
    if (Kind::copyKeepsStatus) setStatus(other.getError());
  }

  std::ostream &print(std::ostream &stream) override {
    stream << Kind::dpiHeader << '\n';
    orvPrintDefectFileRecord(stream, &record, Kind::fields, Kind::fieldCount);
    return stream;
  }

  OrvDPI *clone() override { return new (std::nothrow) Self(static_cast<const Self &>(*this)); }

  OrvErrorPtr copyToBytes(void *bytes) override {
    if (bytes == nullptr) return nullBuffer("::copyToBytes", __LINE__);
    std::memcpy(bytes, &record, sizeof record);
    return orvNoError;
  }

  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    if (bytes == nullptr) return nullBuffer("::initializeFromBytes", __LINE__);
    std::memcpy(&record, bytes, sizeof record);
    return orvNoError;
  }

  std::uint32_t byteSize() override { return static_cast<std::uint32_t>(sizeof(Record)); }

  Record record;

 private:
  static OrvErrorPtr nullBuffer(const char *method, std::int32_t line) {
    return OrvError::create(105, OrvDefectFunctionName(Kind::dpiClass, method).c_str(), "pBytes parameter is NULL",
                            Kind::dpiFile, line);
  }
};
