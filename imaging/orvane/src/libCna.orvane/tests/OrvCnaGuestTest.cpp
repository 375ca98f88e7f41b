// The CNA analysis core gives the same bytes in the host build and in the
// emulated DLL on the same frames; the arrays of the emulated object end at
// unmapped pages, so a write past any of them stops the call.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CnaFrames.h"
#include "ImaGuardedBlocks.h"
#include "ImaGuestSession.h"
#include "OrvCnaCapabilityImpl.h"
#include "emu.h"
#include "ima_layout.h"
#include "orvNoError.h"

namespace orv_cna_guest_test {

using namespace cna_testing;
using ima_guest_testing::ImaGuardedBlocks;
using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;

// Copies the object representation of n values, so two arrays compare bit for bit, floats
// included, with no tolerance. The guard skips memcpy for n = 0, where an empty vector may hand
// out a null pointer.
template <class T>
Bytes bytesOf(const T *values, std::size_t n) {
  Bytes bytes(n * sizeof(T));
  if (n != 0) std::memcpy(bytes.data(), values, bytes.size());
  return bytes;
}

// One set of settings and one frame to run on both builds. `change` is a plain function pointer,
// so the lambdas given for it may not capture anything.
struct AnalysisCase {
  const char *name;
  std::int32_t width, height;
  bool textured, colour;
  void (*change)(OrvCnaParams &);
};

class OrvCnaAnalysisGuest : public ::testing::TestWithParam<AnalysisCase> {};

// Runs the host build first and takes its results as the expectation, then assembles the same
// object by hand in guest memory, calls the DLL's analysis on it and compares memory. `r` refers
// into `host`, which must outlive the comparisons.
TEST_P(OrvCnaAnalysisGuest, MatchesTheHostBuild) {
  const AnalysisCase &c = GetParam();
  OrvCnaParams params = OrvCnaParams::cleared();
  c.change(params);
  CnaFrame frame = c.textured ? texturedFrame(c.width, c.height, c.colour) : flatFrame(c.width, c.height);

  OrvCnaCapabilityImpl host(params);
  OrvErrorPtr error;
  host.allocateMemory(error, c.width, c.height);
  ASSERT_EQ(error, orvNoError);
  const OrvImageData image = frame.record();
  host.runAnalysis(error, image);
  ASSERT_EQ(error, orvNoError);
  const OrvCnaResults &r = host.results;

  ImaGuestSession guest;
  korvel::EmuSession &session = guest.session();
  const korvel::ImaLayout layout = korvel::ImaLayout::read(session);
  const auto field = [&](const char *name) { return layout.at(std::string("OrvCnaCapabilityImpl.") + name); };
  ImaGuardedBlocks blocks(session);
  // No constructor is called in the guest: the parameters, array pointers and result fields the
  // test relies on are written one by one at the offsets the layout gives.
  const std::uint32_t object = blocks.make(layout.at("OrvCnaCapabilityImpl.size"));
  korvel::emu_write_bytes(session, object + field("params"), bytesOf(&params, 1));
  const auto word = [&](const char *name, std::uint32_t value) {
    korvel::emu_write_bytes(session, object + field(name), bytesOf(&value, 1));
  };
  const std::uint32_t pixels = static_cast<std::uint32_t>(c.width * c.height);
  const std::uint32_t N = static_cast<std::uint32_t>(params.histSize);
  // With the default 5000 bins in buckets of 10 this gives 500 coarse bins; the case with buckets
  // of 8 gives 625.
  const std::uint32_t nB = N / static_cast<std::uint32_t>(params.bucketSize);
  // The stage's sizes: the blur buffers at 64 KB whatever the settings.
  const struct {
    const char *name;
    std::uint32_t bytes;
  } arrays[] = {{"lumImage", 2 * pixels},   {"LuminanceHist", 4 * N}, {"lapImage", 2 * pixels},
                {"EdgeHist", 4 * N},        {"smoothBuffer", 65536},  {"kernel", 65536},
                {"fitBuffer", 65536},       {"intWork", 4 * N},       {"coarseHist", 4 * nB},
                {"toneWork", 4 * N},        {"inputDensity", 4 * N},  {"darkTarget", 4 * N},
                {"lightTarget", 4 * N},     {"ToneScaleLut", 2 * N}};
  std::map<std::string, std::uint32_t> at;
  // Stores each block's address twice: in the object's pointer field for the guest, and in `at`
  // for reading the array back afterwards.
  for (const auto &a : arrays) word(a.name, at[a.name] = blocks.make(a.bytes));
  // The results start at -1, so a count or sigma that the guest never stores shows up as a
  // difference instead of passing on leftover memory.
  word("nPixels", 0xFFFFFFFFu);
  word("threshold", 0xFFFFFFFFu);
  word("nEdgePixels", 0xFFFFFFFFu);
  const float minusOne = -1.0f;
  for (const char *name : {"darkInSigma", "lightInSigma", "darkOutSigma", "lightOutSigma", "elmoPercent"})
    korvel::emu_write_bytes(session, object + field(name), bytesOf(&minusOne, 1));
  // Six bytes a pixel, so the block ends exactly at the last sample: 54 bytes for the 3 by 3
  // frame. A read past the frame therefore meets the unmapped page too.
  const std::uint32_t samples = blocks.make(6 * pixels, bytesOf(frame.samples.data(), frame.samples.size()));
  std::uint32_t record[16] = {};
  // Only the width, the height and the guest address of the samples are filled in; the other words
  // of the image record stay zero.
  record[3] = static_cast<std::uint32_t>(c.width), record[4] = static_cast<std::uint32_t>(c.height), record[8] = samples;
  const std::uint32_t recordBlock = blocks.make(64, bytesOf(record, 16));
  // Filled with a pattern, so that the no-error value found there later must have been written by
  // the call.
  const std::uint32_t slot = blocks.make(4, Bytes{0xEE, 0xEE, 0xEE, 0xEE});

  // A member function of the 32-bit DLL takes its object in ECX. The error object is returned
  // through a hidden first argument, the slot, whose address the call hands back.
  korvel::emu_write_reg(session, UC_X86_REG_ECX, object);
  EXPECT_EQ(guest.call("OrvCnaCapabilityImplRunAnalysis", {slot, recordBlock}), slot);
  // Compared with the DLL's own no-error object, since a host pointer means nothing in the guest.
  EXPECT_EQ(guest.word(slot), guest.word(layout.at("orvNoError.address")));
  EXPECT_EQ(guest.bytes(at["ToneScaleLut"], 2 * N), bytesOf(r.ToneScaleLut, N));
  EXPECT_EQ(guest.bytes(at["LuminanceHist"], 4 * N), bytesOf(r.LuminanceHist, N));
  EXPECT_EQ(guest.bytes(at["EdgeHist"], 4 * N), bytesOf(r.EdgeHist, N));
  // lapImage, smoothBuffer, kernel and fitBuffer are guarded against overruns but their contents
  // are not compared.
  EXPECT_EQ(guest.bytes(at["lumImage"], 2 * pixels), bytesOf(r.lumImage, pixels));
  EXPECT_EQ(guest.bytes(at["intWork"], 4 * N), bytesOf(r.intWork, N));
  EXPECT_EQ(guest.bytes(at["coarseHist"], 4 * nB), bytesOf(r.coarseHist, nB));
  EXPECT_EQ(guest.bytes(at["toneWork"], 4 * N), bytesOf(r.toneWork, N));
  EXPECT_EQ(guest.bytes(at["darkTarget"], 4 * N), bytesOf(r.darkTarget, N));
  EXPECT_EQ(guest.bytes(at["lightTarget"], 4 * N), bytesOf(r.lightTarget, N));
  EXPECT_EQ(guest.bytes(at["inputDensity"], 4 * N), bytesOf(r.inputDensity, N));
  const std::int32_t scalars[] = {r.nPixels, r.threshold, r.nEdgePixels};
  const char *scalarNames[] = {"nPixels", "threshold", "nEdgePixels"};
  // Values and names are parallel lists: entry k of one belongs to entry k of the other, so both
  // must be extended together.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(guest.word(object + field(scalarNames[k])), static_cast<std::uint32_t>(scalars[k])) << scalarNames[k];
  const float sigmas[] = {r.darkInSigma, r.lightInSigma, r.darkOutSigma, r.lightOutSigma, r.elmoPercent};
  const char *sigmaNames[] = {"darkInSigma", "lightInSigma", "darkOutSigma", "lightOutSigma", "elmoPercent"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(guest.bytes(object + field(sigmaNames[k]), 4), bytesOf(&sigmas[k], 1)) << sigmaNames[k];
  EXPECT_EQ(guest.bytes(object + field("bElmoOccured"), 1)[0], r.bElmoOccured ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvCnaAnalysisGuest,
    ::testing::Values(AnalysisCase{"textured", 96, 64, true, false, [](OrvCnaParams &) {}},
                      AnalysisCase{"colourful", 80, 60, true, true, [](OrvCnaParams &p) { p.lightMeanSigma = 1.0f; }},
                      AnalysisCase{"shifted", 64, 48, true, false,
                                   [](OrvCnaParams &p) { p.redShift = 40, p.greenShift = -12, p.blueShift = 3; }},
                      AnalysisCase{"pivot moved", 96, 64, true, false, [](OrvCnaParams &p) { p.pivot = 2600; }},
                      AnalysisCase{"fine buckets", 96, 64, true, false, [](OrvCnaParams &p) { p.bucketSize = 8; }},
                      AnalysisCase{"wide blurs", 64, 64, true, false,
                                   [](OrvCnaParams &p) {
                                     // The blur buffers keep their 64 KB however wide the sigmas
                                     // are, so a kernel too long for them would run into an
                                     // unmapped page here.
                                     p.smoothingSizeFactor = 10.0f, p.maxGaussSigma = 50.0f, p.minGaussSigma = 40.0f,
                                     p.laplacianHistSmoothingSigma = 50.0f;
                                   }},
                      AnalysisCase{"flat", 32, 24, false, false, [](OrvCnaParams &) {}},
                      AnalysisCase{"smallest", 3, 3, true, false, [](OrvCnaParams &) {}}),
    [](const auto &info) {
      // The test framework accepts only letters, digits and underscores in a parameter name:
      // "pivot moved" becomes "pivot_moved". Names must also stay distinct after the change.
      std::string name = info.param.name;
      for (char &ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace orv_cna_guest_test
