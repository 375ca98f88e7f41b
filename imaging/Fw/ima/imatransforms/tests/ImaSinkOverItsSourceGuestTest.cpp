// A TIFF sink writing over the file its own source reads, in a folder named
// in Greek and Japanese: the emulated DLL replaces the target through the
// system's wide calls as the host build does through UTF-8 names, with the
// same bytes, and leaves no temporary file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "PIFileExports.h"
#include "file_contents.h"
#include "ima_session.h"
#include "temp_dir.h"

namespace ima_sink_over_its_source_guest_test {

namespace fs = std::filesystem;
using ima_guest_testing::ImaGuestSession;

constexpr std::uint32_t kTextSize = 1024;
const std::u16string kFolder = u"\u0396\u03ae\u03c4\u03b1 \u65e5\u672c";

// The buffer starts zeroed and its size goes along with it. The result is read as a C string up to
// the first zero.
std::string hostText(const std::u16string &path) {
  std::vector<char> out(kTextSize);
  ImaSinkOverItsSourceText(path.c_str(), out.data(), kTextSize);
  return out.data();
}

// The same call as hostText, but its pointers are 32-bit addresses in the guest's memory. The name
// is therefore copied in first, with its terminator, at 2 bytes a unit, and the answer is read
// back from the reserved block.
std::string guestText(ImaGuestSession &guest, const std::u16string &path) {
  const std::uint32_t name = guest.put(path.c_str(), (path.size() + 1) * sizeof(char16_t));
  const std::uint32_t out = guest.reserve(kTextSize);
  guest.call("ImaSinkOverItsSourceText", {name, out, kTextSize});
  return guest.text(out);
}

// directory_iterator gives no fixed order. The comparisons below are sound because they expect
// exactly one name.
std::vector<std::string> namesIn(const fs::path &folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(ImaSinkOverItsSourceGuest, ATargetInAFolderOfAnotherScriptIsReplacedAsInTheHostBuild) {
  korvel::testing::TempDir hostRoot, guestRoot;
  const std::string folderName = [] {
    std::string narrow;
    drosk_platform::narrowFromWide(kFolder, narrow);
    return narrow;
  }();
  // Each build works under a root of its own, so neither pass reads or replaces the other's
  // picture.
  const fs::path hostFolder = hostRoot.path() / folderName, guestFolder = guestRoot.path() / folderName;
  fs::create_directories(hostFolder);
  fs::create_directories(guestFolder);
  constexpr std::int32_t kWidth = 13, kHeight = 9;
  std::vector<std::uint8_t> planes(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<std::uint8_t>(i * 29 + i / 7);
  const std::u16string hostName = drosk_platform::wideFromNarrow((hostFolder / "picture.tif").string());
  ASSERT_EQ(PISaveFilePlanar_8(planes.data(), kWidth, kHeight, 3, hostName.c_str(), 1, 90, 300, nullptr), 0);
  // The guest starts from a byte copy of the host's file, so a later difference comes from the
  // rewriting and not from how the picture was first saved.
  fs::copy_file(hostFolder / "picture.tif", guestFolder / "picture.tif");
  // Must be read before the passes, which replace the file. Its size is compared with the first
  // transcript at the end.
  const std::string original = korvel::testing::file_contents(hostFolder / "picture.tif");

  // Drive letter O of the guest is bound to guestRoot, and guestName below reaches the picture
  // through it.
  ImaGuestSession guest(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                                 {{}, {}, korvel::GuestFolders({{'O', guestRoot.path(), true}})}));
  const std::u16string guestName = u"O:\\" + kFolder + u"\\picture.tif";
  // Inverted once, then once more, which gives the first picture back.
  std::vector<std::string> transcripts;
  for (int pass = 0; pass < 2; ++pass) {
    const std::string host = hostText(hostName);
    EXPECT_EQ(guestText(guest, guestName), host) << "pass " << pass;
    EXPECT_NE(host.find("\nrendered, the sink names its target again\n"), std::string::npos) << host;
    EXPECT_EQ(host.find("unreadable"), std::string::npos) << host;
    // Compares inside EXPECT_TRUE, so a failure prints the message and not two binary files.
    EXPECT_TRUE(korvel::testing::file_contents(guestFolder / "picture.tif") ==
                korvel::testing::file_contents(hostFolder / "picture.tif"))
        << "the rewritten files differ, pass " << pass;
    // A temporary file left in either folder would appear here as a second name.
    EXPECT_EQ(namesIn(hostFolder), std::vector<std::string>{"picture.tif"});
    EXPECT_EQ(namesIn(guestFolder), std::vector<std::string>{"picture.tif"});
    transcripts.push_back(host);
  }
  // Returns what follows head up to the end of its line: for "before: " a line "before: 12 ab"
  // gives "12 ab". A missing head gives an empty string, and the inequality check below then fails
  // if both lines are missing.
  const auto line = [](const std::string &text, const char *head) {
    const std::size_t at = text.find(head);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at).substr(std::string(head).size());
  };
  EXPECT_NE(line(transcripts[0], "after: "), line(transcripts[0], "before: ")) << "the first pass changed the file";
  // The passes form a chain: the second starts from what the first left, and its result must equal
  // the state before the first, as two inversions cancel out.
  EXPECT_EQ(line(transcripts[0], "after: "), line(transcripts[1], "before: "));
  EXPECT_EQ(line(transcripts[1], "after: "), line(transcripts[0], "before: ")) << transcripts[1];
  // The first word of the "before" line is the file size in decimal, checked against the bytes
  // read before any pass.
  EXPECT_EQ(line(transcripts[0], "before: ").substr(0, line(transcripts[0], "before: ").find(' ')),
            std::to_string(original.size()));
}

}  // namespace ima_sink_over_its_source_guest_test
