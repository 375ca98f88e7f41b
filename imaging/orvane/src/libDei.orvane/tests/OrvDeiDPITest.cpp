// Dei's parameter file: its lines, the tree it names and the tree's check,
// its byte image, its clone and its printout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvDeiDPI.h"
#include "names_leading_out.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_dei_dpi_test {

using korvel::testing::TempDir;

// The engine's form of a path: backslashes.
std::string enginePath(const std::filesystem::path &path) {
  // On a platform whose separator is '/', the replacement is what gives the reader a folder; a
  // path without a backslash has none.
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// Reduces a message of several lines to its last one, so a test need not know the lines before it.
// Without a newline rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back. A
// null error becomes "no error", which lets a failing assertion print it.
std::string lastLine(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

// After the comment line comes the node count, then one node per line: its index, metric name,
// threshold, two gotos and a last number. Node 0 leads to 1 and 2, node 2 to 3 and 4. The TERMINAL
// nodes have -1 for both gotos and carry 0, 1 and 2 in the last column, where the branching nodes
// have -1.
const char *const kFiveNodes =
    "# whether Dei applies\n"
    "5\n"
    "0 AGGRESSIVENESS 1.5 1 2 -1\n"
    "1 TERMINAL 0 -1 -1 0\n"
    "2 ABS_FLESH -20 3 4 -1\n"
    "3 TERMINAL 0 -1 -1 1\n"
    "4 TERMINAL 0 -1 -1 2\n";

}  // namespace orv_dei_dpi_test

using namespace orv_dei_dpi_test;

TEST(OrvDeiDPI, ReadsItsLinesAndTheTreeBesideIt) {
  TempDir dir;
  // The tree goes into the same folder as the parameter file, because the decisionTree line names
  // it relative to that folder.
  dir.write("dei/dei.tree", kFiveNodes);
  // The lines vary on purpose: an indented '*' comment, an empty line, no blank after '=', and
  // words after a number.
  const auto path = dir.write("dei/dei-custom.dpi",
                              "# Dei\n"
                              "   * also a comment\n"
                              "\n"
                              "key = DeiDPI\n"
                              "version = 2.1\n"
                              "adjToneHelperDeiValue =0.75\n"
                              "flesh = 0.25\n"
                              "Key = notANumber\n"
                              "toneHelper = 1e-1 trailing words\n"
                              "decisionTree = dei.tree\n");
  OrvDeiDPI dpi(enginePath(path));
  ASSERT_TRUE(dpi.getError() == orvNoError) << lastLine(dpi.getError());
  EXPECT_EQ(dpi.deiKey, "DeiDPI");
  EXPECT_EQ(dpi.version, "2.1");
  // 0.75 and 0.25 are exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(dpi.params.adjToneHelperDeiValue, 0.75f);
  // Names are compared with case: "Key" is a weight.
  ASSERT_EQ(dpi.params.weights.size(), 3u);
  EXPECT_EQ(dpi.params.weights[0].name, "flesh");
  EXPECT_EQ(dpi.params.weights[0].weight, 0.25f);
  EXPECT_EQ(dpi.params.weights[1].name, "Key");
  // A weight that is not a number reads as 0 and is no error, whereas the same kind of text for
  // adjToneHelperDeiValue fails its line.
  EXPECT_EQ(dpi.params.weights[1].weight, 0.0f);
  // The exponent form is understood and the words after the number are ignored.
  EXPECT_EQ(dpi.params.weights[2].weight, 0.1f);
  ASSERT_EQ(dpi.params.nDecisionNodes(), 5);
  // The name ABS_FLESH has become metric number 2, and the negative threshold keeps its sign.
  EXPECT_EQ(dpi.params.DecisionTree.nodes[2].metric, 2);
  EXPECT_EQ(dpi.params.DecisionTree.nodes[2].threshold, -20.0f);
}

// The decisionTree line is optional: leaving it out gives a count of 0 and an empty node list, not
// an error.
TEST(OrvDeiDPI, AFileWithoutTreeHasNone) {
  TempDir dir;
  const auto path = dir.write("dei/dei-default.dpi", "key = DeiDPI\nflesh = 1\n");
  OrvDeiDPI dpi(enginePath(path));
  ASSERT_TRUE(dpi.getError() == orvNoError);
  EXPECT_EQ(dpi.params.nDecisionNodes(), 0);
  EXPECT_TRUE(dpi.params.DecisionTree.nodes.empty());
}

TEST(OrvDeiDPI, LinesInErrorSayWhichLine) {
  TempDir dir;
  // The tree has to exist for the relative path case at the end, so that its failure comes from
  // the path and not from an absent tree.
  dir.write("dei/dei.tree", kFiveNodes);
  struct Case {
    std::string text;
    int line;
  };
  // A line longer than 255 characters goes on as the next line, which
  // does not read.
  const std::vector<Case> cases = {Case{"flesh = 1\nfugc=2\n", 2}, Case{"adjToneHelperDeiValue = many\n", 1},
                        Case{"# tree\ndecisionTree = missing.tree\n", 2}, Case{"flesh =\n", 1},
                        Case{"flesh 1\n", 1}, Case{"key = DeiDPI\n\n= 3\n", 3},
                        Case{"flesh = " + std::string(300, '1') + "\n", 2}};
  for (const Case &c : cases) {
    const std::string &text = c.text;
    const auto path = enginePath(dir.write("dei/bad.dpi", text));
    OrvDeiDPI dpi(path);
    const OrvErrorPtr error = dpi.getError();
    ASSERT_FALSE(error == orvNoError) << text;
    EXPECT_EQ(error->getCode(), 301u);
    // Code 301 also stands for a file that can't be opened, so the text has to be compared to tell
    // the two apart and to see the line number.
    EXPECT_EQ(lastLine(error), "Function: OrvDeiDPI::readAscii: Error in line " + std::to_string(c.line) + " of '" +
                                   path + "' during OrvDeiDPI::readAscii().")
        << text;
  }
  // A tree must be named relative to a folder: a path without a backslash
  // has none.
  dir.write("dei/relative.dpi", "decisionTree = dei.tree\n");
  // The working folder belongs to the whole process. It is put back before the first assertion,
  // since a failing ASSERT leaves the test at once and later tests would run in the wrong folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path() / "dei");
  OrvDeiDPI relative;
  const OrvErrorPtr relativeError = relative.readAscii("relative.dpi");
  std::filesystem::current_path(before);
  ASSERT_FALSE(relativeError == orvNoError);
  EXPECT_EQ(lastLine(relativeError),
            "Function: OrvDeiDPI::readAscii: Error in line 1 of 'relative.dpi' during OrvDeiDPI::readAscii().");
  EXPECT_EQ(relative.params.nDecisionNodes(), 0);
}

// A parameter file is outside input: a tree name that climbs out of its
// folder, is rooted or names a device is not read, even where a good tree
// lies at the place it names.
TEST(OrvDeiDPI, TreesOutsideTheFileFolderAreRefused) {
  TempDir dir;
  dir.write("outside.tree", kFiveNodes);
  dir.write("dei/sub/inside.tree", kFiveNodes);
  // The absolute path of a tree that reads well: if a name leading there were followed, nodes
  // would appear and the count check below would fail.
  const std::string outside = enginePath(dir / "outside.tree");
  for (const std::string &name : korvel::testing::namesLeadingOut(outside, "outside.tree")) {
    const auto path = enginePath(dir.write("dei/p.dpi", "decisionTree = " + name + "\n"));
    OrvDeiDPI dpi(path);
    ASSERT_FALSE(dpi.getError() == orvNoError) << name;
    EXPECT_EQ(dpi.getError()->getCode(), 301u) << name;
    EXPECT_EQ(lastLine(dpi.getError()),
              "Function: OrvDeiDPI::readAscii: Error in line 1 of '" + path + "' during OrvDeiDPI::readAscii().")
        << name;
    // Besides the error, the object must hold no node of the tree it was pointed at.
    EXPECT_EQ(dpi.params.nDecisionNodes(), 0) << name;
  }
  // A folder below the file's is inside it.
  const OrvDeiDPI inside(enginePath(dir.write("dei/p.dpi", "decisionTree = sub\\inside.tree\n")));
  EXPECT_TRUE(inside.getError() == orvNoError) << lastLine(inside.getError());
  EXPECT_EQ(inside.params.nDecisionNodes(), 5);
}

TEST(OrvDeiDPI, FilesThatCannotBeOpened) {
  TempDir dir;
  // Neither the file nor its folder is created, so the constructor fails on opening, before there
  // is a line number to report.
  const std::string path = enginePath(dir.path() / "dei" / "nothing.dpi");
  OrvDeiDPI dpi(path);
  ASSERT_FALSE(dpi.getError() == orvNoError);
  EXPECT_EQ(dpi.getError()->getCode(), 301u);
  EXPECT_EQ(lastLine(dpi.getError()), "Function: OrvDeiDPI::readAscii: Can't open '" + path + "'.");
}

// These trees can be read but break a rule of the check that follows, so the error has code 1 and
// the check's own message instead of code 301 with a line number.
TEST(OrvDeiDPI, TheTreeIsCheckedWithDeisOwnLimits) {
  TempDir dir;
  struct Case {
    const char *tree;
    const char *message;
  };
  // NEU_FUGC and EXP_CORR_LOW are known names, numbered 9 and 14, but Dei does not support them. A
  // count of 0 is reported as a null tree. In the last case node 1 is a TERMINAL whose second goto
  // is 2. The messages are compared letter by letter, spelling included.
  for (const Case &c :
       {Case{"2\n0 NEU_FUGC 0.5 1 1 -1\n1 TERMINAL 0 -1 -1 1\n",
             "Function: OrvDeiParams::checkDecisionNode: In node number 0, metric 9 is not supported."},
        Case{"2\n0 EXP_CORR_LOW 0.5 1 1 -1\n1 TERMINAL 0 -1 -1 1\n",
             "Function: OrvDeiParams::checkDecisionNode: In node number 0, metric 14 is not supported."},
        Case{"0\n", "Function: OrvDeiParams::verifyDecisionTreee: A nULL decision tree is invalid."},
        Case{"3\n0 LUM_MAX 1 1 2 -1\n1 TERMINAL 0 -1 2 1\n2 TERMINAL 0 -1 -1 0\n",
             "Function: OrvDeiParams::checkDecisionNode: In node number 1 the TERMINAL node gotos are not -1."}}) {
    dir.write("dei/dei.tree", c.tree);
    const auto path = dir.write("dei/dei.dpi", "key = DeiDPI\ndecisionTree = dei.tree\n");
    OrvDeiDPI dpi(enginePath(path));
    const OrvErrorPtr error = dpi.getError();
    ASSERT_FALSE(error == orvNoError) << c.tree;
    EXPECT_EQ(error->getCode(), 1u);
    EXPECT_EQ(lastLine(error), c.message);
  }
  // A malformed node is the reader's error: the line of the parameter file
  // is in error, and the reason is said.
  dir.write("dei/dei.tree", "2\n0 LUM_MAX 1 1 2 -1\n");
  const auto path = dir.write("dei/dei.dpi", "decisionTree = dei.tree\n");
  // The reason is looked for on standard output, so the capture must start before the constructor,
  // which does the reading.
  testing::internal::CaptureStdout();
  OrvDeiDPI dpi(enginePath(path));
  const std::string warning = testing::internal::GetCapturedStdout();
  EXPECT_NE(warning.find("OrvDeiDpi::readDecisionTree: Found malformed node on line 2."), std::string::npos)
      << warning;
  EXPECT_NE(lastLine(dpi.getError()).find("Error in line 1 of"), std::string::npos);
}

TEST(OrvDeiDPI, ByteImageRoundTrip) {
  TempDir dir;
  dir.write("dei/dei.tree", kFiveNodes);
  const auto path = dir.write("dei/dei.dpi",
                              "key = DeiDPI\nversion = 1.0\nadjToneHelperDeiValue = 0.5\nflesh = 0.3\nfugc = 0.3\n"
                              "toneHelper = 0.4\ndecisionTree = dei.tree\n");
  OrvDeiDPI dpi(enginePath(path));
  ASSERT_TRUE(dpi.getError() == orvNoError);
  // 70 + (6 + 5) + (6 + 4) + (6 + 10) + 4 + 5 × 20.
  ASSERT_EQ(dpi.byteSize(), 211u);
  // The filler is not zero, so a byte that copyToBytes leaves unwritten can't pass for a
  // terminator or padding; byte 31, the last of the version field, must have been set to 0.
  std::vector<unsigned char> bytes(dpi.byteSize(), 0xee);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), "1.0");
  EXPECT_EQ(bytes[31], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data() + 32)), "DeiDPI");
  std::int16_t weights = 0;
  // Numbers are copied out with memcpy because the image is packed: the first weight ends at 70 +
  // 11 = 81, so what follows it is not aligned.
  std::memcpy(&weights, bytes.data() + 68, 2);
  EXPECT_EQ(weights, 3);
  std::int16_t length = 0;
  std::memcpy(&length, bytes.data() + 70, 2);
  EXPECT_EQ(length, 5);
  // The name has no terminator in the image, so the string is built from the length of 5.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data() + 72), 5), "flesh");

  OrvDeiDPI rebuilt;
  // A weight is put in beforehand to show that rebuilding does not append to the old list.
  rebuilt.params.weights.push_back({"stale", 9.0f});
  ASSERT_TRUE(rebuilt.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(rebuilt.version, "1.0");
  EXPECT_EQ(rebuilt.deiKey, "DeiDPI");
  EXPECT_EQ(rebuilt.params.adjToneHelperDeiValue, 0.5f);
  ASSERT_EQ(rebuilt.params.weights.size(), 3u);  // the image's list replaces the one held
  EXPECT_EQ(rebuilt.params.weights[2].name, "toneHelper");
  EXPECT_EQ(rebuilt.params.weights[2].weight, 0.4f);
  ASSERT_EQ(rebuilt.params.nDecisionNodes(), 5);
  // Nodes are compared as raw bytes, 20 each, the same size they take in the image.
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(std::memcmp(&rebuilt.params.DecisionTree.nodes[i], &dpi.params.DecisionTree.nodes[i], 20), 0) << i;
  EXPECT_EQ(rebuilt.byteSize(), 211u);
}

