// Instance documents: the exact bytes written, reading and merging, round
// trips, and documents that fail. Each test runs in a child process of its
// own with the built-in definition (or a definition of its own) loaded.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "PmtAttribute.h"
#include "PmtCompositeMetadata.h"
#include "PmtDefinitionLoader.h"
#include "PmtError.h"
#include "PmtFreshProcess.h"
#include "PmtPrototypeDictionary.h"
#include "PmtXmlTestSupport.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtReadInstance.h"
#include "pmtWiden.h"
#include "pmtWriteInstance.h"
#include "temp_dir.h"

namespace pmt_instance_xml_test {

// Holds no line break at its end: the writer puts one before each tag that starts a line, so a
// document ends right after its last tag, and a tree with nothing in it is this line alone.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// Works for a root, a sub-tree or a leaf. A null tree gives an empty string, so an empty result
// differs from that of an empty tree, which still has the declaration.
std::string written(const ZnSmartPtr<PmtMetadata> &tree) {
  std::ostringstream out;
  pmtWriteInstance(out, tree);
  return out.str();
}

// The tree read from the text (null when the read failed).
ZnSmartPtr<PmtMetadata> read(const std::string &text, bool *failed = nullptr) {
  // The handle starts out null, which asks the reader for a new tree instead of a merge. A
  // PmtError passes straight through to the caller, so the tests that expect one call
  // pmtReadInstance themselves.
  std::istringstream in(text);
  ZnSmartPtr<PmtMetadata> tree;
  pmtReadInstance(in, tree);
  // Tells a document the reader turned down through the stream state from one it read. It is not
  // reached when the reader throws, and the flag then keeps the caller's value.
  if (failed != nullptr) *failed = in.fail();
  return tree;
}

// Makes the nodes on the path that the tree does not hold yet, so a test can name a leaf without
// building its parents first.
void set(const ZnSmartPtr<PmtMetadata> &tree, const char *key, const char16_t *value) {
  ZnSmartPtr<PmtMetadata> node = tree->getMetadata(key, true);
  // A fatal assertion returns from this helper only: the test that called it is marked as failed
  // but runs on.
  ASSERT_FALSE(node.isNull()) << key;
  node->setValueText(value);
}

std::u16string value(const ZnSmartPtr<PmtMetadata> &tree, const char *key) {
  ZnSmartPtr<PmtMetadata> node = tree->getMetadata(key, false);
  return node.isNull() ? u"<none>" : node->getValueText();
}

// A definition of its own with the parts the built-in one lacks: an
// element of several occurrences, attributes, a nillable composite.
void loadOwnDefinition() {
  // The loader gets only the address of this stream, so the stream has to live until load() has
  // returned. Both are locals here, and nothing of them is needed later.
  std::istringstream in(
      "<schema><complexType name=\"PmtRootElement\"><sequence>"
      "<element name=\"List\"><complexType><sequence>"
      "<element name=\"B\" type=\"xsd:int\" maxOccurs=\"unbounded\"/>"
      "<element name=\"Group\" minOccurs=\"0\" maxOccurs=\"5\"><complexType><sequence>"
      "<element name=\"V\" type=\"xsd:string\"/></sequence></complexType></element>"
      "</sequence><attribute name=\"unit\" type=\"xsd:string\"/></complexType></element>"
      "<element name=\"Maybe\"><complexType><sequence><element name=\"X\" type=\"xsd:int\"/>"
      "</sequence></complexType></element>"
      "<element name=\"N\" type=\"xsd:int\" nillable=\"true\"/><element name=\"M\" type=\"xsd:int\"/>"
      "</sequence></complexType></schema>");
  PmtDefinitionLoader loader;
  loader.sourceKind = 1;
  loader.stream = &in;
  // Ends only this function when loading fails. ownTree() carries on regardless, which is why it
  // checks the tree for null itself.
  ASSERT_TRUE(loader.load("PmtRootElement"));
}

// A tree of that definition holding the given values.
ZnSmartPtr<PmtMetadata> ownTree(std::initializer_list<std::pair<const char *, const char16_t *>> values) {
  // The definition has to be loaded before the tree is made from it. It is state of the whole
  // process, reached later through pmtGetElementPrototypes("") without any handle, so a test using
  // it needs a process of its own and does not call pmtInitialize.
  loadOwnDefinition();
  ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded here and the null tree is handed on for the caller to stop at.
  EXPECT_FALSE(tree.isNull());
  if (tree.isNull()) return tree;
  for (const auto &v : values) set(tree, v.first, v.second);
  return tree;
}

}  // namespace pmt_instance_xml_test

