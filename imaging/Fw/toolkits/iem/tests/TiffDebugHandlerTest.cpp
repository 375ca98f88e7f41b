// The debug writer: level 0, file names and separators, array layouts,
// statuses with their writer, code and text, histograms as persistence
// files, and the planar buffers that plane and image writes hand on (in
// plane order for every way an image holds its planes).
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IemFileText.h"
#include "IemPlaneValues.h"
#include "IemTImage.h"
#include "TiffDebugHandler.h"

namespace tiff_debug_handler_test {

using iem_testing::contentsOf;
using iem_testing::planeOf;

// True only if the file can be opened for reading.
bool exists(const std::string &path) { return std::ifstream(path).good(); }

// The writer, its code and the text appended to the error's header line,
// or "null".
std::string describe(const DroskErrorRef &status) {
  // A null status means that the call succeeded, or had nothing to do at level 0.
  if (status.isNull()) return "null";
  const std::string message = status->getMessage();
  std::ostringstream text;
  // The code is printed in hexadecimal, so a code with all 32 bits set shows as ffffffff. Only the
  // text after the first line break is kept, which drops the header line; if there is no line
  // break, npos + 1 wraps to 0 and the whole message stays.
  text << status->getComponent() << " " << std::hex << status->getCode() << " " << status->getFileName() << ": "
       << message.substr(message.find('\n') + 1);
  return text.str();
}

// Records the buffers that plane and image writes hand on.
class RecordingHandler : public TiffDebugHandler {
 public:
  using TiffDebugHandler::writeTPlanarBuffer;
  // Only the short version is overridden. Declaring it here would hide the base's other overloads,
  // such as the one for bytes, if the using line above did not bring them back.
  DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols, const short *buffer,
                                   const char *name) override {
    shape = {planes, rows, cols};
    // The samples are copied because the buffer need not outlive the call. A null buffer or a size
    // of 0 or less has no range to copy, so values then keeps what it held before.
    if (buffer != nullptr && planes > 0 && rows > 0 && cols > 0) values.assign(buffer, buffer + planes * rows * cols);
    // The base still does the work, so the file and the returned status are those of the real
    // writer.
    return TiffDebugHandler::writeTPlanarBuffer(planes, rows, cols, buffer, name);
  }

  // Planes, rows and columns of the latest short buffer, in the order of the arguments.
  std::vector<std::int32_t> shape;
  std::vector<short> values;
};

class TiffDebugHandlerTest : public testing::Test {
 protected:
  // Writes at level 1 into a directory that must exist first, because the handler reports an error
  // for a missing one and does not create it.
  void SetUp() override {
    std::filesystem::create_directories(dir);
    handler.setDirectory(dir);
    handler.setLevel(1);
  }
  // The test's own name is part of the path, so tests that write files of the same name do not
  // meet in one directory.
  std::string dir = testing::TempDir() + "iem_debug_" + testing::UnitTest::GetInstance()->current_test_info()->name();
  RecordingHandler handler;
};

// A file name is directory, prefix, '-', name and extension, where an empty prefix also drops the
// '-'.
TEST_F(TiffDebugHandlerTest, NamesJoinDirectoryPrefixAndName) {
  TiffDebugHandler names;
  EXPECT_EQ(names.makeFileName("plane", ".tif"), "plane.tif");
  // A null name is replaced by "DebugHandler" and a null extension adds nothing.
  EXPECT_EQ(names.makeFileName(nullptr, nullptr), "DebugHandler");
  names.setPrefix("roll7");
  EXPECT_EQ(names.makeFileName("plane", ".tif"), "roll7-plane.tif");
  struct Case {
    std::string given, kept;
  };
  // A separator is added only if the directory does not already end in '/' or '\'. An empty
  // directory stays empty, since adding '/' would turn it into the root.
  for (const Case &c : std::vector<Case>{{"out", "out/"}, {"out/", "out/"}, {"out\\", "out\\"}, {"", ""}}) {
    names.setDirectory(c.given);
    EXPECT_EQ(names.getDirectory(), c.kept);
  }
  names.setDirectory("d");
  EXPECT_EQ(names.makeFileName(nullptr, ".hist"), "d/roll7-DebugHandler.hist");
  // The caller owns the clone, which takes over prefix and directory. No level was set on names,
  // so 0 is expected from its clone as well.
  std::unique_ptr<DebugHandler> copy(names.clone());
  EXPECT_EQ(copy->getPrefix(), "roll7");
  EXPECT_EQ(copy->getDirectory(), "d/");
  EXPECT_EQ(copy->getLevel(), 0);
}

