// One table of skin likelihood along one colour axis (L, S or T) of the
// flesh detection, indexed by the pixel's quantised axis value: a size and
// that many values, read from a small text file and kept in the cache as
// its byte image (the count, then the values, little-endian).
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvCondProbTableDPI : public OrvDPI {
 public:
  OrvCondProbTableDPI();
  // Reads the file; a failure is the status, with whatever was read.
  explicit OrvCondProbTableDPI(const std::string &path);
  OrvCondProbTableDPI(const OrvCondProbTableDPI &other);
  // The count and a new array of the other table's values (key, flag and
  // status are left alone).
  OrvCondProbTableDPI &operator=(const OrvCondProbTableDPI &other);
  ~OrvCondProbTableDPI() override;

  // A line end, "[condProb Table] numEntries: <n>", the values eight to a
  // line, each after a blank, and a line end.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  // The values (null for an empty table), numEntries of them.
  double *getValues() const { return values.get(); }
  std::int32_t getNumEntries() const { return numEntries; }

  // Text form: "size <n>" and then "vals" followed by the values up to the
  // end of the text; tokens split at blanks, tabs, "=" and ",".
  friend std::istream &operator>>(std::istream &stream, OrvCondProbTableDPI &table);

 private:
  // Frees the values; numEntries 0.
  void clear();

  std::int32_t numEntries = 0;
  std::unique_ptr<double[]> values;
};
