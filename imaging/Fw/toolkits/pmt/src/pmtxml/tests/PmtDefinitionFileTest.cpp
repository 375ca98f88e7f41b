// Definitions read from XML Schema files and streams, built into
// prototypes. Every test that builds runs in a child process of its own,
// so it starts from empty dictionaries.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "PmtAttribute.h"
#include "PmtCompositeMetadata.h"
#include "PmtDefinitionLoader.h"
#include "PmtError.h"
#include "PmtFreshProcess.h"
#include "PmtMetadataT.h"
#include "PmtPrototypeDictionary.h"
#include "PmtXmlTestSupport.h"
#include "pmtParseXml.h"
#include "temp_dir.h"

namespace pmt_definition_file_test {

std::string schema(const std::string &body) {
  return "<?xml version=\"1.0\"?>\n<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" + body +
         "</xsd:schema>";
}

// The records of a definition read from text (not built).
struct Read {
  PmtValueTexts locations;
  PmtSchemaSAX2Handler handler{&locations};
  explicit Read(const std::string &text) {
    std::istringstream in(text);
    pmtParseXml(handler, in);
  }
  // An element declared in the complex type T.
  PmtOrderElement *element(const char *name) const {
    auto *t = dynamic_cast<PmtComplexTypeDefinition *>(handler.schemaDefinition->findType("T"));
    const auto found = t->elements.find(name);
    return found == t->elements.end() ? nullptr : dynamic_cast<PmtOrderElement *>(found->second);
  }
};

bool loadText(const std::string &text, const char *root) {
  std::istringstream in(text);
  PmtDefinitionLoader loader;
  loader.sourceKind = 1;
  loader.stream = &in;
  return loader.load(root);
}

ZnSmartPtr<PmtMetadata> prototype(const char *key) { return pmtGetElementPrototypes("")->find(key); }

}  // namespace pmt_definition_file_test

using namespace pmt_definition_file_test;

TEST(PmtDefinitionFile, OccursThroughTheParser) {
  const struct {
    const char *attributes;
    std::uint32_t min, max;
  } cases[] = {{"", 0, 1},
               {" minOccurs=\"2\" maxOccurs=\"1\"", 2, 2},
               {" maxOccurs=\"0\"", 0, 1},
               {" maxOccurs=\"unbounded\"", 0, 2147483647u},
               {" minOccurs=\"1\" maxOccurs=\"7\"", 1, 7},
               {" minOccurs=\"abc\"", 0, 1}};
  std::string body = "<xsd:complexType name=\"T\"><xsd:sequence>";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    body += "<xsd:element name=\"E" + std::to_string(i) + "\" type=\"xsd:int\"" + cases[i].attributes + "/>";
  // Any prefix, or none, is accepted.
  body += "<element name=\"NoPrefix\" type=\"xsd:int\" maxOccurs=\"3\"/><xs:element xmlns:xs=\"urn:x\" "
          "name=\"OtherPrefix\" type=\"xsd:int\" minOccurs=\"4\"/></xsd:sequence></xsd:complexType>";
  Read read(schema(body));
  ASSERT_TRUE(read.handler.status);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "E" + std::to_string(i);
    PmtOrderElement *e = read.element(name.c_str());
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->minOccurs, cases[i].min) << cases[i].attributes;
    EXPECT_EQ(e->maxOccurs, cases[i].max) << cases[i].attributes;
  }
  ASSERT_NE(read.element("NoPrefix"), nullptr);
  EXPECT_EQ(read.element("NoPrefix")->maxOccurs, 3u);
  ASSERT_NE(read.element("OtherPrefix"), nullptr);
  EXPECT_EQ(read.element("OtherPrefix")->maxOccurs, 4u);
}

