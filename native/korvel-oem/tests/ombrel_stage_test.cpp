#include "ombrel_stage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "failure.h"
#include "failure_text.h"
#include "ombrel_api.h"
#include "ombrel_frames.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using ombrel::testing::DustMark;
using ombrel::testing::Frame;
using ombrel::testing::FrameSpec;

const std::filesystem::path kDll = KORVEL_OMBREL_TEST_DLL;

using testing::failure_text;

// Runs `work` on a thread of its own, so it starts without a session.
void on_fresh_thread(const std::function<void()> &work) {
  std::thread thread(work);
  thread.join();
}

// ---- conversions ----

TEST(OmbrelConversions, IntoAndOutOfTheLibrarysRange) {
  const std::pair<std::uint16_t, std::uint16_t> visible[] = {
      {0, 0}, {300, 0}, {301, 0}, {303, 0}, {304, 1}, {4000, 925}, {65535, 16308}};
  for (const auto &[in, want] : visible) EXPECT_EQ(ombrel_visible_in(in), want) << in;
  const std::pair<std::uint16_t, std::uint16_t> infrared[] = {{0, 0}, {3, 0}, {7, 1}, {65535, 16383}};
  for (const auto &[in, want] : infrared) EXPECT_EQ(ombrel_infrared_in(in), want) << in;
  const std::pair<std::uint16_t, std::uint16_t> out[] = {{0, 300}, {1, 304}, {16308, 65532}, {16383, 65535}};
  for (const auto &[in, want] : out) EXPECT_EQ(ombrel_visible_out(in), want) << in;
}

TEST(OmbrelConversions, EverySixteenBitSample) {
  for (std::uint32_t x = 0; x <= 0xFFFF; ++x) {
    const auto sample = static_cast<std::uint16_t>(x);
    ASSERT_EQ(ombrel_infrared_in(sample), x / 4) << x;
    ASSERT_EQ(ombrel_visible_in(sample), x <= 300 ? 0 : (x - 300) / 4) << x;
    // A sample that went in comes back within the 4-step of the way in.
    if (x >= 300) {
      ASSERT_EQ(ombrel_visible_out(ombrel_visible_in(sample)), 300 + (x - 300) / 4 * 4) << x;
    }
  }
}

// ---- the library in emulation against its host build ----

std::vector<DustMark> dust(std::int32_t width, std::int32_t height, int count) {
  std::vector<DustMark> marks;
  for (int i = 0; i < count; ++i)
    marks.push_back({(i * 37 + 11) % width, (i * 23 + 7) % height, i % 3, 0.35 + 0.05 * (i % 6)});
  // A thin scratch along a row.
  for (std::int32_t x = width / 4; x < width / 2; ++x) marks.push_back({x, height / 2, 0, 0.5});
  return marks;
}

// The frame's three colour planes as a rows × columns × 3 view of its planar
// samples, and its infrared plane.
ImageOf<const std::uint16_t> colour_view(const Frame &frame) {
  const auto plane = static_cast<std::ptrdiff_t>(frame.width()) * frame.height();
  return {frame.samples().data(), static_cast<std::size_t>(frame.height()), static_cast<std::size_t>(frame.width()),
          3, frame.width(), 1, plane};
}

ArrayView2<const std::uint16_t> infrared_view(const Frame &frame) {
  const std::size_t plane = static_cast<std::size_t>(frame.width()) * frame.height();
  return ArrayView2<const std::uint16_t>::row_major(frame.samples().data() + 3 * plane,
                                                    static_cast<std::size_t>(frame.height()),
                                                    static_cast<std::size_t>(frame.width()));
}

struct HostResult {
  std::vector<std::uint16_t> samples;  // all four planes after the correction
  std::uint32_t examined = 0, defective = 0;
};

// What the host build makes of the frame, with the same calls in the same
// order as the stage: correct, then count on the corrected planes.
HostResult host_correct(const Frame &frame, std::int32_t mode) {
  HostResult result;
  result.samples = frame.samples();
  ombrel::OmbrelEngine *engine = ombrel::begin(101, ombrel::testing::static_record(14));
  EXPECT_NE(engine, nullptr);
  ombrel::OmbrelInfoDynamicTag info = ombrel::testing::dynamic_record(frame.width(), frame.height());
  info.switchWord = mode;
  EXPECT_EQ(ombrel::process(engine, info, result.samples.data()), 0);
  EXPECT_EQ(ombrel::defect_count(engine, info, result.samples.data(), &result.examined, &result.defective), 0);
  ombrel::end(engine);
  return result;
}

struct FrameCase {
  const char *name;
  std::int32_t width, height;
  double crosstalk;
  int marks;
  std::int32_t mode;
  friend void PrintTo(const FrameCase &c, std::ostream *out) { *out << c.name; }
};