using namespace pmt_instance_xml_test;

// Compares whole documents, so each tab and line break counts. The order written is not the order
// of the calls: Width is set before Height but follows it, and CaptureDevice, made last, comes
// first.
TEST(PmtInstanceXml, ExactBytes) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    // Without any child the root element is left out as well, and only the declaration remains.
    EXPECT_EQ(written(tree), kDeclaration);
    set(tree, "ImageContainer.Width", u"3000");
    set(tree, "ImageContainer.Height", u"2000");
    set(tree, "ImageContainer.Interoperability.Index", u"R98");
    // Makes the leaf and gives it no value. It is still written, as a start and an end tag with
    // nothing between them, and it brings its parent CaptureDevice into the document.
    tree->getMetadata("CaptureDevice.Make", true);
    EXPECT_EQ(written(tree), kDeclaration +
                                 "\n<PmtRootElement>"
                                 "\n\t<CaptureDevice>"
                                 "\n\t\t<Make></Make>"
                                 "\n\t</CaptureDevice>"
                                 "\n\t<ImageContainer>"
                                 "\n\t\t<Height>2000</Height>"
                                 "\n\t\t<Interoperability>"
                                 "\n\t\t\t<Index>R98</Index>"
                                 "\n\t\t</Interoperability>"
                                 "\n\t\t<Width>3000</Width>"
                                 "\n\t</ImageContainer>"
                                 "\n</PmtRootElement>");
    // A sub-tree is written inside its ancestors.
    EXPECT_EQ(written(tree->getMetadata("ImageContainer.Interoperability", false)),
              kDeclaration +
                  "\n<PmtRootElement>\n\t<ImageContainer>\n\t\t<Interoperability>\n\t\t\t<Index>R98</Index>"
                  "\n\t\t</Interoperability>\n\t</ImageContainer>\n</PmtRootElement>");
    // The same holds for a single leaf. Its siblings Height and Interoperability stay out,
    // although the tree holds them.
    EXPECT_EQ(written(tree->getMetadata("ImageContainer.Width", false)),
              kDeclaration + "\n<PmtRootElement>\n\t<ImageContainer>\n\t\t<Width>3000</Width>\n\t</ImageContainer>"
                             "\n</PmtRootElement>");
    // A null tree writes nothing at all, not even the declaration.
    EXPECT_EQ(written(ZnSmartPtr<PmtMetadata>()), "");
  });
}

// Checks both directions for each text: the bytes between the tags, then the value after reading
// them. A mistake in escaping that reading happens to undo would still show in the bytes.
TEST(PmtInstanceXml, TextIsEscapedAndReadsBack) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    // The value set, the bytes expected and the value read back. The last differs from the first
    // only where characters cannot be kept: of a, U+0001, b, U+001F, c, U+FFFF, a lone surrogate
    // and d, the three that XML does not allow are dropped and "abc?d" is left. A ">" is escaped
    // only where it would complete "]]>". A carriage return is written as "&#13;" because an XML
    // parser turns a plain "\r\n" into "\n", and the value would come back shorter.
    const struct {
      std::u16string in;
      std::string bytes;
      std::u16string back;
    } cases[] = {{u"A&B<C>\"q\"", "A&amp;B&lt;C>\"q\"", u"A&B<C>\"q\""},
                 {u"x]]>y", "x]]&gt;y", u"x]]>y"},
                 {u"caf\u00e9 \U0001F600", "caf\xc3\xa9 \xf0\x9f\x98\x80", u"caf\u00e9 \U0001F600"},
                 // A lone surrogate is already "?" in the value.
                 {std::u16string(u"a\u0001b\u001fc\uffff") + char16_t(0xD800) + u"d", "abc?d", u"abc?d"},
                 {u"line\r\nnext\ttab", "line&#13;\nnext\ttab", u"line\r\nnext\ttab"}};
    for (const auto &c : cases) {
      ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
      set(tree, "CaptureDevice.Make", c.in.c_str());
      const std::string text = written(tree);
      // The tags are part of the text searched for, so an extra character at either end of the
      // value fails the check too.
      EXPECT_NE(text.find("<Make>" + c.bytes + "</Make>"), std::string::npos) << text;
      ZnSmartPtr<PmtMetadata> back = read(text);
      ASSERT_FALSE(back.isNull()) << text;
      EXPECT_EQ(value(back, "CaptureDevice.Make"), c.back) << c.bytes;
    }
  });
}

