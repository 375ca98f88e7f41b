// One table of the rendering exposure domain, as its common file holds it:
// a count line, the table line with entry 0, then one entry a line. The
// forward table (common-sraFwdLut-...) takes 12-bit codes into the domain,
// the backward table (common-sraBkLut-...) takes the domain back; the two
// classes differ only in their names.
//
// A table is whole or refused: its file must give the count before the
// table and every entry the count promises, since the rendering uses the
// entries as indexes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvLinePolicy.h"

struct OrvCommonSraLutNames {
  const OrvLinePolicy &lines;
  const char *countKey;
  const char *tableKey;
  const char *prefix;
  // "Failure allocating memory for m_pForwardLut" or "... m_pBackLut".
  const char *allocationFailure;
};

class OrvCommonSraLutDPI : public OrvDPI {
 public:
  ~OrvCommonSraLutDPI() override;
  OrvCommonSraLutDPI &operator=(const OrvCommonSraLutDPI &other);

  OrvErrorPtr readAscii(const std::string &path);
  // Copies the table into the caller's pair, reusing the caller's array
  // when it has the size already; 101 without a table.
  OrvErrorPtr getLut(std::int16_t &callerSize, std::unique_ptr<std::int16_t[]> &callerTable);

  std::ostream &print(std::ostream &stream) override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  // The size word and the entries (none without a table).
  std::uint32_t byteSize() override;

  std::int16_t size = 0;
  std::unique_ptr<std::int16_t[]> table;

 protected:
  explicit OrvCommonSraLutDPI(const OrvCommonSraLutNames &names);
  OrvCommonSraLutDPI(const OrvCommonSraLutNames &names, const std::string &path);
  OrvCommonSraLutDPI(const OrvCommonSraLutDPI &other);

 private:
  // A table of `count` zeroes (none for a count below 1); false when it
  // cannot be allocated.
  bool allocate(std::int32_t count);
  std::string function(const char *operation) const;

  const OrvCommonSraLutNames &names;
};

class OrvCommonSraFwdLutDPI : public OrvCommonSraLutDPI {
 public:
  OrvCommonSraFwdLutDPI();
  explicit OrvCommonSraFwdLutDPI(const std::string &path);
  OrvCommonSraFwdLutDPI(const OrvCommonSraFwdLutDPI &other) = default;
  OrvCommonSraFwdLutDPI &operator=(const OrvCommonSraFwdLutDPI &other) = default;
  OrvDPI *clone() override;
};

class OrvCommonSraBkLutDPI : public OrvCommonSraLutDPI {
 public:
  OrvCommonSraBkLutDPI();
  explicit OrvCommonSraBkLutDPI(const std::string &path);
  OrvCommonSraBkLutDPI(const OrvCommonSraBkLutDPI &other) = default;
  OrvCommonSraBkLutDPI &operator=(const OrvCommonSraBkLutDPI &other) = default;
  OrvDPI *clone() override;
};

// Install every forward (backward) table file of the common folder under
// <install>\dataPathItems that the cache does not hold yet.
OrvErrorPtr initializeOrvCommonSraFwdLutDPI();
OrvErrorPtr initializeOrvCommonSraBkLutDPI();
