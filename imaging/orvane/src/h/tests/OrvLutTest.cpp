// Look-up tables: construction, copies, resizing, cascading, dumps and
// their tagged form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "OrvLut.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_lut_test {

std::string functionLine(const OrvErrorPtr &error) {
  const std::string text = error->what();
  return text.substr(text.find('\n') + 1);
}

std::string printed(OrvOperand &operand) {
  std::ostringstream stream;
  operand.print(stream);
  return stream.str();
}

std::vector<unsigned char> packed(TagStoreAble &object) { return orvPackedBytes(object); }

std::int32_t wordAt(const std::vector<unsigned char> &bytes, std::size_t offset) {
  std::int32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

TEST(OrvLut, DefaultTableAndItsDump) {
  OrvLut<std::uint16_t> lut;
  EXPECT_EQ(lut.getName(), "ORV_UNKNOWN_LUT_OPERAND");
  EXPECT_EQ(lut.getType(), 807);
  EXPECT_EQ(lut.count, 0);
  EXPECT_TRUE(lut.getError() == orvNoError);
  EXPECT_EQ(printed(lut),
            "OrvLut Operand:\n  Name = ORV_UNKNOWN_LUT_OPERAND\n  Type = ORV_UNKNOWN_LUT_OPERAND\n"
            "  Dimensions ( 0 : 0 )\nData = \n\n");
}

TEST(OrvLut, DumpOfTwoColumns) {
  const std::int16_t values[] = {1, 2, 3, 4};
  OrvLut<std::int16_t> lut(806, "tone", 2, 2, values);
  EXPECT_EQ(printed(lut),
            "OrvLut Operand:\n  Name = tone\n  Type = ORV_LUT_OPERAND\n  Dimensions ( 2 : 2 )\nData = \n"
            "    1, 3, \n    2, 4\n\n");
  lut.setType(900);
  EXPECT_NE(printed(lut).find("  Type = ** PROBLEM WITH LUT ** )\n"), std::string::npos);
  std::ostringstream base;
  lut.OrvOperand::print(base);
  EXPECT_EQ(base.str(), "Base OrvOperand:\n  name  = tone\n  type  = 900\n");
}

TEST(OrvLut, Constructors) {
  const std::uint8_t values[] = {10, 20, 30};
  OrvLut<std::uint8_t> single(806, "one", 3, values, 0);
  EXPECT_EQ(single.columns, 1);
  EXPECT_EQ(single.count, 3);
  EXPECT_EQ(single.auxWord, 0);
  std::uint8_t copied[3] = {};
  single.copyData(copied);
  EXPECT_EQ(std::vector<std::uint8_t>(copied, copied + 3), std::vector<std::uint8_t>(values, values + 3));

  OrvLut<std::uint8_t> missing(806, "none", 3, 2, nullptr);
  ASSERT_FALSE(missing.getError().isNull());
  EXPECT_EQ(missing.getError()->getCode(), 105u);
  EXPECT_EQ(functionLine(missing.getError()), "Function: OrvLut::OrvLut: lut data empty (NULL)");
  EXPECT_EQ(missing.count, 0);
  EXPECT_EQ(missing.data, nullptr);

  OrvLut<std::uint8_t> empty(806, "zero", 0, 3, values);
  EXPECT_TRUE(empty.getError() == orvNoError);
  EXPECT_EQ(empty.data, nullptr);
}

TEST(OrvLut, CopiesAndDuplicatesOfATableWithoutData) {
  OrvLut<float> blank;
  const OrvLut<float> copy(blank);
  ASSERT_FALSE(copy.getError().isNull());
  EXPECT_EQ(copy.getError()->getCode(), 105u);
  OrvOperand *duplicate = nullptr;
  EXPECT_TRUE(blank.dup(duplicate) == orvNoError);
  ASSERT_NE(duplicate, nullptr);
  const OrvOperandPtr held(duplicate);
  EXPECT_EQ(held->getError()->getCode(), 105u);
  EXPECT_EQ(held->getName(), "ORV_UNKNOWN_LUT_OPERAND");

  const float values[] = {0.5F, 1.5F};
  OrvLut<float> full(806, "f", 2, values, 7);
  OrvOperand *second = nullptr;
  ASSERT_TRUE(full.dup(second) == orvNoError);
  const DroskSmartPtr<OrvLut<float>> lut(static_cast<OrvLut<float> *>(second));
  EXPECT_TRUE(lut->getError() == orvNoError);
  EXPECT_EQ(lut->auxWord, 7);
  EXPECT_EQ(lut->data[1], 1.5F);
  EXPECT_NE(lut->data.get(), full.data.get());
}

TEST(OrvLut, ResizeKeepsAnArrayOfTheSameCount) {
  std::vector<std::int32_t> values(12);
  std::iota(values.begin(), values.end(), 0);
  OrvLut<std::int32_t> lut(806, "r", 4, 3, values.data());
  const std::int32_t *array = lut.data.get();
  EXPECT_TRUE(lut.resize(6, 2) == orvNoError);
  EXPECT_EQ(lut.data.get(), array);
  EXPECT_EQ(lut.rows, 6);
  EXPECT_EQ(lut.count, 12);
  EXPECT_EQ(lut.data[11], 11);
  EXPECT_TRUE(lut.resize(5, 5) == orvNoError);
  EXPECT_EQ(lut.count, 25);
  EXPECT_TRUE(lut.resize(0, 5) == orvNoError);
  EXPECT_EQ(lut.data, nullptr);
  const OrvErrorPtr refused = lut.resize(-2, 5);
  ASSERT_FALSE(refused.isNull());
  EXPECT_EQ(refused->getCode(), 202u);
  EXPECT_EQ(functionLine(refused), "Function: 'OrvLut::resize': Failed in 'new MTYPE array'");
  EXPECT_EQ(lut.count, 0);
  EXPECT_TRUE(lut.getError() == orvNoError);
}

TEST(OrvLut, CascadeAppliesThisTableThenTheOther) {
  std::vector<std::uint16_t> identity(256);
  std::iota(identity.begin(), identity.end(), 0);
  std::vector<std::uint16_t> curve(256);
  for (int i = 0; i < 256; ++i) curve[i] = static_cast<std::uint16_t>(255 - i);
  OrvLut<std::uint16_t> first(806, "id", 256, identity.data(), 0);
  const OrvLut<std::uint16_t> second(806, "curve", 256, curve.data(), 0);
  ASSERT_TRUE(first.cascadeLut(second) == orvNoError);
  EXPECT_EQ(std::vector<std::uint16_t>(first.data.get(), first.data.get() + 256), curve);

  // Twice reversed is the identity again.
  ASSERT_TRUE(first.cascadeLut(second) == orvNoError);
  EXPECT_EQ(std::vector<std::uint16_t>(first.data.get(), first.data.get() + 256), identity);
}

TEST(OrvLut, CascadeRefusals) {
  struct Case {
    const char *what;
    std::vector<std::int16_t> values;  // 4 rows, 1 column
    std::int32_t otherColumns;
    const char *message;
  };
  const Case cases[] = {
      {"other size", {0, 1, 2, 3}, 3, "Function: OrvLut::cascadeLut: Unable to cascade differently sized LUTs"},
      {"negative value", {0, -1, 2, 3}, 1, "Function: OrvLut::cascadeLut: LUT value outside the cascaded LUT"},
      {"value past the end", {0, 1, 4, 3}, 1, "Function: OrvLut::cascadeLut: LUT value outside the cascaded LUT"},
  };
  for (const Case &c : cases) {
    OrvLut<std::int16_t> lut(806, "l", 4, c.values.data(), 0);
    const std::vector<std::int16_t> others(static_cast<std::size_t>(4 * c.otherColumns), 9);
    const OrvLut<std::int16_t> other(806, "o", 4, c.otherColumns, others.data());
    const OrvErrorPtr error = lut.cascadeLut(other);
    ASSERT_FALSE(error.isNull()) << c.what;
    EXPECT_EQ(error->getCode(), 105u) << c.what;
    EXPECT_EQ(functionLine(error), c.message) << c.what;
    EXPECT_EQ(lut.getError().get(), error.get()) << c.what;
    EXPECT_EQ(std::vector<std::int16_t>(lut.data.get(), lut.data.get() + 4), c.values) << c.what;
  }
  OrvLut<std::int16_t> blank;
  blank.resize(4, 1);
  blank.data.reset();
  const std::int16_t values[] = {0, 1, 2, 3};
  const OrvLut<std::int16_t> other(806, "o", 4, values, 0);
  EXPECT_EQ(blank.cascadeLut(other)->getCode(), 105u);
}

TEST(OrvLut, FourThousandNinetySixByThreeRoundTrip) {
  std::vector<std::uint16_t> values(4096 * 3);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i * 7);
  OrvLut<std::uint16_t> lut(806, "toneLut", 4096, 3, values.data());
  const std::vector<unsigned char> bytes = packed(lut);
  EXPECT_EQ(wordAt(bytes, 0), 921);
  // The array follows the name (7 characters), type, rows, columns,
  // auxWord and count.
  const std::size_t arrayAt = 16 + (16 + 8) + (16 + 2) + 4 * (16 + 4);
  EXPECT_EQ(wordAt(bytes, arrayAt), 12);
  EXPECT_EQ(wordAt(bytes, arrayAt + 4), 7);
  EXPECT_EQ(wordAt(bytes, arrayAt + 8), 4);
  EXPECT_EQ(wordAt(bytes, arrayAt + 12), 24576);
  EXPECT_EQ(bytes.size(), arrayAt + 16 + 24576);

  OrvLut<std::uint16_t> back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.getName(), "toneLut");
  EXPECT_EQ(back.getType(), 806);
  EXPECT_EQ(back.rows, 4096);
  EXPECT_EQ(back.columns, 3);
  EXPECT_EQ(back.auxWord, 0);
  EXPECT_EQ(back.count, 4096 * 3);
  EXPECT_EQ(std::vector<std::uint16_t>(back.data.get(), back.data.get() + back.count), values);
  EXPECT_TRUE(back.getError() == orvNoError);
}