// Every leaf of the built-in definition set, written, read and written
// again gives the same values and the same bytes.
TEST(PmtInstanceXml, RoundTripOfTheBuiltInTree) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    // With true the listing makes the leaves that the definition allows, which is how an empty
    // tree yields all of them. The listing further down passes false and sees only what the tree
    // holds.
    PmtMetadataListIterator all = tree->getMetadataList(ptstring<char>("*[*]"), true, 0);
    std::size_t leaves = 0;
    for (ZnSmartPtr<PmtMetadata> leaf = all.first(); !leaf.isNull(); leaf = all.next(), ++leaves) {
      // Each text has to suit the type of its leaf and be spelled the way the writer spells it, or
      // the comparisons below would fail on form alone. Codes without a case of their own go by
      // parity: an odd one gets three numbers, an even one a single "7".
      switch (leaf->mTypeCode) {
        case 2: leaf->setValueText(u"true"); break;
        // The path makes each of these texts different, so a value that ends up at another leaf is
        // noticed. The "&", "<" and ">" take the text through escaping on the way.
        case 20: leaf->setValueText(pmtWiden("text of " + leaf->getPath(false).str() + " & <more>")); break;
        case 16: leaf->setValueText(u"2.5"); break;
        case 17: leaf->setValueText(u"1.5 -2 1e+10"); break;
        case 9: leaf->setValueText(u"-3 4"); break;
        case 13: leaf->setValueText(u"-70000 5"); break;
        default: leaf->setValueText(leaf->mTypeCode % 2 == 1 ? u"1 2 3" : u"7");
      }
    }
    // Pins the size of the built-in definition. Adding or removing a leaf there means changing
    // this number, and a listing that stops early cannot pass unnoticed.
    EXPECT_EQ(leaves, 212u);
    const std::string first = written(tree);
    ZnSmartPtr<PmtMetadata> back = read(first);
    ASSERT_FALSE(back.isNull());
    // Equal bytes alone would not prove the values survived: one lost in the first writing would
    // be missing from both documents. The loop below therefore compares with the tree that was
    // filled by hand.
    EXPECT_EQ(written(back), first);
    PmtMetadataListIterator original = tree->getMetadataList(ptstring<char>("*[*]"), false, 0);
    for (ZnSmartPtr<PmtMetadata> leaf = original.first(); !leaf.isNull(); leaf = original.next()) {
      const std::string key = leaf->getPath(false).str();
      EXPECT_EQ(value(back, key.c_str()), leaf->getValueText()) << key;
    }
  });
}