// At level 0 the calls return before they look at their input: a float plane, an invalid image and
// a null buffer, which are errors at level 1, give a null status here.
TEST_F(TiffDebugHandlerTest, LevelZeroWritesNothing) {
  handler.setLevel(0);
  const std::int32_t values[] = {1, 2};
  EXPECT_EQ(describe(handler.writeTArray(2, values, 3, 2, "array")), "null");
  EXPECT_EQ(describe(handler.writeHistogram(IemHistogram(2, 0, 1), "histogram")), "null");
  EXPECT_EQ(describe(handler.writePlane(IemPlane(IemFloat, 1, 1), "plane")), "null");
  EXPECT_EQ(describe(handler.writeImage(IemImage(), "image")), "null");
  EXPECT_EQ(describe(handler.writeTPlanarBuffer(1, 1, 1, static_cast<const short *>(nullptr), "b")), "null");
  EXPECT_FALSE(exists(dir + "array"));
  EXPECT_FALSE(exists(dir + "histogram.hist"));
}

TEST(TiffDebugHandler, ArraysLayOutValuesInFieldsAndLines) {
  TiffDebugHandler handler;
  handler.setLevel(2);
  const std::string base = testing::TempDir() + "iem_debug_arrays";
  // No directory is set, so the prefix carries the whole path and the files are named base, '-'
  // and name.
  handler.setPrefix(base);
  const std::int32_t ints[] = {1, 2, 3, 4, 5};
  // The arguments are the count, the values, the field width and the number of values per line.
  // Values on a line are separated by one blank, so width 3 gives "  1", a blank, and "  2".
  ASSERT_TRUE(handler.writeTArray(4, ints, 3, 2, "four").isNull());
  // A line break always closes the file, so four values at two per line leave an empty last line.
  // With five values that break ends the third line, and the blank after the 5 stays.
  EXPECT_EQ(contentsOf(base + "-four"), "  1   2\n  3   4\n\n");
  ASSERT_TRUE(handler.writeTArray(5, ints, 3, 2, "five").isNull());
  EXPECT_EQ(contentsOf(base + "-five"), "  1   2\n  3   4\n  5 \n");
  const double reals[] = {0.5, 1e-05, 1234567.0};
  // A negative width pads nothing: 0.5 takes three characters here, with just the separating blank
  // after it.
  ASSERT_TRUE(handler.writeTArray(3, reals, -4, 3, "reals").isNull());
  EXPECT_EQ(contentsOf(base + "-reals"), "0.5 1e-05 1.23457e+06\n\n");
  const unsigned char bytes[] = {'o', 'k'};
  // Bytes are written as characters and not as numbers, right-aligned in their field.
  ASSERT_TRUE(handler.writeTArray(2, bytes, 2, 1, "bytes").isNull());
  EXPECT_EQ(contentsOf(base + "-bytes"), " o\n k\n\n");
  const short shorts[] = {-7};
  const float floats[] = {2.5f};
  ASSERT_TRUE(handler.writeTArray(1, shorts, 0, 4, "shorts").isNull());
  ASSERT_TRUE(handler.writeTArray(1, floats, 0, 4, "floats").isNull());
  EXPECT_EQ(contentsOf(base + "-shorts"), "-7 \n");
  EXPECT_EQ(contentsOf(base + "-floats"), "2.5 \n");
  // A null array is reported through the status with the writer's name and code ffffffff; nothing
  // is thrown.
  EXPECT_EQ(describe(handler.writeTArray(3, static_cast<const double *>(nullptr), 0, 1, "none")),
            "TiffDebugHandler::writeTArray ffffffff TiffDebugHandler: values == NULL.");
  handler.setDirectory("/nonexistent-dir");
  handler.setPrefix("");
  // The path is quoted in the text, which shows that an emptied prefix leaves no '-' behind.
  EXPECT_EQ(describe(handler.writeTArray(1, ints, 0, 1, "x")),
            "TiffDebugHandler::writeTArray ffffffff TiffDebugHandler: Can't open '/nonexistent-dir/x'.");
}