TEST(OrvLut, ADataFieldOfAnotherSizeIsRefused) {
  const std::int32_t values[] = {1, 2, 3, 4};
  OrvLut<std::int32_t> lut(806, "ab", 2, 2, values);
  std::vector<unsigned char> bytes = packed(lut);
  // Rows say 3 where the array holds 2 x 2 elements.
  const std::size_t rowsAt = 16 + (16 + 3) + (16 + 2);
  ASSERT_EQ(wordAt(bytes, rowsAt + 4), 3);
  const std::int32_t three = 3;
  std::memcpy(bytes.data() + rowsAt + 16, &three, 4);

  OrvLut<std::int32_t> back;
  EXPECT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), -1);
  ASSERT_FALSE(back.getError().isNull());
  EXPECT_EQ(back.getError()->getCode(), 105u);
  EXPECT_EQ(back.data, nullptr);
  EXPECT_EQ(back.count, 0);
  std::ostringstream dump;
  back.print(dump);  // dimensions without an array print no data
  EXPECT_NE(dump.str().find("Dimensions ( 3 : 2 )\nData = \n\n"), std::string::npos);
}

template <class T>
class OrvLutElementTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<std::uint8_t, std::int8_t, std::uint16_t, std::int16_t, std::uint32_t,
                                      std::int32_t, float, double>;