TEST(PmtInstanceXml, Reading) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    // An unknown element skips only its own subtree.
    bool failed = true;
    // The flag is true beforehand, so the check that follows also shows that the read set it.
    ZnSmartPtr<PmtMetadata> tree = read(
        "<PmtRootElement><Unknown><ImageContainer><Width>1</Width></ImageContainer></Unknown>"
        "<CaptureDevice><Make>M</Make><Bogus>x</Bogus><Model>Q</Model><Made.Up>y</Made.Up></CaptureDevice>"
        "<ImageContainer><Width>640</Width><Height/></ImageContainer></PmtRootElement>",
        &failed);
    EXPECT_FALSE(failed);
    ASSERT_FALSE(tree.isNull());
    // The Width of 1 inside Unknown does not count, although the names below Unknown match a real
    // path.
    EXPECT_EQ(value(tree, "ImageContainer.Width"), u"640");
    EXPECT_EQ(value(tree, "CaptureDevice.Make"), u"M");
    // Model follows the unknown Bogus, so it reads only if skipping stops at the end tag of Bogus
    // and not at that of its parent.
    EXPECT_EQ(value(tree, "CaptureDevice.Model"), u"Q");
    // A PmtRootElement inside the root is an unknown child: skipped with
    // what it holds, and what follows it still reads.
    ZnSmartPtr<PmtMetadata> nested = read(
        "<PmtRootElement><CaptureDevice><PmtRootElement><ImageContainer><Width>1</Width></ImageContainer>"
        "</PmtRootElement><Make>After</Make></CaptureDevice><ImageContainer><Height>5</Height></ImageContainer>"
        "</PmtRootElement>",
        &failed);
    EXPECT_FALSE(failed);
    ASSERT_FALSE(nested.isNull());
    EXPECT_EQ(value(nested, "CaptureDevice.Make"), u"After");
    EXPECT_EQ(value(nested, "ImageContainer.Height"), u"5");
    // The only Width in this document lies inside the inner PmtRootElement. ImageContainer itself
    // exists because of Height, so the missing node is Width and not its parent.
    EXPECT_EQ(value(nested, "ImageContainer.Width"), u"<none>");
    // A leaf without text is made and holds no value.
    ZnSmartPtr<PmtMetadata> height = tree->getMetadata("ImageContainer.Height", false);
    ASSERT_FALSE(height.isNull());
    EXPECT_FALSE(height->isValueSet());
    // Text split by character references is one value.
    EXPECT_EQ(value(read("<PmtRootElement><CaptureDevice><Make>A&#66;C&amp;D</Make></CaptureDevice>"
                         "</PmtRootElement>"),
                    "CaptureDevice.Make"),
              u"ABC&D");
    // xsi:nil on a node that is not nillable changes nothing.
    ZnSmartPtr<PmtMetadata> nil = read("<PmtRootElement xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                       "<CaptureDevice xsi:nil=\"true\"/></PmtRootElement>");
    ASSERT_FALSE(nil.isNull());
    ZnSmartPtr<PmtMetadata> device = nil->getMetadata("CaptureDevice", false);
    ASSERT_FALSE(device.isNull());
    // The element is still made as a node; only the marker is dropped. Attributes are keyed by
    // their name with the prefix.
    EXPECT_EQ(device->mAttributes.count("xsi:nil"), 0u);
  });
}

// Without a PmtRootElement the read fails and leaves the trees alone.
TEST(PmtInstanceXml, FailedReadsLeaveTreesUnchanged) {
  // Covers both ways a read can fail. A well-formed document with another root sets the fail state
  // of the stream and does not throw; the documents in the second list raise PmtError.
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    ZnSmartPtr<PmtMetadata> given = pmtCreateMetadataTree("");
    set(given, "CaptureDevice.Make", u"Kept");
    const std::string documents[] = {"<Other><CaptureDevice><Make>Lost</Make></CaptureDevice></Other>",
                                     "<root/>"};
    for (const std::string &document : documents) {
      std::istringstream in(document);
      // A second handle to the same tree. The reader may replace the handle it is given, so the
      // pointer is compared to show that it did not, and the value to show that the tree behind it
      // was not written to.
      ZnSmartPtr<PmtMetadata> tree = given;
      pmtReadInstance(in, tree);
      EXPECT_TRUE(in.fail()) << document;
      EXPECT_EQ(tree.get(), given.get());
      EXPECT_EQ(value(given, "CaptureDevice.Make"), u"Kept");
      bool failed = false;
      // Without a given tree the handle stays null, so a caller can detect this failure by the
      // handle as well as by the stream.
      EXPECT_TRUE(read(document, &failed).isNull());
      EXPECT_TRUE(failed);
    }
    korvel::testing::TempDir dir;
    // The file really exists, so the refusal of the document naming it as an entity cannot come
    // from a file that was not found.
    const std::string secret = dir.write("secret.txt", "SECRET").string();
    // An unclosed root, crossed end tags, an external entity, nested entities, and a second start
    // tag where the end tag belongs. The nested entities grow eightfold at each step: 16
    // characters in a, 128 in b, 1024 in c, 8192 in d, so the four references in Make stand for
    // 32768.
    const std::string malformed[] = {
        "<PmtRootElement><CaptureDevice><Make>Lost</Make>",
        "<PmtRootElement><CaptureDevice></PmtRootElement></CaptureDevice>",
        "<!DOCTYPE PmtRootElement [<!ENTITY s SYSTEM \"" + secret + "\">]><PmtRootElement><CaptureDevice>"
        "<Make>&s;</Make></CaptureDevice></PmtRootElement>",
        "<!DOCTYPE PmtRootElement [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<PmtRootElement><CaptureDevice><Make>&d;&d;&d;&d;</Make></CaptureDevice></PmtRootElement>",
        "<PmtRootElement><ImageContainer><Width>1</Width></ImageContainer><PmtRootElement>"};
    for (const std::string &document : malformed) {
      std::istringstream in(document);
      ZnSmartPtr<PmtMetadata> tree = given;
      // The first document breaks off after a complete Make. What was read up to the error must
      // not reach the caller, so the given tree may be replaced only once the whole document has
      // been read.
      EXPECT_THROW(pmtReadInstance(in, tree), PmtError) << document;
      EXPECT_EQ(tree.get(), given.get());
      EXPECT_EQ(value(given, "CaptureDevice.Make"), u"Kept");
    }
  });
}

