// `pf_export` and its driver: folders, names, temporary files, the reply,
// failures, the worker limit, progress and the dust-removal branch. Rolls are
// placed with a scripted cut that writes a small ribbon of known samples.
#include "export.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tbb/global_control.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "buffered_file.h"
#include "c_strings.h"
#include "processor_count.h"
#include "dng.h"
#include "edit_request.h"
#include "failure_text.h"
#include "file_calls.h"
#include "film_strip.h"
#include "frame_placement.h"
#include "pixel_maps.h"
#include "recorded_file_calls.h"
#include "json_reader.h"
#include "korvel_invert.h"
#include "npy.h"
#include "open_state.h"
#include "part_names.h"
#include "ribbon_map.h"
#include "scripted_roll.h"
#include "temp_dir.h"
#include "write_into_place.h"
#include "written_frames.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const fs::path kAssets = KORVEL_ASSETS_DIR;

std::string take(char *reply) {
  std::string text = reply;
  pf_free_string(reply);
  return text;
}

std::mutex steps_lock;
std::vector<std::pair<std::string, double>> &progress_steps() {
  static std::vector<std::pair<std::string, double>> steps;
  return steps;
}
void record_progress(const char *step, double fraction) {
  {
    std::lock_guard guard(steps_lock);
    progress_steps().emplace_back(step, fraction);
  }
  pf_free_string(const_cast<char *>(step));
}

Scan make_scan(const std::string &path) {
  Scan scan;
  scan.path = path;
  scan.w = 300;
  scan.h = 200;
  scan.right = 300;
  scan.bottom = 200;
  return scan;
}

constexpr std::size_t kFrameRows = 120, kColumns = 160;

// One 120-row frame per scan across 160 columns, each frame a little
// different, so that renders of different frames differ.
FrameCut scripted_cut(const RollSettings &settings, const std::vector<Scan> &scans, const std::vector<Crop> &,
                      const Progress &, const fs::path &) {
  return testing::ribbon_cut(
      settings.work_dir, scans.size(), kFrameRows, kColumns,
      [](std::size_t i) {
        const std::size_t y = i / (kColumns * 3), x = (i / 3) % kColumns, c = i % 3;
        return static_cast<std::uint16_t>(6000 + 150 * (y % kFrameRows) + 80 * x + 4000 * c + 2500 * (y / kFrameRows));
      },
      [](std::size_t) { return 0; });
}

std::vector<std::uint8_t> read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const fs::path &folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A TIFF as libtiff reads it: the directory's layout fields and every sample
// in reading order.
struct TiffPicture {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 0, samples_per_pixel = 0, photometric = 0, planar = 0, compression = 0, orientation = 0;
  std::uint16_t sample_format = 0;
  tdir_t directories = 0;
  std::vector<std::uint16_t> samples;
};

TiffPicture read_tiff(const fs::path &path) {
  TiffPicture picture;
  std::unique_ptr<TIFF, void (*)(TIFF *)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (!tiff) {
    ADD_FAILURE() << "libtiff cannot open " << path;
    return picture;
  }
  TIFF *t = tiff.get();
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &picture.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &picture.height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &picture.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &picture.samples_per_pixel);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &picture.photometric);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &picture.planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &picture.compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &picture.orientation);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &picture.sample_format);
  picture.directories = TIFFNumberOfDirectories(t);
  if (picture.bits != 16 || picture.planar != PLANARCONFIG_CONTIG) return picture;

  const std::size_t row_samples = static_cast<std::size_t>(picture.width) * picture.samples_per_pixel;
  if (static_cast<std::size_t>(TIFFScanlineSize64(t)) != row_samples * 2) {
    ADD_FAILURE() << "scanline of " << TIFFScanlineSize64(t) << " bytes for " << row_samples << " samples";
    return picture;
  }
  picture.samples.resize(row_samples * picture.height);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    if (TIFFReadScanline(t, picture.samples.data() + y * row_samples, y, 0) != 1) {
      ADD_FAILURE() << "libtiff cannot read row " << y << " of " << path;
      picture.samples.clear();
      return picture;
    }
  }
  return picture;
}

// A JPEG as libjpeg-turbo decodes it into packed 8-bit RGB.
struct JpegPicture {
  int width = 0, height = 0, subsampling = -1, colourspace = -1;
  std::vector<std::uint8_t> rgb;
};

