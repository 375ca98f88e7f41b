// The parser set-up and the stream input: events, stream states, and the
// documents that are refused with a clear error (never a crash, a hang or
// a file read).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "PmtBinInputStream.h"
#include "PmtError.h"
#include "PmtStreamInputSource.h"
#include "PmtXmlTestSupport.h"
#include "pmtParseXml.h"
#include "temp_dir.h"

using pmt_xml_test_support::RecordingHandler;

// Tells apart two streams without data: an empty one not yet read gives a byte stream that answers
// 0, while one already at its end gives no byte stream at all.
TEST(PmtXmlInput, StreamSourceAndByteStream) {
  std::istringstream empty("");
  PmtStreamInputSource emptySource(&empty);
  // The caller owns what makeStream returns, hence the unique_ptr.
  std::unique_ptr<xercesc::BinInputStream> fromEmpty(emptySource.makeStream());
  ASSERT_NE(fromEmpty, nullptr);
  XMLByte buffer[8];
  EXPECT_EQ(fromEmpty->readBytes(buffer, sizeof buffer), 0u);

  std::istringstream ended("x");
  ended.get();
  // The first get takes the "x" and leaves the stream good. It is this second one that meets the
  // end and sets eof.
  ended.get();
  ASSERT_TRUE(ended.eof());
  EXPECT_EQ(PmtStreamInputSource(&ended).makeStream(), nullptr);

  std::istringstream twenty("abcdefghijklmnopqrst");
  // Twenty bytes through a buffer of eight come as 8, 8, 4 and then 0, so a short read is not yet
  // the end.
  PmtBinInputStream bytes(&twenty);
  EXPECT_EQ(bytes.readBytes(buffer, 8), 8u);
  EXPECT_EQ(bytes.curPos(), 8u);
  EXPECT_EQ(bytes.readBytes(buffer, 8), 8u);
  EXPECT_EQ(bytes.readBytes(buffer, 8), 4u);
  // The length is given because the buffer has no terminator, and its last four bytes still hold
  // "mnop" from the read before.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 4), "qrst");
  EXPECT_EQ(bytes.readBytes(buffer, 8), 0u);
}

TEST(PmtXmlInput, EventsFromStreamFileAndText) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:p=\"urn:p\">"
      "<p:a k=\"1 &amp; 2\" xsi:nil=\"true\">x&lt;y&#233;</p:a></r>";
  // One expected text serves all three inputs. The element loses its prefix, p:a becoming a, while
  // the attribute keeps xsi:nil. Namespace declarations are not recorded, references arrive
  // resolved, and &#233; comes out as the two UTF-8 bytes C3 A9.
  const std::string expected = "<r><a k=1 & 2 xsi:nil=true>x<y\xc3\xa9</a></r>";
  RecordingHandler fromStream;
  std::istringstream in(document);
  pmtParseXml(fromStream, in);
  EXPECT_EQ(fromStream.events, expected);

  korvel::testing::TempDir dir;
  RecordingHandler fromFile;
  pmtParseXml(fromFile, ptstring<char>(dir.write("d.xml", document).string()));
  EXPECT_EQ(fromFile.events, expected);

  // The memory input includes the text's terminating NUL, which the parser
  // takes as the end of the document.
  RecordingHandler fromText;
  pmtParseXmlText(fromText, ptstring<char>(document));
  EXPECT_EQ(fromText.events, expected);
}

