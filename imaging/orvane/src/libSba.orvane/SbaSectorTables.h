// The balance routine's two built-in sector tables (50 rows by 83 columns of
// weights in percent, GM by rows, ILL by columns, centre cell (24, 41)):
// the first for switch byte 3 = 1, the second for 2 and 3. They are made by
// tools/sba/make_sector_tables.py.
#pragma once

#include <cstdint>

class SbaSectorTables {
 public:
  static const std::int8_t kFirst[50 * 83];
  static const std::int8_t kSecond[50 * 83];
};
