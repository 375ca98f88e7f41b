// The file exports as the 32-bit DLL runs them, beside the host build, on
// what the emulated processor can reach without a file system: the type
// codes the save refuses, and names that lead to no file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "PIFileExports.h"
#include "emu.h"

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

}  // namespace pi_file_guest_test