JpegPicture read_jpeg(const fs::path &path) {
  JpegPicture picture;
  std::vector<std::uint8_t> bytes = read_bytes(path);
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  if (!tj || bytes.empty()) {
    ADD_FAILURE() << "cannot decode " << path;
    return picture;
  }
  if (tjDecompressHeader3(tj.get(), bytes.data(), bytes.size(), &picture.width, &picture.height,
                          &picture.subsampling, &picture.colourspace) != 0) {
    ADD_FAILURE() << path << ": " << tjGetErrorStr2(tj.get());
    return picture;
  }
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  if (tjDecompress2(tj.get(), bytes.data(), bytes.size(), picture.rgb.data(), picture.width, 0, picture.height,
                    TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
    ADD_FAILURE() << path << ": " << tjGetErrorStr2(tj.get());
    picture.rgb.clear();
  }
  return picture;
}

// The samples of an image in row-major RGB order, whatever its strides.
template <typename Sample>
std::vector<Sample> packed_samples(const ImageOf<Sample> &image) {
  std::vector<Sample> packed;
  packed.reserve(image.rows * image.columns * image.channels);
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) packed.push_back(image.at(y, x, c));
  return packed;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    progress_steps().clear();
    fs::create_directories(resources_ / "profiles");
    for (const char *name : {"rpd.pf", "rpd_24.pf", "romm.pf"})
      fs::copy_file(kAssets / "profiles" / name, resources_ / "profiles" / name);
  }
  void TearDown() override { pf_close(); }

  void open(const std::vector<std::string> &paths, const char *engine = "quorix3", const fs::path &folder = {}) {
    OpenRoll roll = testing::scripted_open_roll(resources_.path(), work_.path());
    roll.settings.ombrel = false;
    roll.folder = folder;
    for (const std::string &path : paths) roll.scans.push_back(make_scan(path));
    testing::install_open_roll(std::move(roll));
    std::string boxes = "[";
    for (std::size_t i = 0; i < paths.size(); ++i) boxes += std::string(i ? "," : "") + "[0,0,1,1,0]";
    boxes += "]";
    place_frames_with(boxes.c_str(), engine, Progress(), scripted_cut);
  }

  Json run(const Json &request) {
    progress_steps().clear();
    return parse_json(take(pf_export(request.dump().c_str(), record_progress)));
  }

  // Every profile, for edits that tone or saturate.
  void add_all_profiles() {
    for (const auto &entry : fs::directory_iterator(kAssets / "profiles"))
      fs::copy_file(entry.path(), resources_ / "profiles" / entry.path().filename(),
                    fs::copy_options::skip_existing);
  }

  Json request(Json fields = Json::object()) {
    fields["out"] = out_.path().string();
    return fields;
  }

  TempDir resources_;
  TempDir work_;
  TempDir out_;
};

TEST_F(ExportTest, WritesEachFormatIntoItsFolderInTheOrderAsked) {
  open({"/rolls/a.dng", "/rolls/b.CR2", "/rolls/c.dng"});
  const Json reply = run(request({{"frames", {2, 0}}, {"formats", {"jpeg", "tiff"}}}));
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  const std::string out = out_.path().string();
  EXPECT_EQ(reply["folder"], out);
  EXPECT_EQ(reply["count"], 2);
  EXPECT_EQ(reply["files"], Json({out + "/JPEG/c.jpg", out + "/TIFF/c.tif", out + "/JPEG/a.jpg", out + "/TIFF/a.tif"}));
  EXPECT_EQ(names_in(out_ / "TIFF"), (std::vector<std::string>{"a.tif", "c.tif"}));
  EXPECT_EQ(names_in(out_ / "JPEG"), (std::vector<std::string>{"a.jpg", "c.jpg"}));

  // A little-endian TIFF holding 16-bit RGB samples of the whole frame, and a JFIF.
  const std::vector<std::uint8_t> tiff = read_bytes(out_ / "TIFF/c.tif");
  ASSERT_GE(tiff.size(), 8u);
  EXPECT_EQ(std::string(tiff.begin(), tiff.begin() + 4), std::string("II*\0", 4));
  EXPECT_GE(tiff.size(), kFrameRows * kColumns * 6);
  const std::vector<std::uint8_t> jpeg = read_bytes(out_ / "JPEG/a.jpg");
  ASSERT_GE(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  // Different frames give different pictures.
  EXPECT_NE(read_bytes(out_ / "TIFF/a.tif"), tiff);
}

// The caller's record of the export gets a line for each frame once all of
// its files are in place, after what the record held, each line on the
// disk as it is noted: at each sync of the record, the frame its last line
// names has every file under its final name.
TEST_F(ExportTest, EachFrameIsNotedInTheRecordOnceItsFilesAreInPlace) {
  open({"/rolls/a.dng", "/rolls/b.CR2", "/rolls/c.dng"});
  const fs::path record = out_.write("record.json", "{\"roll\":\"/rolls\"}\n");
  const std::map<std::size_t, std::string> stems{{0, "a"}, {2, "c"}};
  std::mutex seen_lock;
  std::vector<std::size_t> synced;       // the frame of the record's last line at each of its syncs
  std::vector<std::string> missing;      // files not in place then
  FileCalls calls = system_file_calls();
  calls.fdatasync = [&](int fd) {
    struct stat file {}, kept {};
    if (::fstat(fd, &file) == 0 && ::stat(record.c_str(), &kept) == 0 && file.st_ino == kept.st_ino) {
      const std::vector<std::uint8_t> bytes = read_bytes(record);
      std::string text(bytes.begin(), bytes.end());
      text.pop_back();
      const std::size_t frame = written_frame(text.substr(text.rfind('\n') + 1)).value_or(99);
      std::lock_guard guard(seen_lock);
      synced.push_back(frame);
      for (const char *picture : {"TIFF/%.tif", "JPEG/%.jpg"}) {
        std::string name = picture;
        name.replace(name.find('%'), 1, stems.count(frame) ? stems.at(frame) : "?");
        if (!fs::exists(out_ / name)) missing.push_back(name);
      }
    }
    return system_file_calls().fdatasync(fd);
  };
  set_file_calls(calls);
  const Json reply = run(request({{"frames", {2, 0}}, {"formats", {"jpeg", "tiff"}}, {"record", record.string()}}));
  set_file_calls(std::nullopt);
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  const std::vector<std::uint8_t> bytes = read_bytes(record);
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "{\"roll\":\"/rolls\"}");
  std::vector<std::size_t> noted;
  while (std::getline(lines, line)) noted.push_back(written_frame(line).value_or(99));
  std::sort(noted.begin(), noted.end());
  EXPECT_EQ(noted, (std::vector<std::size_t>{0, 2}));
  std::sort(synced.begin(), synced.end());
  EXPECT_EQ(synced, noted);
  EXPECT_EQ(missing, std::vector<std::string>());
}

