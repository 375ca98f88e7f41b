// The interface's opening and closing through the emulated library beside
// the host build, on installations alike, the guest's granted as drive B::
// the same codes, the same log and the same folders made; and an
// installation with the engine's folders over the shipped parameter data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "pi_engine_install.h"
#include "PIExports.h"
#include "ima_session.h"
#include "file_contents.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The log with each build's own folder name and the clock's readings put
// in common form.
std::string comparable_log(const fs::path &base, const std::string &folder) {
  std::string text = korvel::testing::file_contents(base / "Logs" / "KorvelErrorLogPI.txt");
  for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "<base>");
  text = std::regex_replace(text, std::regex("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"), "<date>");
  return std::regex_replace(text, std::regex("\\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}"), "<time>");
}

std::vector<std::string> made_folders(const fs::path &base) {
  std::vector<std::string> names;
  for (const auto &entry : fs::recursive_directory_iterator(base))
    if (entry.is_directory()) names.push_back(fs::relative(entry.path(), base).string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Installation {
  std::string name;
  bool logs;
};

class PIBeginGuest : public ::testing::TestWithParam<Installation> {
 protected:
  void SetUp() override {
    for (const fs::path &at : {host.path(), guest.path()})
      if (GetParam().logs) fs::create_directories(at / "Logs");
  }

  korvel::testing::TempDir host, guest;
};

TEST_P(PIBeginGuest, OpensAndClosesAsTheHostBuild) {
  const std::string folder = host.path().string();
  const std::u16string wide(folder.begin(), folder.end());
  const std::int32_t host_code = PIBegin(wide.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(PIEnd(), 0);

  const auto session = ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu", {{}, {}, GuestFolders({{'B', guest.path(), true}})});
  const std::vector<std::uint8_t> name = {'B', 0, ':', 0, 0, 0};
  const std::uint32_t base = emu_heap_alloc(*session, name);
  const auto guest_code = static_cast<std::int32_t>(
      emu_call(*session, emu_export_address(*session, "PIBegin"), {base, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(emu_call(*session, emu_export_address(*session, "PIEnd"), {}), 0u);

  EXPECT_EQ(guest_code, host_code);
  EXPECT_EQ(guest_code, GetParam().logs ? -20 : -3);  // no engine folder; no log folder
  if (GetParam().logs) {
    EXPECT_EQ(comparable_log(guest.path(), "B:"), comparable_log(host.path(), folder));
  }
  EXPECT_EQ(made_folders(guest.path()), made_folders(host.path()));
}

INSTANTIATE_TEST_SUITE_P(Installations, PIBeginGuest,
                         ::testing::Values(Installation{"NoLogsFolder", false}, Installation{"NoEngineFolder", true}),
                         [](const auto &info) { return info.param.name; });

TEST(PIBeginGuestEngine, OpensOverTheShippedDataAsTheHostBuild) {
  korvel::testing::TempDir host, guest;
  pi_engine_install(host.path());
  pi_engine_install(guest.path());
  const std::string folder = host.path().string();
  const std::u16string wide(folder.begin(), folder.end());
  const std::int32_t host_code = PIBegin(wide.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(PIEnd(), 0);

  std::set<std::string> reached;
  const auto observe = [&reached](const std::string &import) { reached.insert(import); };
  const auto session =
      ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu", {observe, {}, GuestFolders({{'B', guest.path(), true}})});
  const std::vector<std::uint8_t> name = {'B', 0, ':', 0, 0, 0};
  const std::uint32_t base = emu_heap_alloc(*session, name);
  const auto guest_code = static_cast<std::int32_t>(
      emu_call(*session, emu_export_address(*session, "PIBegin"), {base, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(emu_call(*session, emu_export_address(*session, "PIEnd"), {}), 0u);
  // The colour library's context lives on a thread of its own, started by
  // the opening and ended by the closing.
  for (const char *import : {"CreateThread", "JxInitialize", "SleepConditionVariableCS", "JxTerminate"})
    EXPECT_TRUE(reached.count(import)) << import;

  EXPECT_EQ(host_code, 0) << comparable_log(host.path(), folder);
  EXPECT_EQ(guest_code, host_code);
  EXPECT_EQ(comparable_log(guest.path(), "B:"), comparable_log(host.path(), folder));
  EXPECT_EQ(made_folders(guest.path()), made_folders(host.path()));
  EXPECT_EQ(pi_written_files(guest.path()), pi_written_files(host.path()));
}

}  // namespace
}  // namespace korvel
