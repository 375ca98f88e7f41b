// The record of the algorithm-utilities library to which the label
// equivalence list and its error belong.
#pragma once

#include "LibraryInfo.h"

class EquivLibraryInfo : public LibraryInfo {
 public:
  EquivLibraryInfo(const char *name_, const char *version_, const char *authors_)
      : LibraryInfo(name_, version_, authors_) {}
  ~EquivLibraryInfo() override;
};

// The library's one record ("RavaRuduv", "1.3"), made on first use so that
// it exists also where no start-up code ran.
const EquivLibraryInfo &equivLibraryInfo();
// Its name text, valid for the life of the process.
const char *equivLibraryName();
