// The shared "name = value" text of parameter files: line rules, the split
// at "=", the two handlers and every error text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ParameterReader.h"
#include "temp_dir.h"

namespace parameter_reader_test {

// Records each handler call as "<line>:<name>=<value>" (scalar) or
// "<line>:<name>[]" (multi-line); a multi-line handler may read lines itself
// and a name may be made to fail.
struct RecordingReader : ParameterReader {
  // Both handlers append here, so the order of calls across the two is checked as well.
  std::vector<std::string> calls;
  // Applies to every multi-line call; the lines are read and thrown away.
  int linesToSwallow = 0;
  // Empty by default, so no named setting fails.
  std::string failingName;

  // The call is recorded before the name is checked, so a refused setting still shows up in calls.
  // An accepted setting sets taken to 1; a refused one sets it to -1 and returns an error whose
  // message the reader is expected to pass on.
  DroskErrorRef scanScalarParameter(const char *, int lineNumber, const char *name, const char *value,
                                    int &taken) override {
    calls.push_back(std::to_string(lineNumber) + ":" + name + "=" + value);
    taken = 1;
    if (failingName != name) return DroskErrorRef();
    DroskErrorRef error(new DroskError("handler", 7, "handlerFile", 1));
    error->setMessage("value refused");
    taken = -1;
    return error;
  }
  // Reads from the same stream as the reader, so swallowed lines never come back to it as
  // settings.
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override {
    calls.push_back(std::to_string(lineNumber) + ":" + name + "[]");
    std::string ignored;
    for (int i = 0; i < linesToSwallow; ++i) std::getline(stream, ignored);
    taken = 1;
    return DroskErrorRef();
  }
};

// The text that the reader appended after the error's description line.
std::string appendedText(const DroskErrorRef &error) {
  // Only the first line feed splits the message; a message without one is returned whole.
  const std::string message = error->getMessage();
  const auto lineFeed = message.find('\n');
  return lineFeed == std::string::npos ? message : message.substr(lineFeed + 1);
}

struct ReadCase {
  const char *text;
  // On a failing row these are the calls made before the failure.
  std::vector<std::string> calls;
  const char *failure;  // the appended text, or null for success
};

const std::string kLong300 = std::string(255, 'x') + "gain = 45 chars long for the rest............";

TEST(ParameterReader, LineRulesAndTheSplitAtEquals) {
  const std::vector<ReadCase> cases = {
      {"", {}, nullptr},
      {"# comment\n* star\n\r\n\n", {}, nullptr},
      {"Gain=2\n", {"1:gain=2"}, nullptr},
      {"  Gain   =   2  # dark  \n", {"1:gain=2  # dark  "}, nullptr},
      {"gain red = 3\nx = y = z\n", {"1:gain=3", "2:x=y = z"}, nullptr},
      {"Gain=Mixed Case\n", {"1:gain=Mixed Case"}, nullptr},
      {"gain =\ngain = \t \n", {"1:gain[]", "2:gain[]"}, nullptr},
      {"= 5\n", {}, "Error on line 1. Format is not 'paramName = paramValue'"},
      {"gain\n", {}, "Error on line 1. Format is not 'paramName = paramValue'"},
      {"   \n", {}, "Error on line 1. Format is not 'paramName = paramValue'"},
      {" # not a comment\n", {}, "Error on line 1. Format is not 'paramName = paramValue'"},
      {" # a = 1\n", {"1:#=1"}, nullptr},
      {"a = 1\n# note\nbroken\n", {"1:a=1"}, "Error on line 3. Format is not 'paramName = paramValue'"},
      // A last setting without a line feed reaches no handler.
      {"a = 1\nb = 2", {"1:a=1"}, nullptr},
      // The first 255 characters are dropped; the rest is the next line.
      {nullptr, {"2:gain=45 chars long for the rest............"}, nullptr},
  };
  for (const auto &c : cases) {
    // The null row stands for the long line; a std::string must not be built from a null pointer.
    const std::string text = c.text != nullptr ? std::string(c.text) : kLong300 + "\n";
    std::istringstream stream(text);
    RecordingReader reader;
    const DroskErrorRef error = reader.read(stream);
    EXPECT_EQ(reader.calls, c.calls) << text;
    if (c.failure == nullptr) {
      // The streamed text is evaluated only when the check fails, so a null error is not
      // dereferenced here.
      EXPECT_TRUE(error.isNull()) << text << " -> " << error->getMessage();
    } else {
      ASSERT_FALSE(error.isNull()) << text;
      EXPECT_EQ(error->getComponent(), "ParameterReader::read");
      EXPECT_EQ(error->getCode(), 0xFFFFFFFFu);
      EXPECT_EQ(appendedText(error), c.failure) << text;
    }
  }
}

TEST(ParameterReader, LinesThatAHandlerReadsItselfAreNotCounted) {
  std::istringstream stream("gain =\n1 2 3\n4 5 6\nbroken\n");
  RecordingReader reader;
  reader.linesToSwallow = 2;
  const DroskErrorRef error = reader.read(stream);
  ASSERT_FALSE(error.isNull());
  EXPECT_EQ(appendedText(error), "Error on line 2. Format is not 'paramName = paramValue'");
}

TEST(ParameterReader, AHandlersErrorStopsTheReadWithItsMessage) {
  std::istringstream stream("a = 1\nbad = 2\nc = 3\n");
  RecordingReader reader;
  reader.failingName = "bad";
  const DroskErrorRef error = reader.read(stream);
  ASSERT_FALSE(error.isNull());
  // "c = 3" never reaches the handler, while the refused setting is the last call recorded.
  EXPECT_EQ(reader.calls, (std::vector<std::string>{"1:a=1", "2:bad=2"}));
  EXPECT_EQ(appendedText(error), "Error on line 2. value refused");
}

TEST(ParameterReader, ABrokenStreamIsReportedNotReadForever) {
  std::istringstream stream("a = 1\n");
  // The stream fails without being at its end, so a read loop that waited only for end of file
  // would not stop.
  stream.setstate(std::ios::failbit);
  RecordingReader reader;
  const DroskErrorRef error = reader.read(stream);
  ASSERT_FALSE(error.isNull());
  const std::string message = error->getMessage();
  EXPECT_NE(message.find("Error on line 1. "), std::string::npos) << message;
  EXPECT_NE(message.find("Bad stream status."), std::string::npos) << message;
  EXPECT_TRUE(reader.calls.empty());
}

TEST(ParameterReader, TheBaseHandlersTakeNothing) {
  std::istringstream stream("a = 1\nb =\n");
  ParameterReader reader;
  EXPECT_TRUE(reader.read(stream).isNull());
  // Starts at 5 so that the 0 below proves the base handler writes it. The read above shows that
  // taking nothing is no error.
  int taken = 5;
  EXPECT_TRUE(reader.scanScalarParameter("a = 1", 1, "a", "1", taken).isNull());
  EXPECT_EQ(taken, 0);
}

TEST(ParameterReader, ReadsFilesAsTextUpToAZeroByte) {
  korvel::testing::TempDir dir;
  dir.write("crlf.dpi", std::string("Gain = 2\r\nend = x\r\n", 20));
  // The length is needed because a string built from the literal alone would end at the zero byte:
  // 6 + 6 + 1 + 6 = 19. The setting after that byte must not be reported.
  dir.write("zero.dpi", std::string("a = 1\nb = 2\n\0c = 3\n", 19));
  dir.write("empty.dpi", "");
  RecordingReader crlf;
  EXPECT_TRUE(crlf.read((dir / "crlf.dpi").string()).isNull());
  EXPECT_EQ(crlf.calls, (std::vector<std::string>{"1:gain=2", "2:end=x"}));
  RecordingReader zero;
  EXPECT_TRUE(zero.read((dir / "zero.dpi").string()).isNull());
  EXPECT_EQ(zero.calls, (std::vector<std::string>{"1:a=1", "2:b=2"}));

  const std::string empty = (dir / "empty.dpi").string();
  const std::string absent = (dir / "absent.dpi").string();
  // An empty file is an error although an empty stream reads without one, and its text differs
  // from that of a file which cannot be opened.
  for (const auto &[path, text] : std::vector<std::pair<std::string, std::string>>{
           {empty, "Can't read '" + empty + "'."}, {absent, "Can't open '" + absent + "'."}}) {
    RecordingReader reader;
    const DroskErrorRef error = reader.read(path);
    ASSERT_FALSE(error.isNull());
    EXPECT_EQ(error->getComponent(), "ParameterReader::read");
    EXPECT_EQ(appendedText(error), text);
  }
}

TEST(ParameterReader, ToLowerChangesOnlyAsciiCapitals) {
  // The byte 0xC4 lies outside ASCII and is negative where char is signed; it must pass unchanged.
  // The text is a writable array because the change is made in place.
  char text[] = "AbC-Z_\xC4z";
  ParameterReader::toLower(text);
  EXPECT_STREQ(text, "abc-z_\xC4z");
}

}  // namespace parameter_reader_test