// The value type each declared type gives, as the built prototypes show.
TEST(PmtDefinitionFile, TypeCodes) {
  pmtInFreshProcess([] {
    const std::string text = schema(
        "<xsd:simpleType name=\"Real\"><xsd:restriction base=\"xsd:float\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"Words\"><xsd:list itemType=\"xsd:string\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"Ints\"><xsd:list itemType=\"xsd:int\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"Loop\"><xsd:restriction base=\"Loop\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"Ping\"><xsd:restriction base=\"Pong\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"Pong\"><xsd:restriction base=\"Ping\"/></xsd:simpleType>"
        "<xsd:complexType name=\"Root\"><xsd:sequence>"
        "<xsd:element name=\"UShort\" type=\"xsd:unsignedShort\"/>"
        "<xsd:element name=\"ByReal\" type=\"Real\"/>"
        "<xsd:element name=\"ByWords\" type=\"Words\"/>"
        "<xsd:element name=\"ByInts\" type=\"Ints\"/>"
        "<xsd:element name=\"Byte\" type=\"xsd:byte\"/>"
        "<xsd:element name=\"Bool\" type=\"xsd:boolean\"/>"
        "<xsd:element name=\"Double\" type=\"xsd:double\"/>"
        "<xsd:element name=\"Long\" type=\"xsd:long\"/>"
        "<xsd:element name=\"Short\" type=\"xsd:short\"/>"
        "<xsd:element name=\"UInt\" type=\"xsd:unsignedInt\"/>"
        "<xsd:element name=\"Text\" type=\"xsd:string\"/>"
        "<xsd:element name=\"OtherPrefix\" type=\"my:Real\"/>"
        "<xsd:element name=\"When\" type=\"xsd:dateTime\"/>"
        "<xsd:element name=\"Looping\" type=\"Loop\"/>"
        "<xsd:element name=\"PingPong\" type=\"Ping\"/>"
        "<xsd:element name=\"Last\" type=\"xsd:int\"/>"
        "</xsd:sequence></xsd:complexType>");
    ASSERT_TRUE(loadText(text, "Root"));
    const struct {
      const char *key;
      std::int32_t code;
      const char *typeName;
    } cases[] = {{"UShort", 10, "unsignedShort"}, {"ByReal", 16, "Real"},   {"ByWords", 21, "Words"},
                 {"ByInts", 13, "Ints"},          {"Byte", 4, "byte"},      {"Bool", 2, "boolean"},
                 {"Double", 18, "double"},        {"Long", 12, "long"},     {"Short", 8, "short"},
                 {"UInt", 14, "unsignedInt"},     {"Text", 20, "string"},   {"OtherPrefix", 16, "Real"},
                 {"Last", 12, "int"}};
    for (const auto &c : cases) {
      ZnSmartPtr<PmtMetadata> node = prototype(c.key);
      ASSERT_FALSE(node.isNull()) << c.key;
      EXPECT_EQ(node->mTypeCode, c.code) << c.key;
      EXPECT_STREQ(node->mTypeName.c_str(), c.typeName) << c.key;
    }
    // Unknown and cyclic types give no node; the build goes on.
    for (const char *key : {"When", "Looping", "PingPong"}) EXPECT_TRUE(prototype(key).isNull()) << key;
    ZnSmartPtr<PmtMetadata> root = prototype("");
    ASSERT_FALSE(root.isNull());
    EXPECT_STREQ(root->mName.c_str(), "Root");
  });
}