TEST_F(ExportTest, ProgressCountsFramesAndEndsWithDoneTwice) {
  open({"/rolls/a.dng", "/rolls/b.dng"});
  ASSERT_EQ(run(request())["ok"], true);
  std::vector<std::pair<std::string, double>> steps = progress_steps();
  auto at = std::find(steps.begin(), steps.end(), std::pair<std::string, double>{"Exporting 2 frames", 0.0});
  ASSERT_NE(at, steps.end());
  std::vector<std::pair<std::string, double>> tail(at, steps.end());
  EXPECT_EQ(tail, (std::vector<std::pair<std::string, double>>{{"Exporting 2 frames", 0.0},
                                                               {"Exported frame 1/2", 0.5},
                                                               {"Exported frame 2/2", 1.0},
                                                               {"Done", 1.0},
                                                               {"Done", 1.0}}));
}

TEST_F(ExportTest, ReplacesAFileOfTheSameNameAndLeavesNoPartFile) {
  open({"/rolls/IMG_0001.DNG"});
  fs::create_directories(out_ / "TIFF");
  std::ofstream(out_ / "TIFF/IMG_0001.tif") << "old picture";
  const Json reply = run(request({{"frames", Json::array()}, {"formats", {1, 2}}}));
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["files"], Json({(out_ / "TIFF/IMG_0001.tif").string()}));
  EXPECT_EQ(names_in(out_ / "TIFF"), std::vector<std::string>{"IMG_0001.tif"});
  EXPECT_GT(fs::file_size(out_ / "TIFF/IMG_0001.tif"), 1000u);
  EXPECT_FALSE(fs::exists(out_ / "JPEG"));
}

// What the placed roll renders for frame `frame` with `edit`: the export of
// every frame in order analyses the same frames, so its pictures must hold
// exactly these samples.
RenderedFrame render_placed_frame(std::size_t frame, const Json &edit) {
  const RollSnapshot snapshot = snapshot_open_roll();
  const CutRoll &roll = *snapshot.frames.cut_roll;
  const MappedRibbon ribbon = map_ribbon(roll.input.ribbon_path);
  const std::vector<FrameBox> boxes = frame_boxes(ribbon.view, roll.windows);
  const ParsedEdit parsed = parse_edit(edit, SharpenLevel::off);
  const Image16 picture = contiguous_copy(oriented_view(boxes.at(frame).view, parsed.orientation, roll.quarter_turns));
  return render_roll_frame(roll, frame, const_view_of(picture), parsed.edit, nullptr, 1);
}

