// The DLL exports exactly the entry table, and the module-definition file
// the build writes from the table lists it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "KorvelIMAuEntries.h"
#include "KorvelIMAuQuorix24Entries.h"
#include "pe.h"

namespace entry_table_test {

using Names = std::set<std::string>;

const Names kEntries = {KORVEL_IMAU_ENTRY_NAMES};
const Names kOlderEntries = {KORVEL_IMAU_QUORIX24_ENTRY_NAMES};

Names exportsOf(const std::filesystem::path &dll) {
  Names names;
  for (const auto &[name, address] : korvel::pe_exports(korvel::pe_load_dll(dll))) names.insert(name);
  return names;
}

Names defExports(const std::filesystem::path &def) {
  std::ifstream in(def);
  Names names;
  bool exports = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == ';') continue;
    if (first == "EXPORTS") {
      exports = true;
    } else if (exports) {
      names.insert(first);
    }
  }
  return names;
}

// The names of one set that the other lacks, for the failure message.
std::string missingFrom(const Names &have, const Names &want) {
  std::string missing;
  for (const std::string &name : want)
    if (have.count(name) == 0) missing += " " + name;
  return missing;
}

TEST(EntryTable, DllExportsExactlyTheEntries) {
  const struct {
    const char *dll;
    const Names &entries;
  } builds[] = {{KORVEL_IMAU_TEST_DLL, kEntries}, {KORVEL_IMAU_QUORIX24_TEST_DLL, kOlderEntries}};
  for (const auto &[dll, entries] : builds) {
    const Names exported = exportsOf(dll);
    EXPECT_EQ(missingFrom(exported, entries), "") << dll << " lacks these entries";
    EXPECT_EQ(missingFrom(entries, exported), "") << dll << " exports these names outside the entry table";
  }
}

TEST(EntryTable, DefinitionFileListsTheEntries) {
  EXPECT_EQ(defExports(KORVEL_IMAU_DEF), kEntries);
  EXPECT_EQ(defExports(KORVEL_IMAU_QUORIX24_DEF), kOlderEntries);
}

}  // namespace entry_table_test
