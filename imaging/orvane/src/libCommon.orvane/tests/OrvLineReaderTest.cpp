// The one line reader of the parameter files and its policies.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvLineReader.h"

namespace orv_line_reader_test {

// Entry i of numbers is the reader's line count just after it returned entry i of lines. The
// result that ended the reading is kept in last.
struct Read {
  std::vector<std::string> lines;
  std::vector<int> numbers;
  OrvLineReader::Result last;
};

Read readAll(const std::string &text, const OrvLinePolicy &policy) {
  std::istringstream stream(text);
  OrvLineReader reader(stream, policy);
  Read read;
  char line[OrvLineReader::kLineBufferSize];
  // Any result other than a line ends the loop. The buffer is reused, so each line is copied out
  // before the next call.
  while ((read.last = reader.next(line)) == OrvLineReader::Result::line) {
    read.lines.emplace_back(line);
    read.numbers.push_back(reader.lines());
  }
  return read;
}

TEST(OrvLineReader, CommentsAreSkippedAndCounted) {
  const Read read = readAll("# c\n* c\n\n\rx\na = 1\n b\n", orvSraDpiLines);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"a = 1", " b"}));
  EXPECT_EQ(read.numbers, (std::vector<int>{5, 6}));
  EXPECT_EQ(read.last, OrvLineReader::Result::end);
}

TEST(OrvLineReader, PoliciesOfOverlongAndUnterminatedLines) {
  // The first line has 259 characters, four too many, and "last" has no line feed. The first
  // policy keeps the remainder "tail" and the unterminated line, the second drops the unterminated
  // line, and the third stops at the overlong one.
  const std::string text = std::string(255, 'x') + "tail\nnext\nlast";
  struct Case {
    const OrvLinePolicy &policy;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {orvSraDpiLines, {"tail", "next", "last"}},
      {orvParameterReaderLines, {"tail", "next"}},
      {orvProdCodeTableLines, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(readAll(text, c.policy).lines, c.lines) << c.policy.className;
  // A line of exactly 255 characters fits.
  EXPECT_EQ(readAll(std::string(255, 'y') + "\nz\n", orvProdCodeTableLines).lines.size(), 2u);
}

TEST(OrvLineReader, NameAndValue) {
  struct Case {
    const char *line;
    const OrvLinePolicy &policy;
    bool scanned;
    const char *name;
    const char *value;
  };
  // The first policies need a blank before the equals sign but none after it. The parameter reader
  // splits at the sign itself.
  const Case cases[] = {
      {"KEY = 12 more", orvSraDpiLines, true, "KEY", "12"},
      {"  KEY   =   12", orvSraDpiLines, true, "KEY", "12"},
      {"KEY =12", orvSraDpiLines, true, "KEY", "12"},
      {"KEY=12", orvSraDpiLines, false, "", ""},
      {"KEY = ", orvSraDpiLines, false, "", ""},
      {"   ", orvCommonSraDataLines, false, "", ""},
      {"KEY=12", orvParameterReaderLines, true, "KEY", "12"},
      {" KEY  =  12 more", orvParameterReaderLines, true, "KEY", "12"},
      {"KEY 12", orvParameterReaderLines, false, "", ""},
  };
  for (const Case &c : cases) {
    char name[OrvLineReader::kLineBufferSize] = "";
    char value[OrvLineReader::kLineBufferSize] = "";
    EXPECT_EQ(OrvLineReader::scanNameValue(c.line, c.policy, name, value), c.scanned) << c.line;
    if (c.scanned) {
      EXPECT_STREQ(name, c.name) << c.line;
      EXPECT_STREQ(value, c.value) << c.line;
    }
  }
}

}  // namespace orv_line_reader_test