// The written pictures read back with libtiff and libjpeg-turbo: one 16-bit
// RGB TIFF directory holding the rendered frame sample for sample, in the
// orientation the edit asks for, and an 8-bit RGB JPEG of the same size and
// picture.
TEST_F(ExportTest, FilesReadBackAsTheRenderedFrames) {
  add_all_profiles();
  open({"/rolls/a.dng", "/rolls/b.dng", "/rolls/c.dng"});
  const Json edits = {Json::object(),
                      {{"rotate", 90}, {"contrast", 300}, {"red", -200}},
                      {{"rotate", 180}, {"flip_h", true}, {"brightness", 150}, {"tone", "warm"}}};
  const Json reply = run(request({{"formats", {"tiff", "jpeg"}}, {"edits", edits}}));
  ASSERT_EQ(reply["ok"], true) << reply.dump();

  const char *stems[] = {"a", "b", "c"};
  for (std::size_t frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(stems[frame]);
    const RenderedFrame expected = render_placed_frame(frame, edits[frame]);
    // A quarter turn stands the 160 × 120 frame upright.
    const std::size_t width = frame == 1 ? kFrameRows : kColumns, height = frame == 1 ? kColumns : kFrameRows;
    ASSERT_EQ(expected.image.columns, width);
    ASSERT_EQ(expected.image.rows, height);

    const TiffPicture tiff = read_tiff(out_ / "TIFF" / (std::string(stems[frame]) + ".tif"));
    EXPECT_EQ(tiff.directories, 1);
    EXPECT_EQ(tiff.width, width);
    EXPECT_EQ(tiff.height, height);
    EXPECT_EQ(tiff.bits, 16);
    EXPECT_EQ(tiff.samples_per_pixel, 3);
    EXPECT_EQ(tiff.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(tiff.planar, PLANARCONFIG_CONTIG);
    EXPECT_EQ(tiff.compression, COMPRESSION_NONE);
    EXPECT_EQ(tiff.orientation, ORIENTATION_TOPLEFT);
    EXPECT_EQ(tiff.sample_format, SAMPLEFORMAT_UINT);
    EXPECT_TRUE(tiff.samples == packed_samples(expected.image)) << "the TIFF's samples differ from the render";

    const JpegPicture jpeg = read_jpeg(out_ / "JPEG" / (std::string(stems[frame]) + ".jpg"));
    EXPECT_EQ(jpeg.width, static_cast<int>(width));
    EXPECT_EQ(jpeg.height, static_cast<int>(height));
    EXPECT_EQ(jpeg.colourspace, TJCS_YCbCr);
    const std::vector<std::uint8_t> rendered8 = packed_samples(eight_bit_form(expected));
    ASSERT_EQ(jpeg.rgb.size(), rendered8.size());
    // Quality 92 keeps the picture within a few levels on average.
    double error = 0.0;
    for (std::size_t i = 0; i < rendered8.size(); ++i) error += std::abs(int(jpeg.rgb[i]) - int(rendered8[i]));
    EXPECT_LT(error / static_cast<double>(rendered8.size()), 2.0);
  }
  // The edits made visibly different pictures of the three frames.
  EXPECT_NE(read_tiff(out_ / "TIFF/a.tif").samples, read_tiff(out_ / "TIFF/c.tif").samples);
}

// Exporting the same frames twice, on several workers, gives the same pixels.
TEST_F(ExportTest, ExportsOfTheSameFramesReadBackAlike) {
  add_all_profiles();
  open({"/rolls/a.dng", "/rolls/b.dng", "/rolls/c.dng", "/rolls/d.dng"});
  {
    std::lock_guard guard(roll_lock());
    open_roll_record()->settings.export_threads = 3;
  }
  const Json edits = {{{"saturation", 2}}, Json::object(), {{"rotate", 270}}, Json::object()};
  TempDir second;
  ASSERT_EQ(run(request({{"edits", edits}, {"formats", {"tiff", "jpeg"}}}))["ok"], true);
  Json again = request({{"edits", edits}, {"formats", {"tiff", "jpeg"}}});
  again["out"] = second.path().string();
  ASSERT_EQ(run(again)["ok"], true);

  for (const char *stem : {"a", "b", "c", "d"}) {
    SCOPED_TRACE(stem);
    const TiffPicture first = read_tiff(out_ / "TIFF" / (std::string(stem) + ".tif"));
    const TiffPicture other = read_tiff(second / "TIFF" / (std::string(stem) + ".tif"));
    ASSERT_EQ(first.samples.size(), static_cast<std::size_t>(kFrameRows) * kColumns * 3);
    EXPECT_EQ(other.width, first.width);
    EXPECT_EQ(other.height, first.height);
    EXPECT_TRUE(other.samples == first.samples);
    EXPECT_TRUE(read_jpeg(out_ / "JPEG" / (std::string(stem) + ".jpg")).rgb ==
                read_jpeg(second / "JPEG" / (std::string(stem) + ".jpg")).rgb);
  }
  EXPECT_EQ(read_tiff(out_ / "TIFF/c.tif").width, kFrameRows);
  EXPECT_NE(read_tiff(out_ / "TIFF/b.tif").samples, read_tiff(out_ / "TIFF/d.tif").samples);
}

// One worker on one thread, and four workers each splitting its rows over
// the pool, write the same bytes.
TEST_F(ExportTest, FilesAreTheSameBytesOnOneThreadAndOnMany) {
  add_all_profiles();
  open({"/rolls/a.dng", "/rolls/b.dng", "/rolls/c.dng", "/rolls/d.dng"});
  const Json edits = {{{"saturation", 2}}, {{"sharpness", 150}, {"contrast", 80}}, {{"rotate", 90}}, Json::object()};
  auto export_on = [&](std::uint64_t workers, std::size_t threads, const fs::path &out) {
    {
      std::lock_guard guard(roll_lock());
      open_roll_record()->settings.export_threads = workers;
    }
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    Json asked = request({{"edits", edits}});
    asked["out"] = out.string();
    ASSERT_EQ(run(asked)["ok"], true);
  };
  TempDir many;
  export_on(1, 1, out_.path());
  export_on(4, 8, many.path());
  for (const char *stem : {"a", "b", "c", "d"}) {
    SCOPED_TRACE(stem);
    const fs::path name = fs::path("TIFF") / (std::string(stem) + ".tif");
    const std::vector<std::uint8_t> one = read_bytes(out_.path() / name);
    ASSERT_GE(one.size(), kFrameRows * kColumns * 6);
    EXPECT_TRUE(one == read_bytes(many.path() / name));
  }
}

// Two scans of one stem, and a frame listed twice, each keep their own file.
TEST_F(ExportTest, DuplicateNamesGetDistinctFiles) {
  open({"/rolls/IMG_0001.CR2", "/rolls/IMG_0001.DNG", "/rolls/IMG_0001-2.dng"});
  const Json reply = run(request({{"frames", {0, 1, 2, 0}}}));
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["count"], 4);
  const std::string tiff = (out_ / "TIFF").string();
  EXPECT_EQ(reply["files"], Json({tiff + "/IMG_0001.tif", tiff + "/IMG_0001-3.tif", tiff + "/IMG_0001-2.tif",
                                  tiff + "/IMG_0001-4.tif"}));
  EXPECT_EQ(names_in(out_ / "TIFF").size(), 4u);
  // The first and the last are the same frame, rendered alike.
  EXPECT_EQ(read_bytes(out_ / "TIFF/IMG_0001.tif"), read_bytes(out_ / "TIFF/IMG_0001-4.tif"));
  EXPECT_NE(read_bytes(out_ / "TIFF/IMG_0001.tif"), read_bytes(out_ / "TIFF/IMG_0001-3.tif"));
}

TEST_F(ExportTest, RequestFailuresAnswerWithTheirTexts) {
  open({"/rolls/a.dng", "/rolls/b.dng"});
  struct Case {
    Json request;
    std::string error;
  };
  const std::string out = out_.path().string();
  const std::vector<Case> cases = {
      {Json::object(), "no output folder"},
      {Json{{"out", 7}}, "no output folder"},
      {Json{{"out", out}, {"frames", {-1, 1.5, "3", 99}}}, "no frames to export"},
      {Json{{"out", out}, {"formats", {"jpeg", "png"}}}, "unknown format: png"},
  };
  for (const Case &c : cases) {
    const Json reply = run(c.request);
    EXPECT_EQ(reply["ok"], false) << c.request.dump();
    EXPECT_EQ(reply["error"], c.error) << c.request.dump();
  }
  // The unknown format came after "jpeg": its folder exists, empty, and no
  // frame was rendered.
  EXPECT_TRUE(fs::is_directory(out_ / "JPEG"));
  EXPECT_TRUE(names_in(out_ / "JPEG").empty());
  for (const auto &step : progress_steps()) EXPECT_EQ(step.first.rfind("Exported", 0), std::string::npos);
}

