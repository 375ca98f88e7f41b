/*
 * Checks how translation records get into a table and are found again. Documents from strings or
 * files are parsed into a PmtTranslationTable, which keeps a list of records per kind, such as
 * EXIF or TIFF, in the order they were read. Some tests fill a local table; others call
 * pmtInitialize and then pmtLoadTranslationTables, which drains a queue of pending sources into
 * one shared table. The latter run through inOwnProcess, since their exact counts hold only if
 * nothing was loaded before. Records are compared as text built by describe and entriesOf.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PmtAccessor.h"
#include "PmtAccessorTestSupport.h"
#include "PmtTranslationTable.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"
#include "pmtQueueTranslationTable.h"

using namespace pmt_accessor_test_support;

namespace pmt_translation_table_test {

// Empty fields still leave their bars, so "K|7|||" means key K and tag 7 with no type, location or
// translator.
std::string describe(const PmtTranslationEntry &e) {
  return e.key.str() + "|" + e.tag.str() + "|" + e.type.str() + "|" + e.location.str() + "|" + e.translator.str();
}

// A kind without a list (null from getEntries) gives an empty vector, so tests that must see the
// missing list itself call getEntries directly.
std::vector<std::string> entriesOf(const PmtTranslationTable &table, const char *kind) {
  std::vector<std::string> out;
  if (const PmtTranslationTable::Entries *entries = table.getEntries(kind))
    for (const auto &entry : *entries) out.push_back(describe(*entry));
  return out;
}

TEST(PmtTranslationTable, BuiltInTableAfterInitialisation) {
  inOwnProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    // Initialising alone adds no records; the table fills only when the pending sources are
    // loaded.
    EXPECT_EQ(pmtTranslationTable().getEntries("EXIF"), nullptr);
    pmtLoadTranslationTables();
    EXPECT_TRUE(pmtPendingTranslationTables().empty());
    const PmtTranslationTable &table = pmtTranslationTable();
    EXPECT_EQ(entriesOf(table, "EXIF").size(), 189u);
    EXPECT_EQ(entriesOf(table, "TIFF").size(), 230u);
    EXPECT_EQ(entriesOf(table, "DIG35").size(), 10u);
    std::set<std::string> keys;
    for (const char *kind : {"EXIF", "TIFF", "DIG35"})
      for (const auto &entry : *table.getEntries(kind)) keys.insert(entry->key.str());
    // The three kinds hold 189 + 230 + 10 = 429 records but only 207 distinct keys, because a key
    // may occur in several kinds and more than once within a kind.
    EXPECT_EQ(keys.size(), 207u);
    EXPECT_EQ(keys.count("SceneContent.UserComment.UserInputFrameTitle"), 0u);

    PmtTranslationEntry found;
    // ASSERT rather than EXPECT: found is reused for each lookup, so going on after a failed one
    // would compare stale fields.
    ASSERT_TRUE(pmtFindTranslation("EXIF", "ImageContainer.Width", found));
    EXPECT_EQ(describe(found), "ImageContainer.Width|256|ulong|APP1_IFD0|builtin2ulong");
    ASSERT_TRUE(pmtFindTranslation("TIFF", "ImageContainer.Height", found));
    EXPECT_EQ(describe(found), "ImageContainer.Height|257|ulong|IFD_MAIN|builtin2ulong");
    ASSERT_TRUE(pmtFindTranslation("EXIF", "DigitalProcess.Jpeg.SOF.ChrominanceSampling", found));
    EXPECT_EQ(describe(found), "DigitalProcess.Jpeg.SOF.ChrominanceSampling|70006|ascii|UNDEFINED_LOCATION|builtin2string");
    // One key can need a different translator per kind: the TIFF name selects the string-holder
    // class in pmtCreateTranslator, the EXIF name the class that works on a plain byte buffer.
    ASSERT_TRUE(pmtFindTranslation("TIFF", "CaptureDevice.Make", found));
    EXPECT_EQ(found.translator.str(), "builtin2string");
    ASSERT_TRUE(pmtFindTranslation("EXIF", "CaptureDevice.Make", found));
    EXPECT_EQ(found.translator.str(), "builtin2ascii");
    ASSERT_TRUE(pmtFindTranslation("DIG35", "CaptureConditions.Flash.Fired", found));
    // DIG35 records carry a dotted path as their tag and leave the other three fields empty.
    EXPECT_EQ(describe(found), "CaptureConditions.Flash.Fired|IMAGE_CREATION.CAMERA_CAPTURE.CAMERA_SETTINGS.FLASH|||");
    EXPECT_FALSE(pmtFindTranslation("EXIF", "SceneContent.UserComment.UserInputFrameTitle", found));
    // An unknown kind is an ordinary miss that returns false, just like an unknown key.
    EXPECT_FALSE(pmtFindTranslation("NOSUCHKIND", "ImageContainer.Width", found));
    // The records of a key keep their order: the main directory before the
    // Exif directory.
    std::vector<std::string> widths;
    for (const auto &entry : *table.getEntries("TIFF"))
      if (entry->key.equals("ImageContainer.Width")) widths.push_back(entry->location.str() + ":" + entry->tag.str());
    EXPECT_EQ(widths, (std::vector<std::string>{"IFD_MAIN:256", "IFD_EXIF:40962"}));
  });
}

TEST(PmtTranslationTable, DocumentsAddEntriesByLocalName) {
  PmtTranslationTable table;
  table.loadFromString(
      "<TRANSLATION Version=\"1\">"
      "<EXIF Tag=\"1\" Type=\"ushort\"/>"
      "<ENTRY Key=\"A.B\">"
      "<EXIF Tag=\"10\" Type=\"ushort\" Location=\"APP1_IFD0\" Translator=\"builtin2ushort\" Extra=\"x\"/>"
      "<TIFF Location=\"IFD_MAIN\" Tag=\"11\" Type=\"ulong\" Translator=\"builtin2ulong\"/>"
      "<EXIF Tag=\"12\"/>"
      "</ENTRY>"
      "<ENTRY/>"
      "<EXIF Tag=\"13\"/>"
      "<ENTRY Other=\"y\"/>"
      "<EXIF Tag=\"14\"/>"
      "<ENTRY Other=\"z\" Key=\"C\"><FOO Tag=\"15\"/><EXIF/><TRANSLATION Tag=\"16\"/></ENTRY>"
      "</TRANSLATION>");
  // The current key outlives its closing tag. Tag 1 comes before any ENTRY and has no key; tag 13
  // follows an ENTRY without attributes, which leaves A.B in force; tag 14 follows one with
  // attributes but no Key, which clears it. The EXIF element without attributes adds no record,
  // and the attribute Extra is ignored.
  EXPECT_EQ(entriesOf(table, "EXIF"), (std::vector<std::string>{
                                          "|1|ushort||",
                                          "A.B|10|ushort|APP1_IFD0|builtin2ushort",
                                          "A.B|12|||",
                                          "A.B|13|||",
                                          "|14|||",
                                      }));
  EXPECT_EQ(entriesOf(table, "TIFF"), (std::vector<std::string>{"A.B|11|ulong|IFD_MAIN|builtin2ulong"}));
  // Any other element name becomes a kind of its own, so FOO gets a list without being registered
  // first.
  EXPECT_EQ(entriesOf(table, "FOO"), (std::vector<std::string>{"C|15|||"}));
  // TRANSLATION and ENTRY are structure, not kinds: even the nested TRANSLATION that carries a Tag
  // adds nothing.
  EXPECT_EQ(table.getEntries("TRANSLATION"), nullptr);
  EXPECT_EQ(table.getEntries("ENTRY"), nullptr);
}

TEST(PmtTranslationTable, FilesLoadAndAddAgainWhenLoadedTwice) {
  const auto path = writeText("twice.xml",
                              "<?xml version=\"1.0\"?>\n<TRANSLATION><ENTRY Key=\"K\"><TIFF Tag=\"7\"/></ENTRY>"
                              "</TRANSLATION>\n");
  PmtTranslationTable table;
  table.loadFromFile(path.string());
  table.loadFromFile(path.string());
  // Loading appends and never merges duplicates, so a caller that loads a file twice gets each
  // record twice.
  EXPECT_EQ(entriesOf(table, "TIFF"), (std::vector<std::string>{"K|7|||", "K|7|||"}));
}

TEST(PmtTranslationTable, MissingFileIs1301) {
  const std::string path = temporaryPath("no-such-table.xml").string();
  const Raised raised = pmtErrorOf([&] { PmtAccessor::load(path); });
  EXPECT_TRUE(raised.raised);
  EXPECT_EQ(raised.code, 1301);
  // The message ends with the path exactly as it was passed in.
  EXPECT_EQ(raised.message, "PmtAccessor::load could not locate file path: " + path);
}

TEST(PmtTranslationTable, BadDocumentsFailAndKeepWhatWasRead) {
  // In order: an end tag that does not match, a document cut off inside an attribute, a reference
  // to an undeclared entity, and an empty document, which counts as an error too.
  const char *documents[] = {
      "<TRANSLATION><ENTRY Key=\"A\"><EXIF Tag=\"1\"/><EXIF Tag=\"2\"></TRANSLATION>",
      "<TRANSLATION><ENTRY Key=\"A\"><EXIF Tag=\"1\"/><EXIF Tag=",
      "<TRANSLATION><ENTRY Key=\"A\"><EXIF Tag=\"1\"/>&undeclared;</TRANSLATION>",
      "",
  };
  for (const char *document : documents) {
    PmtTranslationTable table;
    EXPECT_TRUE(pmtErrorOf([&] { table.loadFromString(document); }).raised) << document;
  }
  PmtTranslationTable partial;
  EXPECT_TRUE(pmtErrorOf([&] { partial.loadFromString(documents[0]); }).raised);
  // Records are added while parsing and are not rolled back: both EXIF elements precede the
  // mismatched end tag, so both remain after the error.
  EXPECT_EQ(entriesOf(partial, "EXIF").size(), 2u);
}

TEST(PmtTranslationTable, EntitiesAndDocumentTypesAreNeverFollowed) {
  const auto secret = writeText("secret.txt", "SECRET");
  const std::string document = "<?xml version=\"1.0\"?><!DOCTYPE TRANSLATION [<!ENTITY x SYSTEM \"file://" +
                               secret.string() +
                               "\">]><TRANSLATION><ENTRY Key=\"&x;\"><EXIF Tag=\"1\"/></ENTRY></TRANSLATION>";
  PmtTranslationTable table;
  EXPECT_TRUE(pmtErrorOf([&] { table.loadFromString(document.c_str()); }).raised);
  // The failure comes at the ENTRY that holds the reference, before its EXIF child is reached, so
  // not even a list for that kind exists.
  EXPECT_EQ(table.getEntries("EXIF"), nullptr);
}

// Seeded damage to a table document: each variant loads or fails with the
// toolkit's error, and what it added names only the kinds of the document.
TEST(PmtTranslationTable, DamagedDocumentsLoadOrFailCleanly) {
  const std::string document =
      "<?xml version=\"1.0\"?><TRANSLATION><ENTRY Key=\"A.B\"><EXIF Tag=\"1\" Type=\"ushort\" "
      "Location=\"APP1_IFD0\" Translator=\"builtin2ushort\"/><TIFF Tag=\"2\" Type=\"ascii\" Location=\"IFD_MAIN\" "
      "Translator=\"builtin2string\"/></ENTRY><ENTRY Key=\"C\"><DIG35 Tag=\"X.Y\"/></ENTRY></TRANSLATION>";
  // The fixed seed makes every run damage the document in the same way, so a failing variant can
  // be reproduced.
  std::uint32_t state = 424242u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped before the
    // callers take small remainders.
    return state >> 8;
  };
  const char markup[] = "<>&;\"'/=![]?\x01\xff";
  for (int variant = 0; variant < 64; ++variant) {
    std::string text = document;
    // The bound is drawn anew on each pass, which gives one to four edits. Together they erase at
    // most 32 characters, so text never becomes empty and the remainder by its size stays valid.
    for (int e = 0; e < 1 + static_cast<int>(next() % 4); ++e) {
      const std::size_t at = next() % text.size();
      // The - 1 leaves out the terminating NUL, which would otherwise cut the text short at
      // c_str().
      if (next() % 2 == 0) text[at] = markup[next() % (sizeof(markup) - 1)];
      else text.erase(at, 1 + next() % 8);
    }
    PmtTranslationTable table;
    bool clean = true;
    try {
      table.loadFromString(text.c_str());
    } catch (const PmtError &) {
    } catch (...) {
      // Only PmtError is an accepted failure; an exception of any other type marks the variant as
      // failed.
      clean = false;
    }
    EXPECT_TRUE(clean) << text;
    // The undamaged document holds one record of each kind, three in all, and damage may lose
    // records but must not multiply them.
    EXPECT_LE(entriesOf(table, "EXIF").size() + entriesOf(table, "TIFF").size() + entriesOf(table, "DIG35").size(),
              3u);
  }
}

TEST(PmtTranslationTable, PendingSourcesLoadInQueueOrder) {
  inOwnProcess([] {
    const auto path = writeText("queued.xml", "<TRANSLATION><ENTRY Key=\"Queued.Key\"><EXIF Tag=\"99\"/></ENTRY></TRANSLATION>");
    ASSERT_EQ(pmtInitialize(), 0);
    pmtQueueTranslationTable(path.string().c_str(), ptstring<char>());
    // This source is pushed directly with its last member true, so its first member is the
    // document text itself instead of a path.
    pmtPendingTranslationTables().push_back({"<TRANSLATION><ENTRY Key=\"Text.Key\"><EXIF Tag=\"98\"/></ENTRY></TRANSLATION>",
                                             ptstring<char>(), true});
    pmtLoadTranslationTables();
    const std::vector<std::string> exif = entriesOf(pmtTranslationTable(), "EXIF");
    ASSERT_EQ(exif.size(), 191u);
    // The built-in table is loaded first and fills indexes 0 to 188, so the file queued next lands
    // at 189 and the text after it at 190.
    EXPECT_EQ(exif[189], "Queued.Key|99|||");
    EXPECT_EQ(exif[190], "Text.Key|98|||");
    EXPECT_TRUE(pmtPendingTranslationTables().empty());
    // Nothing pending: nothing more is added.
    pmtLoadTranslationTables();
    EXPECT_EQ(entriesOf(pmtTranslationTable(), "EXIF").size(), 191u);
  });
}

TEST(PmtTranslationTable, AFailingSourceStaysQueuedAndWhatLoadedBeforeItDoesNot) {
  inOwnProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    // Only "default" names the built-in table; another spelling is a path.
    pmtQueueTranslationTable("Default", ptstring<char>());
    // The second attempt shows that a failure leaves the queue in a state that can be retried with
    // the same result.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const Raised raised = pmtErrorOf([] { pmtLoadTranslationTables(); });
      EXPECT_EQ(raised.code, 1301);
      EXPECT_NE(raised.message.find("Default"), std::string::npos);
      // The built-in source has already left the queue; only the failing one remains.
      ASSERT_EQ(pmtPendingTranslationTables().size(), 1u);
      // Queued as a path, made absolute.
      const std::string queued = pmtPendingTranslationTables()[0].name.str();
      EXPECT_EQ(queued.substr(queued.size() - 8), "/Default") << queued;
    }
    // The built-in entries were added once, however often the failing
    // source is tried again.
    EXPECT_EQ(entriesOf(pmtTranslationTable(), "EXIF").size(), 189u);
    PmtTranslationEntry found;
    ASSERT_TRUE(pmtFindTranslation("EXIF", "ImageContainer.Width", found));
    EXPECT_EQ(found.tag.str(), "256");
  });
}

}  // namespace pmt_translation_table_test
