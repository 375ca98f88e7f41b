// The toolkit's XML readers as the 32-bit DLL runs them, beside the host
// build, on the same files: definitions and schema information loaded and
// the default tree printed, translation tables, instances read back, and
// documents the parser must refuse. The definitions accumulate in the
// process, so the host build and the emulated DLL take the same steps in
// the same order, each starting fresh (this suite's only test).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "emu.h"
#include "ima_session.h"
#include "temp_dir.h"

namespace pmt_xml_guest_test {

using ima_guest_testing::ImaGuestSession;

constexpr std::uint32_t kRoom = 1 << 16;

// A schema with the root's elements.
std::string schema(const std::string &body) {
  return "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" + body + "</xsd:schema>";
}

class Both {
 public:
  explicit Both(const korvel::testing::TempDir &dir)
      : folder_(dir.path().string()),
        guest_(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                        {{}, {}, korvel::GuestFolders({{'I', dir.path(), false}})})) {}

  std::string hostPath(const std::string &name) const { return folder_ + "/" + name; }
  static std::string guestPath(std::string name) {
    for (char &c : name)
      if (c == '/') c = '\\';
    return "I:\\" + name;
  }

  // The host's text and the guest's, both with the folder written "<dir>/".
  struct Texts {
    std::string host, guest;
  };