TEST_F(ExportTest, AnOutputFolderThatCannotBeMadeFailsWithItsPath) {
  open({"/rolls/a.dng"});
  std::ofstream(out_ / "file") << "x";
  const Json reply = run(Json{{"out", (out_ / "file").string()}});
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["error"].get<std::string>().rfind((out_ / "file/TIFF").string() + ": ", 0), 0u) << reply.dump();
}

// A roll folder from someone else may hold links where the export writes:
// the default "positives", its "TIFF", or a folder that leads back out
// through "..". A folder named outside the roll folder is the user's choice.
TEST_F(ExportTest, ALinkInTheRollFolderLeadingOutOfItIsRefused) {
  struct Case {
    const char *what;
    std::function<void(const fs::path &roll, const fs::path &elsewhere)> make;
    std::string out;  // under the roll folder, or "<elsewhere>" for the other folder
    std::string refused;  // the folder named in the refusal; empty when the export goes on
  } cases[] = {
      {"positives a link out", [](auto &roll, auto &elsewhere) { fs::create_directory_symlink(elsewhere, roll / "positives"); },
       "positives", "positives/TIFF"},
      {"TIFF a link out",
       [](auto &roll, auto &elsewhere) {
         fs::create_directories(roll / "positives");
         fs::create_directory_symlink(elsewhere, roll / "positives/TIFF");
       },
       "positives", "positives/TIFF"},
      {"a link's \"..\"",
       [](auto &roll, auto &elsewhere) {
         fs::create_directories(elsewhere / "deep");
         fs::create_directory_symlink(elsewhere / "deep", roll / "link");
       },
       "link/..", "link/../TIFF"},
      {"a link that stays inside",
       [](auto &roll, auto &) {
         fs::create_directories(roll / "prints");
         fs::create_directory_symlink(roll / "prints", roll / "link");
       },
       "link", ""},
      {"a folder elsewhere", [](auto &, auto &) {}, "<elsewhere>", ""},
  };
  for (const Case &c : cases) {
    TempDir place;
    const fs::path roll = place / "roll", elsewhere = place / "elsewhere";
    fs::create_directories(roll);
    fs::create_directories(elsewhere);
    c.make(roll, elsewhere);
    // The roll folder as the user named it, through a link of the user's own.
    fs::create_directory_symlink(roll, place / "film");
    const fs::path named = place / "film";
    open({"/rolls/a.dng"}, "quorix3", named);
    const fs::path out = c.out == "<elsewhere>" ? elsewhere : named / c.out;
    const Json reply = run(Json{{"out", out.string()}});
    if (c.refused.empty()) {
      ASSERT_EQ(reply["ok"], true) << c.what << ": " << reply.dump();
      EXPECT_TRUE(fs::exists(out / "TIFF/a.tif")) << c.what;
    } else {
      EXPECT_EQ(reply["error"], (named / c.refused).string() + ": a symbolic link leads out of the roll folder") << c.what;
      for (const auto &entry : fs::recursive_directory_iterator(elsewhere))
        EXPECT_NE(entry.path().filename(), "TIFF") << c.what << ": " << entry.path();
    }
    pf_close();
  }
}

// A roll folder removed or moved away while open is not made again by an
// export into it; a folder elsewhere still takes the export.
TEST_F(ExportTest, AnExportIntoARollFolderGoneMakesNoFolderInItsPlace) {
  TempDir place;
  const fs::path roll = place / "roll", elsewhere = place / "elsewhere";
  fs::create_directories(roll);
  open({"/rolls/a.dng"}, "quorix3", roll);
  fs::remove_all(roll);
  const Json refused = run(Json{{"out", (roll / "positives").string()}});
  EXPECT_EQ(refused["error"], roll.string() + ": the roll's folder is gone: the export makes no folder in its place");
  EXPECT_FALSE(fs::exists(roll));
  const Json reply = run(Json{{"out", elsewhere.string()}});
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_TRUE(fs::exists(elsewhere / "TIFF/a.tif"));
  pf_close();
}

