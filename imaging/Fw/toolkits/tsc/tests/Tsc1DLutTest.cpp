// One-dimensional tables: the constructor forms and their ownership,
// copies, the cursor, conversion between the eight element types, and the
// text form both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Tsc1DLutT.h"
#include "TscError.h"
#include "tscFromIma.h"

namespace tsc_1d_lut_test {

using Table = Tsc1DLutT<short>;

// Printing goes through the base class, so the text shows the element type the table really has.
// The counts stand as entries first, then channels, the reverse of the constructor's order,
// followed by the first index in the tables below that set one.
std::string printed(const Tsc1DLut &table) {
  std::ostringstream out;
  table.print(out);
  return out.str();
}

// The three ways to hand over one block report the ownership codes 1 (borrow), 2 (copy) and 3
// (adopt).
TEST(Tsc1DLut, BlockFormsAndOwnership) {
  short block[6] = {1, 2, 3, 4, 5, 6};
  {
    const Table borrowed(block, 2, 3, Table::borrow);
    EXPECT_EQ(borrowed.ownership, 1);
    // Channels lie one after the other in the block: with 3 entries per channel, channel 1 starts
    // at element 3.
    EXPECT_EQ(borrowed.channel(1), block + 3);
    EXPECT_EQ(borrowed.getPrecision(), Tsc1DLut::signedShort);
  }
  EXPECT_EQ(block[5], 6) << "a borrowed block outlives the table";
  const Table copied(block, 2, 3, Table::copy);
  EXPECT_EQ(copied.ownership, 2);
  // Changing the source after the copy shows that the table holds its own entries; a shared block
  // would answer 100.
  block[0] = 100;
  EXPECT_EQ(copied.channel(0)[0], 1);
  EXPECT_EQ(printed(copied), "Tsc1DLut<short>[3,2:1,2,3,4,5,6]");
  // An adopted block has to come from new[], because the table takes over freeing it; the local
  // array above could not be used here.
  short *adopted = new short[2]{7, -8};
  const DroskSmartPtr<Tsc1DLut> owner(new Table(adopted, 1, 2, Table::adopt));
  EXPECT_EQ(owner->ownership, 3);
  EXPECT_EQ(printed(*owner), "Tsc1DLut<short>[2,1:7,-8]");
}

// A copy of a borrowing table gets entries of its own and takes over firstIndex, which is why -128
// appears in its text.
TEST(Tsc1DLut, CopiesAndTheCursor) {
  short block[4] = {10, 20, 30, 40};
  Table table(block, 2, 2, Table::borrow);
  table.firstIndex = -128;
  const Table copy(table);
  EXPECT_NE(copy.channel(0), table.channel(0));
  EXPECT_EQ(printed(copy), "Tsc1DLut<short>[2,2,-128:10,20,30,40]");
  // The cursor is shifted by firstIndex, so it is indexed with the input value itself: channel 1
  // starts at 30, and the pointer lies 128 elements beyond that entry. Input -127 then reaches the
  // second entry, 40.
  auto *entries = static_cast<short *>(table.selectChannel(1));
  EXPECT_EQ(entries[-128], 30) << "input value -128 answers entry 0";
  EXPECT_EQ(entries[-127], 40);
}

// Short type names and blanks inside the text are accepted, but printing gives back the full name
// without blanks, so some texts differ from what was read.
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
  // The pointer starts with a table in it, so that the empty result can come only from reading
  // "NULL".
  ConstDroskSmartPtr<Tsc1DLut> held(new Table(new short[1]{3}, 1, 1, Table::adopt));
  readTsc1DLut(none, held);
  EXPECT_TRUE(held.isNull());

  // Counts that do not read leave an empty table and a failed stream.
  std::istringstream broken("Tsc1DLut<short>[x,1:1]");
  DroskSmartPtr<Tsc1DLut> table;
  readTsc1DLut(broken, table);
  EXPECT_TRUE(broken.fail());
  // Unlike "NULL", a failed read leaves a table object behind, so a caller has to look at the
  // stream and not just test the pointer.
  EXPECT_EQ(table->numEntries, 0);
}

