// The path configuration reader: entries, comments, and the message and line
// of every syntax error.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "OrvInitImpl.h"
#include "orvNoError.h"

namespace orv_path_configuration_test {

// "<path>:<excluded>,<excluded>;" per entry.
std::string entriesText(const std::list<OrvPathConfigEntry> &entries) {
  // Each excluded name is followed by a comma, the last one too, so dust and scratch give
  // "DC-Fastray:dust,scratch,;" and a path without exclusions gives "CN-Fastray:;".
  std::string text;
  for (const OrvPathConfigEntry &entry : entries) {
    text += entry.pathName + ":";
    for (const std::string &name : entry.excludedNames) text += name + ",";
    text += ";";
  }
  return text;
}

TEST(OrvPathConfiguration, ValidFiles) {
  struct Case {
    const char *what;
    std::string text;
    const char *entries;
  };
  // Line ends count as blanks between words, so an entry may span lines. Keywords match in either
  // case, while path names keep their spelling, and repeated paths stay separate entries in the
  // file's order.
  const Case cases[] = {
      {"empty", "", ""},
      {"comments and blanks", "  # nothing here\n\t\r\n# more\n", ""},
      {"example",
       "# paths of this installation\nPATH_NAME = CN-Fastray\nPATH_NAME = DC-Fastray EXCLUDES [ dust, scratch ]\n",
       "CN-Fastray:;DC-Fastray:dust,scratch,;"},
      {"small letters, no blanks", "path_name=CN-Fastray", "CN-Fastray:;"},
      {"separators end words", "Path_Name=DC-Fastray excludes[dust,scratch]", "DC-Fastray:dust,scratch,;"},
      {"carriage returns", "PATH_NAME = CN-Fastray\r\nPATH_NAME = Archive\r\n", "CN-Fastray:;Archive:;"},
      {"split over two lines", "PATH_NAME\n= CN-Fastray\n", "CN-Fastray:;"},
      {"same path twice", "PATH_NAME = A\nPATH_NAME = A EXCLUDES [ x ]\nPATH_NAME = A", "A:;A:x,;A:;"},
      {"comment inside a word joins two lines", "PATH_NAME = CN-Fas# cut\ntray\n", "CN-Fastray:;"},
  };
  for (const Case &c : cases) {
    std::istringstream stream(c.text);
    // Starts with an entry that is not in the text, so a reader that added to the list without
    // emptying it would fail every case.
    std::list<OrvPathConfigEntry> entries{{"stale", {}}};
    const OrvErrorPtr error = OrvInitImpl::parsePathConfigurationFile(stream, entries);
    EXPECT_TRUE(error == orvNoError) << c.what << ": " << (error ? error->what() : "");
    EXPECT_EQ(entriesText(entries), c.entries) << c.what;
  }
}

TEST(OrvPathConfiguration, SyntaxErrorsWithTheirLines) {
  struct Case {
    std::string text;
    const char *message;
  };
  const Case cases[] = {
      {"PATH_NAME = A EXCLUDES [ ]", "Error parsing pathConfig: Expected capability name at line 1"},
      {"PATH_NAME = A EXCLUDES dust", "Expected a [ following EXCLUDE"},
      {"PATH_NAME = A ,", "Error parsing pathConfig: Expected , or EXCLUDES at line 1"},
      {"PATHS = A", "Error parsing pathConfig: Expected PATH_NAME at line 1"},
      {"PATHS\n= A", "Error parsing pathConfig: Expected PATH_NAME at line 2"},
      {"PATH_NAME = A EXCLUDES [ dust", "Error parsing pathConfig: Expected , or ] at line 1"},
      {"PATH_NAME\nA ", "Error parsing pathConfig: Expected = at line 2"},
      {"PATH_NAME\nA", "Error parsing pathConfig: Expected = at line 2"},
      {"PATH_NAME\nA\n", "Error parsing pathConfig: Expected = at line 3"},
      {"PATH_NAME = A# no line end", "Error parsing pathConfig: Expected name for a path at line 1"},
      {"PATH_NAME = A EXCLUDES [ dust, ]", "Error parsing pathConfig: Expected capability name at line 1"},
      {"PATH_NAME = A EXCLUDES [ dust ] ]", "Error parsing pathConfig: Expected PATH_NAME at line 1"},
      // A comment's line end joins, but a blank at the next line's start ends
      // the word: "Fastray" is a second word.
      {"PATH_NAME = CN# cut\n Fastray", "Error parsing pathConfig: Expected , or EXCLUDES at line 2"},
      {"PATH_NAME = = A", "Error parsing pathConfig: Expected name for a path at line 1"},
      {"PATH_NAME = " + std::string(1024, 'x'),
       "Error parsing pathConfig: Word of more than 1023 characters at line 1"},
  };
  for (const Case &c : cases) {
    std::istringstream stream(c.text);
    std::list<OrvPathConfigEntry> entries;
    const OrvErrorPtr error = OrvInitImpl::parsePathConfigurationFile(stream, entries);
    ASSERT_FALSE(error.isNull()) << c.text;
    // Every syntax error has the same code, so just the message tells them apart.
    EXPECT_EQ(error->getCode(), 3u) << c.text;
    const std::string text = error->what();
    // Compares from the second line on, leaving out the source position in the first.
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              std::string("Function: OrvInitImpl::parsePathConfigurationFile: ") + c.message)
        << c.text;
  }
}

// An entry joins the list once it is complete. B's exclusions are never closed, so B is missing
// while A, finished before the error, remains.
TEST(OrvPathConfiguration, EntriesBeforeAnErrorStay) {
  std::istringstream stream("PATH_NAME = A\nPATH_NAME = B EXCLUDES [ x,\n");
  std::list<OrvPathConfigEntry> entries;
  EXPECT_FALSE(OrvInitImpl::parsePathConfigurationFile(stream, entries).isNull());
  EXPECT_EQ(entriesText(entries), "A:;");
}

TEST(OrvPathConfiguration, LongestWordIsRead) {
  // The longest word accepted; the error cases above show that one character more, 1024, is
  // refused.
  const std::string name(1023, 'n');
  std::istringstream stream("PATH_NAME = " + name);
  std::list<OrvPathConfigEntry> entries;
  ASSERT_TRUE(OrvInitImpl::parsePathConfigurationFile(stream, entries) == orvNoError);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.front().pathName, name);
}

TEST(OrvPathConfiguration, ReaderTokens) {
  std::istringstream stream("path_NAME=x,y[z]EXCLUDES");
  std::string token;
  std::int32_t line = 1;
  // One kind for each token of the text: the keyword 2, "=" 4, "x" 8, "," 5, "y" 8, "[" 6, "z" 8,
  // "]" 7 and EXCLUDES 3. The end gives 1, and gives it again when asked once more, so reading
  // past the end is harmless.
  const std::int32_t expected[] = {2, 4, 8, 5, 8, 6, 8, 7, 3, 1, 1};
  for (std::int32_t kind : expected) EXPECT_EQ(OrvInitImpl::nextPathConfigToken(stream, token, line), kind);
  std::istringstream failed("PATH_NAME");
  // Set before anything is read, so the valid keyword in the stream is not returned. A failed
  // stream gives 0, which keeps it apart from the 1 of a normal end.
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(OrvInitImpl::nextPathConfigToken(failed, token, line), 0);
}

}  // namespace orv_path_configuration_test