TEST(PmtDefinitionFile, ComplexTypesAttributesAndFacets) {
  pmtInFreshProcess([] {
    const std::string text = schema(
        "<xsd:simpleType name=\"Small\"><xsd:restriction base=\"xsd:int\">"
        "<xsd:minInclusive value=\"1\"/><xsd:maxInclusive value=\"9\"/></xsd:restriction></xsd:simpleType>"
        "<xsd:complexType name=\"Person\"><xsd:sequence>"
        "<xsd:element name=\"Name\" type=\"xsd:string\"/>"
        "<xsd:element name=\"Friend\" type=\"Person\"/>"  // a type inside itself
        "</xsd:sequence>"
        "<xsd:attribute name=\"id\" type=\"xsd:int\" default=\"12abc\"/>"
        "<xsd:attribute name=\"ok\" type=\"xsd:boolean\" fixed=\"TRUE\"/>"
        "<xsd:attribute name=\"self\" type=\"Person\"/>"  // a complex attribute type
        "</xsd:complexType>"
        // Extension bases that lead back to each other.
        "<xsd:complexType name=\"CycA\"><xsd:complexContent><xsd:extension base=\"CycB\"/></xsd:complexContent>"
        "<xsd:sequence><xsd:element name=\"InA\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"CycB\"><xsd:complexContent><xsd:extension base=\"CycA\"/></xsd:complexContent>"
        "<xsd:sequence><xsd:element name=\"InB\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Root\"><xsd:sequence>"
        "<xsd:element name=\"Cyc\" type=\"CycA\"/>"
        "<xsd:element name=\"Who\" type=\"Person\" minOccurs=\"0\" maxOccurs=\"3\"/>"
        "<xsd:element name=\"Level\" type=\"Small\"/>"
        "</xsd:sequence></xsd:complexType>");
    loadText(text, "Root");
    ZnSmartPtr<PmtMetadata> who = prototype("Who");
    ASSERT_FALSE(who.isNull());
    EXPECT_TRUE(who->isComposite());
    EXPECT_STREQ(who->mTypeName.c_str(), "Person");
    EXPECT_FALSE(prototype("Who.Name").isNull());
    EXPECT_TRUE(prototype("Who.Friend.Friend").isNull());
    // Bases that lead back to each other are merged once each.
    EXPECT_FALSE(prototype("Cyc.InB").isNull());
    EXPECT_FALSE(prototype("Cyc.InA").isNull());
    PmtAttributePrototypes *attributes = pmtGetAttributePrototypes("");
    ZnSmartPtr<PmtAttribute> id = attributes->find("Who:id");
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(id->getValueText(), u"12");
    EXPECT_STREQ(id->mTypeName.c_str(), "long");
    ZnSmartPtr<PmtAttribute> ok = attributes->find("Who:ok");
    ASSERT_FALSE(ok.isNull());
    EXPECT_EQ(ok->getFixedText(), u"false");
    EXPECT_TRUE(attributes->find("Who:self").isNull());
    // The node holds empty entries; trees instantiate them on request.
    EXPECT_EQ(who->mAttributes.count("id"), 1u);
    EXPECT_TRUE(who->mAttributes.at("id").isNull());
    ZnSmartPtr<PmtMetadata> level = prototype("Level");
    ASSERT_FALSE(level.isNull());
    level->setValueText(u"5");
    EXPECT_TRUE(level->isValid());
    level->setValueText(u"10");
    EXPECT_FALSE(level->isValid());
    // An element of a named complex type takes the type record's bounds,
    // not its own declaration's.
    auto *root = static_cast<PmtCompositeMetadata *>(prototype("").get());
    PmtElementEntry *entry = root->mModelGroup->findEntry("Who");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->element->mMaxOccurs, 1);
  });
}