class OmbrelEmulated : public ::testing::TestWithParam<FrameCase> {
 protected:
  static void SetUpTestSuite() { begun = new OmbrelBegun(oem_ombrel_begin(kDll)); }
  static void TearDownTestSuite() {
    delete begun;
    begun = nullptr;
  }
  static OmbrelBegun *begun;
};
OmbrelBegun *OmbrelEmulated::begun = nullptr;

TEST_P(OmbrelEmulated, SamePlanesAndCountsAsTheHostBuild) {
  const FrameCase &c = GetParam();
  const Frame frame(FrameSpec(c.width, c.height, 14, c.crosstalk, 0.92, dust(c.width, c.height, c.marks)));
  const HostResult host = host_correct(frame, c.mode);

  const OmbrelProcessed emulated =
      oem_ombrel_process(*begun->session, begun->engine, colour_view(frame), infrared_view(frame), c.mode);
  const std::size_t plane = static_cast<std::size_t>(c.width) * c.height;
  ASSERT_EQ(emulated.planes.samples.size(), 3 * plane);
  std::size_t differing = 0, changed = 0;
  for (int p = 0; p < 3; ++p) {
    for (std::int32_t y = 0; y < c.height; ++y) {
      for (std::int32_t x = 0; x < c.width; ++x) {
        const std::size_t i = p * plane + static_cast<std::size_t>(y) * c.width + x;
        differing += emulated.planes.view().at(y, x, p) != host.samples[i];
        changed += host.samples[i] != frame.samples()[i];
      }
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(changed, 0u) << "the dust must have been corrected";
  EXPECT_EQ(emulated.examined, host.examined);
  EXPECT_EQ(emulated.defective, host.defective);
  EXPECT_EQ(emulated.examined, plane);
}

// The count alone, on the dusty frame before any correction, where it finds
// the dust.
TEST_P(OmbrelEmulated, SameDefectCountOnTheDustyFrame) {
  const FrameCase &c = GetParam();
  const Frame frame(FrameSpec(c.width, c.height, 14, c.crosstalk, 0.92, dust(c.width, c.height, c.marks)));
  std::vector<std::uint16_t> host_planes = frame.samples();
  ombrel::OmbrelEngine *engine = ombrel::begin(101, ombrel::testing::static_record(14));
  std::uint32_t host_total = 0, host_defects = 0;
  ASSERT_EQ(ombrel::defect_count(engine, ombrel::testing::dynamic_record(c.width, c.height), host_planes.data(),
                                 &host_total, &host_defects),
            0);
  ombrel::end(engine);
  ASSERT_GT(host_defects, 0u);

  EmuSession &session = *begun->session;
  std::vector<std::uint8_t> bytes(2 * frame.samples().size());
  for (std::size_t i = 0; i < frame.samples().size(); ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(frame.samples()[i]);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(frame.samples()[i] >> 8);
  }
  const std::uint32_t planes = ombrel_heap_alloc(session, static_cast<std::uint32_t>(bytes.size()), bytes);
  const std::uint32_t counters = ombrel_heap_alloc(session, 8);
  const auto w = static_cast<std::uint32_t>(c.width), h = static_cast<std::uint32_t>(c.height);
  const std::uint32_t words[] = {begun->engine, 48, planes, w, h, 300, static_cast<std::uint32_t>(c.mode),
                                 0, 0, 0, w - 1, h - 1, 0, counters, counters + 4};
  EXPECT_EQ(ombrel_call(session, ombrel_data(session).entries.defect_count, words), 0u);
  EXPECT_EQ(emu_read_u32(session, counters), host_total);
  EXPECT_EQ(emu_read_u32(session, counters + 4), host_defects);
  ombrel_heap_free(session, counters);
  ombrel_heap_free(session, planes);
}

INSTANTIATE_TEST_SUITE_P(Frames, OmbrelEmulated,
                         ::testing::Values(FrameCase{"small", 96, 64, 0.1, 12, 0},
                                           FrameCase{"mode_one", 96, 64, 0.1, 12, 1},
                                           FrameCase{"weak_crosstalk", 128, 48, 0.01, 20, 0},
                                           FrameCase{"odd_size", 131, 57, 0.2, 15, 1},
                                           FrameCase{"wide", 700, 40, 0.1, 40, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- a 16-bit frame through the whole stage ----

// The frame's 14-bit samples as the scanner's 16-bit ones, with low bits of
// its own that the way into the library drops.
struct ScanFrame {
  explicit ScanFrame(const Frame &frame)
      : rows(static_cast<std::size_t>(frame.height())),
        columns(static_cast<std::size_t>(frame.width())),
        visible(rows, columns, 3),
        infrared(rows, columns) {
    const std::size_t plane = rows * columns;
    for (std::size_t y = 0; y < rows; ++y) {
      for (std::size_t x = 0; x < columns; ++x) {
        const std::size_t i = y * columns + x;
        for (std::size_t c = 0; c < 3; ++c)
          visible.view().at(y, x, c) = static_cast<std::uint16_t>(frame.samples()[c * plane + i] * 4 + 300 + (x + c) % 4);
        infrared.view().at(y, x) = static_cast<std::uint16_t>(frame.samples()[3 * plane + i] * 4 + y % 4);
      }
    }
  }
  std::size_t rows, columns;
  Array3<std::uint16_t> visible;
  Array2<std::uint16_t> infrared;
};

// The stage's result worked out independently from the host build's planes.
void expect_merged_from_host(const OmbrelFrame &result, const ScanFrame &scan, const Frame &frame,
                             const HostResult &host) {
  const std::size_t plane = scan.rows * scan.columns;
  std::size_t changed = 0;
  for (std::size_t y = 0; y < scan.rows; ++y) {
    for (std::size_t x = 0; x < scan.columns; ++x) {
      const std::size_t i = y * scan.columns + x;
      bool differs = false;
      for (std::size_t c = 0; c < 3; ++c) differs |= host.samples[c * plane + i] != frame.samples()[c * plane + i];
      ASSERT_EQ(result.changed.view().at(y, x), differs ? 1 : 0) << y << "," << x;
      changed += differs;
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint16_t want = differs ? static_cast<std::uint16_t>(std::min(
                                                 65535.0, std::floor(host.samples[c * plane + i] * 4.0 + 300.5)))
                                           : scan.visible.view().at(y, x, c);
        ASSERT_EQ(result.image.view().at(y, x, c), want) << y << "," << x << "," << c;
      }
    }
  }
  EXPECT_EQ(result.changed_pixels, changed);
}

TEST(OmbrelStage, ChangedPixelsComeBackFromTheLibraryAndTheRestExactly) {
  const Frame frame(FrameSpec(120, 80, 14, 0.1, 0.92, dust(120, 80, 18)));
  const ScanFrame scan(frame);
  const HostResult host = host_correct(frame, 1);
  on_fresh_thread([&] {
    const OmbrelFrame result = oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), 1);
    expect_merged_from_host(result, scan, frame, host);
    EXPECT_GT(result.changed_pixels, 0u);
    // Every dust mark the library repaired lies where the dust was put.
    for (std::size_t y = 0; y < scan.rows; ++y)
      for (std::size_t x = 0; x < scan.columns; ++x)
        if (result.changed.view().at(y, x) != 0) {
          EXPECT_TRUE(frame.marked(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) << y << "," << x;
        }
  });
}

TEST(OmbrelStage, StridedInputGivesTheSameResult) {
  const Frame frame(FrameSpec(64, 48, 14, 0.1, 0.92, dust(64, 48, 10)));
  const ScanFrame scan(frame);
  // The same samples in planar order, read through a view with plane strides.
  std::vector<std::uint16_t> planar(3 * scan.rows * scan.columns);
  const std::size_t plane = scan.rows * scan.columns;
  for (std::size_t y = 0; y < scan.rows; ++y)
    for (std::size_t x = 0; x < scan.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) planar[c * plane + y * scan.columns + x] = scan.visible.view().at(y, x, c);
  const ImageOf<const std::uint16_t> planar_view(planar.data(), scan.rows, scan.columns, 3,
                                                    static_cast<std::ptrdiff_t>(scan.columns), 1,
                                                    static_cast<std::ptrdiff_t>(plane));
  on_fresh_thread([&] {
    const OmbrelFrame interleaved = oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), 0);
    const OmbrelFrame strided = oem_ombrel_frame(kDll, planar_view, scan.infrared.view(), 0);
    EXPECT_EQ(strided.image.samples, interleaved.image.samples);
    EXPECT_EQ(strided.changed.samples, interleaved.changed.samples);
    EXPECT_GT(strided.changed_pixels, 0u);
  });
}

TEST(OmbrelStage, ACleanFrameComesBackAsAnExactCopy) {
  const Frame frame(FrameSpec(80, 40, 14, 0.1));
  const HostResult host = host_correct(frame, 0);
  ASSERT_EQ(host.samples, frame.samples()) << "the host build leaves a clean frame alone";
  const ScanFrame scan(frame);
  on_fresh_thread([&] {
    const OmbrelFrame result = oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), 0);
    EXPECT_EQ(result.image.samples, scan.visible.samples);
    EXPECT_EQ(result.changed_pixels, 0u);
    EXPECT_EQ(result.changed.samples, Buffer<std::uint8_t>(scan.rows * scan.columns, 0));
  });
}

