// The error log's blocks, byte for byte, and the codes its writers answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DroskError.h"
#include "PmtError.h"
#include "piErrorLog.h"
#include "piInterfaceState.h"
#include "temp_dir.h"

namespace pi_error_log_test {

namespace fs = std::filesystem;

// Runs the error log's writers against a log in a fresh temporary folder and compares the whole
// file with the expected text. SetUp points the process-wide interface state at that folder before
// a test body runs, since the writers take no path of their own. Each test gets its own folder, so
// its log starts without blocks from another test. The tests then check the answered code, the
// blocks in call order, and what happens once the Logs folder is gone.
class ErrorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir / "Logs");
    const std::string base = dir.path().string();
    piInterfaceState().baseFolder = std::u16string(base.begin(), base.end());
    // The path is spelled with backslashes here but joined by the filesystem library in log();
    // both must name the same file, or the comparisons read an empty text.
    piInterfaceState().logPath = piInterfaceState().baseFolder + u"\\Logs\\KorvelErrorLogPI.txt";
  }
  std::string log() const {
    // Binary mode keeps line ends as written, which a byte-for-byte comparison needs. A file that
    // does not open reads as an empty string.
    std::ifstream stream(dir / "Logs" / "KorvelErrorLogPI.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  korvel::testing::TempDir dir;
};

// Component, file name and line are fixed, so the expected block repeats them and only code and
// message vary.
DroskError errorOf(std::uint32_t code, const char *message) {
  DroskError error("ImaCore", code, "imatransformlayer/ImaSink", 42);
  error.setMessage(message);
  return error;
}

TEST_F(ErrorLog, TheDroskErrorBlockHasItsFiveFields) {
  EXPECT_EQ(piLogDroskError("SaveFile", errorOf(7, "the message")), 98);
  EXPECT_EQ(log(),
            "\n\nSaveFile Error\n"
            "An DroskError exception was thrown: \n"
            "    Component : ImaCore\n"
            "    Error Code: 7\n"
            "    Filename  : imatransformlayer/ImaSink\n"
            "    Line num  : 42\n"
            "    Message   : the message\n");
}

TEST_F(ErrorLog, AFullDiskIsMinus21AndEveryOtherError98) {
  const struct {
    std::uint32_t code;
    const char *message;
    // -21 needs both code 130 and "error code = 112" in the message: the second row has the code
    // with number 5, the third the number with code 131, and both answer 98.
    std::int32_t expected;
  } cases[] = {
      {130, "write failed: error code = 112 (disk full)", -21},
      {130, "write failed: error code = 5", 98},
      {131, "write failed: error code = 112", 98},
      {0, "", 98},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(piLogDroskError("RotatePlanar", errorOf(c.code, c.message)), c.expected);
  }
  // The code is the same when the log cannot be written.
  fs::remove_all(dir / "Logs");
  // This message lacks "(disk full)", so the number alone decides, not the words after it.
  EXPECT_EQ(piLogDroskError("RotatePlanar", errorOf(130, "error code = 112")), -21);
  EXPECT_FALSE(fs::exists(dir / "Logs"));
}

TEST_F(ErrorLog, TheOtherBlocks) {
  EXPECT_EQ(piLogUnknownError("Begin"), 99);
  piLogReturnCode("iGetSceneCapabilities bad_alloc", "std::bad_alloc", 0);
  PmtError metadata(12, "no such key", "pmtcore/PmtMetadata", 7);
  EXPECT_EQ(piLogPmtError("PIFileOpenPlanar", metadata), 98);
  // Three calls append three blocks, each opening with two line feeds. The PmtError block keeps
  // the DroskError wording, but pads its labels one column wider than the block of a real
  // DroskError.
  const std::string expected = std::string("\n\nBegin Error\nAn unknown exception was caught.\n") +
                               "\n\niGetSceneCapabilities bad_alloc Error\n"
                               "Error thrown by std::bad_alloc with return code 0\n" +
                               "\n\nPIFileOpenPlanar Error\nAn DroskError exception was thrown: \n" +
                               "    Component  : PMT\n"
                               "    Error Code : 12\n"
                               "    Filename   : pmtcore/PmtMetadata\n"
                               "    Line num   : 7\n"
                               "    Message    : " +
                               metadata.getDescription() + "\n";
  EXPECT_EQ(log(), expected);
}

TEST_F(ErrorLog, TheStartBlockNeedsTheLogsFolder) {
  EXPECT_EQ(piLogSessionStart(), 0);
  fs::remove_all(dir / "Logs");
  // The start block answers -3 without the folder and does not create it again.
  EXPECT_EQ(piLogSessionStart(), -3);
  EXPECT_FALSE(fs::exists(dir / "Logs"));
}

}  // namespace pi_error_log_test