// The folders of a running export are held from its start: a roll folder
// renamed, or moved, after its first frame gets the frames after it too,
// and the reply names where they are; one removed stops the export with
// the folder's name, its frames not written anywhere.
TEST_F(ExportTest, AnExportFollowsItsFolderMovedWhileItRunsAndStopsWhereItIsRemoved) {
  struct Case {
    const char *what;
    std::function<void(const fs::path &roll, const fs::path &place)> change;
    bool ends;
  };
  const std::vector<Case> cases{
      {"renamed", [](const fs::path &roll, const fs::path &place) { fs::rename(roll, place / "roll2"); }, true},
      {"moved into another folder",
       [](const fs::path &roll, const fs::path &place) {
         fs::create_directories(place / "other");
         fs::rename(roll, place / "other/roll2");
       },
       true},
      {"removed", [](const fs::path &roll, const fs::path &) { fs::remove_all(roll); }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir place;
    const fs::path roll = place / "roll";
    fs::create_directories(roll);
    open({"/rolls/a.dng", "/rolls/b.dng", "/rolls/c.dng"}, "quorix3", roll);
    // One worker, so that the change comes after the first frame and before
    // the second: the progress of a frame is told on its worker.
    {
      std::lock_guard guard(roll_lock());
      open_roll_record()->settings.export_threads = 1;
    }
    static std::function<void(const std::string &)> on_step;
    bool changed = false;
    on_step = [&](const std::string &step) {
      if (step != "Exported frame 1/3" || std::exchange(changed, true)) return;
      c.change(roll, place.path());
    };
    const Json request{{"out", (roll / "positives").string()}, {"formats", {"tiff", "jpeg"}}};
    const Json reply = parse_json(take(pf_export(request.dump().c_str(), [](const char *step, double) {
      on_step(step);
      pf_free_string(const_cast<char *>(step));
    })));
    on_step = nullptr;
    ASSERT_TRUE(changed);
    const fs::path now = fs::exists(place / "roll2") ? place / "roll2" : place / "other/roll2";
    if (c.ends) {
      ASSERT_EQ(reply["ok"], true) << reply.dump();
      EXPECT_EQ(reply["folder"], (now / "positives").string());
      EXPECT_EQ(reply["files"][4], (now / "positives/TIFF/c.tif").string());
      EXPECT_EQ(names_in(now / "positives/TIFF"), (std::vector<std::string>{"a.tif", "b.tif", "c.tif"}));
      EXPECT_EQ(names_in(now / "positives/JPEG"), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    } else {
      EXPECT_EQ(reply["error"], (roll / "positives/TIFF").string() + ": the folder is gone (removed, or its disk taken away)");
    }
    EXPECT_FALSE(fs::exists(roll)) << "no folder is made in the old place";
    pf_close();
  }
}

TEST_F(ExportTest, WithoutPlacedFramesNothingIsExported) {
  pf_close();
  EXPECT_EQ(run(request())["error"], "no roll open");
  OpenRoll roll;
  roll.scans.push_back(make_scan("/rolls/a.dng"));
  {
    std::lock_guard guard(roll_lock());
    open_roll_record() = std::move(roll);
  }
  EXPECT_EQ(run(request())["error"], "the frames are not placed yet");
}

TEST_F(ExportTest, QuorixTwoFourRollsExportToo) {
  open({"/rolls/a.dng", "/rolls/b.dng"}, "quorix24");
  const Json reply = run(request({{"formats", {"tiff", "jpeg"}}, {"edits", {{{"contrast", 200}, {"rotate", 90}}}}}));
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["count"], 2);
  EXPECT_EQ(names_in(out_ / "JPEG"), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// ---- the driver's parts ----

TEST(ExportWorkers, LimitFollowsMemoryFrameSizeAndProcessors) {
  constexpr std::uint64_t GiB = 1ull << 30;
  struct Case {
    std::optional<std::uint64_t> threads, memory;
    std::uint64_t largest, processors, limit;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 64 * GiB, 100'000'000, 16, 3},  // 17179869184 / 4.5e9 = 3
      {std::nullopt, 64 * GiB, 100'000'000, 2, 2},   // lowered to the processors
      {std::nullopt, 8 * GiB, 60'000'000, 16, 1},    // 0 raised to 1
      {std::nullopt, 64 * GiB, 1'000'000, 16, 3},    // never more than 3
      {std::nullopt, 64 * GiB, 1'000'000, 0, 2},     // no processor count: 2
      {std::nullopt, 64 * GiB, 0, 16, 3},            // a frame of no pixels counts as 1
      {std::nullopt, std::nullopt, 1'000, 16, 2},    // memory unknown
      {std::nullopt, 0, 1'000, 16, 2},               // memory 0
      {1, 64 * GiB, 1'000, 16, 1},                   // KORVEL_EXPORT_THREADS
      {7, 1 * GiB, 100'000'000, 2, 7},
      {std::nullopt, 64 * GiB, UINT64_MAX / 2, 16, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(export_worker_limit(c.threads, c.memory, c.largest, c.processors), c.limit)
        << c.largest << " pixels, " << c.processors << " processors";
  }
}

TEST(ExportWorkers, ProcessorsAreThoseTheProcessMayRunOn) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const std::uint64_t onOne = processor_count();
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(onOne, 1u) << "started on one processor of " << std::thread::hardware_concurrency();
  EXPECT_EQ(processor_count(), static_cast<std::uint64_t>(CPU_COUNT(&saved)));
}

TEST(ExportNames, StemsAndDistinctNames) {
  EXPECT_EQ(export_stem("/rolls/IMG_0001.DNG", 0), "IMG_0001");
  EXPECT_EQ(export_stem("/rolls/scan.v2.nef", 0), "scan.v2");
  EXPECT_EQ(export_stem("/rolls/", 0), "frame_01");
  EXPECT_EQ(export_stem("", 11), "frame_12");
  EXPECT_EQ(export_stem("..", 99), "frame_100");
  EXPECT_EQ(export_stem(fs::path(std::string("/r/a\xff.dng")), 0), "a\xEF\xBF\xBD");

  using Names = std::vector<std::string>;
  const std::vector<std::pair<Names, Names>> cases = {
      {{"a", "b"}, {"a", "b"}},
      {{"a", "a", "a"}, {"a", "a-2", "a-3"}},
      {{"a", "a", "a-2"}, {"a", "a-3", "a-2"}},
      {{"frame_01", "frame_01"}, {"frame_01", "frame_01-2"}},
  };
  for (const auto &[in, out] : cases) EXPECT_EQ(distinct_export_stems(in), out);
}

TEST(ExportFiles, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path final = dir.write("IMG.tif", "old");
  try {
    write_into_place(final, [](int fd) {
      EXPECT_EQ(::write(fd, "half", 4), 4);
      throw Failure("disk full");
    });
    FAIL() << "the writer's failure must pass";
  } catch (const Failure &failure) {
    EXPECT_STREQ(failure.what(), "disk full");
  }
  EXPECT_EQ(read_bytes(final), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"IMG.tif"});

  // A rename over a folder fails with the final path and the system text.
  fs::create_directories(dir / "folder.jpg" / "inside");
  try {
    write_into_place(dir / "folder.jpg", [](int fd) { EXPECT_EQ(::write(fd, "new", 3), 3); });
    FAIL() << "renaming over a folder must fail";
  } catch (const Failure &failure) {
    EXPECT_EQ(std::string(failure.what()).rfind((dir / "folder.jpg").string() + ": ", 0), 0u) << failure.what();
  }
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"IMG.tif", "folder.jpg"}));

  EXPECT_EQ(export_format_of("tiff"), ExportFormat::tiff);
  EXPECT_EQ(export_format_of("jpeg"), ExportFormat::jpeg);
  EXPECT_THROW(export_format_of("TIFF"), Failure);
}

// The picture writer never writes through a link in the picture's place.
TEST(ExportFiles, TheWriterRefusesALinkInThePicturesPlace) {
  TempDir dir;
  const fs::path victim = dir.write("victim.txt", "keep");
  fs::create_symlink(victim, dir / "link.tif");
  try {
    BufferedFile file(dir / "link.tif", 0);
    FAIL() << "a link must not be written through";
  } catch (const Failure &failure) {
    EXPECT_EQ(std::string(failure.what()), (dir / "link.tif").string() + ": " + std::strerror(ELOOP));
  }
  EXPECT_EQ(read_bytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST(ExportFiles, ColumnNoiseIsReadFromFloatArrays) {
  std::string header = "{'descr': '<f4', 'fortran_order': False, 'shape': (3,), }";
  header.resize(118 - 1, ' ');
  header += '\n';
  std::string file = std::string("\x93NUMPY\x01\x00", 8) + char(header.size() & 0xff) + char(header.size() >> 8) + header;
  const float values[3] = {1.0f, 2.5f, -0.25f};
  file.append(reinterpret_cast<const char *>(values), sizeof values);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  EXPECT_EQ(read_column_noise(bytes), (std::vector<float>{1.0f, 2.5f, -0.25f}));
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 2);
  EXPECT_THROW(read_column_noise(cut), Failure);
  std::string u2 = file;
  u2.replace(u2.find("<f4"), 3, "<u2");
  EXPECT_THROW(read_column_noise(std::vector<std::uint8_t>(u2.begin(), u2.end())), Failure);
  EXPECT_EQ(export_dust_resolution(4000), 4233);  // rint(4000 × 25.4 / 24)
}

// ---- dust removal ----

class DustExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(resources_ / "profiles");
    fs::copy_file(kAssets / "profiles/rpd.pf", resources_ / "profiles/rpd.pf");
    settings_.resources_dir = resources_.path();
    settings_.work_dir = work_.path();
    settings_.raw_folder = true;
    settings_.falloff = false;
    settings_.nra = false;
    settings_.ombrel = false;
    settings_.export_threads = 2;

    std::vector<std::uint16_t> visible(kRows * kColumns * 3), infrared(kRows * kColumns, 52000);
    for (std::size_t i = 0; i < visible.size(); ++i)
      visible[i] = static_cast<std::uint16_t>(20000 + 10 * ((i / 3) % kColumns) + 3000 * (i % 3));
    // A dark speck of dust in both planes of the first frame.
    for (std::size_t y = 40; y < 44; ++y)
      for (std::size_t x = 60; x < 64; ++x) {
        infrared[y * kColumns + x] = 9000;
        for (std::size_t c = 0; c < 3; ++c) visible[(y * kColumns + x) * 3 + c] = 2000;
      }
    NpyWriter ribbon(work_ / "ribbon.npy", {kRows, kColumns, 3}, 1 << 16);
    ribbon.write(visible);
    ribbon.close();
    NpyWriter ir(work_ / "ir_ribbon.npy", {kRows, kColumns}, 1 << 16);
    ir.write(infrared);
    ir.close();

    plan_.input.ribbon_path = work_ / "ribbon.npy";
    plan_.input.frame_centres = {60, 180};
    plan_.input.frame_widths = std::vector<std::uint64_t>{120, 120};
    plan_.input.window_width = 120;
    plan_.input.film_base = {7200, 15000, 27000};
    plan_.input.has_infrared = true;
    plan_.frames = {0, 1};
    plan_.out = out_.path().string();
    plan_.formats = {ExportFormat::tiff};
    plan_.stems = {"one", "two"};
    fs::create_directories(out_ / "TIFF");
  }

  std::string export_capturing_stderr() {
    progress_steps().clear();
    ::testing::internal::CaptureStderr();
    try {
      export_frames(settings_, plan_, Progress(record_progress));
    } catch (...) {
      ::testing::internal::GetCapturedStderr();
      throw;
    }
    return ::testing::internal::GetCapturedStderr();
  }

  static constexpr std::size_t kRows = 240, kColumns = 160;
  TempDir resources_, work_, out_;
  RollSettings settings_;
  ExportPlan plan_;
};