// What happens depends on the node given: a sub-tree or a leaf is updated in place and keeps its
// identity, while a root is exchanged for a new tree.
TEST(PmtInstanceXml, MergingIntoAGivenTree) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    const std::string document =
        "<PmtRootElement><CaptureDevice><Make>New</Make><Model>M2</Model></CaptureDevice>"
        "<ImageContainer><Width>9</Width></ImageContainer></PmtRootElement>";
    // A sub-tree takes the values at the paths it holds and gains nothing.
    ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    set(tree, "CaptureDevice.Make", u"Old");
    set(tree, "CaptureDevice.Software", u"S");
    ZnSmartPtr<PmtMetadata> device = tree->getMetadata("CaptureDevice", false);
    ZnSmartPtr<PmtMetadata> given = device;
    std::istringstream in(document);
    pmtReadInstance(in, given);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(given.get(), device.get());
    EXPECT_EQ(value(tree, "CaptureDevice.Make"), u"New");
    // A value that the document does not mention is left as it was.
    EXPECT_EQ(value(tree, "CaptureDevice.Software"), u"S");
    // The document has a Model inside the given sub-tree and an ImageContainer outside it. Neither
    // is added, because only nodes already there take values.
    EXPECT_TRUE(tree->getMetadata("CaptureDevice.Model", false).isNull());
    EXPECT_TRUE(tree->getMetadata("ImageContainer", false).isNull());
    // A leaf likewise.
    ZnSmartPtr<PmtMetadata> make = tree->getMetadata("CaptureDevice.Make", false);
    // The first merge has already made this value "New". Without another text in between, the
    // check below would pass even if the second read did nothing.
    make->setValueText(u"Again");
    ZnSmartPtr<PmtMetadata> leaf = make;
    std::istringstream again(document);
    pmtReadInstance(again, leaf);
    EXPECT_EQ(make->getValueText(), u"New");
    // A root tree is replaced.
    ZnSmartPtr<PmtMetadata> root = tree;
    std::istringstream whole(document);
    pmtReadInstance(whole, root);
    // Only the handle passed in moves to the new tree. Other handles, such as tree, still refer to
    // the old one, so a caller must go on with the handle it passed.
    EXPECT_NE(root.get(), tree.get());
    EXPECT_EQ(value(root, "CaptureDevice.Model"), u"M2");
  });
}