TEST(TiffDebugHandler, HistogramsBecomePersistenceFiles) {
  TiffDebugHandler handler;
  handler.setLevel(1);
  handler.setDirectory(testing::TempDir());
  handler.setPrefix("iem_debug");
  std::int32_t counts[] = {4, 5};
  ASSERT_TRUE(handler.writeHistogram(IemHistogram(2, 0, 1, counts), "counts").isNull());
  const std::string written = contentsOf(testing::TempDir() + "iem_debug-counts.hist");
  // The XML declaration takes 21 characters and its line break makes 22.
  EXPECT_EQ(written.substr(0, 22), "<?xml version=\"1.0\"?>\n");
  EXPECT_NE(written.find("<!-- int histoDataArray0[] = { -->\n4,\n5,\n"), std::string::npos);
  handler.setDirectory("/nonexistent-dir");
  // The persistence code throws when it cannot open the file; writeHistogram() catches that and
  // puts the error's message into the status, so debug output does not throw into the code being
  // debugged.
  const std::string failed = describe(handler.writeHistogram(IemHistogram(2, 0, 1), "counts"));
  const std::string caught = "TiffDebugHandler::writeHistogram ffffffff TiffDebugHandler: Caught exception. ";
  // Only the start is compared, since the caught error's own message follows it.
  EXPECT_EQ(failed.substr(0, caught.size()), caught);
  EXPECT_NE(failed.find("User text: Unable to open file: /nonexistent-dir/iem_debug-counts.hist for writing."),
            std::string::npos);
  // A default-built histogram cannot be written either and is reported the same way.
  EXPECT_EQ(describe(handler.writeHistogram(IemHistogram(), "none")).substr(0, caught.size()), caught);
}

// Plane and image writes handle short and byte pixels and refuse float. Validity and type are
// checked before any samples are handed on, and each status names the method that was called.
TEST_F(TiffDebugHandlerTest, PlanesAndImagesCheckTheirInput) {
  EXPECT_EQ(describe(handler.writePlane(IemPlane(IemFloat, 2, 2), "f")),
            "TiffDebugHandler::writePlane ffffffff TiffDebugHandler: Unsupported type.");
  EXPECT_EQ(describe(handler.writePlane(IemPlane(), "p")),
            "TiffDebugHandler::writePlane ffffffff TiffDebugHandler: Plane is not valid.");
  EXPECT_EQ(describe(handler.writeImage(IemImage(IemFloat, 2, 2, 2), "f")),
            "TiffDebugHandler::writeImage ffffffff TiffDebugHandler: Unsupported type.");
  EXPECT_EQ(describe(handler.writeImage(IemImage(), "i")),
            "TiffDebugHandler::writeImage ffffffff TiffDebugHandler: Image is not valid.");
  EXPECT_EQ(describe(handler.writeTPlanarBuffer(1, 1, 1, static_cast<const unsigned char *>(nullptr), "b")),
            "TiffDebugHandler::writeTPlanarBuffer ffffffff TiffDebugHandler: pBuffer == NULL.");
  // None of the refused calls passed samples to the short writer.
  EXPECT_TRUE(handler.values.empty());
}

// A TIFF file as libtiff reads it: its shape, sample kind and the samples
// of each band, band 0 first.
struct TiffContents {
  // These zeros are also what readTiff() returns for a file it cannot open, so a missing file
  // never equals an expected image with pixels.
  std::uint32_t width = 0, height = 0;
  std::uint16_t bands = 0, bits = 0, format = 0;
  std::vector<std::int32_t> samples;

  bool operator==(const TiffContents &other) const {
    return width == other.width && height == other.height && bands == other.bands && bits == other.bits &&
           format == other.format && samples == other.samples;
  }
};

// Lets a failed comparison print shape and samples instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const TiffContents &c) {
  out << c.width << "x" << c.height << " bands " << c.bands << " bits " << c.bits << " format " << c.format << ":";
  for (const std::int32_t v : c.samples) out << " " << v;
  return out;
}

