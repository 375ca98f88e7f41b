// The CNA stage: its parameter file rules, its refusals, and frames run in
// the emulated library against the host build of the same analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

#include "CnaFrames.h"
#include "OrvCnaCapabilityImpl.h"
#include "cna_stage.h"
#include "density.h"
#include "failure_text.h"
#include "orvNoError.h"
#include "sba_stage.h"
#include "temp_dir.h"
#include "tone_stage_files.h"

namespace korvel {
namespace cna_stage_test {

using testing::failure_text;
using testing::TempDir;

const std::filesystem::path kDll = KORVEL_IMAU_TEST_DLL;
std::string shippedText() { return tone_stage_files::shipped("cna", "orvane-cna-default-default.dpi"); }
std::string withLine(const std::string &key, const std::string &line) {
  return tone_stage_files::withLine(shippedText(), key, line);
}

AnalysisImage imageOf(const cna_testing::CnaFrame &frame) {
  AnalysisImage image(static_cast<std::size_t>(frame.height), static_cast<std::size_t>(frame.width), 3);
  for (std::size_t i = 0; i < frame.samples.size(); ++i) image.samples[i] = static_cast<std::uint16_t>(frame.samples[i]);
  return image;
}

TEST(CnaStageFile, NumbersDropTrailingDotsAndKeysAnyCase) {
  struct Case {
    const char *word;
    double value;
  } cases[] = {{"1550.", 1550.0}, {"1.5..", 1.5}, {"-2", -2.0}, {"1e3", 1000.0}};
  for (const Case &c : cases) {
    const DpiValues values = oem_dpi_parse(std::string("HistSize = ") + c.word + "\n");
    EXPECT_EQ(oem_cna_dpi_number(values, "histSize"), c.value) << c.word;
  }
  EXPECT_EQ(oem_cna_dpi_number(oem_dpi_parse("HISTSIZE = 7\n"), "histSize"), 7.0);
  EXPECT_EQ(failure_text([] { oem_cna_dpi_number(oem_dpi_parse("pivot = .\n"), "pivot"); }),
            "pivot = .: invalid float literal");
  EXPECT_EQ(failure_text([] { oem_cna_dpi_number(oem_dpi_parse("pivot = 1\n"), "histSize"); }),
            "histSize missing from the CNA .dpi");
  EXPECT_EQ(failure_text([] { oem_cna_dpi_number(oem_dpi_parse("histSize =\n"), "histSize"); }),
            "histSize missing from the CNA .dpi");
}

TEST(CnaStageFile, ConversionsSaturateAndTruncate) {
  const struct {
    double value;
    std::int16_t short_value;
    std::int32_t long_value;
  } cases[] = {{40000.0, 32767, 40000},        {-1e9, -32768, -1000000000}, {1.9, 1, 1},
               {-1.9, -1, -1},                 {1e12, 32767, 2147483647},   {-1e12, -32768, -2147483647 - 1},
               {std::nan(""), 0, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(oem_to_int16(c.value), c.short_value) << c.value;
    EXPECT_EQ(oem_to_int32(c.value), c.long_value) << c.value;
  }
  EXPECT_EQ(oem_to_float(0.1), 0.1f);
}

TEST(CnaStageFile, RecordCarriesFixedSpreadsAndAggressiveness) {
  DpiValues values = oem_dpi_parse(withLine("upperSigma", "upperSigma = 99") + "elmoAggressiveness = 2\n");
  const std::vector<std::uint8_t> record = oem_cna_params(values);
  ASSERT_EQ(record.size(), 124u);
  float upper, spread;
  std::int32_t aggressiveness;
  std::memcpy(&upper, &record[88], 4);
  std::memcpy(&spread, &record[92], 4);
  std::memcpy(&aggressiveness, &record[120], 4);
  EXPECT_EQ(upper, 0.0f);
  EXPECT_EQ(spread, 0.0f);
  EXPECT_EQ(aggressiveness, 1);
  // The shipped file reads as the library's default record, but for those
  // three, the least pivot share, none for high-key and over-exposed
  // frames, the least share of edges, tuned up for frames without a clear
  // knee, and the pivot, target spreads, gains and blur, set for
  // photographs; every byte is compared, so a tuned value in the wrong field
  // fails too.
  OrvCnaParams tuned = OrvCnaParams::cleared();
  ASSERT_NE(tuned.minPivotPercentile, 0.0f) << "the shipped share is a tuned one";
  ASSERT_NE(tuned.minLapPixelRatio, 0.3f) << "the shipped edge share is a tuned one";
  ASSERT_NE(tuned.pivot, 1800) << "the shipped pivot is a tuned one";
  tuned.upperSigma = 0.0f, tuned.sigmaSpread = 0.0f;
  tuned.minPivotPercentile = 0.0f;
  tuned.minLapPixelRatio = 0.3f;
  tuned.pivot = 1800;
  tuned.blend = 0.3f;
  tuned.darkMeanSigma = tuned.lightMeanSigma = 285.0f;
  tuned.darkMaxContrastGain = tuned.lightMaxContrastGain = 1.0f;
  std::vector<std::uint8_t> expected(124);
  std::memcpy(expected.data(), &tuned, 124);
  const std::vector<std::uint8_t> shipped = oem_cna_params(oem_dpi_parse(shippedText()));
  for (std::size_t i = 0; i < 124; ++i) EXPECT_EQ(shipped[i], expected[i]) << "byte " << i;
  DpiValues shifted = oem_dpi_parse(withLine("redShift", "redShift = 40000") + "blueShift = -1e9\n");
  const std::vector<std::uint8_t> clamped = oem_cna_params(shifted);
  EXPECT_EQ(clamped[0] | clamped[1] << 8, 0x7FFF);
  EXPECT_EQ(clamped[4] | clamped[5] << 8, 0x8000);
}

TEST(CnaStageLoad, RefusesGeometryItCannotHold) {
  TempDir dir;
  const struct {
    const char *line;
    const char *message;
  } cases[] = {
      {"bucketSize = 3", "CNA histSize 5000 / bucketSize 3 not supported"},
      {"bucketSize = 0", "CNA histSize 5000 / bucketSize 0 not supported"},
      {"bucketSize = -10", "CNA histSize 5000 / bucketSize -10 not supported"},
      {"histSize = 4096", "CNA histSize 4096 / bucketSize 10 not supported"},
      {"", "bucketSize missing from the CNA .dpi"},
  };
  for (const auto &c : cases) {
    const std::string key = std::string(c.line).empty() ? "bucketSize" : std::string(c.line).substr(0, std::string(c.line).find(' '));
    const auto path = dir.write("cna.dpi", withLine(key, c.line));
    // The file is read before the library: a missing library is not reached.
    EXPECT_EQ(failure_text([&] { oem_cna_load("/no/such.dll", path, 100); }), c.message) << c.line;
  }
  EXPECT_EQ(failure_text([&] { oem_cna_load(kDll, dir / "missing.dpi", 100); }),
            (dir / "missing.dpi").string() + ": No such file or directory");
}

class CnaStageFrames : public ::testing::Test {
 protected:
  void load(const std::string &text, std::size_t capacity) {
    dpi = dir.write("cna.dpi", text);
    stage = oem_cna_load(kDll, dpi, capacity);
  }

  // The host build's analysis of the same frame with the same record.
  std::unique_ptr<OrvCnaCapabilityImpl> host(const std::string &text, cna_testing::CnaFrame &frame,
                                             const PackedBalance &shifts) {
    const std::vector<std::uint8_t> record = oem_cna_params(oem_dpi_parse(text));
    OrvCnaParams params;
    std::memcpy(&params, record.data(), sizeof params);
    params.redShift = shifts[0], params.greenShift = shifts[1], params.blueShift = shifts[2];
    auto impl = std::make_unique<OrvCnaCapabilityImpl>(params);
    OrvErrorPtr error;
    impl->allocateMemory(error, frame.width, frame.height);
    EXPECT_EQ(error, orvNoError);
    const OrvImageData image = frame.record();
    impl->runAnalysis(error, image);
    return impl;
  }

  TempDir dir;
  std::filesystem::path dpi;
  CnaStage stage;
};

TEST_F(CnaStageFrames, FramesMatchTheHostBuild) {
  load(shippedText(), 96 * 64);
  const struct {
    cna_testing::CnaFrame frame;
    PackedBalance shifts;
  } cases[] = {{cna_testing::texturedFrame(96, 64), {0, 0, 0}},
               {cna_testing::texturedFrame(80, 60, true), {25, -40, 7}},
               {cna_testing::texturedFrame(40, 30), {-300, 0, 0}}};
  for (auto c : cases) {
    const std::vector<std::uint16_t> table = oem_cna_analyze(*stage, imageOf(c.frame), c.shifts);
    const auto impl = host(shippedText(), c.frame, c.shifts);
    ASSERT_EQ(table.size(), 4096u);
    for (std::size_t i = 0; i < 4096; ++i)
      ASSERT_EQ(table[i], static_cast<std::uint16_t>(impl->results.ToneScaleLut[i])) << i;
    const CnaHistograms histograms = oem_cna_read_histograms(*stage);
    ASSERT_EQ(histograms.luminance.size(), 5000u);
    ASSERT_EQ(histograms.edges.size(), 5000u);
    for (std::size_t i = 0; i < 5000; ++i) {
      ASSERT_EQ(histograms.luminance[i], static_cast<std::uint32_t>(impl->results.LuminanceHist[i])) << i;
      ASSERT_EQ(histograms.edges[i], static_cast<std::uint32_t>(impl->results.EdgeHist[i])) << i;
    }
    EXPECT_EQ(oem_cna_read_flag(*stage), impl->results.bElmoOccured);
    const CnaRecord record = oem_cna_result(*stage);
    EXPECT_EQ(record.curve, table);
    EXPECT_EQ(record.histogram, std::vector<std::uint32_t>(histograms.luminance.begin(), histograms.luminance.begin() + 4096));
    EXPECT_EQ(record.analysis.edges, histograms.edges);
  }
}

TEST_F(CnaStageFrames, PictureSizesOutsideTheRangeAreRefusedAndTheStageGoesOn) {
  load(shippedText(), 12 * 10);
  const struct {
    std::size_t rows, columns;
    const char *message;
  } cases[] = {{2, 10, "CNA picture 10x2 out of range"},
               {10, 2, "CNA picture 2x10 out of range"},
               {11, 11, "CNA picture 11x11 out of range"},
               {3, 3, "(no failure)"},
               {10, 12, "(no failure)"}};
  for (const auto &c : cases) {
    AnalysisImage image(c.rows, c.columns, 3);
    for (std::size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<std::uint16_t>(900 + (i * 7) % 300);
    EXPECT_EQ(failure_text([&] { oem_cna_analyze(*stage, image, {0, 0, 0}); }), c.message) << c.rows << "x" << c.columns;
  }
}

// A scene of a dark ramp under a few bright and mid patches, as a frame of
// `rows` × `columns` samples of scan counts whose every sample carries the
// same uniform noise whatever the frame's size (as a sensor's does): the
// edges are the patches' borders, the noise the Laplacian's knee.
std::vector<std::uint16_t> noisySceneFrame(std::size_t rows, std::size_t columns) {
  std::vector<std::uint16_t> samples(rows * columns * 3);
  for (std::size_t y = 0; y < rows; ++y) {
    for (std::size_t x = 0; x < columns; ++x) {
      const double u = (x + 0.5) / columns, v = (y + 0.5) / rows;
      double level = 0.2 + 0.25 * u;  // log exposure, 1 at the brightest patch
      for (int p = 0; p < 6; ++p) {
        const double left = 0.1 + 0.14 * p, top = p % 2 == 0 ? 0.2 : 0.55;
        if (u >= left && u < left + 0.1 && v >= top && v < top + 0.25) level = 0.35 + 0.13 * p;
      }
      const double counts = 60000.0 * std::pow(0.012, level);  // a negative: more scene light, fewer counts
      for (std::size_t c = 0; c < 3; ++c) {
        std::uint32_t h = static_cast<std::uint32_t>((y * 7919 + x) * 3 + c) * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        const double noise = 900.0 * (static_cast<double>(h) / 4294967295.0 - 0.5);
        samples[(y * columns + x) * 3 + c] = static_cast<std::uint16_t>(counts + noise);
      }
    }
  }
  return samples;
}

TEST_F(CnaStageFrames, OneSceneAtTwoFrameSizesGivesLikeToneScales) {
  load(shippedText(), kSbaImageRows * kSbaImageColumns);
  const DensityTable density = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  struct Analysis {
    std::vector<std::uint16_t> table;
    std::size_t darkest = 0, brightest = 0;
  };
  struct Size {
    std::size_t rows, columns;
  };
  const auto analyse = [&](Size size, std::size_t window) {
    const std::vector<std::uint16_t> samples = noisySceneFrame(size.rows, size.columns);
    const auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), size.rows, size.columns, 3);
    Analysis a;
    a.table = oem_cna_analyze(
        *stage, oem_sba_frame_image(frame, polynomial, density, kSbaImageRows, kSbaImageColumns, window), {0, 0, 0});
    // The luminance between the darkest and the brightest hundredth of the
    // interior, where the noise's extremes do not decide the range.
    const std::vector<std::uint32_t> luminance = oem_cna_read_histograms(*stage).luminance;
    const std::uint32_t pixels = std::accumulate(luminance.begin(), luminance.end(), 0u);
    std::uint32_t running = 0;
    for (std::size_t i = 0; i < luminance.size(); ++i) {
      running += luminance[i];
      if (100 * running <= pixels) a.darkest = i + 1;
      if (100 * running < 99 * pixels) a.brightest = i + 1;
    }
    return a;
  };
  // How far two tone scales part over the luminance the scene holds.
  const auto parting = [](const Analysis &a, const Analysis &b) {
    int most = 0;
    for (std::size_t i = a.darkest; i <= a.brightest; ++i) most = std::max(most, std::abs(a.table[i] - b.table[i]));
    return most;
  };
  // Where the cells' samples fall on the scene's edges moves a tone scale by
  // up to some 45 code values between two sizes. (Whole cells of a larger
  // frame, which hold less of its noise, moved it twice as far or more while
  // a tenth of the interior was enough edges; with three tenths they agree
  // on this scene too, but they part the scene set's frames more across
  // sizes than the patch does.)
  const int tolerance = 45;
  // The frame of a 600 × 400 scan (cells of 2 or 3 rows by 1 or 2 columns
  // inside its edges), then of 1800 × 1200, 2400 × 1600 and 3600 × 2400
  // scans: the patch the CNA reads of every cell keeps the scene's tone
  // scale.
  const Analysis small = analyse({304, 420}, kCnaSampleWindow);
  ASSERT_LT(small.darkest, 1000u);
  ASSERT_GT(small.brightest, 1800u);
  for (const Size size : {Size{912, 1260}, Size{1216, 1680}, Size{1824, 2520}}) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
    EXPECT_LE(parting(small, analyse(size, kCnaSampleWindow)), tolerance);
  }
}

TEST_F(CnaStageFrames, TheFlagOfAnEarlierFrameStaysWhenAFrameEndsEarly) {
  const std::string text = withLine("lightMeanSigma", "lightMeanSigma = 1");
  load(text, 96 * 64);
  cna_testing::CnaFrame colour = cna_testing::texturedFrame(80, 60, true);
  oem_cna_analyze(*stage, imageOf(colour), {0, 0, 0});
  ASSERT_TRUE(oem_cna_read_flag(*stage));
  // A flat frame ends with the identity before the saturation test.
  const std::vector<std::uint16_t> table = oem_cna_analyze(*stage, imageOf(cna_testing::flatFrame(30, 20)), {0, 0, 0});
  for (std::size_t i = 0; i < 4096; ++i) ASSERT_EQ(table[i], i);
  EXPECT_TRUE(oem_cna_read_flag(*stage));
}

}  // namespace cna_stage_test
}  // namespace korvel