TEST_F(DustExportTest, OurOwnRemovalRunsWhenTheEmulatedOneIsOff) {
  const std::string printed = export_capturing_stderr();
  // The 4 × 4 speck is 16 of the frame's 120 × 160 pixels; the clean frame
  // keeps every pixel.
  EXPECT_NE(printed.find("Velmar frame 1 (ours): 0.08% rebuilt\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Velmar frame 2 (ours): 0.00% rebuilt\n"), std::string::npos) << printed;
  EXPECT_EQ(progress_steps().front(), (std::pair<std::string, double>{"Exporting 2 frames (removing dust)", 0.0}));
  EXPECT_TRUE(std::any_of(progress_steps().begin(), progress_steps().end(),
                          [](const auto &s) { return s.first == "Exported frame 2/2 (removing dust)"; }));
  EXPECT_EQ(names_in(out_ / "TIFF"), (std::vector<std::string>{"one.tif", "two.tif"}));
}

TEST_F(DustExportTest, AFailingEmulatedRemovalFallsBackToOurs) {
  settings_.ombrel = true;
  settings_.ombrel_dll = resources_.write("PelluxOmbrelLib.dll", "not a library");
  const std::string printed = export_capturing_stderr();
  EXPECT_NE(printed.find("WARNING: OEM dust removal failed on frame 1 ("), std::string::npos) << printed;
  EXPECT_NE(printed.find("Velmar frame 1 (ours): "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("(OEM)"), std::string::npos);
}

TEST_F(DustExportTest, WithoutTheInfraredFileFramesExportUntouched) {
  fs::remove(work_ / "ir_ribbon.npy");
  const std::string printed = export_capturing_stderr();
  EXPECT_EQ(printed.find("Velmar"), std::string::npos);
  EXPECT_EQ(progress_steps().front(), (std::pair<std::string, double>{"Exporting 2 frames", 0.0}));
}

// A frame is noted in the record only once every one of its files is in
// place: the first frame's TIFF is, its JPEG is not.
TEST_F(DustExportTest, AFailingFrameFailsTheExportAndKeepsWrittenFiles) {
  plan_.input.has_infrared = false;
  plan_.formats = {ExportFormat::tiff, ExportFormat::jpeg};
  out_.write("JPEG/one.jpg/kept.txt");  // a folder in the JPEG's place: its rename fails
  plan_.record = resources_.write("record.json", "{}\n").string();
  settings_.export_threads = 1;
  EXPECT_EQ(testing::failure_text([&] { export_capturing_stderr(); }),
            (out_ / "JPEG/one.jpg").string() + ": " + std::strerror(EISDIR));
  EXPECT_EQ(names_in(out_ / "TIFF"), std::vector<std::string>{"one.tif"});
  const std::vector<std::uint8_t> bytes = read_bytes(plan_.record);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{}\n");
}

// Each picture is on the disk before it is renamed into place, and each
// folder is synced once, after all of its renames, before the export ends.
TEST_F(DustExportTest, PicturesAreSyncedBeforeTheirRenamesAndFoldersAfter) {
  plan_.input.has_infrared = false;
  plan_.formats = {ExportFormat::tiff, ExportFormat::jpeg};
  fs::create_directories(out_ / "JPEG");
  testing::RecordedFileCalls calls;
  export_capturing_stderr();
  const std::vector<std::string> log = calls.log();
  auto at = [&](const std::string &entry) {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
  };
  std::size_t last_rename = 0;
  for (const char *name : {"one.tif", "two.tif", "one.jpg", "two.jpg"}) {
    auto rename = std::find_if(log.begin(), log.end(), [&](const std::string &entry) {
      return entry.starts_with("renameat ") && entry.ends_with(std::string(" ") + name);
    });
    ASSERT_NE(rename, log.end()) << name;
    const std::string temp = rename->substr(9, rename->find(' ', 9) - 9);
    EXPECT_TRUE(is_part_name(temp)) << temp;
    const std::size_t renamed = static_cast<std::size_t>(rename - log.begin());
    EXPECT_LT(at("fdatasync " + temp), at("close " + temp)) << name;
    EXPECT_LT(at("close " + temp), renamed) << name;
    last_rename = std::max(last_rename, renamed);
  }
  for (const char *folder : {"TIFF", "JPEG"}) {
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("fsync ") + folder), 1) << folder;
    EXPECT_GT(at(std::string("fsync ") + folder), last_rename) << folder;
  }
  EXPECT_EQ(progress_steps().back(), (std::pair<std::string, double>{"Done", 1.0}));
}