// A complex type with simple content is a leaf of its extension base that
// carries the type's attributes; attribute defaults read their leading
// number whatever the process's locale, and a number beyond the type's
// range reads as 0.
TEST(PmtDefinitionFile, SimpleContentAndAttributeDefaults) {
  pmtInFreshProcess([] {
    const std::string text = schema(
        "<xsd:complexType name=\"Labelled\"><xsd:simpleContent><xsd:extension base=\"xsd:string\">"
        "<xsd:attribute name=\"lang\" type=\"xsd:string\" default=\"en\"/>"
        "<xsd:attribute name=\"f\" type=\"xsd:float\" default=\"2.5e1xyz\"/>"
        "<xsd:attribute name=\"big\" type=\"xsd:float\" default=\"1e39\"/>"
        "<xsd:attribute name=\"d\" type=\"xsd:double\" default=\" -1.5\"/>"
        "<xsd:attribute name=\"none\" type=\"xsd:double\" default=\"e5\"/>"
        "<xsd:attribute name=\"narrow\" type=\"xsd:unsignedByte\" default=\"300\"/>"
        "</xsd:extension></xsd:simpleContent></xsd:complexType>"
        "<xsd:complexType name=\"Root\"><xsd:sequence>"
        "<xsd:element name=\"Title\" type=\"Labelled\"/>"
        "</xsd:sequence></xsd:complexType>");
    ASSERT_TRUE(loadText(text, "Root"));
    ZnSmartPtr<PmtMetadata> title = prototype("Title");
    ASSERT_FALSE(title.isNull());
    EXPECT_FALSE(title->isComposite());
    EXPECT_EQ(title->mTypeCode, 20);
    EXPECT_STREQ(title->mTypeName.c_str(), "Labelled");
    EXPECT_TRUE(prototype("Labelled").isNull());
    PmtAttributePrototypes *attributes = pmtGetAttributePrototypes("");
    const struct {
      const char *key;
      const char16_t *value;
    } cases[] = {{"Title:lang", u"en"}, {"Title:f", u"25"},   {"Title:big", u"0"},
                 {"Title:d", u"-1.5"},  {"Title:none", u"0"}, {"Title:narrow", u"44"}};
    for (const auto &c : cases) {
      ZnSmartPtr<PmtAttribute> attribute = attributes->find(c.key);
      ASSERT_FALSE(attribute.isNull()) << c.key;
      EXPECT_EQ(attribute->getValueText(), c.value) << c.key;
      EXPECT_EQ(title->mAttributes.count(ptstring<char>(c.key).substr(6)), 1u) << c.key;
    }
  });
}

TEST(PmtDefinitionFile, RootNotFound) {
  pmtInFreshProcess([] {
    // Declared only as an element whose type is not declared.
    EXPECT_FALSE(loadText(schema("<xsd:element name=\"R\" type=\"Missing\"/>"), "R"));
    EXPECT_FALSE(loadText(schema("<xsd:complexType name=\"A\"/>"), "Nothing"));
    EXPECT_TRUE(prototype("").isNull());
  });
}

TEST(PmtDefinitionFile, ImportsLastFirstOnceAndInsideTheFolder) {
  pmtInFreshProcess([] {
    korvel::testing::TempDir dir;
    // X and Y both declare Root: the one read first is kept, and Y (queued
    // last) is read first.
    dir.write("defs/main.xsd", schema("<xsd:import schemaLocation=\"x.xsd\"/><xsd:import schemaLocation=\"y.xsd\"/>"
                                      "<xsd:import schemaLocation=\"../outside.xsd\"/>"
                                      "<xsd:include schemaLocation=\"" + (dir / "outside.xsd").string() + "\"/>"));
    dir.write("defs/x.xsd", schema("<xsd:import schemaLocation=\"y.xsd\"/><xsd:complexType name=\"Root\">"
                                   "<xsd:sequence><xsd:element name=\"FromX\" type=\"xsd:int\"/></xsd:sequence>"
                                   "</xsd:complexType>"));
    dir.write("defs/y.xsd", schema("<xsd:import schemaLocation=\"x.xsd\"/><xsd:import schemaLocation=\"main.xsd\"/>"
                                   "<xsd:complexType name=\"Root\"><xsd:sequence>"
                                   "<xsd:element name=\"FromY\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
                                   "<xsd:complexType name=\"Outer\"><xsd:sequence><xsd:element name=\"O\" "
                                   "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"));
    dir.write("outside.xsd", schema("<xsd:complexType name=\"Outer\"><xsd:sequence><xsd:element name=\"Secret\" "
                                    "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"));
    EXPECT_TRUE(PmtDefinitionLoader(ptstring<char>((dir / "defs/main.xsd").string())).load("Root"));
    EXPECT_FALSE(prototype("FromY").isNull());
    EXPECT_TRUE(prototype("FromX").isNull());
    // The folder's own Outer, never the one outside it.
    EXPECT_TRUE(PmtDefinitionLoader(ptstring<char>((dir / "defs/main.xsd").string())).load("Outer"));
    EXPECT_FALSE(prototype("O").isNull());
    EXPECT_TRUE(prototype("Secret").isNull());
  });
}

