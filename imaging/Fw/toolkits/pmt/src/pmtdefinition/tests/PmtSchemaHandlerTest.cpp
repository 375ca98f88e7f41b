// The schema reader driven through the toolkit's SAX interface directly:
// occurrence bounds, the classification of local names, the records it
// makes and the annotation text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PmtOrderGroup.h"
#include "PmtSchemaSAX2Handler.h"
#include "pmtWiden.h"

namespace pmt_schema_handler_test {

class FakeAttributes : public PmtSAX2Attributes {
 public:
  FakeAttributes(std::initializer_list<std::pair<const char *, const char *>> pairs) : mPairs(pairs) {}
  std::size_t getLength() const override { return mPairs.size(); }
  ptstring<char> getLocalName(std::size_t i) const override { return mPairs[i].first; }
  std::u16string getValue(std::size_t i) const override { return pmtWiden(mPairs[i].second); }

 private:
  std::vector<std::pair<const char *, const char *>> mPairs;
};

void start(PmtSchemaSAX2Handler &h, const char *name, FakeAttributes attributes = {}) { h.startElement(name, attributes); }
void end(PmtSchemaSAX2Handler &h, const char *name) { h.endElement(name); }
void chars(PmtSchemaSAX2Handler &h, const char16_t *text) { h.characters(text, std::u16string(text).size()); }

// A handler inside a schema and a sequence.
struct Opened {
  PmtValueTexts locations;
  PmtSchemaSAX2Handler h{&locations};
  Opened() {
    start(h, "schema");
    start(h, "sequence");
  }
};

}  // namespace pmt_schema_handler_test

using namespace pmt_schema_handler_test;

TEST(PmtSchemaHandler, ReadOccurs) {
  const struct {
    const char *minimum, *maximum;
    std::uint32_t min, max;
  } cases[] = {{nullptr, nullptr, 0, 1}, {"2", "1", 2, 2},        {"0", "0", 0, 1},
               {"1", "unbounded", 1, 2147483647u},              {"3", nullptr, 3, 3},
               {"x", "y", 0, 1},       {"5abc", "7.5", 5, 7},     {"", "", 0, 1},
               {nullptr, "Unbounded", 0, 1}, {"4", "unbounded ", 4, 4}};
  for (const auto &c : cases) {
    PmtSchemaSAX2Handler h(nullptr);
    h.minOccurs = 9;
    h.maxOccurs = 9;
    std::vector<std::pair<const char *, const char *>> pairs;
    if (c.minimum) pairs.emplace_back("minOccurs", c.minimum);
    if (c.maximum) pairs.emplace_back("maxOccurs", c.maximum);
    FakeAttributes a{};
    if (pairs.size() == 2) a = FakeAttributes{pairs[0], pairs[1]};
    else if (pairs.size() == 1) a = FakeAttributes{pairs[0]};
    h.readOccurs(a);
    EXPECT_EQ(h.minOccurs, c.min) << (c.minimum ? c.minimum : "-") << " " << (c.maximum ? c.maximum : "-");
    EXPECT_EQ(h.maxOccurs, c.max) << (c.minimum ? c.minimum : "-") << " " << (c.maximum ? c.maximum : "-");
  }
}

// Names are told apart by characters 1, 2, 7 and 8 only; status follows
// the last start element that sets it.
TEST(PmtSchemaHandler, ClassificationAndStatus) {
  const struct {
    const char *name;
    bool status;
  } cases[] = {{"union", false},     {"group", false},      {"pattern", false},  {"totalDigits", false},
               {"whiteSpace", false}, {"cx", false},        {"ez", false},       {"sx", false},
               {"all", true},        {"appinfo", true},     {"complexContent", true}, {"coXXXXXT", true},
               {"c", false},         {"e", false},          {"s", false},        {"", false},
               {"import", true},     {"include", true},     {"ixxx", true},      {"sequence", true},
               {"selector", true},   {"choice", true},      {"element", true},   {"elk", true}};
  for (const auto &c : cases) {
    Opened o;
    start(o.h, c.name);
    EXPECT_EQ(o.h.status, c.status) << c.name;
  }
  // An early refusal is forgotten once a later start is accepted.
  Opened o;
  start(o.h, "union");
  EXPECT_FALSE(o.h.status);
  start(o.h, "element", {{"name", "A"}, {"type", "xsd:int"}});
  EXPECT_TRUE(o.h.status);
  // Outside a restriction, an enumeration and a bound change nothing.
  start(o.h, "union");
  start(o.h, "enumeration", {{"value", "1"}});
  start(o.h, "maxInclusive", {{"value", "1"}});
  EXPECT_FALSE(o.h.status);
  // Documentation enters the annotation state without touching status.
  start(o.h, "documentation");
  EXPECT_FALSE(o.h.status);
  EXPECT_TRUE(o.h.inAnnotation);
}

