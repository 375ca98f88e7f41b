// One-dimensional tables of signed 16-bit entries: the block forms and
// their ownership, copies, the cursor, and the text form both ways.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Tsc1DLutT.h"
#include "TscError.h"

namespace tsc_1d_lut_test {

using Table = Tsc1DLutT<short>;

std::string printed(const Tsc1DLut &table) {
  std::ostringstream out;
  table.print(out);
  return out.str();
}

TEST(Tsc1DLut, BlockFormsAndOwnership) {
  short block[6] = {1, 2, 3, 4, 5, 6};
  {
    const Table borrowed(block, 2, 3, Table::borrow);
    EXPECT_EQ(borrowed.ownership, 1);
    EXPECT_EQ(borrowed.channel(1), block + 3);
    EXPECT_EQ(borrowed.getPrecision(), Tsc1DLut::signedShort);
  }
  EXPECT_EQ(block[5], 6) << "a borrowed block outlives the table";
  const Table copied(block, 2, 3, Table::copy);
  EXPECT_EQ(copied.ownership, 2);
  block[0] = 100;
  EXPECT_EQ(copied.channel(0)[0], 1);
  EXPECT_EQ(printed(copied), "Tsc1DLut<short>[3,2:1,2,3,4,5,6]");
  short *adopted = new short[2]{7, -8};
  const DroskSmartPtr<Tsc1DLut> owner(new Table(adopted, 1, 2, Table::adopt));
  EXPECT_EQ(owner->ownership, 3);
  EXPECT_EQ(printed(*owner), "Tsc1DLut<short>[2,1:7,-8]");
}

TEST(Tsc1DLut, CopiesAndTheCursor) {
  short block[4] = {10, 20, 30, 40};
  Table table(block, 2, 2, Table::borrow);
  table.firstIndex = -128;
  const Table copy(table);
  EXPECT_NE(copy.channel(0), table.channel(0));
  EXPECT_EQ(printed(copy), "Tsc1DLut<short>[2,2,-128:10,20,30,40]");
  auto *entries = static_cast<short *>(table.selectChannel(1));
  EXPECT_EQ(entries[-128], 30) << "input value -128 answers entry 0";
  EXPECT_EQ(entries[-127], 40);
}

TEST(Tsc1DLut, ReadsItsTextForm) {
  const struct {
    const char *text;
    const char *printedBack;
  } cases[] = {{"Tsc1DLut<short>[3,1:7,-1,65]", "Tsc1DLut<short>[3,1:7,-1,65]"},
               {"Tsc1DLut<double>[3,1,2:0.25,-1.5,40]", "Tsc1DLut<double>[3,1,2:0.25,-1.5,40]"},
               {"Tsc1DLut<d>[1,1:3.5]", "Tsc1DLut<double>[1,1:3.5]"},
               {"Tsc1DLut< s>[2, 2, 5:1,2,3,4]", "Tsc1DLut<short>[2,2,5:1,2,3,4]"}};
  for (const auto &c : cases) {
    std::istringstream in(c.text);
    ConstDroskSmartPtr<Tsc1DLut> table;
    readTsc1DLut(in, table);
    ASSERT_FALSE(table.isNull()) << c.text;
    EXPECT_EQ(printed(*table), c.printedBack);
  }
  std::istringstream none("NULL");
  ConstDroskSmartPtr<Tsc1DLut> held(new Table(new short[1]{3}, 1, 1, Table::adopt));
  readTsc1DLut(none, held);
  EXPECT_TRUE(held.isNull());

  // Counts that do not read leave an empty table and a failed stream.
  std::istringstream broken("Tsc1DLut<short>[x,1:1]");
  DroskSmartPtr<Tsc1DLut> table;
  readTsc1DLut(broken, table);
  EXPECT_TRUE(broken.fail());
  EXPECT_EQ(table->numEntries, 0);
}

TEST(Tsc1DLut, UnknownTypeNames) {
  for (const char *name : {"unsigned long", "int"}) {
    try {
      Tsc1DLut::makeLut(name);
      ADD_FAILURE() << name;
    } catch (const TscError &error) {
      EXPECT_EQ(error.getTypeName(), "Invalid or unkown TscDataTypes::precision");
      EXPECT_EQ(error.getReason(), std::string("Invalid type: `") + name + "' for template Tsc1DLut");
      const std::string message = error.getMessage();
      EXPECT_NE(message.find("\nError Type: Invalid or unkown TscDataTypes::precision\nReason: Invalid type: `"),
                std::string::npos)
          << message;
    }
  }
}

}  // namespace tsc_1d_lut_test