TiffContents readTiff(const std::string &path) {
  TiffContents contents;
  TIFF *tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return contents;
  // Starts as chunky, the layout that the reading loop below handles.
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &contents.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &contents.height);
  // A TIFF file may leave these tags out; the Defaulted calls then supply the standard's default,
  // where the plain call would leave the variable unset.
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &contents.bands);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &contents.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &contents.format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  const std::size_t pixels = static_cast<std::size_t>(contents.width) * contents.height;
  // Starting from 0 means that lines which cannot be read show up as zeros in the comparison, not
  // as stray memory.
  contents.samples.assign(pixels * contents.bands, 0);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  // Chunky lines hold the bands of each pixel together; put them in band
  // order whatever the file's own.
  for (std::uint32_t row = 0; row < contents.height && planar == PLANARCONFIG_CONTIG; ++row) {
    // A file with separate planes never enters the loop and keeps its zeros, so it fails the
    // comparison. A read error stops here and leaves the remaining rows 0.
    if (TIFFReadScanline(tif, line.data(), row, 0) < 0) break;
    for (std::uint32_t col = 0; col < contents.width; ++col)
      for (std::uint16_t b = 0; b < contents.bands; ++b) {
        // Index of the sample within the line: with 3 bands, column 1 of band 2 is sample 1 * 3 +
        // 2 = 5, which starts at byte 10 in a 16-bit file.
        const std::size_t at = static_cast<std::size_t>(col) * contents.bands + b;
        std::int32_t v = 0;
        if (contents.bits == 16) {
          std::int16_t sample;
          // The line is a byte buffer, so the two bytes are copied into a short instead of being
          // read through a cast pointer, which could break alignment and aliasing rules.
          std::memcpy(&sample, line.data() + 2 * at, 2);
          // The same 16 bits are read as signed or unsigned according to the file, so a wrong
          // format tag changes the negative samples as well.
          v = contents.format == SAMPLEFORMAT_INT ? sample : static_cast<std::uint16_t>(sample);
        } else {
          v = line[at];
        }
        // Band comes first, then row, then column. In a 3 x 2 image with 6 pixels per band, band
        // 2, row 1, column 0 lands at 2 * 6 + 1 * 3 + 0 = 15.
        contents.samples[b * pixels + static_cast<std::size_t>(row) * contents.width + col] = v;
      }
  }
  TIFFClose(tif);
  return contents;
}

// Planes 0, 1, 2 of 2 x 3 hold 100 + element, 200 + element and
// -300 - element: negative samples show that 16-bit files are signed.
short sampleOf(std::int32_t plane, std::int32_t element) {
  // For example, plane 0 element 5 is 105, plane 1 element 0 is 200 and plane 2 element 5 is -305.
  // No two samples are equal, so a swapped plane or a shifted row shows.
  return static_cast<short>(plane == 2 ? -300 - element : 100 * (plane + 1) + element);
}

// Expects three planes of 2 x 3. Element 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
void fillPlanes(IemImage &image) {
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t i = 0; i < 6; ++i) image.getPlane(p).setValue(i / 3, i % 3, sampleOf(p, i));
}

TEST_F(TiffDebugHandlerTest, ImagesBecomeOneTiffOfTheirPlanesInOrderHoweverHeld) {
  // The image takes planes, rows, columns, but this takes width and height first: 3 wide, 2 high,
  // 3 bands.
  TiffContents expected{3, 2, 3, 16, SAMPLEFORMAT_INT, {}};
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t i = 0; i < 6; ++i) expected.samples.push_back(sampleOf(p, i));
  // On the heap because an image takes it over below; this test must not delete it.
  short *whole = new short[18];
  // A plane has 2 * 3 = 6 elements, so the planes start at 0, 6 and 12 of the one array.
  short *const wholeBlocks[] = {whole, whole + 6, whole + 12};
  // On the stack and only borrowed. It is declared before images, so it is still there when the
  // planes that point into it are destroyed.
  short separate[3][6];
  short *const separateBlocks[] = {separate[0], separate[1], separate[2]};
  // Planes apart in memory while the image claims one block of its own is
  // the case that must not be read as one array.
  std::vector<IemImage> images = {
      IemTImage<short>(3, 2, 3),                         // planes of its own
      IemTImage<short>(3, 2, 3, nullptr, true),          // says it owns blocks it never had
      IemTImage<short>(3, 2, 3, wholeBlocks, true),      // one caller array, taken over
      IemTImage<short>(3, 2, 3, separateBlocks, false),  // separate caller blocks
  };
  // Filled before the clones are made, so the clones must bring the samples along and do not get
  // them from here.
  for (IemImage &image : images) fillPlanes(image);
  // Entries 4 and 5 are deep copies of the taken-over array and of the image that claims blocks it
  // was never given: copying must not lose the plane order either.
  images.push_back(images[2].clone());
  images.push_back(images[1].clone());
  for (std::size_t k = 0; k < images.size(); ++k) {
    const std::string name = "image" + std::to_string(k);
    handler.values.clear();
    EXPECT_EQ(describe(handler.writeImage(images[k], name.c_str())), "null") << name;
    // The shape shows that the whole image went out in one call; writing plane by plane would
    // leave {1, 2, 3} here.
    EXPECT_EQ(handler.shape, (std::vector<std::int32_t>{3, 2, 3})) << name;
    EXPECT_EQ(readTiff(dir + "/" + name + ".tif"), expected) << name;
  }
  // The caller's planes are read, never changed.
  EXPECT_EQ(separate[2][5], -305);
}