// The name is matched as written: "Ul" is refused although "Uc" and "Us" can be read, and so is
// "unsigned long", although tables of that type exist and print under that name.
TEST(Tsc1DLut, UnknownTypeNames) {
  for (const char *name : {"unsigned long", "int", "Ul"}) {
    try {
      Tsc1DLut::makeLut(name);
      // Reached when makeLut does not throw; without this line a wrongly accepted name would pass
      // unnoticed.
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

// Covers a single table given without a channel count, and an array with one pointer per channel.
// Their ownership codes differ from the block form in places: borrowed channel pointers report 0.
TEST(Tsc1DLut, OneTableAndPerChannelForms) {
  unsigned char entries[3] = {1, 2, 3};
  {
    const Tsc1DLutT<unsigned char> borrowed(entries, 3, Tsc1DLutT<unsigned char>::borrow);
    EXPECT_EQ(borrowed.ownership, 1);
    EXPECT_EQ(borrowed.numChannels, 1);
    EXPECT_EQ(borrowed.channel(0), entries);
  }
  EXPECT_EQ(entries[2], 3) << "borrowed entries outlive the table";
  {
    // Adopted entries are freed with the table (the sanitizer build sees a
    // leak or a double free otherwise).
    const Tsc1DLutT<std::int32_t> adopted(new std::int32_t[2]{-70000, 5}, 2, Tsc1DLutT<std::int32_t>::adopt);
    EXPECT_EQ(adopted.ownership, 3);
    // The 32-bit element type prints as "long", whatever the width of the platform's own long.
    EXPECT_EQ(printed(adopted), "Tsc1DLut<long>[2,1:-70000,5]");
  }
  signed char red[2] = {-1, 2}, green[2] = {3, -4};
  signed char *channels[2] = {red, green};
  const Tsc1DLutT<signed char> borrowed(channels, 2, 2, Tsc1DLutT<signed char>::borrow);
  EXPECT_EQ(borrowed.ownership, 0);
  EXPECT_EQ(printed(borrowed), "Tsc1DLut<char>[2,2:-1,2,3,-4]");
  const Tsc1DLutT<signed char> copied(channels, 2, 2, Tsc1DLutT<signed char>::copy);
  red[0] = 9;
  EXPECT_EQ(copied.ownership, 2);
  EXPECT_EQ(copied.channel(0)[0], -1);
  // Both the pointer array and the channel come from new[]. Adopting them reports 2, the same code
  // as a copy, and not the 3 of an adopted block.
  auto **owned = new unsigned short *[1]{new unsigned short[2]{7, 65535}};
  const Tsc1DLutT<unsigned short> adopted(owned, 1, 2, Tsc1DLutT<unsigned short>::adopt);
  EXPECT_EQ(adopted.ownership, 2);
  EXPECT_EQ(printed(adopted), "Tsc1DLut<unsigned short>[2,1:7,65535]");
}

// Reals are cut towards zero and then reduced to the target's width: for unsigned char 255.9 gives
// 255, 256 wraps to 0, and -1.5 becomes -1 and then 255.
TEST(Tsc1DLut, ConvertsEveryEntryOnItsOwn) {
  float reals[4] = {255.9f, 256.0f, -1.5f, 0.5f};
  const Tsc1DLutT<float> fromFloat(reals, 4, Tsc1DLutT<float>::borrow);
  const DroskSmartPtr<Tsc1DLut> bytes = Tsc1DLut::makeConverted(fromFloat, Tsc1DLut::unsignedChar);
  ASSERT_FALSE(bytes.isNull());
  EXPECT_EQ(printed(*bytes), "Tsc1DLut<unsigned char>[4,1:255,0,255,0]");

  // The values are chosen to wrap: 300 - 256 = 44, the low byte of -32768 is 0, and -32768 becomes
  // 65536 - 32768 = 32768 as unsigned short. The first index passes through each conversion
  // unchanged.
  short words[3] = {-1, 300, -32768};
  Tsc1DLutT<short> fromShort(words, 3, Tsc1DLutT<short>::borrow);
  fromShort.firstIndex = -128;
  const struct {
    std::int32_t precision;
    const char *text;
  } cases[] = {
      {Tsc1DLut::unsignedChar, "Tsc1DLut<unsigned char>[3,1,-128:255,44,0]"},
      {Tsc1DLut::signedChar, "Tsc1DLut<char>[3,1,-128:-1,44,0]"},
      {Tsc1DLut::unsignedShort, "Tsc1DLut<unsigned short>[3,1,-128:65535,300,32768]"},
      {Tsc1DLut::signedLong, "Tsc1DLut<long>[3,1,-128:-1,300,-32768]"},
      {Tsc1DLut::unsignedLong, "Tsc1DLut<unsigned long>[3,1,-128:4294967295,300,4294934528]"},
      {Tsc1DLut::doubleFloat, "Tsc1DLut<double>[3,1,-128:-1,300,-32768]"},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<Tsc1DLut> made = Tsc1DLut::makeConverted(fromShort, c.precision);
    ASSERT_FALSE(made.isNull()) << c.precision;
    EXPECT_EQ(made->getPrecision(), c.precision);
    EXPECT_EQ(made->ownership, 2);
    EXPECT_EQ(printed(*made), c.text);
  }
  // 200 does not fit a signed char and becomes 200 - 256 = -56.
  unsigned char high[1] = {200};
  const DroskSmartPtr<Tsc1DLut> signedBytes =
      Tsc1DLut::makeConverted(Tsc1DLutT<unsigned char>(high, 1, Tsc1DLutT<unsigned char>::borrow), 5);
  EXPECT_EQ(printed(*signedBytes), "Tsc1DLut<char>[1,1:-56]");
  // A code that names no element type gives an empty pointer, not an exception.
  for (const std::int32_t outside : {-1, 8, 9})
    EXPECT_TRUE(Tsc1DLut::makeConverted(fromShort, outside).isNull()) << outside;

  // Reals beyond any integer, or not numbers, give 0 rather than undefined
  // conversions.
  double wild[3] = {1e300, -1e300, std::nan("")};
  const DroskSmartPtr<Tsc1DLut> tamed =
      Tsc1DLut::makeConverted(Tsc1DLutT<double>(wild, 3, Tsc1DLutT<double>::borrow), Tsc1DLut::signedShort);
  EXPECT_EQ(printed(*tamed), "Tsc1DLut<short>[3,1:0,0,0]");
}

// Byte tables are read as numbers and not as characters, then reduced like a conversion: -1 and
// 300 become 255 and 44 in an unsigned char table, and 200 becomes -56 in a char table.
TEST(Tsc1DLut, EveryReadableNameMakesItsTable) {
  const struct {
    const char *text;
    std::int32_t precision;
    const char *printedBack;
  } cases[] = {
      {"Tsc1DLut<Uc>[2,1:-1,300]", 0, "Tsc1DLut<unsigned char>[2,1:255,44]"},
      {"Tsc1DLut<unsigned char>[1,1:7]", 0, "Tsc1DLut<unsigned char>[1,1:7]"},
      {"Tsc1DLut<l>[1,1:-2000000000]", 2, "Tsc1DLut<long>[1,1:-2000000000]"},
      {"Tsc1DLut<long>[1,1:5]", 2, "Tsc1DLut<long>[1,1:5]"},
      {"Tsc1DLut<f>[2,1:0.5,-2]", 3, "Tsc1DLut<float>[2,1:0.5,-2]"},
      {"Tsc1DLut<d>[1,2:0.25,1e+10]", 4, "Tsc1DLut<double>[1,2:0.25,1e+10]"},
      {"Tsc1DLut<double>[1,1:3]", 4, "Tsc1DLut<double>[1,1:3]"},
      {"Tsc1DLut<c>[2,1:200,-3]", 5, "Tsc1DLut<char>[2,1:-56,-3]"},
      {"Tsc1DLut<char>[1,1,-128:1]", 5, "Tsc1DLut<char>[1,1,-128:1]"},
      {"Tsc1DLut<Us>[2,1:7,65535]", 6, "Tsc1DLut<unsigned short>[2,1:7,65535]"},
      {"Tsc1DLut<unsigned short>[1,1:1]", 6, "Tsc1DLut<unsigned short>[1,1:1]"},
  };
  for (const auto &c : cases) {
    std::istringstream in(c.text);
    DroskSmartPtr<Tsc1DLut> table;
    readTsc1DLut(in, table);
    ASSERT_FALSE(table.isNull()) << c.text;
    EXPECT_FALSE(in.fail()) << c.text;
    EXPECT_EQ(table->getPrecision(), c.precision) << c.text;
    EXPECT_EQ(printed(*table), c.printedBack);
  }
  // An unsigned long table can be printed but not read back: its type name makes the reader throw,
  // whereas bad counts merely fail the stream.
  std::istringstream written("Tsc1DLut<unsigned long>[1,1:5]");
  DroskSmartPtr<Tsc1DLut> table;
  EXPECT_THROW(readTsc1DLut(written, table), TscError);
}

// The texts ask for 100000000 entries, for 65536 x 1000 entries, for no entries and for a negative
// channel count. The reader leaves a table without channels in each case.
TEST(Tsc1DLut, CountsBeyondAnyTableFailTheStream) {
  for (const char *text : {"Tsc1DLut<short>[100000000,1:1]", "Tsc1DLut<short>[65536,1000:1]",
                           "Tsc1DLut<short>[0,1:]", "Tsc1DLut<short>[2,-1:1,2]"}) {
    std::istringstream in(text);
    DroskSmartPtr<Tsc1DLut> table;
    readTsc1DLut(in, table);
    EXPECT_TRUE(in.fail()) << text;
    EXPECT_EQ(table->numChannels, 0) << text;
  }
}

// 8 is the answer for image types without a table precision, and makeConverted turns that code
// into an empty pointer. Unsigned long is among them, although a table of that element type
// exists.
TEST(Tsc1DLut, PrecisionOfImageElementTypes) {
  const struct {
    std::int32_t type;
    std::int32_t precision;
  } cases[] = {{ImaDataType::UnsignedChar, 0}, {ImaDataType::Short, 1},  {ImaDataType::Long, 2},
               {ImaDataType::Float, 3},        {ImaDataType::Double, 4}, {ImaDataType::Char, 5},
               {ImaDataType::UnsignedShort, 6}, {ImaDataType::UnsignedLong, 8}, {ImaDataType::Mixed, 8},
               {ImaDataType::Error, 8}};
  for (const auto &c : cases) EXPECT_EQ(tscFromIma(ImaDataType(c.type)), c.precision) << c.type;
}

}  // namespace tsc_1d_lut_test