TEST(PmtSchemaHandler, ElementsTypesAndGroups) {
  Opened o;
  PmtSchemaSAX2Handler &h = o.h;
  // A name without type or content makes nothing.
  start(h, "element", {{"name", "Empty"}});
  end(h, "element");
  EXPECT_TRUE(h.schemaDefinition->elements.empty());
  // Anonymous complex type: named after its element, with its bounds.
  start(h, "element", {{"name", "A"}, {"minOccurs", "1"}, {"maxOccurs", "4"}});
  start(h, "complexType");
  EXPECT_STREQ(h.currentComplexType->name.c_str(), "A");
  EXPECT_EQ(h.currentComplexType->minOccurs, 1u);
  EXPECT_EQ(h.currentComplexType->maxOccurs, 4u);
  start(h, "sequence");
  // Anonymous simple type: element A.B of type "B.SimpleType", then the type.
  start(h, "element", {{"name", "B"}});
  start(h, "simpleType");
  start(h, "restriction", {{"base", "xsd:float"}});
  start(h, "maxInclusive", {{"value", "10"}, {"fixed", "true"}});
  end(h, "maxInclusive");
  end(h, "restriction");
  end(h, "simpleType");
  end(h, "element");
  PmtComplexTypeDefinition *a = static_cast<PmtComplexTypeDefinition *>(h.schemaDefinition->elements.at("A"));
  ASSERT_EQ(a->groups.size(), 1u);
  ASSERT_EQ(a->groups[0]->children.size(), 2u);
  auto *b = dynamic_cast<PmtOrderElement *>(a->groups[0]->children[0]);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->typeName.c_str(), "B.SimpleType");
  auto *simple = dynamic_cast<PmtSimpleTypeDefinition *>(a->types.at("B.SimpleType"));
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(a->groups[0]->children[1], simple);
  EXPECT_STREQ(simple->baseTypeName.c_str(), "xsd:float");
  ASSERT_EQ(simple->facets.size(), 1u);
  EXPECT_STREQ(simple->facets[0]->name.c_str(), "xsd:maxInclusive");
  EXPECT_TRUE(simple->facets[0]->fixed);
  // A choice opened later takes every later child, even after its end.
  start(h, "choice");
  end(h, "choice");
  start(h, "element", {{"name", "C"}, {"type", "xsd:int"}});
  end(h, "element");
  ASSERT_EQ(a->groups.size(), 2u);
  EXPECT_EQ(a->groups[1]->kind, 2);
  ASSERT_EQ(a->groups[1]->children.size(), 1u);
  // References resolve only to what was read before.
  start(h, "element", {{"ref", "Later"}});
  start(h, "element", {{"ref", "C"}});
  EXPECT_EQ(a->groups[1]->children.size(), 2u);
  start(h, "attribute", {{"ref", "Missing"}});
  EXPECT_FALSE(h.status);
  end(h, "complexType");
  EXPECT_EQ(h.currentComplexType, h.schemaDefinition);
  // A second schema start is refused while the first is open.
  start(h, "schema");
  EXPECT_FALSE(h.status);
}

