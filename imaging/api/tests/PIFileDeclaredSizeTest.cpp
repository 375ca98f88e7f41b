// The size inquiry on files whose headers claim more than they hold: sample
// counts and pixel sizes are checked against the format and the file's data
// before anything is built for them, and the caller is never answered a
// size it would allocate terabytes for.
#include <gtest/gtest.h>

#include "mutation_fields.h"
#include "piFileSession.h"

namespace pi_file_declared_size_test {

using namespace pi_file_session;
using korvel::testing::MutationField;
using korvel::testing::withField;
using pi_session_fixture::readFile;

class PIFileDeclaredSize : public PIFileSession {
 protected:
  // A field of a file the session saved, by its name in the field lists.
  static MutationField fieldNamed(const std::vector<MutationField> &fields, const std::string &name) {
    for (const MutationField &field : fields)
      if (field.name == name) return field;
    ADD_FAILURE() << "no field " << name;
    return MutationField{};
  }
  // The file saved as `type`, with fields set, written under `file`.
  void writePatched(const std::string &file, std::int32_t type,
                    const std::vector<std::pair<std::string, std::uint64_t>> &values) {
    ASSERT_EQ(save(pattern(48, 32, 3), 48, 32, 3, "seed" + file.substr(file.find('.')), type), 0) << log();
    std::string bytes = readFile(base / ("seed" + file.substr(file.find('.'))));
    const std::vector<MutationField> fields = type == 2   ? korvel::testing::bmpFields()
                                              : type == 1 ? korvel::testing::tiffFields(bytes)
                                                          : korvel::testing::jpegFields(bytes);
    for (const auto &[name, value] : values) bytes = withField(bytes, fieldNamed(fields, name), value);
    base.write(file, bytes);
  }
  // The inquiry's answer, which must be 98 with the integers left alone,
  // and the log's text.
  std::string refusal(const std::string &file) {
    std::int32_t width = -5, height = -6, bands = -7;
    EXPECT_EQ(PIFileSpecsPlanar_8(&width, &height, &bands, name(file).c_str()), 98) << file;
    EXPECT_EQ(width, -5) << file;
    EXPECT_EQ(height, -6) << file;
    return log();
  }
};

// 65535 samples a pixel in a small file made the data organisation build a
// table of 65535² band-offset differences before any pixel was read.
TEST_F(PIFileDeclaredSize, TiffSampleCountsBeyondTheFormatsAndTheDatasAreRefused) {
  const struct {
    const char *file;
    std::vector<std::pair<std::string, std::uint64_t>> values;
    const char *text;
  } cases[] = {
      {"samples-65535.tif", {{"IFD0 tag 277 value", 0xFFFF}}, "SamplesPerPixel of 65535 is more than the 256 samples"},
      {"samples-257.tif", {{"IFD0 tag 277 value", 257}}, "SamplesPerPixel of 257 is more than the 256 samples"},
      {"samples-4.tif", {{"IFD0 tag 277 value", 4}},
       "BitsPerSample or SampleFormat does not give one value for each of the 4 samples"},
      {"samples-200.tif",
       {{"IFD0 tag 277 value", 200},
        {"IFD0 tag 258 count", 1},
        {"IFD0 tag 258 value", 8},
        {"IFD0 tag 339 count", 1},
        {"IFD0 tag 339 value", 1}},
       "The file declares 48 x 32 pixels of 1600 bits, more than its"},
  };
  for (const auto &c : cases) {
    writePatched(c.file, 1, c.values);
    EXPECT_NE(refusal(c.file).find(c.text), std::string::npos) << c.file << "\n" << log();
  }
}

// Pixel sizes the file's data cannot hold, or above the cap, are refused:
// a small bitmap that claims 715 megapixels, the small TIFF that
// claimed 64 x 2,147,418,152.
TEST_F(PIFileDeclaredSize, ImageSizesBeyondTheDataOrTheCapAreRefused) {
  const struct {
    const char *file;
    std::int32_t type;
    std::vector<std::pair<std::string, std::uint64_t>> values;
    const char *text;
  } cases[] = {
      {"wide.bmp", 2, {{"biWidth", 26755}, {"biHeight", 26755}}, "Bmp image is too large"},
      {"large.bmp", 2, {{"biWidth", 26754}, {"biHeight", 26754}},
       "Bmp image size refused. The file declares 26754 x 26754 pixels of 24 bits, more than its 4608 bytes"},
      {"one-row-more.bmp", 2, {{"biHeight", 33}}, "The file declares 48 x 33 pixels of 24 bits, more than its"},
      {"tall.tif", 1, {{"IFD0 tag 256 value", 64}, {"IFD0 tag 257 value", 2147418152}},
       "The file declares 64 x 2147418152 pixels, more than the 1073741824 pixels an image file may have."},
      {"wide.tif", 1, {{"IFD0 tag 256 value", 4096}, {"IFD0 tag 257 value", 4096}},
       "The file declares 4096 x 4096 pixels of 24 bits, more than its"},
      // The coded data of a JPEG bounds nothing; the cap still holds.
      {"huge.jpg", 0, {{"marker 0xC0 width", 65500}, {"marker 0xC0 height", 65500}},
       "Jpeg image size refused. The file declares 65500 x 65500 pixels, more than the 1073741824 pixels"},
  };
  for (const auto &c : cases) {
    writePatched(c.file, c.type, c.values);
    EXPECT_NE(refusal(c.file).find(c.text), std::string::npos) << c.file << "\n" << log();
  }
  // The files as saved still answer their size.
  for (const char *file : {"seed.bmp", "seed.tif", "seed.jpg"}) {
    std::int32_t width = 0, height = 0, bands = 0;
    EXPECT_EQ(PIFileSpecsPlanar_8(&width, &height, &bands, name(file).c_str()), 0) << file << log();
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 32);
  }
}

}  // namespace pi_file_declared_size_test