TYPED_TEST_SUITE(OrvLutElementTest, ElementTypes);

TYPED_TEST(OrvLutElementTest, GroupCodeAndRoundTrip) {
  const TypeParam values[] = {TypeParam(1), TypeParam(2), TypeParam(3), TypeParam(4), TypeParam(5), TypeParam(6)};
  OrvLut<TypeParam> lut(806, "x", 3, 2, values);
  const std::vector<unsigned char> bytes = packed(lut);
  EXPECT_EQ(wordAt(bytes, 0), 919 + OrvElementType<TypeParam>::groupIndex);
  OrvLut<TypeParam> back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data()), 0);
  ASSERT_EQ(back.count, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.data[i], values[i]);
}

}  // namespace orv_lut_test

namespace orv_lut_print_failure_test {

// A stream whose every write fails and throws.
struct FailingBuffer : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
};

TEST(OrvLut, AFailedDumpBecomesTheStatus) {
  const std::int16_t values[] = {1, 2};
  OrvLut<std::int16_t> lut(806, "t", 2, values, 0);
  FailingBuffer buffer;
  std::ostream stream(&buffer);
  stream.exceptions(std::ios::badbit);
  lut.print(stream);
  ASSERT_FALSE(lut.getError().isNull());
  EXPECT_EQ(lut.getError()->getCode(), 202u);
  const std::string text = lut.getError()->what();
  EXPECT_EQ(text.substr(text.find('\n') + 1), "Function: OrvLut::<<: lut memory error");
}

}  // namespace orv_lut_print_failure_test
