// The slope constraint as the native library runs it: an object laid out
// field by field from the DLL's layout table in zeroed guest memory, the
// method called with the object in ECX. The emulated DLL and the host build
// give the same table, limits and flags, bit for bit, on every case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ContrastSlopeCases.h"
#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "OrvContrastAdjustCapabilityImpl.h"
#include "emu.h"
#include "ima_layout.h"

namespace orv_contrast_adjust_guest_test {

using namespace contrast_slope_cases;
using ima_guest_testing::ImaGuestSession;

const std::string kPrefix = "OrvContrastAdjustCapabilityImpl.";

template <class T>
std::vector<std::uint8_t> bytesOf(const T *values, std::size_t count) {
  std::vector<std::uint8_t> bytes(count * sizeof(T));
  std::memcpy(bytes.data(), values, bytes.size());
  return bytes;
}

class GuestContrast {
 public:
  GuestContrast() : layout_(korvel::ImaLayout::read(guest_.session())) {}

  std::uint32_t at(const std::string &field) const { return layout_.at(kPrefix + field); }
  ImaGuestSession &guest() { return guest_; }
  const korvel::ImaLayout &layout() const { return layout_; }

  // A zeroed object with the record's fields written where the table says.
  std::uint32_t object(const OrvContrastAdjustParams &p) {
    const std::uint32_t object = guest_.reserve(at("size"));
    put(object, "maxValue", &p.maxValue, 1);
    put(object, "lutSize", &p.lutSize, 1);
    put(object, "aLowerMinSlope", p.aLowerMinSlope, 16);
    put(object, "aLowerMaxSlope", p.aLowerMaxSlope, 16);
    put(object, "aUpperMinSlope", p.aUpperMinSlope, 16);
    put(object, "aUpperMaxSlope", p.aUpperMaxSlope, 16);
    put(object, "csGranularity", &p.csGranularity, 1);
    put(object, "csNSamples", &p.csNSamples, 1);
    put(object, "csLowerIndex", &p.csLowerIndex, 1);
    put(object, "csFixedIndex", &p.csFixedIndex, 1);
    put(object, "csUpperIndex", &p.csUpperIndex, 1);
    return object;
  }

  // The four limits and the four flags as the routine left them.
  std::vector<std::uint8_t> results(std::uint32_t object) {
    std::vector<std::uint8_t> bytes = guest_.bytes(object + at("lowerMinSlopeLimit"), 4);
    for (const char *field : {"lowerMaxSlopeLimit", "upperMinSlopeLimit", "upperMaxSlopeLimit"}) {
      const std::vector<std::uint8_t> more = guest_.bytes(object + at(field), 4);
      bytes.insert(bytes.end(), more.begin(), more.end());
    }
    for (const char *field : {"bWasLowerLimitMinReached", "bWasLowerLimitMaxReached", "bWasUpperMinLimitReached",
                              "bWasUpperMaxLimitReached"}) {
      bytes.push_back(guest_.bytes(object + at(field), 1)[0]);
    }
    return bytes;
  }

 private:
  template <class T>
  void put(std::uint32_t object, const char *field, const T *values, std::size_t count) {
    korvel::emu_write_bytes(guest_.session(), object + at(field), bytesOf(values, count));
  }

