// The XML dialect: written forms, round trips, attributes of one line,
// empty arrays, and every parse error with its text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IemErrorText.h"
#include "IemXMLArrayElement.h"
#include "IemXMLNestedElement.h"

namespace iem_xml_test {

using iem_testing::userTextOf;

std::string written(const IemXMLBase &element) {
  std::ostringstream stream;
  element.write(stream);
  return stream.str();
}

// Elements start with a blank and end with a line break; a bare attribute has the blank but no
// line break. Doubles come out with six significant digits, so 0.1 + 0.2 is written as 0.3 and
// 1234567 as 1.23457e+06: writing can lose precision.
TEST(IemXML, WrittenForms) {
  EXPECT_EQ(written(IemXMLValue<int>("Size", 12)), " Size=\"12\"");
  EXPECT_EQ(written(IemXMLElement<std::string>("Name", "  a b  ")), " <Name>  a b  </Name>\n");
  EXPECT_EQ(written(IemXMLElement<double>("X", 0.1 + 0.2)), " <X>0.3</X>\n");
  EXPECT_EQ(written(IemXMLElement<double>("X", 1234567.0)), " <X>1.23457e+06</X>\n");
  EXPECT_EQ(written(IemXMLElement<double>("X", 0.00001)), " <X>1e-05</X>\n");
  float values[] = {1.5f, -2.0f};
  // The array lives on the stack, so the element may only borrow it. Its values stand one to a
  // line with a comma after each, the last included, between two comment lines that make the block
  // look like a C array.
  EXPECT_EQ(written(IemXMLArrayElement<float>("T.Data", values, 2, "short", "lut", IemMemMgr::kBorrow)),
            " <T.Data Size=\"2\" >\n<!-- short lut[] = { -->\n1.5,\n-2,\n<!-- }; -->\n</T.Data>\n");
  IemXMLNestedElement nested("Outer");
  nested.addChild(DroskSmartPtr<IemXMLBase>(new IemXMLElement<int>("A", -3)));
  // A child is written just as it would be alone, so nesting adds no deeper indentation.
  EXPECT_EQ(written(nested), " <Outer>\n <A>-3</A>\n </Outer>\n");
}

// Writes an element tree, reads it into a clone whose values were spoiled first, and compares
// both. The numbers are chosen to survive six significant digits; others might come back rounded.
TEST(IemXML, RoundTripsKeepValuesAndBlanks) {
  IemXMLNestedElement original("Outer");
  original.addChild(DroskSmartPtr<IemXMLBase>(new IemXMLElement<std::string>("Text", "  inner  blanks ")));
  original.addChild(DroskSmartPtr<IemXMLBase>(new IemXMLElement<int>("Count", 42)));
  double values[] = {0.5, -1e-05, 3};
  original.addChild(DroskSmartPtr<IemXMLBase>(
      new IemXMLArrayElement<double>("Values", values, 3, "double", "v", IemMemMgr::kCopy)));
  original.addChild(
      DroskSmartPtr<IemXMLBase>(new IemXMLArrayElement<int>("Empty", nullptr, 0, "int", "e", IemMemMgr::kCopy)));
  // clone() returns a new object through a base pointer and the caller owns it, hence the cast and
  // the unique_ptr.
  std::unique_ptr<IemXMLNestedElement> copy(static_cast<IemXMLNestedElement *>(original.clone()));
  values[0] = 7;  // the original copied its array, and so did the clone
  // Children keep the order in which they were added, and these casts depend on it: a child
  // inserted above shifts the indexes and makes the casts wrong.
  auto &text = static_cast<IemXMLElement<std::string> &>(*copy->children[0]);
  auto &count = static_cast<IemXMLElement<int> &>(*copy->children[1]);
  auto &array = static_cast<IemXMLArrayElement<double> &>(*copy->children[2]);
  auto &empty = static_cast<IemXMLArrayElement<int> &>(*copy->children[3]);
  // The clone already holds the right values, so they are changed here; what the checks find
  // afterwards can only have come from the stream.
  text.value.clear();
  count.value = 0;
  array.data[1] = 99;
  empty.count = 5;  // replaced by what is read
  std::istringstream stream(written(original));
  copy->read(stream);
  EXPECT_EQ(text.value, "  inner  blanks ");
  EXPECT_EQ(count.value, 42);
  EXPECT_EQ(std::vector<double>(array.data, array.data + array.count), (std::vector<double>{0.5, -1e-05, 3}));
  // Reading Size="0" has to reset the count of 5 set above, or the array would claim elements that
  // it does not have.
  EXPECT_EQ(empty.count, 0u);
  EXPECT_EQ(written(*copy), written(original));
}

TEST(IemXML, AttributesOfOneLineReadInTurn) {
  std::istringstream stream(" <Tag Size=\"12\" Name=\"plane x\" >\nnext\n");
  const DroskSmartPtr<IemXMLValue<int>> size(new IemXMLValue<int>("Size"));
  const DroskSmartPtr<IemXMLValue<std::string>> name(new IemXMLValue<std::string>("Name"));
  // Reading an attribute does not use up its line: name is found on the same line after size, and
  // readXMLStartTag() still sees the whole tag after both. Only that call moves on, so the next
  // line read is "next".
  size->read(stream);
  name->read(stream);
  EXPECT_EQ(size->value, 12);
  EXPECT_EQ(name->value, "plane x");
  readXMLStartTag(stream, "Tag", {DroskSmartPtr<IemXMLBase>(size), DroskSmartPtr<IemXMLBase>(name)}, false);
  EXPECT_EQ(readXMLLine(stream), "next");
  // Values that do not convert read as 0; a float narrows.
  std::istringstream odd(" A=\"x1\" B=\"2.5e39\"\n");
  const DroskSmartPtr<IemXMLValue<double>> a(new IemXMLValue<double>("A"));
  const DroskSmartPtr<IemXMLValue<float>> b(new IemXMLValue<float>("B"));
  a->read(odd);
  b->read(odd);
  EXPECT_EQ(a->value, 0.0);
  // 2.5e39 is a valid double but lies above the largest float, about 3.4e38, so it becomes
  // infinity instead of failing.
  EXPECT_EQ(b->value, INFINITY);
}

// One bad input, the reader to run on it, and the exact user text the error must carry.
struct ParseCase {
  std::string input;
  std::function<void(std::istream &)> read;
  std::string text;
};

TEST(IemXML, ParseErrorsGiveTheirTexts) {
  // Every reader builds a new element per call, so no case sees what an earlier one left behind.
  const auto element = [](std::istream &s) { IemXMLElement<int>("Tag", 0).read(s); };
  const auto attribute = [](std::istream &s) { IemXMLValue<int>("Size").read(s); };
  const auto array = [](std::istream &s) {
    IemXMLArrayElement<int>("Arr", nullptr, 0, "int", "a", IemMemMgr::kCopy).read(s);
  };
  const auto nested = [](std::istream &s) { IemXMLNestedElement("Outer").read(s); };
  // The texts show how far the parser got. "Tag>1</Tag>" skips to the first '<', which opens the
  // end tag, so "/Tag" is found. "<Tag 1</Tag>" takes everything up to the first '>', so "Tag
  // 1</Tag" is found. A tag is compared with its blanks, which makes "< Tag>" a mismatch. "Tag 1"
  // has no '<' at all and so gets the text about the start delimiter.
  const std::vector<ParseCase> cases = {
      {"< Tag>1</Tag>", element, "IemXMLElement parse error. Tag mismatch. Expected tag: Tag. Found:  Tag"},
      {"Tag 1", element, "IemXMLElement parse error. Couldn't find start delimiter for tag: Tag"},
      {"Tag>1</Tag>", element, "IemXMLElement parse error. Tag mismatch. Expected tag: Tag. Found: /Tag"},
      {"<Tag 1</Tag>", element, "IemXMLElement parse error. Tag mismatch. Expected tag: Tag. Found: Tag 1</Tag"},
      {"<Tag>1", element, "IemXMLElement parse error. Couldn't find end delimiter for tag: Tag"},
      {"<Tag>1<Tag>", element, "IemXMLElement parse error. Couldn't find end tag Tag: Tag."},
      {"<Tag>1</Other>", element, "IemXMLElement parse error. Tag mismatch. Expected tag: Tag. Found: Other"},
      {" <X Width=\"3\" >", attribute, "Error parsing string:  <X Width=\"3\" > for Size value."},
      {" <X Size=3 >", attribute, "Error parsing string:  <X Size=3 > for Size value. Couldn't find starting quotes."},
      {" <X Size=\"3 >", attribute,
       "Error parsing string:  <X Size=\"3 > for Size value. Couldn't find ending quotes."},
      {" <Arr Size=\"2\" >\n<!-- -->\n  12  \n", array,
       "IemXMLArrayElement parse error. Couldn't parse:   12   in element Arr"},
      {" <Arr Size=\"2\" >\n<!-- -->\n\t \n", array, "IemXMLArrayElement parse error. Couldn't parse: \t  in element Arr"},
      {" Arr Size=\"2\"\n", array, "IemXMLElement parse error. Couldn't find start delimiter for tag: Arr"},
      {" <Outer>\n </Other>\n", nested, "IemXMLElement parse error. Tag mismatch. Expected tag: /Outer. Found: /Other"},
      {" <Outer\n", nested, "IemXMLElement parse error. Couldn't find end delimiter for tag: Outer"},
  };
  for (const ParseCase &c : cases) {
    std::istringstream stream(c.input);
    // The category is checked along with the text: malformed input counts as IemErrIO. The input
    // is printed on failure, since the loop alone would not show which case failed.
    EXPECT_EQ(userTextOf([&] { c.read(stream); }, IemErrIO), c.text) << c.input;
  }
}

TEST(IemXML, ArrayValueLinesAllowBlanksAroundTheValue) {
  // Blanks and tabs are allowed before a value and blanks after its comma, unlike a line with
  // blanks only, which is an error.
  std::istringstream stream(" <Arr Size=\"2\" >\n<!-- int a[] = { -->\n  12,  \n\t-7,\n<!-- }; -->\n</Arr>\n");
  IemXMLArrayElement<int> array("Arr", nullptr, 0, "int", "a", IemMemMgr::kCopy);
  array.read(stream);
  EXPECT_EQ(std::vector<int>(array.data, array.data + 2), (std::vector<int>{12, -7}));
  // A stream that ends early leaves the rest of the array 0.
  std::istringstream shortStream(" <Arr Size=\"3\" >\n<!-- -->\n5,\n");
  IemXMLArrayElement<int> partial("Arr", nullptr, 0, "int", "a", IemMemMgr::kCopy);
  // The size is applied before the values are read, so after the throw the element keeps its new
  // count of 3 and the 5 it had read. A caller who catches the error holds a partly filled array,
  // not the old one.
  EXPECT_THROW(partial.read(shortStream), IemError);
  EXPECT_EQ(partial.count, 3u);
  EXPECT_EQ(partial.data[0], 5);
  EXPECT_EQ(partial.data[2], 0);
  std::istringstream negative(" <Arr Size=\"-4\" >\n");
  // The size itself is refused, before a value line is looked for, as the stream has nothing after
  // the start tag.
  EXPECT_EQ(userTextOf([&] { partial.read(negative); }, IemErrIO), "IemXMLArrayElement parse error. Bad size -4 in element Arr");
}

}  // namespace iem_xml_test
