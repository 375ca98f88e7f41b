// The file exports as the 32-bit DLL runs them, beside the host build: the
// type codes the save refuses, a TIFF saved into a folder granted to the
// emulated process, a camera JPEG opened with its side file written and
// saved again as an Exif JPEG carrying that side file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "PIFileExports.h"
#include "emu.h"
#include "PIExports.h"
#include "embeddedProfileJpeg.h"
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
std::uint32_t putInfo(ImaGuestSession &guest, std::uint32_t sideFileName, std::uint32_t software = 0,
                      std::uint32_t model = 0) {
  std::uint8_t record[24] = {};
  const std::uint32_t words[3] = {software, model, sideFileName};
  for (int w = 0; w < 3; ++w)
    for (int i = 0; i < 4; ++i) record[8 + 4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
  return guest.put(record, sizeof record);
}

// Whether an Exif date text "YYYY:MM:DD HH:MM:SS" starts at `at`.
bool dateTextAt(const std::string &bytes, std::size_t at) {
  static const std::string shape = "dddd:dd:dd dd:dd:dd";
  if (at + shape.size() > bytes.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(bytes[at + i])) : bytes[at + i] != shape[i])
      return false;
  return true;
}

// The save dates its items with the clock of each side, which may have
// turned a second between the two: a date text at the same place in both
// files is masked in both, everything else must match.
void maskDatesAtTheSamePlaces(std::string &a, std::string &b) {
  for (std::size_t at = 0; at < a.size() && at < b.size(); ++at)
    if (dateTextAt(a, at) && dateTextAt(b, at)) {
      a.replace(at, 19, 19, '#');
      b.replace(at, 19, 19, '#');
    }
}

TEST(PIFileGuest, CameraJpegOpenedAndSavedWithItsSideFileHasTheHostBuildsBytes) {
  namespace fs = std::filesystem;
  korvel::testing::TempDir hostBase, guestBase, guestTemporary;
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
                                                 {{}, {}, korvel::GuestFolders({{'B', guestBase.path(), true},
                                                                                {'T', guestTemporary.path(), true, true}})}));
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

  // Saved again as an Exif JPEG that carries the side file's groups; the
  // writer's temporary main image goes to the process's temporary folder.
  PIImageInfo again{0, 0, 0, u"Host 2", u"Camera Y", u"opened", 0};
  ASSERT_EQ(PISaveFilePlanar_8(picture.data(), kWidth, kHeight, 3, hostName("again.jpg").c_str(), 4, 90, 300, &again), 0);
  EXPECT_EQ(guest.call("PISaveFilePlanar_8",
                       {guest.put(picture.data(), picture.size()), kWidth, kHeight, 3, putWide(guest, u"B:\\again.jpg"),
                        4, 90, 300,
                        putInfo(guest, putWide(guest, u"opened"), putWide(guest, u"Host 2"), putWide(guest, u"Camera Y"))}),
            0u);
  std::string hostSaved = korvel::testing::file_contents(hostBase.path() / "again.jpg");
  std::string guestSaved = korvel::testing::file_contents(guestBase.path() / "again.jpg");
  EXPECT_NE(hostSaved.find("Camera Y"), std::string::npos);
  for (const fs::path &base : {hostBase.path(), guestBase.path()})
    for (const fs::directory_entry &log : fs::directory_iterator(base / "Logs"))
      EXPECT_EQ(korvel::testing::file_contents(log.path()).find("opened.xml (its groups are not carried over)"), std::string::npos)
          << korvel::testing::file_contents(log.path());
  maskDatesAtTheSamePlaces(hostSaved, guestSaved);
  EXPECT_EQ(guestSaved.size(), hostSaved.size());
  EXPECT_TRUE(guestSaved == hostSaved) << "the Exif JPEGs differ";
  EXPECT_TRUE(fs::is_empty(guestTemporary.path())) << "the writer's temporary folder is removed";

  EXPECT_EQ(guest.call("PIEnd"), 0u);
  EXPECT_EQ(PIEnd(), 0);
}

