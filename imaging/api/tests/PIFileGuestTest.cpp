// The file exports as the 32-bit DLL runs them, beside the host build: the
// type codes the save refuses, and a TIFF saved into a folder granted to
// the emulated process, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "PIFileExports.h"
#include "emu.h"
#include "file_contents.h"
#include "ima_session.h"
#include "temp_dir.h"

namespace pi_file_guest_test {

using ima_guest_testing::ImaGuestSession;

std::uint32_t putWide(ImaGuestSession &guest, const std::u16string &text) {
  return guest.put(text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

TEST(PIFileGuest, UnknownSaveTypesAreRefusedAlike) {
  ImaGuestSession guest;
  const std::vector<std::uint8_t> planes(4 * 3 * 3, 100);
  const std::uint32_t guestPlanes = guest.put(planes.data(), planes.size());
  const std::u16string name = u"never.jpg";
  const std::uint32_t guestName = putWide(guest, name);
  for (std::int32_t type : {3, 5, -1, 100}) {
    const std::uint32_t answer = guest.call("PISaveFilePlanar_8", {guestPlanes, 4, 3, 3, guestName,
                                                                   static_cast<std::uint32_t>(type), 90, 300, 0});
    const std::int32_t host = PISaveFilePlanar_8(planes.data(), 4, 3, 3, name.c_str(), type, 90, 300, nullptr);
    EXPECT_EQ(static_cast<std::int32_t>(answer), host) << type;
    EXPECT_EQ(host, -15);
  }
}

TEST(PIFileGuest, SavedTiffHasTheHostBuildsBytes) {
  korvel::testing::TempDir hostFolder, guestFolder;
  ImaGuestSession guest(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                                 {{}, {}, korvel::GuestFolders({{'O', guestFolder.path(), true}})}));
  constexpr std::int32_t kWidth = 7, kHeight = 5;
  std::vector<std::uint8_t> planes(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<std::uint8_t>(i * 37 + i / 11);
  const std::string hostPath = (hostFolder / "saved.tif").string();
  const std::u16string hostName(hostPath.begin(), hostPath.end());
  ASSERT_EQ(PISaveFilePlanar_8(planes.data(), kWidth, kHeight, 3, hostName.c_str(), 1, 90, 300, nullptr), 0);
  const std::uint32_t answer = guest.call("PISaveFilePlanar_8", {guest.put(planes.data(), planes.size()), kWidth, kHeight,
                                                                 3, putWide(guest, u"O:\\saved.tif"), 1, 90, 300, 0});
  EXPECT_EQ(answer, 0u);
  const std::string written = korvel::testing::file_contents(guestFolder / "saved.tif");
  EXPECT_GT(written.size(), planes.size());
  EXPECT_TRUE(written == korvel::testing::file_contents(hostFolder / "saved.tif")) << "the TIFFs differ";

  // Its size read back alike.
  std::int32_t size[3] = {};
  ASSERT_EQ(PIFileSpecsPlanar_8(&size[0], &size[1], &size[2], hostName.c_str()), 0);
  EXPECT_EQ(size[0], kWidth);
  const std::uint32_t guestName = putWide(guest, u"O:\\saved.tif"), cells = guest.reserve(12);
  EXPECT_EQ(guest.call("PIFileSpecsPlanar_8", {cells, cells + 4, cells + 8, guestName}), 0u);
  EXPECT_EQ(guest.bytes(cells, 12), std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t *>(size),
                                                              reinterpret_cast<std::uint8_t *>(size) + 12));
}

}  // namespace pi_file_guest_test
