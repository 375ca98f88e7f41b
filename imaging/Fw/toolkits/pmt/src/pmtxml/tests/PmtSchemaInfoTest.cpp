// Schema-information files: the bindings they give, and loading them.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "PmtDefinitionBinding.h"
#include "PmtError.h"
#include "PmtFreshProcess.h"
#include "PmtPrototypeDictionary.h"
#include "PmtSchemaInfo.h"
#include "PmtXmlTestSupport.h"
#include "pmtLoadSchemaInfo.h"
#include "pmtLoadedDefinitionFiles.h"
#include "pmtQueueTranslationTable.h"
#include "pmtToolkitLock.h"
#include "temp_dir.h"

namespace pmt_schema_info_test {

// Holds the three texts of one binding, in the order nextBinding fills them, as plain strings. The
// equality operator lets EXPECT_EQ compare whole vectors, so order and number of bindings are
// checked along with the texts. A child the document lacks stands as an empty string, as in
// {"b.xsd", "RootB", ""}.
struct Binding {
  std::string file, root, table;
  bool operator==(const Binding &o) const { return file == o.file && root == o.root && table == o.table; }
};

// Writes the document to a temporary file and collects its bindings in document order. The folder
// is declared before the reader, so it is destroyed after it. A document that cannot be read
// raises PmtError out of this function.
std::vector<Binding> bindingsOf(const std::string &document) {
  korvel::testing::TempDir dir;
  PmtSchemaInfo info(dir.write("info.xml", document).c_str());
  std::vector<Binding> out;
  // The same three strings serve every call, so nextBinding has to reset what a binding leaves
  // out. In the first case below, the second binding has no table and must give "", not the
  // "a.xml" of the binding before it.
  ptstring<char> file, root, table;
  while (info.nextBinding(file, root, table)) out.push_back({file.str(), root.str(), table.str()});
  return out;
}

// Counts the pending translation tables whose name ends in the suffix, so a test need not know
// what may stand before it in the queued name. The queue belongs to the process, and entries from
// earlier loads count too.
std::size_t queued(const std::string &suffix) {
  const auto &queue = pmtPendingTranslationTables();
  return static_cast<std::size_t>(std::count_if(queue.begin(), queue.end(), [&](const PmtPendingTranslationTable &t) {
    const std::string name = t.name.str();
    // The size test must come first: with a name shorter than the suffix, the unsigned subtraction
    // would wrap and compare would throw std::out_of_range.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  }));
}

}  // namespace pmt_schema_info_test

using namespace pmt_schema_info_test;

// Each case goes through bindingsOf and must match its whole list. Child order is free, and text
// comes together from pieces: "a<b>c</b>d" gives "acd". The end of a nested binding closes the
// record, so in that case "In" is kept, "After" is lost, and the outer binding gives nothing of
// its own.
TEST(PmtSchemaInfo, Bindings) {
  const struct {
    const char *what;
    std::string document;
    std::vector<Binding> expected;
  } cases[] = {
      {"two bindings with white space between children",
       "<Info>\n\t<MetadataDefinitionBinding>\n\t\t<MetadataDefnFileURI>a.xsd</MetadataDefnFileURI>\n"
       "\t\t<RootElementName>RootA</RootElementName>\n\t\t<AssociatedTranslationTableURI>a.xml"
       "</AssociatedTranslationTableURI>\n\t</MetadataDefinitionBinding>\n\t<MetadataDefinitionBinding>"
       "<RootElementName>RootB</RootElementName><MetadataDefnFileURI>b.xsd</MetadataDefnFileURI>"
       "</MetadataDefinitionBinding></Info>",
       {{"a.xsd", "RootA", "a.xml"}, {"b.xsd", "RootB", ""}}},
      {"text split by references", "<I><MetadataDefinitionBinding><RootElementName>R&#111;ot&amp;1</RootElementName>"
                         "</MetadataDefinitionBinding></I>",
       {{"", "Root&1", ""}}},
      {"a repeated child replaces the earlier text",
       "<I><MetadataDefinitionBinding><MetadataDefnFileURI>old</MetadataDefnFileURI>"
       "<MetadataDefnFileURI>new</MetadataDefnFileURI></MetadataDefinitionBinding></I>",
       {{"new", "", ""}}},
      {"another element inside a child joins its text",
       "<I><MetadataDefinitionBinding><MetadataDefnFileURI>a<b>c</b>d</MetadataDefnFileURI>"
       "<Other>dropped</Other></MetadataDefinitionBinding></I>",
       {{"acd", "", ""}}},
      {"a nested binding makes no record and ends the outer one",
       "<I><MetadataDefinitionBinding><MetadataDefinitionBinding><RootElementName>In</RootElementName>"
       "</MetadataDefinitionBinding><RootElementName>After</RootElementName></MetadataDefinitionBinding></I>",
       {{"", "In", ""}}},
      {"bindings at any depth, attributes ignored",
       "<a x=\"1\"><b><MetadataDefinitionBinding y=\"2\"><RootElementName>Deep</RootElementName>"
       "</MetadataDefinitionBinding></b></a>",
       {{"", "Deep", ""}}},
      {"no binding", "<Info><RootElementName>outside</RootElementName></Info>", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(bindingsOf(c.document), c.expected) << c.what;
}

// The error has to come from the constructor, since nextBinding is not called here. A caller that
// holds a PmtSchemaInfo therefore knows its document was read to the end.
TEST(PmtSchemaInfo, UnreadableFilesRaise) {
  korvel::testing::TempDir dir;
  const std::string secret = dir.write("secret.txt", "x").string();
  // In the last document b is 80 characters, c 640 and d 5,120, so three references to d would
  // expand to 15,360. The two documents naming the secret file are well-formed apart from that
  // reference, so their refusal is about the outside file.
  const std::string cases[] = {"<I><MetadataDefinitionBinding><RootElementName>R</RootElementName>",
                               "<I><MetadataDefinitionBinding></I></MetadataDefinitionBinding>",
                               "<!DOCTYPE I [<!ENTITY s SYSTEM \"" + secret + "\">]><I>&s;</I>", "",
                               "<!DOCTYPE I SYSTEM \"" + secret + "\"><I/>",
                               "<!DOCTYPE I [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                               "<I><MetadataDefinitionBinding><RootElementName>&d;&d;&d;</RootElementName>"
                               "</MetadataDefinitionBinding></I>"};
  // The path that write returns is a temporary, which lives until the end of the full expression
  // and so outlasts the constructor that reads its characters.
  for (const std::string &text : cases) EXPECT_THROW(PmtSchemaInfo(dir.write("bad.xml", text).c_str()), PmtError) << text;
  EXPECT_THROW(PmtSchemaInfo((dir / "missing.xml").c_str()), PmtError);
  // A null path must end in the same PmtError as a missing file, not in a crash.
  EXPECT_THROW(PmtSchemaInfo(nullptr), PmtError);
}

TEST(PmtSchemaInfo, SeededMutationsNeverCrash) {
  korvel::testing::TempDir dir;
  const std::string document =
      "<Info><MetadataDefinitionBinding><MetadataDefnFileURI>a.xsd</MetadataDefnFileURI><RootElementName>R"
      "</RootElementName><AssociatedTranslationTableURI>t.xml</AssociatedTranslationTableURI>"
      "</MetadataDefinitionBinding></Info>";
  // Counts the variants that raise. PmtError is the one exception caught below, so any other type
  // leaves the loop and fails the test.
  int refused = 0;
  for (const std::string &variant : pmt_xml_test_support::mutations(document, 5u, 150)) {
    try {
      PmtSchemaInfo info(dir.write("m.xml", variant).c_str());
      ptstring<char> file, root, table;
      // The body is empty because a variant may still be well-formed and give odd bindings. What
      // matters is that the loop ends, not what it reads.
      while (info.nextBinding(file, root, table)) {
      }
    } catch (const PmtError &) {
      ++refused;
    }
  }
  // Guards the test itself: if the variants hardly ever broke the document, or the reader accepted
  // everything, the loop above would prove little.
  EXPECT_GT(refused, 50);
}

TEST(PmtSchemaInfo, LoadSchemaInfo) {
  // Loaded files, prototypes and queued tables are state of the process. Anything left by another
  // test would change the counts below, so the steps run in a process of their own, and in this
  // order.
  pmtInFreshProcess([] {
    korvel::testing::TempDir dir;
    const std::string xsd = dir.write("d.xsd", "<schema><complexType name=\"PmtRootElement\"><sequence>"
                                               "<element name=\"Extra\" type=\"xsd:int\"/></sequence></complexType>"
                                               "</schema>")
                                .string();
    // Both bindings name the same definition file, but the schema declares just the first one's
    // root. The table file is never created, so the test needs it queued, not opened.
    const std::string info =
        dir.write("info.xml", "<I><MetadataDefinitionBinding><MetadataDefnFileURI>" + xsd +
                                  "</MetadataDefnFileURI><RootElementName>PmtRootElement</RootElementName>"
                                  "<AssociatedTranslationTableURI>/tables/extra.xml</AssociatedTranslationTableURI>"
                                  "</MetadataDefinitionBinding><MetadataDefinitionBinding><MetadataDefnFileURI>" +
                                  xsd + "</MetadataDefnFileURI><RootElementName>Missing</RootElementName>"
                                        "</MetadataDefinitionBinding></I>")
            .string();
    // Two bindings are listed and the answer is 1: the second, with a root the schema lacks, does
    // not add to it.
    EXPECT_EQ(pmtLoadSchemaInfo(info.c_str()), 1);
    EXPECT_FALSE(pmtGetElementPrototypes("")->find("Extra").isNull());
    EXPECT_EQ(queued("/tables/extra.xml"), 1u);
    EXPECT_EQ(pmtLoadedDefinitionFiles().count(ptstring<char>(xsd)), 1u);
    // The same file again loads nothing.
    EXPECT_EQ(pmtLoadSchemaInfo(info.c_str()), 0);
    // Still one entry: a repeated load that queued its table again would make this 2.
    EXPECT_EQ(queued("/tables/extra.xml"), 1u);
    // A readable document without any binding answers -1, which sets it apart from the 0 of
    // bindings that bring nothing new.
    EXPECT_EQ(pmtLoadSchemaInfo(dir.write("none.xml", "<I/>").c_str()), -1);
    // A file that cannot be read raises with the toolkit lock released: a
    // second thread takes it.
    EXPECT_THROW(pmtLoadSchemaInfo(dir.write("broken.xml", "<I><MetadataDefinitionBinding>").c_str()), PmtError);
    // A plain bool is enough, because join orders the thread's write before the read that follows
    // it.
    bool taken = false;
    std::thread other([&taken] {
      // The lock is taken from another thread because a recursive lock would let the thread that
      // already holds it in again. Were it still held, this call would block and join would not
      // return.
      pmtToolkitLock().lock();
      taken = true;
      pmtToolkitLock().unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
  });
}

// A file of many bindings gives them all, and its long list is released
// without deep recursion.
TEST(PmtSchemaInfo, ManyBindings) {
  std::string document = "<I>";
  for (int i = 0; i < 50000; ++i)
    document += "<MetadataDefinitionBinding><RootElementName>R" + std::to_string(i) +
                "</RootElementName></MetadataDefinitionBinding>";
  // The reader is destroyed inside bindingsOf, so coming back from this call already shows that
  // the list of 50,000 was released.
  const std::vector<Binding> bindings = bindingsOf(document + "</I>");
  // An assertion that stops the test, since back() on an empty vector is undefined.
  ASSERT_EQ(bindings.size(), 50000u);
  EXPECT_EQ(bindings.back().root, "R49999");
}