// The wide-gamut decision of an open before Exif 2.21 rests on the embedded
// profile alone: sRGB and a narrower profile take no wide-gamut step, Adobe
// RGB and ROMM do (the host suite shows which), and the DLL decides as the
// host build does, so the planes of each are the host build's.
TEST(PIFileGuest, EmbeddedProfilesDecideTheWideGamutStepAsInTheHostBuild) {
  namespace fs = std::filesystem;
  korvel::testing::TempDir hostBase, guestBase;
  for (const fs::path &base : {hostBase.path(), guestBase.path()}) {
    fs::create_directories(base / "Logs");
    fs::create_directories(base / "exif");
    fs::copy(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config", base / "Config", fs::copy_options::recursive);
  }
  const std::string folder = hostBase.path().string();
  const std::u16string hostFolder(folder.begin(), folder.end());
  const std::int32_t begun = PIBegin(hostFolder.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  ImaGuestSession guest(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                                 {{}, {}, korvel::GuestFolders({{'B', guestBase.path(), true}})}));
  ASSERT_EQ(static_cast<std::int32_t>(guest.call("PIBegin", {putWide(guest, u"B:"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), begun);

  constexpr std::int32_t kWidth = 20, kHeight = 12;
  std::vector<std::uint8_t> picture(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>((i * 11 + i / 17) & 0xFF);
  const std::string plainPath = (hostBase.path() / "plain.jpg").string();
  PIImageInfo scan{1, 0, 0, u"S", u"M", nullptr, 0};
  ASSERT_EQ(PISaveFilePlanar_8(picture.data(), kWidth, kHeight, 3, std::u16string(plainPath.begin(), plainPath.end()).c_str(),
                               4, 95, 300, &scan), 0);
  const std::string plain = korvel::testing::file_contents(plainPath);
  const fs::path installed = hostBase.path() / "Config" / "ColorCorrection";
  struct Case {
    const char *name;
    std::string profile;
  };
  const Case cases[] = {{"sRGB.pf", korvel::testing::file_contents(installed / "sRGB.pf")},
                        {"AdobeGamut.pf", korvel::testing::file_contents(installed / "AdobeGamut.pf")},
                        {"Romm.pf", korvel::testing::file_contents(installed / "Romm.pf")},
                        {"narrow", embedded_profile_jpeg::narrowProfile()}};
  std::vector<std::vector<std::int16_t>> opened;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = embedded_profile_jpeg::withEmbeddedProfile(plain, c.profile);
    for (const fs::path &base : {hostBase.path(), guestBase.path()}) {
      std::ofstream out(base / "embedded.jpg", std::ios::binary | std::ios::trunc);
      out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    const std::string hostPath = (hostBase.path() / "embedded.jpg").string();
    PIImageInfo info{0, 0, 0, nullptr, nullptr, u"embedded", 0};
    std::vector<std::int16_t> planes(kWidth * kHeight * 3, -1);
    ASSERT_EQ(PIFileOpenPlanar(planes.data(), std::u16string(hostPath.begin(), hostPath.end()).c_str(), &info), 0);
    const std::uint32_t guestPlanes = guest.reserve(static_cast<std::uint32_t>(planes.size() * 2));
    ASSERT_EQ(guest.call("PIFileOpenPlanar", {guestPlanes, putWide(guest, u"B:\\embedded.jpg"),
                                              putInfo(guest, putWide(guest, u"embedded"))}),
              0u);
    const std::vector<std::uint8_t> guestBytes = guest.bytes(guestPlanes, planes.size() * 2);
    EXPECT_TRUE(std::equal(guestBytes.begin(), guestBytes.end(), reinterpret_cast<const std::uint8_t *>(planes.data())))
        << "the opened planes differ";
    opened.push_back(planes);
  }
  // Each profile gives its own planes: none of the four is taken for another.
  for (std::size_t i = 0; i < opened.size(); ++i)
    for (std::size_t j = i + 1; j < opened.size(); ++j) EXPECT_NE(opened[i], opened[j]) << cases[i].name << " " << cases[j].name;

  EXPECT_EQ(guest.call("PIEnd"), 0u);
  EXPECT_EQ(PIEnd(), 0);
}

}  // namespace pi_file_guest_test