// A folder whose sync fails fails the export with the folder's name; the
// pictures stay in place.
TEST_F(DustExportTest, AFolderThatCannotBeSyncedFailsTheExport) {
  plan_.input.has_infrared = false;
  testing::RecordedFileCalls calls("fsync", EIO);
  EXPECT_EQ(testing::failure_text([&] { export_capturing_stderr(); }),
            (out_ / "TIFF").string() + ": " + std::strerror(EIO));
  EXPECT_EQ(names_in(out_ / "TIFF"), (std::vector<std::string>{"one.tif", "two.tif"}));
}

// The next export into a folder clears what a stopped export of the same
// pictures left there, and nothing else: files of the user's named as the
// old exports' temporary files, or much like ours, stay as they are, and so
// does the part of a picture this export does not write, which another
// export may be writing still.
TEST_F(DustExportTest, StaleTemporaryFilesGoAndTheUsersFilesStay) {
  plan_.input.has_infrared = false;
  const std::string stale = part_name("one.tif"), other = part_name("gone.tif");
  const std::vector<std::string> users = {"one.part", "two.part", ".one.tif.korvel-part", "one.tif.korvel-part"};
  for (const std::string &name : users) out_.write("TIFF/" + name, "the user's");
  out_.write("TIFF/" + stale, std::string(4096, 'x'));
  out_.write("TIFF/" + other, "half a picture");
  export_capturing_stderr();
  std::vector<std::string> expected = users;
  expected.insert(expected.end(), {"one.tif", "two.tif", other});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(out_ / "TIFF"), expected);
  for (const std::string &name : users) EXPECT_EQ(read_bytes(out_ / "TIFF" / name).size(), 10u) << name;
  EXPECT_EQ(read_bytes(out_ / "TIFF" / other).size(), 14u);
}

}  // namespace
}  // namespace korvel
