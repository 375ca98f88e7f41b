// The emulated sessions run no threads, but the DLL carries the thread
// objects and the per-thread counter with their system imports, so a render
// thread built on them links in the 32-bit build as it does on the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "pe.h"

namespace drosk_thread_link_test {

TEST(DroskThreadLink, TheDllImportsTheThreadAndSlotFunctions) {
  std::set<std::string> imported;
  for (const korvel::PeImport &entry : korvel::pe_load_dll(KORVEL_IMAU_TEST_DLL).imports) imported.insert(entry.name);
  for (const char *name : {"CreateThread", "SetThreadPriority", "WaitForSingleObject", "GetExitCodeThread",
                           "CloseHandle", "TlsAlloc", "TlsFree", "TlsGetValue", "TlsSetValue"})
    EXPECT_EQ(imported.count(name), 1u) << name;
}

TEST(DroskThreadLink, TheDllHoldsTheThreadCode) {
  const std::filesystem::path map = std::filesystem::path(KORVEL_IMAU_TEST_DLL).replace_extension(".map");
  std::ifstream in(map);
  ASSERT_TRUE(in) << map;
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // A function placed in the image shows as its address and its name.
  for (const char *name : {R"(DroskThread<DroskMutex>::start\(\))", R"(DroskThread<DroskMutex>::setPriority\(int\))",
                           R"(DroskTLSCounter::get\(\) const)", R"(DroskTLSCounter::set\(int\))",
                           R"(waitForThread\(unsigned int\))"})
    EXPECT_TRUE(std::regex_search(all, std::regex(std::string(R"(0x1[0-9a-f]{7} +)") + name))) << name;
}

}  // namespace drosk_thread_link_test