TEST_F(TiffDebugHandlerTest, PlanesAndByteImagesBecomeTiffFiles) {
  IemTImage<short> shorts(3, 2, 3);
  fillPlanes(shorts);
  handler.setPrefix("dbg");
  // A single plane becomes a file with one band. Plane 2 is used because its samples are negative,
  // which checks the sign.
  ASSERT_EQ(describe(handler.writePlane(shorts.getPlane(2), "plane")), "null");
  TiffContents plane{3, 2, 1, 16, SAMPLEFORMAT_INT, {}};
  for (std::int32_t i = 0; i < 6; ++i) plane.samples.push_back(sampleOf(2, i));
  EXPECT_EQ(readTiff(dir + "/dbg-plane.tif"), plane);

  IemTImage<unsigned char> bytes(2, 1, 4);
  // Gives 0 to 3 and 250 to 253: values that fit a byte but lie above 127, so reading them as
  // signed would show.
  for (std::int32_t p = 0; p < 2; ++p)
    for (std::int32_t c = 0; c < 4; ++c) bytes.getPlane(p).setValue(0, c, 250 * p + c);
  // Without a name the file is called "DebugHandler", after the prefix and '-'.
  ASSERT_EQ(describe(handler.writeImage(bytes, nullptr)), "null");
  EXPECT_EQ(readTiff(dir + "/dbg-DebugHandler.tif"),
            (TiffContents{4, 1, 2, 8, SAMPLEFORMAT_UINT, {0, 1, 2, 3, 250, 251, 252, 253}}));

  const unsigned char buffer[] = {9, 8, 7, 6, 5, 4};
  // The buffer holds one plane after another, here {9, 8}, {7, 6} and {5, 4}, and these become
  // bands 0, 1 and 2 in that order.
  ASSERT_EQ(describe(handler.writeTPlanarBuffer(3, 1, 2, buffer, "buffer")), "null");
  EXPECT_EQ(readTiff(dir + "/dbg-buffer.tif"), (TiffContents{2, 1, 3, 8, SAMPLEFORMAT_UINT, {9, 8, 7, 6, 5, 4}}));
}

TEST_F(TiffDebugHandlerTest, FailedTiffWritesComeBackAsStatuses) {
  handler.setDirectory("/nonexistent-dir");
  const short buffer[] = {1, 2};
  // The TIFF writer's DroskError is caught and its message becomes part of the status, including
  // the path that could not be written.
  const std::string failed = describe(handler.writeTPlanarBuffer(1, 1, 2, buffer, "buffer"));
  const std::string caught = "TiffDebugHandler::writeTPlanarBuffer ffffffff TiffDebugHandler: Caught DroskError: ";
  EXPECT_EQ(failed.substr(0, caught.size()), caught);
  EXPECT_NE(failed.find("/nonexistent-dir/buffer.tif"), std::string::npos) << failed;
  // A plane hands on the planar writer's status.
  IemTImage<short> image(1, 1, 2);
  // The status names writeTPlanarBuffer and not writePlane, because writePlane returns it
  // unchanged.
  EXPECT_EQ(describe(handler.writePlane(image.getPlane(0), "plane")).substr(0, caught.size()), caught);
  // A shape without samples is refused the same way, not crashed on.
  handler.setDirectory(dir);
  struct Shape {
    std::int32_t planes, rows, cols;
  };
  // One case for each dimension, with both zero and a negative size. The buffer itself is valid,
  // so only the shape can be the reason for the refusal.
  for (const Shape &shape : {Shape{0, 1, 2}, Shape{1, -1, 2}, Shape{1, 1, 0}}) {
    const std::string refused =
        describe(handler.writeTPlanarBuffer(shape.planes, shape.rows, shape.cols, buffer, "none"));
    EXPECT_EQ(refused.substr(0, caught.size()), caught);
    EXPECT_NE(refused.find("has no pixels"), std::string::npos) << refused;
  }
  // The shape is refused before a file is created, so no empty TIFF file stays behind.
  EXPECT_FALSE(exists(dir + "/none.tif"));
}

}  // namespace tiff_debug_handler_test