// Both text fields are 32 bytes wide, which leaves 31 characters and a terminator. The key of 40
// is already cut when the file is read; the version of 32, one too many, is checked after the
// round trip.
TEST(OrvDeiDPI, LongTextsKeep31Characters) {
  TempDir dir;
  const std::string longKey(40, 'k');
  const auto path = dir.write("dei/dei.dpi", "key = " + longKey + "\nversion = " + std::string(32, 'v') + "\n");
  OrvDeiDPI dpi(enginePath(path));
  ASSERT_TRUE(dpi.getError() == orvNoError);
  EXPECT_EQ(dpi.deiKey, std::string(31, 'k'));
  std::vector<unsigned char> bytes(dpi.byteSize());
  // Without weights and tree only the head and the node count remain: 70 + 4 = 74.
  ASSERT_EQ(bytes.size(), 74u);
  dpi.copyToBytes(bytes.data());
  OrvDeiDPI rebuilt;
  ASSERT_TRUE(rebuilt.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(rebuilt.deiKey, std::string(31, 'k'));
  EXPECT_EQ(rebuilt.version, std::string(31, 'v'));
}

TEST(OrvDeiDPI, BadBuffersAndImagesAreRefused) {
  OrvDeiDPI dpi;
  OrvErrorPtr error = dpi.copyToBytes(nullptr);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_EQ(lastLine(error), "Function: OrvDeiDPI::copyToBytes: pBytes parameter is NULL");
  error = dpi.initializeFromBytes(nullptr);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(lastLine(error), "Function: OrvDeiDPI::initializeFromBytes: pBytes parameter is NULL");

  // An image whose counts are negative rebuilds nothing past them.
  std::vector<unsigned char> image(80, 0);
  const std::int16_t negative = -1;
  // Offset 68 holds the 16-bit weight count; -1 there is refused with code 102.
  std::memcpy(image.data() + 68, &negative, 2);
  error = dpi.initializeFromBytes(image.data());
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  // Clearing the image sets the weight count back to 0, so the node count follows the head
  // directly, at offset 70.
  std::memset(image.data(), 0, image.size());
  const std::int32_t noNodes = -5;
  std::memcpy(image.data() + 70, &noNodes, 4);
  error = dpi.initializeFromBytes(image.data());
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(lastLine(error), "Function: OrvDeiDpi::initializeFromBytes: Couldn't allocate decision tree.");
}

TEST(OrvDeiDPI, CloneAndPrint) {
  TempDir dir;
  dir.write("dei/dei.tree", "3\n0 EXPOSURE 0.5 1 2 -1\n1 TERMINAL 0 -1 -1 0\n2 TERMINAL 0 -1 -1 1\n");
  const auto path = dir.write("dei/dei.dpi",
                              "key = DeiDPI\nversion = 1.0\nadjToneHelperDeiValue = 0.5\nflesh = 0.3\n"
                              "decisionTree = dei.tree\n");
  OrvDeiDPI dpi(enginePath(path));
  std::ostringstream printed;
  dpi.print(printed);
  std::ostringstream address;
  // The printout starts with the object's address, so the expected text is built at run time by
  // streaming the same pointer.
  address << static_cast<const void *>(&dpi);
  EXPECT_EQ(printed.str(), "OrvDeiDPI " + address.str() +
                               " :\n"
                               "OrvDeiParams:\n"
                               "  adjToneHelperDeiValue = 0.5\n"
                               "  Dei flesh Weight = 0.3\n"
                               "  nDecisionNodes = 3\n"
                               "  DecisionTree = \n"
                               "   0           EXPOSURE     0.5    1    2   -1\n"
                               "   1           TERMINAL       0   -1   -1    0\n"
                               "   2           TERMINAL       0   -1   -1    1\n"
                               "\n");
  // The clone belongs to the caller and comes back as a base pointer, which is also what it is
  // deleted through.
  OrvDPI *clone = dpi.clone();
  ASSERT_NE(clone, nullptr);
  auto *copy = static_cast<OrvDeiDPI *>(clone);
  EXPECT_EQ(copy->params.nDecisionNodes(), 3);
  EXPECT_EQ(copy->params.weights.size(), 1u);
  EXPECT_EQ(copy->deiKey, "");  // the clone does not copy the texts
  EXPECT_TRUE(copy->getError() == orvNoError);
  delete clone;

  // Without weights the weight lines are left out, and an empty tree prints as NULL instead of a
  // node list.
  OrvDeiParams empty;
  std::ostringstream emptyDump;
  emptyDump << empty;
  EXPECT_EQ(emptyDump.str(), "OrvDeiParams:\n  adjToneHelperDeiValue = 0\n  nDecisionNodes = 0\n  DecisionTree = NULL\n");
}