TEST(PmtSchemaHandler, FacetsAndLists) {
  Opened o;
  PmtSchemaSAX2Handler &h = o.h;
  start(h, "simpleType", {{"name", "Colour"}});
  start(h, "restriction", {{"base", "xsd:string"}});
  start(h, "enumeration", {{"value", "red"}, {"fixed", "true"}});
  start(h, "enumeration", {{"value", "green"}, {"fixed", "false"}});
  end(h, "restriction");
  start(h, "restriction", {{"base", "xsd:string"}});
  start(h, "enumeration", {{"value", "blue"}});
  end(h, "restriction");
  auto *colour = static_cast<PmtSimpleTypeDefinition *>(h.schemaDefinition->types.at("Colour"));
  ASSERT_EQ(colour->facets.size(), 2u);
  EXPECT_EQ(colour->facets[0]->values, (PmtValueTexts{"red", "green"}));
  EXPECT_TRUE(colour->facets[0]->fixed);
  EXPECT_EQ(colour->facets[1]->values, (PmtValueTexts{"blue"}));
  EXPECT_FALSE(colour->isList);
  end(h, "simpleType");
  // A length facet is read as a list of no item type.
  start(h, "simpleType", {{"name", "L"}});
  start(h, "restriction", {{"base", "xsd:int"}});
  start(h, "length", {{"value", "3"}});
  auto *list = static_cast<PmtSimpleTypeDefinition *>(h.schemaDefinition->types.at("L"));
  EXPECT_TRUE(list->isList);
  EXPECT_TRUE(list->baseTypeName.empty());
  // Imports queue their locations, empty ones too.
  start(h, "import", {{"schemaLocation", "x.xsd"}, {"namespace", "n"}});
  start(h, "include", {});
  EXPECT_EQ(o.locations, (PmtValueTexts{"x.xsd", ""}));
}

TEST(PmtSchemaHandler, AnnotationText) {
  Opened o;
  PmtSchemaSAX2Handler &h = o.h;
  start(h, "element", {{"name", "W"}, {"type", "xsd:int"}});
  start(h, "annotation");
  start(h, "documentation");
  chars(h, u"dropped outside brief and detail");
  start(h, "brief");
  chars(h, u"Short");
  end(h, "brief");
  start(h, "detail");
  chars(h, u"a\n   b\nc");
  chars(h, u"d");
  chars(h, u"   ");
  end(h, "detail");
  // Any other start inside the annotation is ignored.
  start(h, "union");
  EXPECT_TRUE(h.status);
  end(h, "documentation");
  end(h, "annotation");
  EXPECT_FALSE(h.inAnnotation);
  auto *w = static_cast<PmtOrderElement *>(h.schemaDefinition->elements.at("W"));
  EXPECT_STREQ(w->brief.c_str(), "Short");
  EXPECT_STREQ(w->detail.c_str(), "ab c d ");

  const struct {
    const char16_t *in;
    const char *out;
  } cases[] = {{u"Width of\n    the image", "Width ofthe image"}, {u"  two", "  two"}, {u"\t\tx  ", "  x  "},
               {u"   ", ""}, {u"", ""}, {u"a\r\nb", "a\r b"}, {u"a    ", "a    "}, {u"x   y  z", "xy  z"}};
  for (const auto &c : cases) {
    Opened fresh;
    start(fresh.h, "element", {{"name", "T"}, {"type", "xsd:int"}});
    start(fresh.h, "annotation");
    start(fresh.h, "detail");
    chars(fresh.h, c.in);
    auto *t = static_cast<PmtOrderElement *>(fresh.h.schemaDefinition->elements.at("T"));
    EXPECT_STREQ(t->detail.c_str(), c.out) << c.out;
  }
}

// An any element enters the annotation state until an annotation ends.
TEST(PmtSchemaHandler, AnyEntersAnnotationState) {
  Opened o;
  start(o.h, "any");
  start(o.h, "element", {{"name", "Hidden"}, {"type", "xsd:int"}});
  end(o.h, "any");
  start(o.h, "element", {{"name", "StillHidden"}, {"type", "xsd:int"}});
  end(o.h, "annotation");
  start(o.h, "element", {{"name", "Seen"}, {"type", "xsd:int"}});
  EXPECT_EQ(o.h.schemaDefinition->elements.size(), 1u);
  EXPECT_EQ(o.h.schemaDefinition->elements.count("Seen"), 1u);
}