TEST(OmbrelStage, RefusedFramesAndTheSessionAfterwards) {
  const Frame frame(FrameSpec(64, 32, 14, 0.1, 0.92, dust(64, 32, 6)));
  const ScanFrame scan(frame);
  on_fresh_thread([&] {
    const Array3<std::uint16_t> no_columns(4, 0, 3), no_rows(0, 4, 3);
    const Array2<std::uint16_t> no_columns_ir(4, 0), no_rows_ir(0, 4);
    EXPECT_EQ(failure_text([&] { oem_ombrel_frame(kDll, no_columns.view(), no_columns_ir.view(), 0); }),
              "PelluxOmbrelProcess returned -5");
    EXPECT_EQ(failure_text([&] { oem_ombrel_frame(kDll, no_rows.view(), no_rows_ir.view(), 0); }),
              "PelluxOmbrelProcess returned -5");
    // The refused frames' blocks went back to the heap, and the session
    // goes on with the next frame.
    const OmbrelSlot &slot = oem_ombrel_session(kDll);
    EXPECT_EQ(ombrel_data(*slot.session).free_lists.at(16).size(), 1u);
    EXPECT_GT(oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), 0).changed_pixels, 0u);
  });
}

TEST(OmbrelStage, EqualFramesReuseTheSameGuestMemory) {
  const Frame frame(FrameSpec(64, 32, 14, 0.1, 0.92, dust(64, 32, 6)));
  const ScanFrame scan(frame);
  on_fresh_thread([&] {
    const OmbrelFrame first = oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), 0);
    const OmbrelSession &data = ombrel_data(*oem_ombrel_session(kDll).session);
    const std::uint32_t top = data.heap_top;
    for (int i = 0; i < 3; ++i) {
      const OmbrelFrame again = oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), 0);
      EXPECT_EQ(again.image.samples, first.image.samples);
      EXPECT_EQ(data.heap_top, top);
    }
    // Each frame started one worker thread and ran it at the library's wait.
    EXPECT_EQ(data.threads.size(), 4u);
    for (const auto &[handle, thread] : data.threads) EXPECT_TRUE(thread.started) << handle;
    EXPECT_TRUE(data.saved_stack_pointers.empty());
  });
}

