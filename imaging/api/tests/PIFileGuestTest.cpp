// The file exports as the 32-bit DLL runs them, beside the host build: the
// type codes the save refuses, a TIFF saved into a folder granted to the
// emulated process, and a camera JPEG opened with its side file written,
// byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "PIFileExports.h"
#include "emu.h"
#include "PIExports.h"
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

// The 32-bit record PIImageInfo for a guest: source kind and film size,
// frame number, then the three text addresses and the flag.
std::uint32_t putInfo(ImaGuestSession &guest, std::uint32_t sideFileName) {
  std::uint8_t record[24] = {};
  for (int i = 0; i < 4; ++i) record[16 + i] = static_cast<std::uint8_t>(sideFileName >> (8 * i));
  return guest.put(record, sizeof record);
}

TEST(PIFileGuest, OpenedCameraJpegWritesTheHostBuildsSideFile) {
  namespace fs = std::filesystem;
  korvel::testing::TempDir hostBase, guestBase;
  // The file exports need the interface's folders only: without the
  // engine's folder the opening answers -20 on both sides and keeps them.
  for (const fs::path &base : {hostBase.path(), guestBase.path()}) {
    fs::create_directories(base / "Logs");
    fs::create_directories(base / "exif");
    // The installation's colour profiles, which the open reads by name.
    fs::copy(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config", base / "Config", fs::copy_options::recursive);
  }
  const std::string folder = hostBase.path().string();
  const std::u16string hostFolder(folder.begin(), folder.end());
  const std::int32_t begun = PIBegin(hostFolder.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  ImaGuestSession guest(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                                 {{}, {}, korvel::GuestFolders({{'B', guestBase.path(), true}})}));
  EXPECT_EQ(begun, -20);
  ASSERT_EQ(static_cast<std::int32_t>(guest.call("PIBegin", {putWide(guest, u"B:"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), begun);

  // A camera JPEG made once by the host build, the same bytes in both folders.
  constexpr std::int32_t kWidth = 24, kHeight = 16;
  std::vector<std::uint8_t> picture(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>((i * 7 + i / 29) & 0xFF);
  const auto hostName = [&](const char *file) {
    const std::string path = (hostBase.path() / file).string();
    return std::u16string(path.begin(), path.end());
  };
  PIImageInfo made{0, 0, 0, u"Firmware 1", u"Camera X", u"none", 0};
  ASSERT_EQ(PISaveFilePlanar_8(picture.data(), kWidth, kHeight, 3, hostName("camera.jpg").c_str(), 4, 95, 300, &made), 0);
  fs::copy_file(hostBase.path() / "camera.jpg", guestBase.path() / "camera.jpg");

  // Opened: the planes and the side file alike.
  PIImageInfo opened{0, 0, 0, nullptr, nullptr, u"opened", 0};
  std::vector<std::int16_t> planes(kWidth * kHeight * 3, -1);
  ASSERT_EQ(PIFileOpenPlanar(planes.data(), hostName("camera.jpg").c_str(), &opened), 0);
  const std::uint32_t guestPlanes = guest.reserve(static_cast<std::uint32_t>(planes.size() * 2));
  EXPECT_EQ(guest.call("PIFileOpenPlanar", {guestPlanes, putWide(guest, u"B:\\camera.jpg"),
                                            putInfo(guest, putWide(guest, u"opened"))}),
            0u);
  const std::vector<std::uint8_t> guestBytes = guest.bytes(guestPlanes, planes.size() * 2);
  EXPECT_TRUE(std::equal(guestBytes.begin(), guestBytes.end(), reinterpret_cast<const std::uint8_t *>(planes.data())))
      << "the opened planes differ";
  const std::string side = korvel::testing::file_contents(hostBase.path() / "exif" / "opened.xml");
  EXPECT_NE(side.find("Camera X"), std::string::npos) << side;
  EXPECT_EQ(korvel::testing::file_contents(guestBase.path() / "exif" / "opened.xml"), side);

  EXPECT_EQ(guest.call("PIEnd"), 0u);
  EXPECT_EQ(PIEnd(), 0);
}

}  // namespace pi_file_guest_test