  ImaGuestSession guest_;
  korvel::ImaLayout layout_;
};

std::vector<std::uint8_t> hostResults(const OrvContrastAdjustResults &r) {
  std::vector<std::uint8_t> bytes;
  for (const float *limit : {&r.lowerMinSlopeLimit, &r.lowerMaxSlopeLimit, &r.upperMinSlopeLimit,
                             &r.upperMaxSlopeLimit}) {
    const std::vector<std::uint8_t> more = bytesOf(limit, 1);
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  for (bool flag : {r.bWasLowerLimitMinReached, r.bWasLowerLimitMaxReached, r.bWasUpperMinLimitReached,
                    r.bWasUpperMaxLimitReached})
    bytes.push_back(flag ? 1 : 0);
  return bytes;
}

// The DLL's layout table places every field the routine touches at the
// offset of its calling contract: the object a caller lays out with these
// numbers is the one the routine reads.
TEST(OrvContrastAdjustGuest, TheLayoutTableHoldsTheContractsOffsets) {
  GuestContrast contrast;
  const std::pair<const char *, std::uint32_t> offsets[] = {
      {"maxValue", 0x46},
      {"lutSize", 0x48},
      {"aLowerMinSlope", 0x7C},
      {"aLowerMaxSlope", 0xBC},
      {"aUpperMinSlope", 0xFC},
      {"aUpperMaxSlope", 0x13C},
      {"csGranularity", 0x17C},
      {"csNSamples", 0x180},
      {"csLowerIndex", 0x184},
      {"csFixedIndex", 0x186},
      {"csUpperIndex", 0x188},
      {"lowerMinSlopeLimit", 0x198},
      {"lowerMaxSlopeLimit", 0x19C},
      {"upperMinSlopeLimit", 0x1A0},
      {"upperMaxSlopeLimit", 0x1A4},
      {"bWasLowerLimitMinReached", 0x1A8},
      {"bWasLowerLimitMaxReached", 0x1A9},
      {"bWasUpperMinLimitReached", 0x1AA},
      {"bWasUpperMaxLimitReached", 0x1AB},
  };
  for (const auto &[field, offset] : offsets) EXPECT_EQ(contrast.at(field), offset) << field;
  EXPECT_GE(contrast.at("size"), 0x1ACu);
  // The no-error cell reads 0 in a freshly mapped image.
  EXPECT_EQ(contrast.guest().word(contrast.layout().at("orvNoError.address")), 0u);
}

TEST(OrvContrastAdjustGuest, SameTableLimitsAndFlagsAsTheHostBuild) {
  GuestContrast contrast;
  ImaGuestSession &guest = contrast.guest();
  const std::uint32_t noError = guest.word(contrast.layout().at("orvNoError.address"));
  const std::uint32_t entry = korvel::emu_export_address(guest.session(), "OrvContrastAdjustConstrainSlope");
  for (const SlopeCase &c : slopeCases()) {
    OrvContrastAdjustParams params;
    c.setup(params);
    const std::vector<std::int16_t> in = tableOf(c.input);

    OrvContrastAdjustCapabilityImpl host(params);
    std::vector<std::int16_t> hostOut(kEntries, 77);
    // A raw cell, as the native library passes it.
    alignas(OrvErrorPtr) unsigned char cell[sizeof(OrvErrorPtr)];
    std::memset(cell, 0xEE, sizeof cell);
    auto *hostSlot = reinterpret_cast<OrvErrorPtr *>(cell);
    OrvErrorPtr *answered = OrvContrastAdjustConstrainSlope(&host, hostSlot, c.userContrast, c.aggressiveness,
                                                            in.data(), hostOut.data());
    EXPECT_EQ(answered, hostSlot) << c.what;
    EXPECT_TRUE(answered->isNull()) << c.what;
    answered->~OrvErrorPtr();

    const std::uint32_t mark = guest.session().heap_top;
    const std::uint32_t object = contrast.object(params);
    const std::uint32_t slot = guest.put(std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE, 0xEE}.data(), 4);
    const std::uint32_t inLut = guest.put(in.data(), 2 * kEntries);
    const std::uint32_t outLut = guest.put(std::vector<std::int16_t>(kEntries, 77).data(), 2 * kEntries);
    std::vector<std::uint8_t> before = guest.bytes(object, contrast.at("size"));
    korvel::emu_write_reg(guest.session(), UC_X86_REG_ECX, object);
    const std::uint32_t eax =
        korvel::emu_call(guest.session(), entry,
                         {slot, static_cast<std::uint32_t>(c.userContrast),
                          static_cast<std::uint32_t>(c.aggressiveness), inLut, outLut});
    // The method popped its five words and answered the slot.
    EXPECT_EQ(korvel::emu_read_reg(guest.session(), UC_X86_REG_ESP),
              korvel::emu_layout::kStackTop - korvel::emu_layout::kFrameGap)
        << c.what;
    EXPECT_EQ(eax, slot) << c.what;
    EXPECT_EQ(guest.word(slot), noError) << c.what;

    EXPECT_EQ(guest.bytes(outLut, 2 * kEntries), bytesOf(hostOut.data(), kEntries)) << c.what;
    EXPECT_EQ(contrast.results(object), hostResults(host.m_results)) << c.what;
    // Every byte of the object but the limits and flags is as it was.
    std::vector<std::uint8_t> after = guest.bytes(object, contrast.at("size"));
    const std::uint32_t limits = contrast.at("lowerMinSlopeLimit");
    for (std::uint32_t k = limits; k < limits + 20; ++k) before[k] = after[k] = 0;
    EXPECT_EQ(after, before) << c.what;
    guest.session().heap_top = mark;
  }
}

}  // namespace orv_contrast_adjust_guest_test