TEST(PmtDefinitionFile, RefusedDefinitionIsNotBuiltNorItsImports) {
  pmtInFreshProcess([] {
    korvel::testing::TempDir dir;
    dir.write("imported.xsd", schema("<xsd:complexType name=\"Root\"><xsd:sequence><xsd:element name=\"Imported\" "
                                     "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"));
    // A union as the last start element refuses the definition.
    const std::string refused = dir.write("refused.xsd", schema("<xsd:import schemaLocation=\"imported.xsd\"/>"
                                                                "<xsd:complexType name=\"Root\"><xsd:sequence>"
                                                                "<xsd:element name=\"A\" type=\"xsd:int\"/>"
                                                                "</xsd:sequence></xsd:complexType><xsd:union/>"))
                                    .string();
    EXPECT_FALSE(PmtDefinitionLoader(ptstring<char>(refused)).load("Root"));
    EXPECT_TRUE(prototype("").isNull());
    // The same union followed by an accepted start does not.
    const std::string accepted = dir.write("accepted.xsd", schema("<xsd:complexType name=\"Root\"><xsd:sequence>"
                                                                  "<xsd:union/><xsd:element name=\"B\" "
                                                                  "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"))
                                     .string();
    EXPECT_TRUE(PmtDefinitionLoader(ptstring<char>(accepted)).load("Root"));
    EXPECT_FALSE(prototype("B").isNull());
  });
}

TEST(PmtDefinitionFile, MalformedDefinitionsFailClearly) {
  pmtInFreshProcess([] {
    korvel::testing::TempDir dir;
    const std::string secret = dir.write("secret.xsd", schema("<xsd:complexType name=\"R\"/>")).string();
    const std::string good = schema("<xsd:complexType name=\"R\"><xsd:sequence><xsd:element name=\"E\" "
                                    "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>");
    const std::string cases[] = {
        good.substr(0, good.size() / 2),
        "<xsd:schema><xsd:complexType></xsd:schema></xsd:complexType>",
        "<!DOCTYPE s [<!ENTITY x SYSTEM \"" + secret + "\">]><xsd:schema>&x;</xsd:schema>",
        "<!DOCTYPE s SYSTEM \"" + secret + "\"><xsd:schema/>",
        "<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<xsd:schema><xsd:complexType name=\"R\"><xsd:annotation><xsd:documentation><brief>&d;&d;&d;&d;"
        "</brief></xsd:documentation></xsd:annotation></xsd:complexType></xsd:schema>",
        "",
        "not xml at all",
    };
    for (const std::string &text : cases) {
      const std::string path = dir.write("bad.xsd", text).string();
      EXPECT_THROW(PmtDefinitionLoader(ptstring<char>(path)).load("R"), PmtError) << text;
      EXPECT_THROW(loadText(text, "R"), PmtError) << text;
    }
    EXPECT_THROW(PmtDefinitionLoader(ptstring<char>((dir / "missing.xsd").string())).load("R"), PmtError);
    EXPECT_TRUE(prototype("").isNull());
    int refused = 0;
    for (const std::string &variant : pmt_xml_test_support::mutations(good, 7u, 200)) {
      try {
        loadText(variant, "R");
      } catch (const PmtError &) {
        ++refused;
      }
    }
    EXPECT_GT(refused, 50);
  });
}