// Each document must raise PmtError, whatever part of it the handler has already seen. In the
// expansion case every entity is ten times the one before, from 10 characters for a to 1,000,000
// for f, so the short body stands for 10,000,000 characters.
TEST(PmtXmlInput, BadDocumentsFailClearly) {
  korvel::testing::TempDir dir;
  const std::string secret = dir.write("secret.txt", "SECRET-CONTENT").string();
  const struct {
    const char *what;
    std::string document;
  } cases[] = {
      {"empty", ""},
      {"truncated", "<r><a>text</a"},
      {"misnested", "<r><a></r></a>"},
      {"two roots", "<r/><s/>"},
      {"not XML", "\x01\x02\x03 binary"},
      {"undefined entity", "<r>&nope;</r>"},
      {"external entity naming a local file",
       "<!DOCTYPE r [<!ENTITY s SYSTEM \"file://" + secret + "\">]><r>&s;</r>"},
      {"external DTD", "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>"},
      {"entity expansion bomb",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
       "<r>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</r>"},
      {"bad encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xff\xfe</r>"},
      {"unbound prefix", "<p:r/>"},
  };
  for (const auto &c : cases) {
    // A new handler for each case, so the events searched below belong to this document alone.
    RecordingHandler handler;
    std::istringstream in(c.document);
    EXPECT_THROW(pmtParseXml(handler, in), PmtError) << c.what;
    // Events sent before the error stay in the handler, so throwing is not enough: the file's
    // content must not have reached it either.
    EXPECT_EQ(handler.events.find("SECRET"), std::string::npos) << c.what;
  }
  RecordingHandler missing;
  // Written as a try block, not EXPECT_THROW, because the message is checked too. ADD_FAILURE is
  // reached only if nothing was thrown.
  try {
    pmtParseXml(missing, ptstring<char>((dir / "missing.xml").string()));
    ADD_FAILURE() << "a missing file parsed";
  } catch (const PmtError &error) {
    EXPECT_NE(std::string(error.what()).find("XML"), std::string::npos) << error.what();
  }
}

// Elements nested n deep, the innermost holding text.
std::string nested(std::size_t depth) {
  // A depth of 2 gives "<a><a>x</a></a>". A depth of 0 gives a bare "x", which is not a document.
  std::string document;
  for (std::size_t i = 0; i < depth; ++i) document += "<a>";
  document += "x";
  for (std::size_t i = 0; i < depth; ++i) document += "</a>";
  return document;
}

TEST(PmtXmlInput, NestingIsBoundedBeforeItCostsTheSquareOfItsDepth) {
  RecordingHandler deepest;
  // Exactly at the limit: 256 open elements are accepted, and the innermost text must arrive,
  // which shows that nothing was cut off.
  pmtParseXmlText(deepest, ptstring<char>(nested(256)));
  EXPECT_NE(deepest.events.find("x"), std::string::npos) << "256 levels are read whole";
  // 100,000 levels took the parser seconds in its namespace look-ups; the
  // refusal comes at the 257th element, whichever way the text arrives.
  for (const std::size_t depth : {257u, 100000u}) {
    const std::string document = "<?xml version=\"1.0\"?>" + nested(depth);
    RecordingHandler fromText, fromStream;
    try {
      pmtParseXmlText(fromText, ptstring<char>(document));
      ADD_FAILURE() << depth << " levels parsed";
    } catch (const PmtError &error) {
      // The message names the limit and, in brackets, the element that went past it. Checking it
      // makes sure the refusal is for depth and not for some other error.
      EXPECT_NE(std::string(error.what()).find("XML elements nested more than 256 deep are not accepted (a)"),
                std::string::npos)
          << error.what();
    }
    // The same document as a stream, since the limit has to hold for both ways in.
    std::istringstream in(document);
    EXPECT_THROW(pmtParseXml(fromStream, in), PmtError) << depth;
  }
}

TEST(PmtXmlInput, SeededMutationsNeverCrash) {
  const std::string document =
      "<?xml version=\"1.0\"?><r a=\"1\"><b>text &amp; more</b><c x='2'/><d>&#65;&#x42;</d></r>";
  int refused = 0;
  // The arguments are fixed, so a variant that fails can be met again in the next run.
  for (const std::string &variant : pmt_xml_test_support::mutations(document, 20261217u, 300)) {
    RecordingHandler handler;
    std::istringstream in(variant);
    try {
      // A variant that is still well-formed simply parses. One that is not must raise PmtError, as
      // any other exception would escape and fail the test.
      pmtParseXml(handler, in);
    } catch (const PmtError &) {
      ++refused;
    }
  }
  // Most variants break the document; all of them end one way or the other.
  EXPECT_GT(refused, 100);
}
