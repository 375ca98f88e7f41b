// The layout table: the same names in both builds, the 32-bit build's
// offsets where the native library expects them, and count words read
// through it in guest memory equal to the host build's.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "KorvelIMAuLayout.h"
#include "failure_text.h"
#include "ima_layout.h"

namespace layout_table_test {

using ima_guest_testing::ImaGuestSession;

std::map<std::string, std::uint32_t> hostLayout() {
  std::map<std::string, std::uint32_t> entries;
  for (const KorvelLayoutEntry *entry = KorvelIMAuLayout; entry->name != nullptr; ++entry)
    entries[entry->name] = entry->value;
  return entries;
}

TEST(LayoutTable, BothBuildsNameTheSameEntries) {
  ImaGuestSession guest;
  const auto guestEntries = korvel::ImaLayout::read(guest.session()).entries();
  const auto host = hostLayout();
  ASSERT_EQ(guestEntries.size(), host.size());
  for (const auto &[name, value] : host) EXPECT_EQ(guestEntries.count(name), 1u) << name;
}

TEST(LayoutTable, ThirtyTwoBitOffsets) {
  ImaGuestSession guest;
  const korvel::ImaLayout layout = korvel::ImaLayout::read(guest.session());
  EXPECT_EQ(layout.at("DroskRefCount.count"), 0u);
  EXPECT_EQ(layout.at("VDroskRefCount.count"), 4u);
  EXPECT_EQ(layout.at("count.afterVtable"), 4u);
  EXPECT_EQ(layout.at("count.afterVtableAndWord"), 8u);
  EXPECT_EQ(layout.at("count.afterDroskError"), layout.at("DroskError.size"));
  EXPECT_EQ(static_cast<std::int32_t>(layout.at("count.virtualBaseOffsetSlot")), -12);
  // The error's fields in their order after its virtual table pointer.
  const char *fields[] = {"component", "code", "line", "file", "time", "message", "valid", "refCount"};
  std::uint32_t previous = 0;
  for (const char *field : fields) {
    const std::uint32_t offset = layout.at(std::string("DroskError.") + field);
    EXPECT_GT(offset, previous) << field;
    previous = offset;
  }
  EXPECT_EQ(layout.at("DroskError.component"), 4u);
  EXPECT_LE(previous + 4, layout.at("DroskError.size"));
}

TEST(LayoutTable, EngineObjectsAndTheNoErrorCell) {
  ImaGuestSession guest;
  const korvel::ImaLayout layout = korvel::ImaLayout::read(guest.session());
  EXPECT_EQ(layout.at("OrvObject.count"), 4u);
  EXPECT_EQ(layout.at("OrvObject.status"), 8u);
  // Constant data of the freshly mapped image: an empty handle, though no
  // start-up code has run.
  const std::uint32_t cell = layout.at("orvNoError.address");
  EXPECT_NE(cell, 0u);
  EXPECT_EQ(guest.word(cell), 0u);
}

TEST(LayoutTable, SceneFieldsAndTheImageRecord) {
  ImaGuestSession guest;
  const korvel::ImaLayout layout = korvel::ImaLayout::read(guest.session());
  EXPECT_EQ(layout.at("OrvScene.body"), 12u);
  EXPECT_EQ(layout.at("OrvSceneImpl.identifier"), 12u);
  EXPECT_EQ(layout.at("OrvSceneImpl.owner"), 32u);
  // The name is a text object of the 32-bit runtime inside the body.
  EXPECT_GT(layout.at("OrvSceneImpl.name"), layout.at("OrvSceneImpl.owner"));
  EXPECT_LE(layout.at("OrvSceneImpl.name") + 24, layout.at("OrvSceneImpl.size"));
  EXPECT_EQ(layout.at("OrvImageData.size"), 36u);
}

TEST(LayoutTable, MissingEntryIsNamed) {
  ImaGuestSession guest;
  const korvel::ImaLayout layout = korvel::ImaLayout::read(guest.session());
  EXPECT_EQ(korvel::testing::failure_text([&] { layout.at("Nothing.here"); }),
            std::string(KORVEL_IMAU_TEST_DLL) + ": the layout table has no entry Nothing.here");
}

TEST(LayoutTable, OlderBuildIsToldApart) {
  ImaGuestSession current;
  ImaGuestSession older(KORVEL_IMAU_QUORIX24_TEST_DLL);
  EXPECT_EQ(korvel::ImaLayout::read(current.session()).at("build.quorix24"), 0u);
  EXPECT_EQ(korvel::ImaLayout::read(older.session()).at("build.quorix24"), 1u);
  EXPECT_EQ(hostLayout().at("build.quorix24"), 0u);
}

// ---- count words ----

constexpr const char *kFamilyEntries[] = {"count.afterVtable", "count.afterVtableAndWord", "count.afterDroskError",
                                          nullptr, "VDroskRefCount.count"};
constexpr std::uint32_t kVirtualBaseFamily = 3;

// The count word of a host object, found through the host table.
std::int32_t hostCount(std::uint32_t family, const void *object) {
  const auto layout = hostLayout();
  const auto *bytes = static_cast<const char *>(object);
  std::size_t offset = 0;
  if (family == kVirtualBaseFamily) {
    const char *vtable = *reinterpret_cast<const char *const *>(bytes);
    const auto slot = static_cast<std::int32_t>(layout.at("count.virtualBaseOffsetSlot"));
    std::ptrdiff_t base = 0;
    std::memcpy(&base, vtable + slot, sizeof base);
    offset = static_cast<std::size_t>(base) + layout.at("DroskRefCount.count");
  } else {
    offset = layout.at(kFamilyEntries[family]);
  }
  std::int32_t count = 0;
  std::memcpy(&count, bytes + offset, sizeof count);
  return count;
}

// The count word of a guest object, found through the DLL's table.
std::int32_t guestCount(ImaGuestSession &guest, const korvel::ImaLayout &layout, std::uint32_t family,
                        std::uint32_t object) {
  std::uint32_t address = 0;
  if (family == kVirtualBaseFamily) {
    const std::uint32_t vtable = guest.word(object);
    const std::uint32_t base = guest.word(vtable + layout.at("count.virtualBaseOffsetSlot"));
    address = object + base + layout.at("DroskRefCount.count");
  } else {
    address = object + layout.at(kFamilyEntries[family]);
  }
  return static_cast<std::int32_t>(guest.word(address));
}

TEST(LayoutTable, CountWordsMatchTheHostBuild) {
  ImaGuestSession guest;
  const korvel::ImaLayout layout = korvel::ImaLayout::read(guest.session());
  for (std::uint32_t family = 0; family < 5; ++family) {
    for (std::uint32_t holders : {1u, 3u}) {
      void *hostObject = nullptr;
      void *hostHandle = DroskCountFamilyHold(family, holders, &hostObject);
      ASSERT_NE(hostHandle, nullptr);
      const std::int32_t host = hostCount(family, hostObject);
      DroskCountFamilyRelease(hostHandle);

      const std::uint32_t cell = guest.reserve(4);
      const std::uint32_t guestHandle = guest.call("DroskCountFamilyHold", {family, holders, cell});
      ASSERT_NE(guestHandle, 0u);
      const std::int32_t emulated = guestCount(guest, layout, family, guest.word(cell));
      guest.call("DroskCountFamilyRelease", {guestHandle});

      EXPECT_EQ(host, static_cast<std::int32_t>(holders)) << "family " << family;
      EXPECT_EQ(emulated, host) << "family " << family;
    }
  }
  EXPECT_EQ(guest.call("DroskCountFamilyHold", {9, 1, guest.reserve(4)}), 0u);
  EXPECT_EQ(guest.call("DroskCountFamilyHold", {0, 0, guest.reserve(4)}), 0u);
}

// The runtime's own type descriptors of both builds give the bare class name.
TEST(LayoutTable, ProbeObjectsNameTheirClassOnBothBuilds) {
  ImaGuestSession guest;
  const char *names[] = {"DroskCountAfterVtable", "DroskCountAfterWord", "DroskCountAfterError",
                         "DroskCountVirtualBase", "DroskCountPolymorphic"};
  for (std::uint32_t family = 0; family < 5; ++family) {
    void *object = nullptr;
    void *handle = DroskCountFamilyHold(family, 1, &object);
    EXPECT_STREQ(DroskCountFamilyClassName(handle), names[family]);
    DroskCountFamilyRelease(handle);

    const std::uint32_t guestHandle = guest.call("DroskCountFamilyHold", {family, 1, guest.reserve(4)});
    EXPECT_EQ(guest.text(guest.call("DroskCountFamilyClassName", {guestHandle})), names[family]);
    guest.call("DroskCountFamilyRelease", {guestHandle});
  }
}

}  // namespace layout_table_test