TEST(PmtInstanceXml, OccurrencesAttributesAndNil) {
  pmtInFreshProcess([] {
    ZnSmartPtr<PmtMetadata> tree =
        ownTree({{"List.B[0]", u"10"}, {"List.B[1]", u"11"}, {"List.Group[0].V", u"g0"}, {"List.Group[1].V", u"g1"}});
    ASSERT_FALSE(tree.isNull());
    ZnSmartPtr<PmtMetadata> list = tree->getMetadata("List", false);
    // unit is declared for List in the definition, so asking for it with true makes it. An
    // undeclared name gives null even then, as the check on a fresh tree further down shows.
    ZnSmartPtr<PmtAttribute> unit = list->getAttribute("unit", true);
    ASSERT_FALSE(unit.isNull());
    // Quotes and tabs are escaped in an attribute but not in element text. The quote would end the
    // attribute, and an XML parser turns a plain tab in one into a space.
    unit->setValueText(u"m\"m\"\t&");
    const std::string text = written(tree);
    // Occurrences are written as repeated elements without an index. Reading counts them again, so
    // the second B becomes List.B[1], and their order in the document has to be kept.
    EXPECT_EQ(text, kDeclaration +
                        "\n<PmtRootElement>\n\t<List unit=\"m&quot;m&quot;&#9;&amp;\">\n\t\t<B>10</B>\n\t\t<B>11</B>"
                        "\n\t\t<Group>\n\t\t\t<V>g0</V>\n\t\t</Group>\n\t\t<Group>\n\t\t\t<V>g1</V>\n\t\t</Group>"
                        "\n\t</List>\n</PmtRootElement>");
    ZnSmartPtr<PmtMetadata> back = read(text);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(written(back), text);
    EXPECT_EQ(value(back, "List.B[1]"), u"11");
    EXPECT_EQ(value(back, "List.Group[1].V"), u"g1");
    EXPECT_EQ(back->getMetadata("List", false)->getAttribute("unit", false)->getValueText(), u"m\"m\"\t&");

    // Undeclared attributes stay on the tree read; the nil marker of a
    // nillable node reads (and, on a composite, writes) back. Composites of
    // a definition file are not nillable: this one is made so here.
    pmtGetElementPrototypes("")->find("Maybe")->mNillable = "true";
    PmtAttributePrototypes *prototypes = pmtGetAttributePrototypes("");
    // Taken before the reads, to show afterwards that undeclared attributes were not added to the
    // prototypes, which all trees share.
    const std::size_t known = prototypes->size();
    const std::string withAttributes =
        "<PmtRootElement xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><List unit=\"u\" extra=\"e1\">"
        "<B>1</B></List><Maybe xsi:nil=\"true\" xsi:type=\"t\" other=\"o\"><X>2</X></Maybe><N xsi:nil=\"true\"/>"
        "<M xsi:nil=\"true\"/></PmtRootElement>";
    ZnSmartPtr<PmtMetadata> first = read(withAttributes);
    ASSERT_FALSE(first.isNull());
    // Uses the same undeclared name with another value. Each tree must keep its own, so e1 and e2
    // are both found later.
    ZnSmartPtr<PmtMetadata> second = read(
        "<PmtRootElement><List extra=\"e2\"><B>1</B></List></PmtRootElement>");
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(prototypes->size(), known);
    // N is nillable by its definition and keeps the marker; M carries the same marker in the
    // document but is not nillable and loses it.
    EXPECT_EQ(first->getMetadata("N", false)->mAttributes.count("xsi:nil"), 1u);
    EXPECT_EQ(first->getMetadata("M", false)->mAttributes.count("xsi:nil"), 0u);
    EXPECT_EQ(first->getMetadata("List", false)->getAttribute("extra", false)->getValueText(), u"e1");
    EXPECT_EQ(second->getMetadata("List", false)->getAttribute("extra", false)->getValueText(), u"e2");
    EXPECT_TRUE(pmtCreateMetadataTree("")->getMetadata("List", true)->getAttribute("extra", true).isNull());
    const std::string rewritten = written(first);
    EXPECT_NE(rewritten.find("<List extra=\"e1\" unit=\"u\">"), std::string::npos) << rewritten;
    // The document declares the xsi prefix on its root, but the writer declares it on the element
    // that uses it, after the other attributes. The search stops at the equals sign, so the value
    // of that declaration is not compared here.
    EXPECT_NE(rewritten.find("<Maybe other=\"o\" xsi:nil=\"true\" xsi:type=\"t\" xmlns:xsi="), std::string::npos)
        << rewritten;
    ZnSmartPtr<PmtMetadata> third = read(rewritten);
    ASSERT_FALSE(third.isNull());
    // Compared with the first rewriting and not with the input, whose layout and attribute order
    // differ. From the first writing on, the bytes have to stay the same.
    EXPECT_EQ(written(third), rewritten);
  });
}

