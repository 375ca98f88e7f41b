// The colour-management imports of the imaging library's emulated process,
// called as the library calls them, beside the host build of the same
// library on the same inputs: statuses, records, samples and table forms
// alike, and no host object or file reached that the session was not given.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "TamsorCms.h"
#include "ima_import_calls.h"

namespace korvel {
namespace {

constexpr std::uint32_t kBadContext = 1, kFileNotOpened = 3, kBadXform = 7;

class GuestColour : public ImportCalls {
 protected:
  GuestColour() : ImportCalls(GuestFolders({{'R', KORVEL_SHIPPED_ORVANE, false}})) {}

  std::uint32_t jx(const std::string &name, const std::vector<std::uint32_t> &words) { return call(name, words); }
  // A guest layout record over guest samples.
  std::uint32_t layout(const JxImageLayout &host, const std::vector<std::uint32_t> &channels) {
    std::vector<std::uint32_t> words = {static_cast<std::uint32_t>(host.sampleCode), static_cast<std::uint32_t>(host.columns),
                                        static_cast<std::uint32_t>(host.rows), static_cast<std::uint32_t>(host.pixelStride),
                                        static_cast<std::uint32_t>(host.lineStride), static_cast<std::uint32_t>(host.channels)};
    words.resize(16, 0);
    std::copy(channels.begin(), channels.end(), words.begin() + 6);
    std::vector<std::uint8_t> record(64);
    std::memcpy(record.data(), words.data(), 64);
    return block(record);
  }
};

// Five by three pixels of 8-bit RGB, interleaved.
std::vector<std::uint8_t> colour_picture() {
  std::vector<std::uint8_t> samples(5 * 3 * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37 % 256);
  return samples;
}

// A profile from the granted folder, its transform's description, an
// evaluation from interleaved 8-bit samples into 16-bit planes, then the
// transform's table form made into a transform again and evaluated, all
// beside the host.
TEST_F(GuestColour, ProfileTransformEvaluationAndTableFormAsTheHost) {
  const std::string profile_name = "deRender/sRGB-to-ERIMM.icc";
  // Host.
  JxHandle context = 0, profile = 0, xform = 0, rebuilt = 0;
  ASSERT_EQ(JxInitialize(&context, 0, 0), 0);
  ASSERT_EQ(JxProfileLoadProfile(context, (std::string(KORVEL_SHIPPED_ORVANE) + "/" + profile_name).c_str(), 0, &profile), 0);
  ASSERT_EQ(JxXformGet(profile, 0, 1, &xform), 0);
  JxXformDesc desc{};
  ASSERT_EQ(JxXformGetDesc(xform, &desc), 0);
  std::vector<std::uint8_t> in = colour_picture();
  std::vector<std::uint16_t> host_planes[2] = {std::vector<std::uint16_t>(3 * 15), std::vector<std::uint16_t>(3 * 15)};
  const JxImageLayout in_layout = {JxSample8, 5, 3, 3, 15, 3, {in.data(), in.data() + 1, in.data() + 2}};
  JxLut lut{};
  std::uint32_t values[6] = {};
  JxXYZ white{}, black{};
  ASSERT_EQ(JxXformToLut(xform, &lut, &values[0], &values[1], &values[2], &values[3], &white, &black, &values[4], &values[5]), 0);
  ASSERT_EQ(JxXformFromLut(context, lut, values[0], values[1], values[2], values[3], white, black, values[4], values[5], &rebuilt), 0);
  JxLutFree(&lut);
  const JxHandle evaluated[2] = {xform, rebuilt};
  for (int e = 0; e < 2; ++e) {
    std::uint16_t *plane = host_planes[e].data();
    const JxImageLayout out_layout = {JxSample16, 5, 3, 2, 10, 3, {plane, plane + 15, plane + 30}};
    ASSERT_EQ(JxEvaluate(evaluated[e], &in_layout, &out_layout, nullptr, nullptr), 0);
  }
  // Guest.
  const std::uint32_t g_context = cell(), g_profile = cell(), g_xform = cell(), g_rebuilt = cell();
  ASSERT_EQ(jx("JxInitialize", {g_context, 0, 0}), 0u);
  ASSERT_EQ(jx("JxProfileLoadProfile", {word(g_context), text("R:\\deRender\\sRGB-to-ERIMM.icc"), 0, g_profile}), 0u);
  ASSERT_EQ(jx("JxXformGet", {word(g_profile), 0, 1, g_xform}), 0u);
  const std::uint32_t g_desc = emu_heap_alloc(*session_, 20);
  ASSERT_EQ(jx("JxXformGetDesc", {word(g_xform), g_desc}), 0u);
  EXPECT_EQ(bytes(g_desc, 20), std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t *>(&desc),
                                                         reinterpret_cast<std::uint8_t *>(&desc) + 20));
  const std::uint32_t g_in = block(colour_picture());
  const std::uint32_t g_in_layout = layout(in_layout, {g_in, g_in + 1, g_in + 2});
  const std::uint32_t g_lut = emu_heap_alloc(*session_, 60);
  std::vector<std::uint32_t> g_values;
  for (int v = 0; v < 8; ++v) g_values.push_back(emu_heap_alloc(*session_, 12));
  ASSERT_EQ(jx("JxXformToLut", {word(g_xform), g_lut, g_values[0], g_values[1], g_values[2], g_values[3], g_values[4],
                                g_values[5], g_values[6], g_values[7]}),
            0u);
  std::vector<std::uint32_t> from = {word(g_context)};
  for (std::uint32_t w = 0; w < 15; ++w) from.push_back(word(g_lut + 4 * w));
  for (int v = 0; v < 4; ++v) from.push_back(word(g_values[v]));
  for (int p = 4; p < 6; ++p)
    for (int w = 0; w < 3; ++w) from.push_back(word(g_values[p] + 4 * w));
  from.insert(from.end(), {word(g_values[6]), word(g_values[7]), g_rebuilt});
  for (int v = 0; v < 4; ++v) EXPECT_EQ(word(g_values[v]), values[v]) << "value " << v;
  ASSERT_EQ(jx("JxXformFromLut", from), 0u);
  EXPECT_EQ(jx("JxLutFree", {g_lut}), 0u);
  EXPECT_EQ(word(g_lut + 48), 0u);
  const std::uint32_t g_evaluated[2] = {word(g_xform), word(g_rebuilt)};
  for (int e = 0; e < 2; ++e) {
    const std::uint32_t planes = emu_heap_alloc(*session_, 90);
    const JxImageLayout out_layout = {JxSample16, 5, 3, 2, 10, 3, {}};
    ASSERT_EQ(jx("JxEvaluate", {g_evaluated[e], g_in_layout, layout(out_layout, {planes, planes + 30, planes + 60}), 0, 0}), 0u);
    const std::vector<std::uint8_t> got = bytes(planes, 90);
    EXPECT_EQ(std::memcmp(got.data(), host_planes[e].data(), 90), 0) << "transform " << e;
  }
  // Freed handles are gone for the guest as for the host.
  EXPECT_EQ(jx("JxXformFree", {g_rebuilt}), 0u);
  EXPECT_EQ(word(g_rebuilt), 0u);
  EXPECT_EQ(jx("JxXformGetChannels", {g_evaluated[1], cell(), cell()}), kBadXform);
  for (JxHandle *handle : {&rebuilt, &xform}) JxXformFree(handle);
  JxProfileFree(&profile);
  JxTerminate(&context);
}

// Names outside the granted folder reach no file; handles the session did
// not make reach no host object, which stays usable by its owner.
TEST_F(GuestColour, NoFileOrHandleBeyondTheSession) {
  const std::uint32_t context = cell();
  ASSERT_EQ(jx("JxInitialize", {context, 0, 0}), 0u);
  const std::string absolute = std::string(KORVEL_SHIPPED_ORVANE) + "/deRender/sRGB-to-ERIMM.icc";
  for (const std::string &name : {std::string("R:\\..\\orvane\\deRender\\sRGB-to-ERIMM.icc"), absolute,
                                  std::string("C:\\Windows\\sRGB.icc"), std::string("deRender\\sRGB-to-ERIMM.icc"),
                                  std::string("R:\\deRender\\missing.icc")}) {
    const std::uint32_t profile = cell(0xABCD);
    EXPECT_EQ(jx("JxProfileLoadProfile", {word(context), text(name), 0, profile}), kFileNotOpened) << name;
    EXPECT_EQ(word(profile), 0u) << name;
  }
  JxHandle host_context = 0, host_profile = 0, host_xform = 0;
  ASSERT_EQ(JxInitialize(&host_context, 0, 0), 0);
  ASSERT_EQ(JxProfileLoadProfile(host_context, absolute.c_str(), 0, &host_profile), 0);
  ASSERT_EQ(JxXformGet(host_profile, 0, 1, &host_xform), 0);
  EXPECT_EQ(jx("JxInitThread", {host_context, 0, 0}), kBadContext);
  const std::uint32_t taken = cell(host_xform);
  EXPECT_EQ(jx("JxXformFree", {taken}), kBadXform);
  EXPECT_EQ(word(taken), host_xform);
  std::int32_t in = 0, out = 0;
  EXPECT_EQ(JxXformGetChannels(host_xform, &in, &out), 0);
  EXPECT_EQ(in, 3);
  JxXformFree(&host_xform);
  JxProfileFree(&host_profile);
  JxTerminate(&host_context);
}

TEST_F(GuestColour, ErrorTextCutToTheBuffer) {
  const std::uint32_t buffer = emu_heap_alloc(*session_, 64);
  for (const std::int32_t size : {1, 17, 64}) {
    char host[64] = {};
    ASSERT_EQ(JxGetErrorText(7, size, host), 0);
    ASSERT_EQ(jx("JxGetErrorText", {7, static_cast<std::uint32_t>(size), buffer}), 0u);
    EXPECT_EQ(emu_read_text(*session_, buffer), std::string(host)) << size;
  }
  EXPECT_EQ(jx("JxGetErrorText", {7, 0, buffer}), 2u);
}

}  // namespace
}  // namespace korvel