// ---- one session per thread ----

TEST(OmbrelStage, TwoThreadsAtOnceEachWithTheirOwnSession) {
  const Frame frame_a(FrameSpec(96, 48, 14, 0.1, 0.92, dust(96, 48, 12)));
  const Frame frame_b(FrameSpec(72, 40, 14, 0.05, 0.92, dust(72, 40, 9)));
  const ScanFrame scan_a(frame_a), scan_b(frame_b);
  const HostResult host_a = host_correct(frame_a, 0), host_b = host_correct(frame_b, 1);

  std::barrier both(2);
  const EmuSession *sessions[2] = {nullptr, nullptr};
  const auto worker = [&](int k, const ScanFrame &scan, const Frame &frame, const HostResult &host, int mode) {
    for (int round = 0; round < 2; ++round) {
      const OmbrelFrame result = oem_ombrel_frame(kDll, scan.visible.view(), scan.infrared.view(), mode);
      expect_merged_from_host(result, scan, frame, host);
    }
    sessions[k] = oem_ombrel_session(kDll).session.get();
    both.arrive_and_wait();  // both sessions are alive here
  };
  std::thread a(worker, 0, std::cref(scan_a), std::cref(frame_a), std::cref(host_a), 0);
  std::thread b(worker, 1, std::cref(scan_b), std::cref(frame_b), std::cref(host_b), 1);
  a.join();
  b.join();
  EXPECT_NE(sessions[0], nullptr);
  EXPECT_NE(sessions[0], sessions[1]);
}

TEST(OmbrelStage, AFailedCreationIsTriedAgainAtTheNextFrame) {
  testing::TempDir folder;
  const auto path = folder / "PelluxOmbrelLib.dll";
  const Frame frame(FrameSpec(48, 32, 14, 0.1, 0.92, dust(48, 32, 5)));
  const ScanFrame scan(frame);
  on_fresh_thread([&] {
    EXPECT_EQ(failure_text([&] { oem_ombrel_frame(path, scan.visible.view(), scan.infrared.view(), 0); }),
              path.string() + ": No such file or directory");
    folder.write("PelluxOmbrelLib.dll", "MZ but nothing more");
    EXPECT_EQ(failure_text([&] { oem_ombrel_frame(path, scan.visible.view(), scan.infrared.view(), 0); }),
              path.string() + ": PE truncated at 0x3c");
    std::filesystem::copy_file(kDll, path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(oem_ombrel_frame(path, scan.visible.view(), scan.infrared.view(), 0).changed_pixels, 0u);
  });
}

}  // namespace
}  // namespace korvel
