#include "EquivLibraryInfo.h"

#include "DroskProcessWide.h"

EquivLibraryInfo::~EquivLibraryInfo() = default;

namespace equiv_library_info {

struct Record : EquivLibraryInfo {
  Record() : EquivLibraryInfo("RavaRuduv", "1.3", "Korvel imaging") {}
};

DroskProcessWide<Record> record;

}  // namespace equiv_library_info

const EquivLibraryInfo &equivLibraryInfo() { return equiv_library_info::record.get(); }

const char *equivLibraryName() { return equivLibraryInfo().name.c_str(); }
