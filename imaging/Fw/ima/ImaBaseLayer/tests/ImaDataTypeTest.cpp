// Element types: codes, names, equality and their text form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ImaCoreMisc.h"
#include "ImaDataType.h"
#include "ImaError.h"
#include "ImaErrorText.h"

namespace ima_data_type_test {

// Checks ImaDataType from its integer codes through names and sizes to stream input and output,
// and then the value limits that ImaCoreMisc reports per type. The codes 0 to 9 tie the tests
// together: 0 to 7 are element types with a size, while 8 and 9 have size 0 and no limits. Codes
// outside that range collapse to the error type, which is also what unreadable text becomes.
TEST(ImaDataType, CodesGiveTheirSizesAndNames) {
  struct Case {
    std::int32_t code;
    std::int32_t size;
    const char *name;
    bool typeSwitch;
  };
  const Case cases[] = {
      {0, 1, "unsigned char", true},   {1, 2, "short", true},
      {2, 4, "long", false},           {3, 4, "float", true},
      {4, 8, "double", false},         {5, 2, "unsigned short", false},
      {6, 1, "char", false},           {7, 4, "unsigned long", false},
      {8, 0, "ImaDataType::MixedClass", false}, {9, 0, "ImaDataType::ErrorClass", false},
  };
  for (const Case &c : cases) {
    const ImaDataType type(c.code);
    EXPECT_EQ(type.code(), c.code);
    EXPECT_EQ(type.getSize(), c.size) << c.name;
    EXPECT_EQ(type.name(), c.name);
    EXPECT_EQ(ImaDataType::codeName(c.code), c.name);
    EXPECT_EQ(type.isTypeSwitchSupported(), c.typeSwitch) << c.name;
    EXPECT_EQ(ImaDataType::fromName(c.name).code(), c.code == 8 ? 8 : c.code) << c.name;
  }
  // One code just below the range, one just above and one far out: none is stored as given.
  for (std::int32_t code : {-1, 10, 1000}) EXPECT_EQ(ImaDataType(code).code(), ImaDataType::Error);
  EXPECT_EQ(ImaDataType::codeName(12), "ImaDataType::ErrorClass");
}

TEST(ImaDataType, EqualityComparesIdentityAndSize) {
  EXPECT_TRUE(ImaDataType(3) == ImaDataType(ImaDataType::Float));
  EXPECT_TRUE(ImaDataType(3) == 3);
  EXPECT_TRUE(ImaDataType(3) != 4);
  // Equal size is not enough: codes 0 and 6 both take 1 byte, and codes 2 and 7 both take 4, yet
  // they differ.
  EXPECT_FALSE(ImaDataType(0) == ImaDataType(6));
  EXPECT_FALSE(ImaDataType(2) == ImaDataType(7));
  // 42 has already become the error code 9 when the comparison runs.
  EXPECT_TRUE(ImaDataType(42) == ImaDataType(9));
  // The same identity object is the same type; another object of an equal
  // identity needs the same size too.
  EXPECT_TRUE(ImaDataType(typeid(float), 8) == ImaDataType(ImaDataType::Float));
  EXPECT_TRUE(ImaDataType(typeid(float), 4) == ImaDataType(ImaDataType::Float));
  // The size matches Float's 4 bytes, so the identity alone makes these unequal.
  EXPECT_FALSE(ImaDataType(typeid(double), 4) == ImaDataType(ImaDataType::Float));
}

// Extraction takes a second word after "unsigned" and otherwise stops after one. "unsigned float"
// therefore uses up both words before it turns out to be no type, and gives 9 with nothing left.
TEST(ImaDataType, ReadsOneOrTwoWords) {
  struct Case {
    const char *text;
    std::int32_t code;
    const char *rest;
  };
  const Case cases[] = {
      {"unsigned short x", 5, " x"}, {"unsigned char", 0, ""}, {"float 3", 3, " 3"},
      {"unsigned float", 9, ""},     {"banana", 9, ""},        {"short", 1, ""},
  };
  for (const Case &c : cases) {
    std::istringstream in(c.text);
    ImaDataTypeCode code;
    in >> code;
    EXPECT_EQ(code.code, c.code) << c.text;
    std::string rest;
    // With '\0' as delimiter getline reads to the end of the text and keeps the leading space, so
    // the exact stopping point is visible.
    std::getline(in, rest, '\0');
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  // Writing and reading back must be lossless for all ten codes, including the two whose names
  // contain "::".
  for (std::int32_t code = 0; code < 10; ++code) {
    std::stringstream text;
    text << ImaDataTypeCode{code};
    EXPECT_EQ(text.str(), ImaDataType::codeName(code));
    ImaDataType back;
    text >> back;
    EXPECT_EQ(back.code(), code) << text.str();
  }
}

TEST(ImaCoreMisc, TypeLimitsAndUnsupportedTypes) {
  struct Case {
    std::int32_t code;
    double least, greatest;
  };
  const Case cases[] = {
      {0, 0, 255},
      {1, -32768, 32767},
      {2, -2147483648.0, 2147483647.0},
      {3, -3.4028234663852886e+38, 3.4028234663852886e+38},
      {4, -1.7976931348623157e+308, 1.7976931348623157e+308},
      {5, 0, 65535},
      {6, -128, 127},
      {7, 0, 4294967295.0},
  };
  for (const Case &c : cases) {
    // The start values are in reversed order and match no row, so a call that stores nothing fails
    // both checks.
    double least = 1, greatest = -1;
    ImaCoreMisc::getDataTypeMinMaxValues(ImaDataType(c.code), least, greatest);
    // For float and double the least value is the negated greatest one, not the smallest positive
    // number.
    EXPECT_EQ(least, c.least) << c.code;
    EXPECT_EQ(greatest, c.greatest) << c.code;
  }
  for (std::int32_t code : {8, 9}) {
    double least = 0, greatest = 0;
    try {
      ImaCoreMisc::getDataTypeMinMaxValues(ImaDataType(code), least, greatest);
      ADD_FAILURE() << "type " << code << " accepted";
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 118u);
      EXPECT_STREQ(error.getFileName(), "ImaCoreMiscFunctions");
      EXPECT_EQ(imaErrorText(error),
                "The data type " + ImaDataType(code).name() +
                    " is not a supported data type in ImaCoreMisc::getDataTypeMinMaxValues");
    }
  }
}

}  // namespace ima_data_type_test