// A given sub-tree takes each occurrence's value from the occurrence of
// the same index in the document.
TEST(PmtInstanceXml, MergingKeepsOccurrencesApart) {
  // The counts differ on purpose in both directions. The document has three B for two in the tree,
  // and two Group for three, so one occurrence is left over on each side.
  pmtInFreshProcess([] {
    ZnSmartPtr<PmtMetadata> tree = ownTree({{"List.B[0]", u"0"},
                                            {"List.B[1]", u"0"},
                                            {"List.Group[0].V", u"old"},
                                            {"List.Group[1].V", u"old"},
                                            {"List.Group[2].V", u"kept"}});
    ASSERT_FALSE(tree.isNull());
    ZnSmartPtr<PmtMetadata> list = tree->getMetadata("List", false);
    ZnSmartPtr<PmtMetadata> given = list;
    std::istringstream in(
        "<PmtRootElement><List><B>10</B><B>11</B><B>12</B><Group><V>g0</V></Group><Group><V>g1</V></Group>"
        "</List></PmtRootElement>");
    pmtReadInstance(in, given);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(given.get(), list.get());
    EXPECT_EQ(value(tree, "List.B[0]"), u"10");
    EXPECT_EQ(value(tree, "List.B[1]"), u"11");
    // The third B of the document has no counterpart in the given sub-tree, so its 12 is dropped
    // and no occurrence is added.
    EXPECT_TRUE(tree->getMetadata("List.B[2]", false).isNull());
    EXPECT_EQ(value(tree, "List.Group[0].V"), u"g0");
    EXPECT_EQ(value(tree, "List.Group[1].V"), u"g1");
    // The document has no third Group, so this occurrence is neither cleared nor removed.
    EXPECT_EQ(value(tree, "List.Group[2].V"), u"kept");
    // A given leaf occurrence likewise.
    ZnSmartPtr<PmtMetadata> second = tree->getMetadata("List.B[1]", false);
    ZnSmartPtr<PmtMetadata> leaf = second;
    std::istringstream again("<PmtRootElement><List><B>20</B><B>21</B></List></PmtRootElement>");
    pmtReadInstance(again, leaf);
    // The leaf is matched by its index among the B elements: it takes 21 from the second one, not
    // 20 from the first. B[0] lies outside the given leaf and keeps its 10, although the document
    // has a value for it.
    EXPECT_EQ(second->getValueText(), u"21");
    EXPECT_EQ(value(tree, "List.B[0]"), u"10");
  });
}

TEST(PmtInstanceXml, SeededMutationsNeverCrash) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    set(tree, "ImageContainer.Width", u"3000");
    set(tree, "CaptureDevice.Make", u"A & B");
    set(tree, "SceneContent.GPS.Latitude", u"1 2 3");
    const std::string document = written(tree);
    // Counts the variants by outcome: read, refused through the stream state, refused with
    // PmtError. Only PmtError is caught, so an exception of another type is not counted as a
    // refusal.
    int outcomes[3] = {0, 0, 0};
    for (const std::string &variant : pmt_xml_test_support::mutations(document, 99u, 300)) {
      std::istringstream in(variant);
      // A new null handle for each variant, so that no variant starts from what an earlier one
      // read.
      ZnSmartPtr<PmtMetadata> into;
      try {
        pmtReadInstance(in, into);
        ++outcomes[in.fail() ? 1 : 0];
      } catch (const PmtError &) {
        ++outcomes[2];
      }
    }
    // Makes sure the variants are damaged enough to mean something: if nearly all of them still
    // parsed, the loop would show little. The other two counts are not checked.
    EXPECT_GT(outcomes[2], 50);
  });
}