  Texts definition(const std::string &name, const char *root, bool schemaInfo) {
    std::vector<char> host(kRoom, 0);
    PmtXmlDefinitionText(hostPath(name).c_str(), root, schemaInfo ? 1 : 0, host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("PmtXmlDefinitionText",
                {guest_.putText(guestPath(name)), guest_.putText(root), schemaInfo ? 1u : 0u, out, kRoom});
    return {normalised(host.data()), normalised(guest_.text(out))};
  }

  Texts tableFile(const std::string &name, const char *kind) {
    std::vector<char> host(kRoom, 0);
    PmtXmlTranslationTableText(hostPath(name).c_str(), 0, kind, host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("PmtXmlTranslationTableText", {guest_.putText(guestPath(name)), 0, guest_.putText(kind), out, kRoom});
    return {normalised(host.data()), normalised(guest_.text(out))};
  }

  Texts tableText(const std::string &text, const char *kind) {
    std::vector<char> host(kRoom, 0);
    PmtXmlTranslationTableText(text.c_str(), 1, kind, host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("PmtXmlTranslationTableText", {guest_.putText(text), 1, guest_.putText(kind), out, kRoom});
    return {withoutQuotedByte(host.data()), withoutQuotedByte(guest_.text(out))};
  }

  Texts persistGroups(const std::string &name, const char *element) {
    std::vector<char> host(kRoom, 0);
    ImaPersistGroupsText(hostPath(name).c_str(), element, host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("ImaPersistGroupsText", {guest_.putText(guestPath(name)), guest_.putText(element), out, kRoom});
    return {normalised(host.data()), normalised(guest_.text(out))};
  }

  // The host reads its own schema information, the guest the one naming
  // the definitions by the guest's path.
  Texts persistGroupsGraph(const std::string &hostName, const std::string &guestName) {
    std::vector<char> host(kRoom, 0);
    ImaPersistGroupsGraphText(hostPath(hostName).c_str(), host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("ImaPersistGroupsGraphText", {guest_.putText(guestPath(guestName)), out, kRoom});
    return {normalised(host.data()), normalised(guest_.text(out))};
  }

  Texts graphReadBack(const std::string &text) {
    std::vector<char> host(kRoom, 0);
    ImaGraphTextReadBack(text.c_str(), host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("ImaGraphTextReadBack", {guest_.putText(text), out, kRoom});
    return {host.data(), guest_.text(out)};
  }

  Texts instance(const std::string &document) {
    std::vector<char> host(kRoom, 0);
    PmtXmlInstanceText(document.data(), static_cast<std::uint32_t>(document.size()), host.data(), kRoom);
    const std::uint32_t out = guest_.reserve(kRoom);
    guest_.call("PmtXmlInstanceText", {guest_.put(document.data(), document.size()),
                                       static_cast<std::uint32_t>(document.size()), out, kRoom});
    return {withoutQuotedByte(host.data()), withoutQuotedByte(guest_.text(out))};
  }

 private:
  // The parser quotes an invalid byte through its local code page:
  // Debian's build gives U+FFFD, the DLL's Latin-1 the byte's own
  // character; the quote is left out of the comparison.
  static std::string withoutQuotedByte(std::string text) {
    const std::string mark = "invalid byte '";
    if (const std::size_t at = text.find(mark); at != std::string::npos) {
      const std::size_t end = text.find('\'', at + mark.size());
      if (end != std::string::npos) text.replace(at + mark.size(), end - at - mark.size(), "?");
    }
    return text;
  }

  std::string normalised(std::string text) const {
    text = withoutQuotedByte(text);
    for (const std::string &prefix : {folder_ + "/", std::string("I:\\")})
      for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.replace(at, prefix.size(), "<dir>/");
    for (char &c : text)
      if (c == '\\') c = '/';
    return text;
  }

  std::string folder_;
  ImaGuestSession guest_;
};

TEST(PmtXmlGuest, ReadersAnswerAsTheHostBuild) {
  korvel::testing::TempDir dir;
  dir.write("secret.txt", "SECRET-CONTENT");
  dir.write("outside.xsd", schema("<xsd:complexType name=\"Outer\"><xsd:sequence><xsd:element name=\"Secret\" "
                                  "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"));
  dir.write("defs/main.xsd",
            schema("<xsd:import schemaLocation=\"more.xsd\"/><xsd:import schemaLocation=\"../outside.xsd\"/>"
                   "<xsd:complexType name=\"PmtRootElement\"><xsd:sequence>"
                   "<xsd:element name=\"Camera\" type=\"CameraT\" minOccurs=\"0\"/>"
                   "<xsd:element name=\"Shots\" type=\"xsd:int\" maxOccurs=\"unbounded\"/>"
                   "</xsd:sequence></xsd:complexType>"));
  dir.write("defs/more.xsd", schema("<xsd:complexType name=\"CameraT\"><xsd:sequence>"
                                    "<xsd:element name=\"Make\" type=\"xsd:string\"/>"
                                    "<xsd:element name=\"Lens\" type=\"xsd:float\" maxOccurs=\"4\"/>"
                                    "</xsd:sequence></xsd:complexType>"));
  dir.write("defs/extra.xsd", schema("<xsd:complexType name=\"PmtRootElement\"><xsd:sequence>"
                                     "<xsd:element name=\"Extra\" type=\"xsd:double\"/>"
                                     "</xsd:sequence></xsd:complexType>"));
  const std::string binding = "<I><MetadataDefinitionBinding><MetadataDefnFileURI>";
  const std::string bindingEnd = "</MetadataDefnFileURI><RootElementName>PmtRootElement</RootElementName>"
                                 "</MetadataDefinitionBinding></I>";
  Both both(dir);
  dir.write("info-host.xml", binding + both.hostPath("defs/extra.xsd") + bindingEnd);
  dir.write("info-guest.xml", binding + Both::guestPath("defs/extra.xsd") + bindingEnd);

  const Both::Texts loaded = both.definition("defs/main.xsd", "PmtRootElement", false);
  EXPECT_EQ(loaded.guest, loaded.host);
  EXPECT_EQ(loaded.host.rfind("loaded\n", 0), 0u) << loaded.host;
  for (const char *node : {",Shots,", ",Camera.Lens,"})
    EXPECT_NE(loaded.host.find(node), std::string::npos) << node << " in " << loaded.host;
  EXPECT_EQ(loaded.host.find("Secret"), std::string::npos) << loaded.host;

  // The schema information names the definition file by each side's path,
  // which its own binding reads.
  std::vector<char> host(kRoom, 0);
  PmtXmlDefinitionText(both.hostPath("info-host.xml").c_str(), "", 1, host.data(), kRoom);
  const Both::Texts viaGuestInfo = both.definition("info-guest.xml", "", true);
  EXPECT_EQ(viaGuestInfo.guest, std::string(host.data())) << viaGuestInfo.guest;
  EXPECT_EQ(viaGuestInfo.guest.rfind("bindings 1\n", 0), 0u) << viaGuestInfo.guest;
  EXPECT_NE(viaGuestInfo.guest.find("Extra"), std::string::npos) << viaGuestInfo.guest;

  // An instance read into the default tree and written back.
  const Both::Texts read = both.instance(
      "<?xml version=\"1.0\"?><PmtRootElement><Camera><Make>Korvel \xC3\xBC</Make><Lens>2.8</Lens>"
      "<Lens>3.5</Lens></Camera><Shots>12</Shots><Shots>-7</Shots><Extra>0.25</Extra></PmtRootElement>");
  EXPECT_EQ(read.guest, read.host);
  EXPECT_EQ(read.host.rfind("read\n", 0), 0u) << read.host;
  EXPECT_NE(read.host.find("3.5"), std::string::npos) << read.host;

  // Translation tables from text and from a file, the same entries.
  const std::string table =
      "<?xml version=\"1.0\"?><TRANSLATION Version=\"1\"><EXIF Tag=\"1\" Type=\"ushort\"/>"
      "<ENTRY Key=\"A.B\"><EXIF Tag=\"10\" Type=\"ushort\" Location=\"APP1_IFD0\" Translator=\"builtin2ushort\"/>"
      "<TIFF Location=\"IFD_MAIN\" Tag=\"11\" Type=\"ulong\"/><EXIF Tag=\"12\"/></ENTRY></TRANSLATION>";
  dir.write("table.xml", table);
  for (const char *kind : {"EXIF", "TIFF"}) {
    const Both::Texts fromText = both.tableText(table, kind);
    EXPECT_EQ(fromText.guest, fromText.host) << kind;
    const Both::Texts fromFile = both.tableFile("table.xml", kind);
    EXPECT_EQ(fromFile.guest, fromFile.host) << kind;
    EXPECT_EQ(fromFile.host, fromText.host) << kind;
  }
  EXPECT_EQ(both.tableText(table, "EXIF").host,
            "|1|ushort||\nA.B|10|ushort|APP1_IFD0|builtin2ushort\nA.B|12|||\n");

  // Documents the parser refuses: the same error on both sides, nothing
  // read from another file or fetched, and every call ends.
  const struct {
    const char *what;
    std::string document;
    bool alsoByTheOtherReaders = false;
  } bad[] = {
      {"truncated", "<?xml version=\"1.0\"?><xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:comp",
       true},
      {"wrong encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xff\xfe</r>", true},
      {"declared encoding unknown", "<?xml version=\"1.0\" encoding=\"X-KORVEL-NONE\"?><r/>"},
      {"entity expansion", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                           "<r>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</r>"},
      {"external entity naming a file", "<!DOCTYPE r [<!ENTITY s SYSTEM \"secret.txt\">]><r>&s;</r>", true},
      {"external entity naming a URL", "<!DOCTYPE r [<!ENTITY s SYSTEM \"http://127.0.0.1:9/s\">]><r>&s;</r>"},
      {"DTD naming a file", "<!DOCTYPE r SYSTEM \"secret.txt\"><r/>"},
      {"DTD naming a URL", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r/>"},
      {"entity without a DTD", "<r>&s;</r>"},
      {"nesting without end", [] {
         std::string document = "<?xml version=\"1.0\"?><PmtRootElement>";
         for (int i = 0; i < 100000; ++i) document += "<a>";
         return document + "</PmtRootElement>";
       }(), true},
  };
  int i = 0;
  for (const auto &c : bad) {
    const std::string name = "bad" + std::to_string(i++) + ".xsd";
    dir.write(name, c.document);
    const Both::Texts definition = both.definition(name, "PmtRootElement", false);
    EXPECT_EQ(definition.guest, definition.host) << c.what;
    EXPECT_EQ(definition.host.rfind("error ", 0), 0u) << c.what << ": " << definition.host;
    EXPECT_EQ(definition.host.find("SECRET"), std::string::npos) << c.what;
    // The readers share the parser's set-up: the other two on a few.
    if (c.alsoByTheOtherReaders) {
      const Both::Texts fromText = both.tableText(c.document, "EXIF");
      EXPECT_EQ(fromText.guest, fromText.host) << c.what;
      EXPECT_EQ(fromText.host.rfind("error ", 0), 0u) << c.what << ": " << fromText.host;
      const Both::Texts instance = both.instance(c.document);
      EXPECT_EQ(instance.guest, instance.host) << c.what;
      EXPECT_EQ(instance.host.rfind("error ", 0), 0u) << c.what << ": " << instance.host;
    }
  }
  // The graph's persisted groups over definitions a file names: a broken
  // list raises alike and registers nothing; a good one loads its
  // definitions and registers the groups.
  dir.write("defs/gain.xsd", schema("<xsd:complexType name=\"PmtRootElement\"><xsd:sequence>"
                                    "<xsd:element name=\"ScannerGain\" type=\"xsd:double\"/>"
                                    "</xsd:sequence></xsd:complexType>"));
  dir.write("groups-broken.xml", "<Info><MetadataDefinitionBinding>");
  dir.write("groups-host.xml", binding + both.hostPath("defs/gain.xsd") + bindingEnd);
  dir.write("groups-guest.xml", binding + Both::guestPath("defs/gain.xsd") + bindingEnd);
  const Both::Texts broken = both.persistGroups("groups-broken.xml", "ScannerGain");
  EXPECT_EQ(broken.guest, broken.host);
  EXPECT_EQ(broken.host.rfind("error ", 0), 0u) << broken.host;
  host.assign(kRoom, 0);
  ImaPersistGroupsText(both.hostPath("groups-host.xml").c_str(), "ScannerGain", host.data(), kRoom);
  const Both::Texts groups = both.persistGroups("groups-guest.xml", "ScannerGain");
  EXPECT_EQ(groups.guest, std::string(host.data()));
  EXPECT_EQ(groups.guest.rfind("defined 1\nScannerGain present\nexif_persist: ", 0), 0u) << groups.guest;

  // A graph whose sink persists two of those groups, saved as graph text
  // and read back: the same text, and the groups it names still resolve to
  // the registered keys (the registry answers them sorted).
  const Both::Texts graph = both.persistGroupsGraph("groups-host.xml", "groups-guest.xml");
  EXPECT_EQ(graph.guest, graph.host);
  EXPECT_EQ(graph.host.rfind("0: Transform  ImaTransformGroup\n", 0), 0u) << graph.host;
  for (const char *line :
       {"metadataKeys = [\"exif_persist\",\"tiff_persist\"] ;\n", "read back the same\n", "autoPersistMetadata 1\n",
        "exif_persist 101 keys, first CaptureConditions.Aperture, last SceneContent.UserComment.UserComment\n",
        "tiff_persist 76 keys, first CaptureConditions.Aperture, last SceneContent.UserComment\n"})
    EXPECT_NE(graph.host.find(line), std::string::npos) << line << " in " << graph.host;

  // Graph text of groups nested within the limit reads back the same; a
  // text nested far deeper is refused alike, before it exhausts the stack.
  const auto nestedGroups = [](int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level)
      text += (level == 0 ? std::string("0") : "0G" + std::to_string(level)) +
              ": Transform  ImaTransformGroup\n{label = \"g\"\n";
    for (int level = 0; level < depth; ++level) text += "}\n";
    return text;
  };
  const Both::Texts shallow = both.graphReadBack(nestedGroups(3));
  EXPECT_EQ(shallow.guest, shallow.host);
  EXPECT_EQ(shallow.host.rfind("0: Transform  ImaTransformGroup\n{label = \"g\"\n0GT0: Transform  ImaTransformGroup", 0),
            0u)
      << shallow.host;
  const Both::Texts deep = both.graphReadBack(nestedGroups(10000));
  EXPECT_EQ(deep.guest, deep.host);
  EXPECT_EQ(deep.host.rfind("error 13: Error during restore: groups are nested more than 64 deep", 0), 0u) << deep.host;

  // A definition outside the granted folder is never reached from the DLL.
  const Both::Texts missing = both.definition("../elsewhere.xsd", "PmtRootElement", false);
  EXPECT_EQ(missing.guest.rfind("error ", 0), 0u) << missing.guest;
}

}  // namespace pmt_xml_guest_test
