/*
 * Checks the translators as callers meet them: pmtCreateTranslator picks one by name, and assign
 * moves a value between a typed node and a stored buffer, its last argument being true for an
 * import. Most numeric checks go through makeNode, exportThrough and importThrough, which also
 * handle the buffers; tests of null data, string holders and refusals call assign directly because
 * they need control of the data pointer. Conversion limits, element counts, the value-set flag,
 * buffer ownership and the exact refusal messages are all pinned here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

#include "PmtBuiltin2Undefined.h"
#include "PmtError.h"
#include "PmtTranslatorTBool.h"
#include "PmtTranslatorTString.h"
#include "PmtTranslatorTText.h"
#include "PmtTranslatorTestSupport.h"

using namespace pmt_translator_test_support;

namespace pmt_translator_test {

// The type is held by reference because std::type_info cannot be copied; objects named by typeid
// live until the program ends, so the reference stays valid.
struct ChoiceCase {
  const char *name;
  const std::type_info &type;
};

// The prefix "builtin2" fills characters 0 to 7, so "builtin2ushort" is decided by "us" and
// "builtin2ulong" by "ul". "builtin2u" has nine characters and therefore no character 9, which
// sends it to the undefined-byte class like the empty name.
TEST(PmtCreateTranslator, ChoosesTheClassByCharactersEightAndNine) {
  const ChoiceCase cases[] = {
      {"builtin2ushort", typeid(PmtTranslatorT<std::uint16_t>)},
      {"builtin2ulong", typeid(PmtTranslatorT<std::uint32_t>)},
      {"builtin2long", typeid(PmtTranslatorT<std::int32_t>)},
      {"builtin2short", typeid(PmtTranslatorT<std::int16_t>)},
      {"builtin2uchar", typeid(PmtTranslatorT<unsigned char>)},
      {"builtin2float", typeid(PmtTranslatorT<float>)},
      {"builtin2ascii", typeid(PmtTranslatorT<char *>)},
      {"builtin2string", typeid(PmtTranslatorT<ptstring<char>>)},
      {"builtin2undefined", typeid(PmtBuiltin2Undefined)},
      {"builtin2char", typeid(PmtTranslatorT<char>)},
      {"builtin2bool", typeid(PmtTranslatorT<bool>)},
      {"builtin2double", typeid(PmtTranslatorT<double>)},
      // Only characters 8 and 9 count.
      {"XXXXXXXXshZZZ", typeid(PmtTranslatorT<std::int16_t>)},
      {"12345678lo", typeid(PmtTranslatorT<std::int32_t>)},
      // Short names and unknown pairs.
      {"builtin2u", typeid(PmtBuiltin2Undefined)},
      {"", typeid(PmtBuiltin2Undefined)},
      {"builtin2xyz", typeid(PmtBuiltin2Undefined)},
      // Character codes count as signed bytes: 2 x -61 + -87 is no key.
      {"builtin2\xC3\xA9", typeid(PmtBuiltin2Undefined)},
  };
  for (const ChoiceCase &c : cases) {
    const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(c.name);
    ASSERT_FALSE(translator.isNull()) << c.name;
    // typeid of the dereferenced pointer gives the class of the object itself, not the declared
    // PmtTranslator, so this tells the template instances apart.
    EXPECT_EQ(typeid(*translator), c.type) << c.name;
    EXPECT_EQ(translator->refCount(), 1) << c.name;
  }
}

// Translators are not shared between calls. self() hands out the same object with one more
// reference, so `a` and `again` together make a count of 2.
TEST(PmtCreateTranslator, MakesANewObjectEachTimeAndSelfAddsAReference) {
  const ZnSmartPtr<PmtTranslator> a = pmtCreateTranslator("builtin2short");
  const ZnSmartPtr<PmtTranslator> b = pmtCreateTranslator("builtin2short");
  EXPECT_NE(a.get(), b.get());
  const ZnSmartPtr<PmtTranslator> again = a->self();
  EXPECT_EQ(again.get(), a.get());
  EXPECT_EQ(a->refCount(), 2);
}

// Conversion to an integer first drops the fraction toward zero and then clamps to the target
// range: 300.7 gives 255, 12.9 gives 12 and -5.9 gives 0 for unsigned char. NaN has no nearest
// integer and becomes 0.
TEST(PmtTranslatorExport, SaturatesTruncatesAndRounds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<unsigned char> uchars =
      exportThrough<unsigned char>("builtin2uchar", *makeNode(std::vector<float>{300.7f, 12.9f, -5.9f, nan}));
  EXPECT_EQ(uchars, (std::vector<unsigned char>{255, 12, 0, 0}));

  EXPECT_EQ(exportThrough<std::int16_t>("builtin2short", *makeNode(-1.5)), std::vector<std::int16_t>{-1});
  EXPECT_EQ(exportThrough<std::int16_t>("builtin2short", *makeNode(std::int32_t{70000})),
            std::vector<std::int16_t>{32767});
  EXPECT_EQ(exportThrough<std::int16_t>("builtin2short", *makeNode(std::int32_t{-70000})),
            std::vector<std::int16_t>{-32768});
  // A float has 24 significant bits, so large integers round to a neighbour instead of being
  // clamped: 4294967295 becomes 2^32, and 16777217, which is 2^24 + 1, becomes 16777216.
  EXPECT_EQ(exportThrough<float>("builtin2float", *makeNode(std::uint32_t{4294967295u})),
            std::vector<float>{4294967296.0f});
  EXPECT_EQ(exportThrough<float>("builtin2float", *makeNode(std::int32_t{16777217})), std::vector<float>{16777216.0f});
  // A double beyond the float range stops at the largest finite float and does not turn into
  // infinity.
  EXPECT_EQ(exportThrough<float>("builtin2float", *makeNode(std::vector<double>{1e39, -1e39, -2.5, 0})),
            (std::vector<float>{3.40282347e+38f, -3.40282347e+38f, -2.5f, 0.0f}));
  // NaN survives an export to float, unlike one to an integer type. It needs isnan, since NaN
  // compares unequal even to itself.
  const std::vector<float> nanOut = exportThrough<float>("builtin2float", *makeNode(std::numeric_limits<double>::quiet_NaN()));
  ASSERT_EQ(nanOut.size(), 1u);
  EXPECT_TRUE(std::isnan(nanOut[0]));
  // Infinity is clamped like any value that is too large, so HUGE_VAL and 1e10 both give
  // 4294967295.
  EXPECT_EQ(exportThrough<std::uint32_t>("builtin2ulong", *makeNode(std::vector<double>{-1.0, 1e10, 7.99,
                                                                                         HUGE_VAL})),
            (std::vector<std::uint32_t>{0, 4294967295u, 7, 4294967295u}));
  EXPECT_EQ(exportThrough<std::int32_t>("builtin2long", *makeNode(-HUGE_VALF)),
            std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min()});
}

// The signed reading shows only above 32767: 40000 is taken as 40000 - 65536 = -25536 and clamps
// to -128, while 200 stays positive and clamps to 127. On import the sign is extended first, so -1
// comes back as 65535.
TEST(PmtTranslatorExport, CharClassReadsUnsignedShortAsSigned) {
  EXPECT_EQ(exportThrough<char>("builtin2char", *makeNode(std::vector<std::uint16_t>{200, 40000, 5})),
            (std::vector<char>{127, -128, 5}));
  std::vector<std::uint16_t> back;
  auto node = makeNode(std::vector<std::uint16_t>{});
  importThrough<char>("builtin2char", *node, {-1, 7});
  EXPECT_EQ(node->mValue, (std::vector<std::uint16_t>{65535, 7}));
}

// Between char and unsigned char nothing is clamped: 255 is stored as -1 and 128 as -128, and the
// import restores both. Clamping would turn each of them into 127.
TEST(PmtTranslatorExport, EightBitTypesKeepTheirBits) {
  EXPECT_EQ(exportThrough<char>("builtin2char", *makeNode(std::vector<unsigned char>{255, 128, 1})),
            (std::vector<char>{-1, -128, 1}));
  auto node = makeNode(std::vector<unsigned char>{});
  importThrough<char>("builtin2char", *node, {-1, -128});
  EXPECT_EQ(node->mValue, (std::vector<unsigned char>{255, 128}));
}

// Imports follow the same limits as exports, applied to the node's value type: a stored 70000
// becomes 32767 in a short node.
TEST(PmtTranslatorImport, SaturatesIntoNarrowerValues) {
  auto shortNode = makeNode(std::int16_t{0});
  importThrough<std::int32_t>("builtin2long", *shortNode, {70000});
  EXPECT_EQ(shortNode->mValue, 32767);
  auto ushortNode = makeNode(std::uint16_t{0});
  importThrough<std::uint32_t>("builtin2ulong", *ushortNode, {4294967295u});
  EXPECT_EQ(ushortNode->mValue, 65535);
  auto charNode = makeNode(std::vector<char>{});
  importThrough<std::int16_t>("builtin2short", *charNode, {-300, 300, -5});
  EXPECT_EQ(charNode->mValue, (std::vector<char>{-128, 127, -5}));
  auto longNode = makeNode(std::vector<std::int32_t>{});
  importThrough<float>("builtin2float", *longNode, {3e9f, -3e9f, -5.9f, std::numeric_limits<float>::quiet_NaN()});
  // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an int
  // literal.
  EXPECT_EQ(longNode->mValue, (std::vector<std::int32_t>{2147483647, -2147483647 - 1, -5, 0}));
}

// Five stored elements fill a vector node, replacing its old contents without appending, while a
// scalar node uses the first and ignores the other four.
TEST(PmtTranslatorImport, ScalarTakesTheFirstElementAndVectorsAreReplaced) {
  auto scalar = makeNode(std::int32_t{9});
  importThrough<std::int32_t>("builtin2long", *scalar, {1, 2, 3, 4, 5});
  EXPECT_EQ(scalar->mValue, 1);
  EXPECT_TRUE(scalar->mValueSet);

  auto vector = makeNode(std::vector<std::int32_t>{7, 7});
  importThrough<std::int32_t>("builtin2long", *vector, {1, 2, 3, 4, 5});
  EXPECT_EQ(vector->mValue, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

  // An empty import is still an import for a vector: the old elements go and the value counts as
  // set.
  importThrough<std::int32_t>("builtin2long", *vector, {});
  EXPECT_TRUE(vector->mValue.empty());
  EXPECT_TRUE(vector->mValueSet);
}

// A scalar has no way to show "empty", so without an element it keeps both its value and its unset
// flag.
TEST(PmtTranslatorImport, NoElementLeavesAScalarAsItWas) {
  auto scalar = makeNode(std::uint16_t{42});
  importThrough<std::uint16_t>("builtin2ushort", *scalar, {});
  EXPECT_EQ(scalar->mValue, 42);
  EXPECT_FALSE(scalar->mValueSet);

  // A null pointer means no elements even when the count says 3; the count must not be trusted on
  // its own. importThrough cannot produce this case, as it passes an allocated buffer.
  void *data = nullptr;
  std::uint32_t count = 3;
  pmtCreateTranslator("builtin2ushort")->assign(scalar.get(), data, count, true);
  EXPECT_EQ(scalar->mValue, 42);
  auto text = makeNode(std::string("kept"));
  pmtCreateTranslator("builtin2string")->assign(text.get(), data, count, true);
  pmtCreateTranslator("builtin2ascii")->assign(text.get(), data, count, true);
  pmtCreateTranslator("builtin2undefined")->assign(text.get(), data, count, true);
  EXPECT_EQ(text->mValue, "kept");
  EXPECT_FALSE(text->mValueSet);
}

// The count is the vector's size, or 1 for a scalar. An empty vector gives a count of 0 but still
// a non-null buffer, which exportThrough checks.
TEST(PmtTranslatorExport, CountFollowsTheValue) {
  auto shorts = makeNode(std::vector<std::int16_t>{-1, 2, 3});
  EXPECT_EQ(exportThrough<std::int32_t>("builtin2long", *shorts), (std::vector<std::int32_t>{-1, 2, 3}));
  EXPECT_TRUE(exportThrough<std::int32_t>("builtin2long", *makeNode(std::vector<std::int16_t>{})).empty());
  EXPECT_EQ(exportThrough<std::int32_t>("builtin2long", *makeNode(std::int16_t{4})).size(), 1u);
}

// Every served (stored, value) pair: a value that both types hold comes
// back unchanged through an export and an import.
template <class V, class S>
void expectRoundTrip(const char *translator, const std::vector<V> &values) {
  // `values` must hold at least one element, because the scalar half below takes its last one.
  auto source = makeNode(values);
  const std::vector<S> stored = exportThrough<S>(translator, *source);
  auto target = makeNode(std::vector<V>{});
  importThrough<S>(translator, *target, stored);
  EXPECT_EQ(target->mValue, values) << translator << " " << PmtValueTraits<V>::typeName();
  // End each list with a nonzero value. The scalar target starts at V{}, so a final 0 would pass
  // even if the import did nothing.
  auto scalarSource = makeNode(values.back());
  auto scalarTarget = makeNode(V{});
  importThrough<S>(translator, *scalarTarget, exportThrough<S>(translator, *scalarSource));
  EXPECT_EQ(scalarTarget->mValue, values.back()) << translator << " " << PmtValueTraits<V>::typeName();
}

// The template arguments are the node's value type, then the stored type, which must match what
// the named translator stores. The listed values must be exact in both types, since a clamped or
// rounded one would not come back equal.
TEST(PmtTranslatorRoundTrip, EveryServedPair) {
  expectRoundTrip<char, char>("builtin2char", {-128, 0, 127});
  expectRoundTrip<unsigned char, char>("builtin2char", {0, 200, 255});
  expectRoundTrip<std::int16_t, char>("builtin2char", {-128, 5, 127});
  // An unsigned short stops at 127 here because 200 would be clamped, whereas the unsigned char
  // row above reaches 255 by keeping its bits.
  expectRoundTrip<std::uint16_t, char>("builtin2char", {0, 5, 127});
  expectRoundTrip<std::int32_t, char>("builtin2char", {-128, 127});
  expectRoundTrip<float, char>("builtin2char", {-128.0f, 3.0f});
  expectRoundTrip<double, char>("builtin2char", {127.0, -3.0});
  expectRoundTrip<unsigned char, unsigned char>("builtin2uchar", {0, 255});
  expectRoundTrip<std::uint16_t, unsigned char>("builtin2uchar", {0, 255});
  expectRoundTrip<std::uint32_t, unsigned char>("builtin2uchar", {0, 255});
  expectRoundTrip<float, unsigned char>("builtin2uchar", {0.0f, 255.0f});
  expectRoundTrip<double, unsigned char>("builtin2uchar", {17.0});
  expectRoundTrip<char, std::int16_t>("builtin2short", {-128, 127});
  expectRoundTrip<std::int16_t, std::int16_t>("builtin2short", {-32768, 32767});
  expectRoundTrip<std::int32_t, std::int16_t>("builtin2short", {-32768, 32767});
  expectRoundTrip<float, std::int16_t>("builtin2short", {-32768.0f, 32767.0f});
  expectRoundTrip<double, std::int16_t>("builtin2short", {-2.0});
  expectRoundTrip<unsigned char, std::uint16_t>("builtin2ushort", {0, 255});
  expectRoundTrip<std::uint16_t, std::uint16_t>("builtin2ushort", {0, 65535});
  expectRoundTrip<std::uint32_t, std::uint16_t>("builtin2ushort", {0, 65535});
  expectRoundTrip<float, std::uint16_t>("builtin2ushort", {65535.0f});
  expectRoundTrip<double, std::uint16_t>("builtin2ushort", {1.0, 65535.0});
  expectRoundTrip<char, std::int32_t>("builtin2long", {-128, 127});
  expectRoundTrip<std::int16_t, std::int32_t>("builtin2long", {-32768, 32767});
  expectRoundTrip<std::int32_t, std::int32_t>("builtin2long", {-2147483647 - 1, 2147483647});
  // Float values stay within 2^24 in size, up to which a float holds every whole number.
  // 2147483647 as a float would round to 2147483648, just outside the integer range.
  expectRoundTrip<float, std::int32_t>("builtin2long", {-16777216.0f, 16777216.0f});
  expectRoundTrip<double, std::int32_t>("builtin2long", {-2147483648.0, 2147483647.0});
  expectRoundTrip<unsigned char, std::uint32_t>("builtin2ulong", {0, 255});
  expectRoundTrip<std::uint16_t, std::uint32_t>("builtin2ulong", {65535});
  expectRoundTrip<std::uint32_t, std::uint32_t>("builtin2ulong", {0, 4294967295u});
  expectRoundTrip<float, std::uint32_t>("builtin2ulong", {16777216.0f});
  expectRoundTrip<double, std::uint32_t>("builtin2ulong", {4294967295.0});
  expectRoundTrip<char, float>("builtin2float", {-128, 127});
  expectRoundTrip<unsigned char, float>("builtin2float", {255});
  expectRoundTrip<std::int16_t, float>("builtin2float", {-32768, 32767});
  expectRoundTrip<std::uint16_t, float>("builtin2float", {65535});
  expectRoundTrip<std::int32_t, float>("builtin2float", {-16777216, 16777216});
  expectRoundTrip<std::uint32_t, float>("builtin2float", {16777216u});
  expectRoundTrip<float, float>("builtin2float", {-2.5f, 3.40282347e+38f, 1e-30f});
  // -2.5 and 0.125 are sums of powers of two and so exact in a float; 0.1 as a double would lose
  // digits on the way.
  expectRoundTrip<double, float>("builtin2float", {-2.5, 0.125});
  expectRoundTrip<char, double>("builtin2double", {-128, 127});
  expectRoundTrip<unsigned char, double>("builtin2double", {255});
  expectRoundTrip<std::int16_t, double>("builtin2double", {-32768});
  expectRoundTrip<std::uint16_t, double>("builtin2double", {65535});
  expectRoundTrip<std::int32_t, double>("builtin2double", {-2147483647 - 1, 2147483647});
  expectRoundTrip<std::uint32_t, double>("builtin2double", {4294967295u});
  expectRoundTrip<float, double>("builtin2double", {0.1f, -3.40282347e+38f});
  expectRoundTrip<double, double>("builtin2double", {0.1, -1e300});
  expectRoundTrip<unsigned char, unsigned char>("builtin2undefined", {0, 1, 255});
}

// Any nonzero byte reads as true, but an export writes true as 1. The bytes 0, 2, 1 therefore come
// back as 0, 1, 1.
TEST(PmtTranslatorBool, OneBytePerTruthValue) {
  auto node = makeNode(std::vector<bool>{});
  importThrough<unsigned char>("builtin2bool", *node, {0, 2, 1});
  EXPECT_EQ(node->mValue, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(exportThrough<unsigned char>("builtin2bool", *node), (std::vector<unsigned char>{0, 1, 1}));
  auto scalar = makeNode(false);
  importThrough<unsigned char>("builtin2bool", *scalar, {9});
  EXPECT_TRUE(scalar->mValue);
}

// The last stored byte is taken to be the terminator whatever it holds, so "PQR" without a NUL
// loses its R. An earlier NUL ends the text sooner: P, NUL, R gives "P".
TEST(PmtTranslatorText, ImportOverwritesTheLastByte) {
  auto node = makeNode(std::string());
  importThrough<char>("builtin2ascii", *node, {'P', 'Q', 'R'});
  EXPECT_EQ(node->mValue, "PQ");
  importThrough<char>("builtin2ascii", *node, {'P', '\0', 'R'});
  EXPECT_EQ(node->mValue, "P");
  // The text is read by the node's own type, so the bytes of "42" set a numeric node to 42.
  auto number = makeNode(std::uint16_t{0});
  importThrough<char>("builtin2ascii", *number, {'4', '2', '\0'});
  EXPECT_EQ(number->mValue, 42);
  EXPECT_TRUE(number->mValueSet);
}

// A text export leaves the value-set flag alone, in contrast to the numeric exports.
TEST(PmtTranslatorText, ExportWritesTheTextFormWithoutNul) {
  auto node = makeNode(1.5f);
  const std::vector<char> bytes = exportThrough<char>("builtin2ascii", *node);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1.5");
  EXPECT_FALSE(node->mValueSet);
  // The two UTF-8 sequences are one character each once widened, the second a surrogate pair, so
  // each becomes a single "?".
  auto wide = makeNode(std::string("a\xC3\xA9z\xF0\x9F\x98\x80"));
  const std::vector<char> narrowed = exportThrough<char>("builtin2ascii", *wide);
  EXPECT_EQ(std::string(narrowed.begin(), narrowed.end()), "a?z?");
}

// Here the data pointer leads to one heap ptstring instead of an element buffer. The count plays
// no part and keeps its 77.
TEST(PmtTranslatorStringHolder, MovesTheTextThroughOneHeapString) {
  auto node = makeNode(std::string("Kodak"));
  void *data = nullptr;
  std::uint32_t count = 77;
  pmtCreateTranslator("builtin2string")->assign(node.get(), data, count, false);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(static_cast<ptstring<char> *>(data)->str(), "Kodak");
  EXPECT_EQ(count, 77u);
  EXPECT_TRUE(node->mValueSet);
  // After an export the caller owns the string and must delete it by its own type.
  delete static_cast<ptstring<char> *>(data);

  auto target = makeNode(std::string());
  // The explicit length of 5 keeps the inner NUL in the holder; the import then stops at it and
  // gives "ab". The translator takes over the string and clears the pointer, so the test does not
  // delete it.
  data = new ptstring<char>("ab\0cd", 5);
  pmtCreateTranslator("builtin2string")->assign(target.get(), data, count, true);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(target->mValue, "ab");
  EXPECT_TRUE(target->mValueSet);
}

// Unlike the ASCII class, this one does not overwrite the last byte: all five letters of an
// unterminated "ASCII" arrive.
TEST(PmtTranslatorUndefined, StringsAreCutAtTheFirstNulOnly) {
  auto node = makeNode(std::string());
  importThrough<char>("builtin2undefined", *node, {'A', 'S', 'C', 'I', 'I'});
  EXPECT_EQ(node->mValue, "ASCII");
  importThrough<char>("builtin2undefined", *node, {'x', '\0', 'y'});
  EXPECT_EQ(node->mValue, "x");
  node->mValue = "R\xC3\xA9";
  // Clearing the flag after the imports lets the final check show that the export did not set it.
  node->mValueSet = false;
  const std::vector<char> bytes = exportThrough<char>("builtin2undefined", *node);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "R?");
  EXPECT_FALSE(node->mValueSet);
}

// `node` is a factory returning the base pointer, so one table can build nodes of different value
// types.
struct RefusalCase {
  const char *translator;
  std::function<ZnSmartPtr<PmtMetadata>()> node;
  const char *message;
};

// A refusal must come before anything is changed, in both directions. The message names the node's
// definition type, such as "rationalT" for a float node; only the undefined class adds the value
// type behind it.
TEST(PmtTranslatorRefusal, UnservedTypesThrow3003AndTouchNothing) {
  const RefusalCase cases[] = {
      {"builtin2short", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::uint16_t{5}, "Width")); },
       "PmtTranslator::assignT: Cannot convert SHORT format type to unsigned short for key: Width"},
      {"builtin2bool", [] { return ZnSmartPtr<PmtMetadata>(makeNode(2.5f, "Aperture", "rationalT")); },
       "PmtTranslator::assignT: Cannot convert BOOL format type to rationalT for key: Aperture"},
      {"builtin2char", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::uint32_t{5}, "N")); },
       "PmtTranslator::assignT: Cannot convert CHAR format type to unsigned long for key: N"},
      {"builtin2uchar", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::vector<char>{1}, "N")); },
       "PmtTranslator::assignT: Cannot convert UNSIGNED CHAR format type to vector<char> for key: N"},
      {"builtin2ushort", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::int16_t{1}, "N")); },
       "PmtTranslator::assignT: Cannot convert UNSIGNED SHORT format type to short for key: N"},
      {"builtin2long", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::uint32_t{1}, "N")); },
       "PmtTranslator::assignT: Cannot convert LONG format type to unsigned long for key: N"},
      {"builtin2ulong", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::int32_t{1}, "N")); },
       "PmtTranslator::assignT: Cannot convert UNSIGNED LONG format type to long for key: N"},
      {"builtin2float", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::string("x"), "N")); },
       "PmtTranslator::assignT: Cannot convert FLOAT format type to string for key: N"},
      {"builtin2double", [] { return ZnSmartPtr<PmtMetadata>(makeNode(true, "N")); },
       "PmtTranslator::assignT: Cannot convert DOUBLE format type to bool for key: N"},
      {"builtin2string", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::uint32_t{1}, "N")); },
       "PmtTranslator::assignT: Cannot convert STRING format type to unsigned long for key: N"},
      {"builtin2undefined", [] { return ZnSmartPtr<PmtMetadata>(makeNode(std::uint16_t{1}, "Mode", "modeT")); },
       "PmtBuiltin2Undefined::assign: Cannot convert UNDEFINED format type to modeT (TrueType=unsigned short) for "
       "key: Mode"},
  };
  for (const RefusalCase &c : cases) {
    const ZnSmartPtr<PmtMetadata> node = c.node();
    const std::string before = node->briefText(false);
    for (const bool toMetadata : {true, false}) {
      // The buffer is on the stack, so a refusing translator must neither free it nor clear the
      // pointer; the caller still owns its data after the throw.
      char stored[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      void *data = stored;
      std::uint32_t count = 2;
      try {
        pmtCreateTranslator(c.translator)->assign(node.get(), data, count, toMetadata);
        ADD_FAILURE() << c.translator << " accepted " << before;
      } catch (const PmtError &error) {
        EXPECT_EQ(error.code, 3003);
        const std::string description = error.getDescription();
        // Only the text after the first line break is compared. Without a line break, npos + 1
        // wraps to 0 and the whole description is compared.
        EXPECT_EQ(description.substr(description.find('\n') + 1), c.message);
      }
      EXPECT_EQ(data, static_cast<void *>(stored));
      EXPECT_EQ(count, 2u);
      EXPECT_EQ(node->briefText(false), before);
      EXPECT_FALSE(node->mValueSet);
    }
  }
}

// The index appears in the key once the node is marked as multiple: occurrence 3 of "Entry" is
// reported as "Entry[3]".
TEST(PmtTranslatorRefusal, MessageNamesTheOccurrenceOfARepeatedElement) {
  auto node = makeNode(std::uint16_t{1}, "Entry");
  node->mMultiple = true;
  node->mOccurrence = 3;
  void *data = nullptr;
  std::uint32_t count = 0;
  try {
    pmtCreateTranslator("builtin2short")->assign(node.get(), data, count, false);
    ADD_FAILURE();
  } catch (const PmtError &error) {
    const std::string description = error.getDescription();
    EXPECT_EQ(description.substr(description.find('\n') + 1),
              "PmtTranslator::assignT: Cannot convert SHORT format type to unsigned short for key: Entry[3]");
  }
}

// The ASCII class works through the text form, so it accepts the unsigned short node that
// "builtin2short" rejects. The stored 0 is the byte given up to the terminator, and the export
// returns five digits without it.
TEST(PmtTranslatorText, ServesANodeOthersRefuse) {
  auto node = makeNode(std::uint16_t{0});
  importThrough<char>("builtin2ascii", *node, {'6', '5', '5', '3', '5', 0});
  EXPECT_EQ(node->mValue, 65535);
  const std::vector<char> bytes = exportThrough<char>("builtin2ascii", *node);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "65535");
}

TEST(PmtTranslatorFlags, NumericBooleanAndHolderExportsMarkTheValueSet) {
  const char *names[] = {"builtin2long", "builtin2float", "builtin2double", "builtin2char"};
  for (const char *name : names) {
    auto node = makeNode(std::int16_t{3});
    // Only the flag matters here. Reading as char copies one byte for the count of 1, which fits
    // within an element of each listed class.
    exportThrough<char>(name, *node);
    EXPECT_TRUE(node->mValueSet) << name;
  }
  auto flag = makeNode(true);
  exportThrough<unsigned char>("builtin2bool", *flag);
  EXPECT_TRUE(flag->mValueSet);
  auto bytes = makeNode(std::vector<unsigned char>{1});
  exportThrough<unsigned char>("builtin2undefined", *bytes);
  EXPECT_TRUE(bytes->mValueSet);
}

}  // namespace pmt_translator_test
