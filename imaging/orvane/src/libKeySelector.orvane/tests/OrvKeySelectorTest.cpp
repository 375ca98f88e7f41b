// The key selector: selection text, typed values and ranges, first
// matching rule, the dump and every error text.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvKSBoolValue.h"
#include "OrvKSFloatValue.h"
#include "OrvKSI16Value.h"
#include "OrvKSI32Value.h"
#include "OrvKSStringValue.h"
#include "OrvKeySelector.h"
#include "orvNoError.h"

namespace orv_key_selector_test {

// Rule order matters: the last rule takes whatever the first three refuse. The second rule also
// covers type words in capitals and a range with blanks inside; orvKSFloatRange wants the comma
// right after the first number, so those blanks must be gone before it sees the token.
const char kExample[] =
    "filmFamily c16 speed i32 negative bool density float\n"
    "velora (100,400) true any keyA\n"
    "any 800 TRUE ( 0.5 , 1.5 ) keyB\n"
    "any any false any keyC\n"
    "any any any any keyD\n";

// Uses EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. A failed init is therefore reported, and the test goes on with the selector as it is.
OrvKeySelector selectorOf(const std::string &text) {
  OrvKeySelector selector;
  std::istringstream stream(text);
  const OrvErrorPtr error = selector.init(stream);
  EXPECT_TRUE(error == orvNoError) << (error ? error->getMessage() : "");
  return selector;
}

// A scene context built from (name, bytes) pairs.
struct Value {
  const char *name;
  std::string bytes;
};

template <class T>
std::string bytesOf(T value) {
  // Gives the value's own width and the machine's byte order, so the template argument must be the
  // type that the selector parameter names, for instance std::int32_t for i32.
  return std::string(reinterpret_cast<const char *>(&value), sizeof value);
}
// The length counts the ending zero byte, which building the string from the pointer alone would
// leave out.
std::string text(const char *value) { return std::string(value, std::strlen(value) + 1); }

OrvSceneContextPtr contextOf(const std::vector<Value> &values) {
  OrvSceneContextPtr context(new OrvSceneContext());
  for (const Value &value : values)
    EXPECT_TRUE(context->insert(value.name, static_cast<std::uint32_t>(value.bytes.size()), value.bytes.data(),
                                true) == orvNoError);
  return context;
}

std::string select(OrvKeySelector &selector, const OrvSceneContextPtr &context) {
  // The starting value shows that selectKey writes the key even when no rule matches; otherwise
  // "stale" would come back instead of the empty key.
  std::string key = "stale";
  const OrvErrorPtr error = selector.selectKey(context, key);
  EXPECT_TRUE(error == orvNoError);
  return key;
}

TEST(OrvKeySelector, FirstMatchingRuleGivesTheKey) {
  OrvKeySelector selector = selectorOf(kExample);
  const std::string isTrue = bytesOf<unsigned char>(1);
  struct Case {
    std::vector<Value> values;
    const char *key;
  };
  // A value missing from the context satisfies only "any". In the third case there is no density,
  // so the range of keyB refuses, keyC wants a false negative, and keyD is left. The first case
  // lacks density too, but its rule has "any" there.
  const std::vector<Case> cases = {
      {{{"filmFamily", text("velora")}, {"speed", bytesOf<std::int32_t>(200)}, {"negative", isTrue}}, "keyA"},
      {{{"filmFamily", text("aurel")},
        {"speed", bytesOf<std::int32_t>(800)},
        {"negative", isTrue},
        {"density", bytesOf<float>(1.0f)}},
       "keyB"},
      {{{"filmFamily", text("aurel")}, {"speed", bytesOf<std::int32_t>(800)}, {"negative", isTrue}}, "keyD"},
      {{{"negative", bytesOf<unsigned char>(0)}}, "keyC"},
      // A stored byte other than 0 and 1 is neither true nor false.
      {{{"negative", bytesOf<unsigned char>(2)}}, "keyD"},
      // Bounds belong to the range; case matters in texts.
      {{{"filmFamily", text("velora")}, {"speed", bytesOf<std::int32_t>(400)}, {"negative", isTrue}}, "keyA"},
      {{{"filmFamily", text("Velora")}, {"speed", bytesOf<std::int32_t>(200)}, {"negative", isTrue}}, "keyD"},
      {{}, "keyD"},
  };
  for (const Case &c : cases) EXPECT_EQ(select(selector, contextOf(c.values)), c.key) << c.key;
  // A null context counts as one without values, so it ends at the rule made only of "any".
  EXPECT_EQ(select(selector, OrvSceneContextPtr()), "keyD");

  OrvKeySelector withoutDefault = selectorOf(
      "filmFamily c16 speed i32 negative bool density float\nvelora (100,400) true any keyA\n");
  EXPECT_EQ(select(withoutDefault, contextOf({})), "");
  // A selector that was not initialised has no rules, which gives the empty key and no error.
  OrvKeySelector empty;
  EXPECT_EQ(select(empty, contextOf({})), "");
}

TEST(OrvKeySelector, ShortOrUnendedStoredValuesReadNoEarlierBytes) {
  // On a little-endian machine the byte 5 followed by three zeros is 5. If "elo" of the earlier
  // text stayed in the buffer, the number would be 0x6f6c6505 and the key "other".
  OrvKeySelector selector = selectorOf("family c8 speed i32\nany 5 five\nabc any abc\nany any other\n");
  // One stored byte of the number: the rest reads as zeros, not as the bytes
  // of the text looked up just before it.
  EXPECT_EQ(select(selector, contextOf({{"family", text("velora")}, {"speed", std::string(1, '\x05')}})), "five");
  // A text stored without its zero byte ends where its bytes end.
  EXPECT_EQ(select(selector, contextOf({{"family", std::string("abc")}})), "abc");
  // Values above the look-up buffer's 1024 bytes count as absent.
  EXPECT_EQ(select(selector, contextOf({{"family", std::string(1025, 'a')}, {"speed", bytesOf<std::int32_t>(5)}})),
            "five");
  // Without the speed value the rule for 5 cannot match either, which shows that the oversized
  // text on its own gives no match with "abc".
  EXPECT_EQ(select(selector, contextOf({{"family", std::string(1025, 'a')}})), "other");
}

TEST(OrvKeySelector, GetKeysListsEveryRuleInOrder) {
  OrvKeySelector selector = selectorOf(std::string(kExample) + "any any any any keyA\n");
  // The old entry must disappear: getKeys replaces the caller's list and does not append to it.
  std::vector<std::string> keys = {"old"};
  ASSERT_TRUE(selector.getKeys(keys) == orvNoError);
  EXPECT_EQ(keys, (std::vector<std::string>{"keyA", "keyB", "keyC", "keyD", "keyA"}));
}

std::string pad(const std::string &value, std::size_t width) {
  return value + std::string(width > value.size() ? width - value.size() : 0, ' ');
}

TEST(OrvKeySelector, DumpGolden) {
  OrvKeySelector selector = selectorOf(kExample);
  std::ostringstream out;
  out << selector;
  // The c16 column is 17 characters wide and is followed by one separating blank.
  const std::string any17 = pad("any", 17) + " ";
  // The dump is built from the typed values, not from the text read: TRUE comes out as true, and
  // the range written with blanks as (0.500000,1.500000). Changing a width or a blank in any
  // type's output breaks this comparison.
  const std::string expected = "# OrvKeySelector:\n# Selection Parameters\n"
                               "filmFamily c16 speed i32 negative bool density float \n"
                               "# Selection Rules\n" +
                               pad("velora", 17) + " " + "(100,400) " + " " + "true  " + " " + pad("any", 10) + " " +
                               "keyA\n" + any17 + "800   " + " " + "true  " + " " + "(0.500000,1.500000) " + " " +
                               "keyB\n" + any17 + "any   " + " " + "false " + " " + pad("any", 10) + " " + "keyC\n" +
                               any17 + "any   " + " " + "any   " + " " + pad("any", 10) + " " + "keyD\n";
  EXPECT_EQ(out.str(), expected);

  OrvKeySelector empty;
  std::ostringstream none;
  none << empty;
  EXPECT_EQ(none.str(), "# OrvKeySelector:\n# Selection Parameters\n# None!\n# Selection Rules\n# None!\n");
}

// A single float differs here from the bounds of a range, which DumpGolden expects with six
// decimals: 1.234567 prints as 1.2346, filled up to ten characters. The line feed at the start of
// the searched text ties the match to the beginning of the rule line.
TEST(OrvKeySelector, SingleFloatsPrintWithFiveSignificantDigits) {
  OrvKeySelector selector = selectorOf("d float n i16\n1.234567 -7 k\n");
  std::ostringstream out;
  out << selector;
  EXPECT_NE(out.str().find("\n1.2346    " + std::string(" ") + "-7    " + " k\n"), std::string::npos) << out.str();
}

struct FaultCase {
  std::string text;
  const char *function;
  std::string message;
};

// One trailing blank can change the message: "negative" at the end of the line has no value type,
// while "negative " has one that cannot be read. An invalid type in the first pair means that no
// parameters were found; from the second pair on, the type itself is named.
TEST(OrvKeySelector, FaultsInTheSelectionText) {
  // A valid parameter line lets the text get as far as readRule. Values count from 1 and need a
  // blank after them, so "true 5" fails at value 2 and "true 5 " at value 3.
  const std::string three = "negative bool speed i32 family c8\n";
  const std::vector<FaultCase> cases = {
      {"speed i32 negative\n", "OrvKSImpl::readParameters", "Selector 'negative' has no value type."},
      {"speed i32 negative \n", "OrvKSImpl::readParameters", "Couldn't read value type for 'negative'."},
      {"speed\n", "OrvKSImpl::readParameters", "There were no parameters in 'speed'."},
      {"negative bool speed int\n", "OrvKSImpl::readParameters", "'int' is an invalid type."},
      {"speed int\n", "OrvKSImpl::readParameters", "There were no parameters in 'speed int'."},
      {"a c0\n", "OrvKSImpl::readParameters", "There were no parameters in 'a c0'."},
      {"a bool b cx\n", "OrvKSImpl::readParameters", "'cx' is an invalid type."},
      {"a bool b c-3\n", "OrvKSImpl::readParameters", "'c-3' is an invalid type."},
      {three + "true 5\n", "OrvKSImpl::readRule", "Couldn't read value 2 in rule 'true 5'."},
      {three + "true 5 \n", "OrvKSImpl::readRule", "Couldn't read value 3 in rule 'true 5 '."},
      {three + "true 5 x\n", "OrvKSImpl::readRule", "Couldn't read value 3 in rule 'true 5 x'."},
      {three + "true 5 x \n", "OrvKSImpl::readRule", "Couldn't read key for rule 'true 5 x '."},
      {three + "true (1, 5\n", "OrvKSImpl::readRule", "Couldn't read value 2 in rule 'true (1, 5'."},
  };
  for (const FaultCase &c : cases) {
    OrvKeySelector selector;
    std::istringstream stream(c.text);
    const OrvErrorPtr error = selector.init(stream);
    // This must be fatal, because the lines below dereference the error, and selectorOf allows for
    // a null pointer on success.
    ASSERT_FALSE(error == orvNoError) << c.text;
    EXPECT_EQ(error->getCode(), 301u);
    const std::string description = error->getMessage();
    // A search is used so that the check depends only on the function name and message, not on
    // what else the description holds.
    EXPECT_NE(description.find(std::string("Function: ") + c.function + ": " + c.message), std::string::npos)
        << description;
  }
}

TEST(OrvKeySelector, TextLayoutRules) {
  // Blank, comment and star lines are skipped, blanks after the last type
  // are fine, words after the key are ignored and the last line needs no
  // line feed.
  OrvKeySelector selector = selectorOf("\n  # header\n*x\nspeed i32   \n  # note\n(5,1) low extra words\nany fallback");
  std::vector<std::string> keys;
  ASSERT_TRUE(selector.getKeys(keys) == orvNoError);
  EXPECT_EQ(keys, (std::vector<std::string>{"low", "fallback"}));
  EXPECT_EQ(select(selector, contextOf({{"speed", bytesOf<std::int32_t>(1)}})), "low");
  EXPECT_EQ(select(selector, contextOf({{"speed", bytesOf<std::int32_t>(5)}})), "low");
  EXPECT_EQ(select(selector, contextOf({{"speed", bytesOf<std::int32_t>(6)}})), "fallback");

  // A line of 1024 characters or more ends the text without an error.
  OrvKeySelector cut = selectorOf("speed i32\n1 one\n" + std::string(1030, 'x') + "\n2 two\n");
  // Only the rule before the long line is left; "2 two" after it is not read.
  ASSERT_TRUE(cut.getKeys(keys) == orvNoError);
  EXPECT_EQ(keys, (std::vector<std::string>{"one"}));
}

// The first init fails in the parameter line and leaves the old rule in place. The second one
// reads and replaces parameters and rules together, so "one" must not remain beside "yes".
TEST(OrvKeySelector, ANewInitKeepsTheRulesUntilItsParameterLineReads) {
  OrvKeySelector selector = selectorOf("speed i32\n1 one\n");
  std::istringstream bad("speed int\n");
  EXPECT_FALSE(selector.init(bad) == orvNoError);
  std::vector<std::string> keys;
  ASSERT_TRUE(selector.getKeys(keys) == orvNoError);
  EXPECT_EQ(keys, (std::vector<std::string>{"one"}));
  std::istringstream good("other bool\ntrue yes\n");
  EXPECT_TRUE(selector.init(good) == orvNoError);
  ASSERT_TRUE(selector.getKeys(keys) == orvNoError);
  EXPECT_EQ(keys, (std::vector<std::string>{"yes"}));
}

TEST(OrvKeySelector, CopiesAreIndependent) {
  OrvKeySelector original = selectorOf("speed i32\n1 one\n");
  OrvKeySelector copy(original);
  OrvKeySelector assigned;
  assigned = original;
  // Self-assignment has to keep the contents. An assignment that freed its own body before copying
  // the other one would lose them here.
  assigned = assigned;
  // The original gets another parameter type and another rule, so a body shared with a copy would
  // show up in the keys or in the selection below.
  std::istringstream other("flag bool\ntrue t\n");
  ASSERT_TRUE(original.init(other) == orvNoError);
  std::vector<std::string> keys;
  for (OrvKeySelector *selector : {&copy, &assigned}) {
    ASSERT_TRUE(selector->getKeys(keys) == orvNoError);
    EXPECT_EQ(keys, (std::vector<std::string>{"one"}));
    EXPECT_EQ(select(*selector, contextOf({{"speed", bytesOf<std::int32_t>(1)}})), "one");
  }
}

// What each type reads from a rule token: flag, then low and high as text.
template <class V>
std::string readToken(V value, const char *token) {
  value.parse(token);
  std::ostringstream out;
  out << value.isSpecified() << ":";
  // The bool type holds a single value where the others have low and high. With if constexpr the
  // branch that does not fit the type is not compiled.
  if constexpr (std::is_same_v<V, OrvKSBoolValue>)
    out << static_cast<int>(value.value);
  else
    out << value.low << "," << value.high;
  return out.str();
}

// Bounds given in reverse are put in order, and a single number becomes both bounds. Text without
// a leading number reads as 0 but still counts as specified; only "any", in whatever case, leaves
// the flag at 0.
TEST(OrvKeySelector, RuleTokensOfEachType) {
  EXPECT_EQ(readToken(OrvKSI32Value(), "(5,1)"), "1:1,5");
  EXPECT_EQ(readToken(OrvKSI32Value(), "abc"), "1:0,0");
  EXPECT_EQ(readToken(OrvKSI32Value(), "12abc"), "1:12,12");
  EXPECT_EQ(readToken(OrvKSI32Value(), "(5,x)"), "1:0,0");
  EXPECT_EQ(readToken(OrvKSI32Value(), "-2147483648"), "1:-2147483648,-2147483648");
  // The 16-bit type keeps the low 16 bits: 70000 - 65536 = 4464. In the range below, the bounds
  // are ordered after this cut, so -3 comes first.
  EXPECT_EQ(readToken(OrvKSI16Value(), "70000"), "1:4464,4464");
  EXPECT_EQ(readToken(OrvKSI16Value(), "(70000,-3)"), "1:-3,4464");
  EXPECT_EQ(readToken(OrvKSI16Value(), "ANY"), "0:0,0");
  EXPECT_EQ(readToken(OrvKSFloatValue(), "(1.5,-2e1)"), "1:-20,1.5");
  EXPECT_EQ(readToken(OrvKSFloatValue(), "2.25"), "1:2.25,2.25");
  EXPECT_EQ(readToken(OrvKSBoolValue(), "TRUE"), "1:1");
  EXPECT_EQ(readToken(OrvKSBoolValue(), "yes"), "1:0");
  EXPECT_EQ(readToken(OrvKSBoolValue(), "aNy"), "0:0");
  // Text bounds are sorted as texts. The size 2 given to the constructor does not shorten a token,
  // and parentheses that do not open the token are ordinary characters.
  EXPECT_EQ(readToken(OrvKSStringValue(2), "(b,a)"), "1:a,b");
  EXPECT_EQ(readToken(OrvKSStringValue(2), "long-value"), "1:long-value,long-value");
  EXPECT_EQ(readToken(OrvKSStringValue(2), "x)(y"), "1:x)(y,x)(y");

  OrvKSStringValue range(2);
  range.parse("(b,a)");
  OrvKSStringValue scene(2);
  scene.setSpecified(true);
  // "ab" lies between "a" and "b" in text order, although it is longer than both bounds. "B" is
  // refused because capitals sort before small letters.
  for (const auto &[stored, accepted] : std::vector<std::pair<const char *, bool>>{{"ab", true}, {"B", false}}) {
    scene.setFromBytes(stored);
    EXPECT_EQ(range.matches(scene), accepted) << stored;
  }
  OrvKSI32Value number;
  number.setSpecified(true);
  // Values of different types must not match, even though both are specified.
  EXPECT_FALSE(range.matches(number));
  EXPECT_EQ(OrvKSStringValue(8).getTypeName(), "c8");
}

TEST(OrvKeySelector, TypeWordsAndSizes) {
  // The type words are accepted in either case and come back in one spelling. The length after c
  // is read as a leading integer, so "c12x" gives 12 and "c+3" gives 3.
  OrvKeySelector selector = selectorOf("a BOOL b I16 c i32 d Float e C8 f c12x g c+3\nany any any any any any any k\n");
  const auto &parameters = selector.body()->parameters;
  // Fatal, since the loop indexes the expected list by the number of parameters.
  ASSERT_EQ(parameters.size(), 7u);
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"bool", 1}, {"i16", 2}, {"i32", 4}, {"float", 4}, {"c8", 8}, {"c12", 12}, {"c3", 3}};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    EXPECT_EQ(parameters[i]->getTypeName(), expected[i].first);
    EXPECT_EQ(parameters[i]->getSize(), expected[i].second);
  }
}

}  // namespace orv_key_selector_test
