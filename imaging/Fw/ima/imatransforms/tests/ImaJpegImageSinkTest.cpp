// The JPEG sink: what the file carries with default and given settings,
// settings from the image's metadata, the attribute text forms, and
// renders that fail.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "DroskEnv.h"
#include "ImaBMPImageSink.h"
#include "ImaBMPImageSource.h"
#include "ImaJpegImageSink.h"
#include "ImaTransformFactoryEntry.h"
#include "JpegTestKit.h"
#include "PmtMetadataT.h"
#include "declareDctMethodAttribute.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"

#include <jpeglib.h>

namespace ima_jpeg_image_sink_test {

using jpeg_test_kit::lum;
using jpeg_test_kit::ReadBack;
using jpeg_test_kit::rgb;
using jpeg_test_kit::SmoothImage;
using sink_test_kit::expectFailure;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;
using Node = ZnSmartPtr<PmtMetadata>;

// A memory source that also answers some metadata keys.
class MetadataSource : public ImaMemorySourceOperation {
 public:
  MetadataSource(SmoothImage &image, ConstDroskSmartPtr<ImaColorSpace> colors)
      : ImaMemorySourceOperation(image.samples.data(), ImaDataType(ImaDataType::UnsignedChar), image.width,
                                 image.height, image.bands, PixelInterleaved, colors, false) {
    pmtInitialize();
    tree = pmtCreateMetadataTree("");
  }
  // Only keys given to hold are answered, by their exact path; any other key gives a null node, as
  // if the image did not carry it. The second argument plays no part.
  Node getOwnMetadata(const ptstring<char> &key, std::int32_t) override {
    const auto found = held.find(key.str());
    return found == held.end() ? Node() : found->second;
  }
  // Gives the key a value and makes getOwnMetadata answer it. T must be the very type the tree
  // uses for that key, or the cast gives null, the test is marked as failed and the key stays
  // unanswered. The returned pointer is not owned; the node lives on in held as long as the source
  // does.
  template <class T>
  PmtMetadataT<T> *hold(const std::string &key, const T &value) {
    const Node node = tree->getMetadata(key.c_str(), true);
    auto *typed = dynamic_cast<PmtMetadataT<T> *>(node.get());
    EXPECT_NE(typed, nullptr) << key;
    if (typed == nullptr) return nullptr;
    typed->mValue = value;
    // Cleared so that a later true can only come from the sink: the tests use this flag to see
    // which keys it has really read.
    typed->mValueSet = false;
    held[key] = node;
    return typed;
  }

  Node tree;
  std::map<std::string, Node> held;
};

DroskSmartPtr<ImaJpegImageSink> jpegSink(const DroskSmartPtr<ImaTransform> &input, const TempFile &file) {
  return DroskSmartPtr<ImaJpegImageSink>(new ImaJpegImageSink(input, file.wide()));
}

void render(ImaJpegImageSink &sink) { sink.render(DroskSmartPtr<ImaDataDesc>(), newContext()); }

struct Density {
  std::uint16_t x, y, unit;
};

Density densityOf(ReadBack &file) {
  // None of the tests expects the unit 99, so a decoder that reports success but leaves the unit
  // alone is noticed.
  Density d{0, 0, 99};
  EXPECT_EQ(file.decoder.getDPI(&d.x, &d.y, &d.unit), JpegOk);
  return d;
}

// The coder's own tables at a quality, from a stream it writes itself.
void standardTable(std::int32_t index, std::uint16_t quality, std::uint16_t out[64]) {
  std::vector<unsigned char> stream(65536);
  JpegCompress codec(JpegImplStandard);
  const std::vector<unsigned char> row(8 * 3, 128);
  codec.setBufferOutput(stream.data(), stream.size());
  codec.setImageInfo(8, 1, 3, JpegRGB);
  codec.setJpegQuality(quality);
  codec.startCompress();
  codec.writeScanLines(row.data(), 24, 1, nullptr, nullptr);
  codec.stopCompress();
  JpegDecompress reader(JpegImplStandard);
  reader.setBufferInput(stream.data(), codec.getCompSize());
  reader.getImageInfo(nullptr, nullptr, nullptr, false);
  ASSERT_EQ(reader.getJpegQuantTable(index, out), JpegOk);
}

TEST(ImaJpegImageSink, DefaultsGive72DotsPerInchAndQuality75) {
  SmoothImage image(40, 30, 3, rgb());
  TempFile file("jpeg_defaults.jpg");
  render(*jpegSink(DroskSmartPtr<ImaTransform>(image.source.get()), file));
  ReadBack back(file.path);
  ASSERT_TRUE(back.valid);
  EXPECT_EQ(back.width, 40u);
  EXPECT_EQ(back.height, 30u);
  EXPECT_EQ(back.components, 3);
  // Unit 1 means dots per inch in a JFIF header, and 2 means dots per centimetre.
  const Density d = densityOf(back);
  EXPECT_EQ(d.x, 72);
  EXPECT_EQ(d.y, 72);
  EXPECT_EQ(d.unit, 1);
  // Table 0 serves brightness and table 1 colour. Both are compared value by value, so a quality
  // applied to only one of them would be found.
  for (std::int32_t t = 0; t < 2; ++t) {
    std::uint16_t expected[64], got[64];
    standardTable(t, 75, expected);
    ASSERT_EQ(back.decoder.getJpegQuantTable(t, got), JpegOk);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(got[i], expected[i]) << t << " " << i;
  }
  // Quality 75 with the coder's 2x2 chroma: a smooth image within 8 codes.
  EXPECT_LE(jpeg_test_kit::worstDifference(image, back.pixels()), 8);
}

// What the coder itself reads of a file's header, and its own tables at a
// quality: a second reader beside the codec layer.
struct CoderView {
  bool read = false;
  bool jfif = false;
  unsigned x = 0, y = 0, unit = 0;
  unsigned tables[2][64] = {};
  unsigned standard[2][64] = {};
};

// pub has to stay the first member: the coder knows only a pointer to it, and coderExit casts that
// pointer back to the whole structure to reach the jump buffer.
struct CoderErrors {
  jpeg_error_mgr pub;
  std::jmp_buf exit;
};

// The library's own error_exit ends the process. This one must not return either, so it jumps back
// to the setjmp in viewWithCoder, which then yields 1 and goes straight on to the clean-up.
void coderExit(j_common_ptr info) { std::longjmp(reinterpret_cast<CoderErrors *>(info->err)->exit, 1); }

// Only plain structures live across the coder's jumps.
void viewWithCoder(const jpeg_test_kit::Bytes &bytes, int quality, CoderView &view) {
  // Both start zeroed because the clean-up below runs on every path. If reading the header fails,
  // out has never been created, and destroying a zeroed structure does nothing.
  jpeg_decompress_struct in{};
  jpeg_compress_struct out{};
  CoderErrors errors{};
  // The error handler is attached before anything is created, since creation itself can fail.
  // jpeg_std_error fills in every handler, so error_exit has to be replaced after it, not before.
  in.err = out.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = coderExit;
  if (setjmp(errors.exit) == 0) {
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&in, TRUE);
    view.jfif = in.saw_JFIF_marker != FALSE;
    view.x = in.X_density;
    view.y = in.Y_density;
    view.unit = in.density_unit;
    jpeg_create_compress(&out);
    // jpeg_set_defaults chooses its settings by the input colour space, so that is set first. The
    // quality is applied afterwards, as the defaults would overwrite it; TRUE keeps the table
    // entries within 1 to 255. Nothing is compressed: only the tables are wanted.
    out.in_color_space = JCS_RGB;
    out.input_components = 3;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, quality, TRUE);
    for (int t = 0; t < 2; ++t)
      for (int i = 0; i < 64; ++i) {
        view.tables[t][i] = in.quant_tbl_ptrs[t]->quantval[i];
        view.standard[t][i] = out.quant_tbl_ptrs[t]->quantval[i];
      }
    // Set last, so it stays false if the coder jumped out anywhere above, and the test stops
    // before comparing a half-filled view.
    view.read = true;
  }
  jpeg_destroy_decompress(&in);
  jpeg_destroy_compress(&out);
}

TEST(ImaJpegImageSink, DefaultsReadBackThroughTheCoderItself) {
  SmoothImage image(40, 30, 3, rgb());
  TempFile file("jpeg_defaults_coder.jpg");
  render(*jpegSink(DroskSmartPtr<ImaTransform>(image.source.get()), file));
  CoderView view;
  viewWithCoder(sink_test_kit::fileBytes(file.path), 75, view);
  ASSERT_TRUE(view.read);
  EXPECT_TRUE(view.jfif);
  EXPECT_EQ(view.x, 72u);
  EXPECT_EQ(view.y, 72u);
  EXPECT_EQ(view.unit, 1u);
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 64; ++i) EXPECT_EQ(view.tables[t][i], view.standard[t][i]) << t << " " << i;
}

TEST(ImaJpegImageSink, GreyImagesRoundTrip) {
  // Neither side is a multiple of 8: the image needs 5 x 9 blocks, or 40 x 72 pixels, so the right
  // and bottom edges hold partly filled blocks whose padding must not show in the result.
  SmoothImage image(33, 70, 1, lum());
  TempFile file("jpeg_grey.jpg");
  const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(image.source.get()), file);
  sink->setQuality(95);
  render(*sink);
  ReadBack back(file.path);
  ASSERT_TRUE(back.valid);
  EXPECT_EQ(back.components, 1);
  EXPECT_EQ(back.decoder.getOutputColorSpace(), JpegGrayscale);
  // Quality 95 halves the quality-50 steps to 1-3 codes or less.
  EXPECT_LE(jpeg_test_kit::worstDifference(image, back.pixels()), 3);
}

TEST(ImaJpegImageSink, BandsOfManyUpstreamTilesGiveTheSameFileOnRenderThreads) {
  // A source of 32 x 16 tiles: every band waits for a row of tiles.
  const DroskSmartPtr<ImaBufferSource> source = sink_test_kit::rampSource(200, 90, 3, 32, 16);
  std::vector<jpeg_test_kit::Bytes> files;
  // The first round writes on the calling thread, the second with render threads. The files are
  // compared byte for byte, so a band written out of turn would show even if the picture still
  // decoded.
  for (bool threads : {false, true}) {
    TempFile file(threads ? "jpeg_threads.jpg" : "jpeg_one_thread.jpg");
    const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(source.get()), file);
    sink->setMultiThreaded(threads, 4, 0);
    render(*sink);
    files.push_back(sink_test_kit::fileBytes(file.path));
    ReadBack back(file.path);
    ASSERT_TRUE(back.valid);
    EXPECT_EQ(back.width, 200u);
    EXPECT_EQ(back.height, 90u);
  }
  ASSERT_FALSE(files[0].empty());
  EXPECT_EQ(files[0], files[1]);
}

struct ResolutionCase {
  float x, y;
  std::uint32_t unit;
  Density expected;
};

TEST(ImaJpegImageSink, ResolutionAttributesGiveTheDensity) {
  // A resolution of 0 counts as not given and takes the value of the other direction, in both ways
  // round. Fractions are cut off, not rounded: 150.9 becomes 150. The unit 44 ends as 1, dots per
  // inch.
  const ResolutionCase cases[] = {
      {300, 0, IMA_UNIT_INCH, {300, 300, 1}},
      {0, 200, IMA_UNIT_CENTIMETER, {200, 200, 2}},
      {150.9f, 100, 44, {150, 100, 1}},
  };
  SmoothImage image(16, 16, 3, rgb());
  for (const ResolutionCase &c : cases) {
    TempFile file("jpeg_resolution.jpg");
    const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(image.source.get()), file);
    setAttributeValue<float>(sink.get(), "Xresolution", c.x);
    setAttributeValue<float>(sink.get(), "Yresolution", c.y);
    setAttributeValue<std::uint32_t>(sink.get(), "resolutionUnit", c.unit);
    render(*sink);
    ReadBack back(file.path);
    const Density d = densityOf(back);
    EXPECT_EQ(d.x, c.expected.x) << c.x;
    EXPECT_EQ(d.y, c.expected.y) << c.x;
    EXPECT_EQ(d.unit, c.expected.unit) << c.x;
  }
}

TEST(ImaJpegImageSink, DisplayResolutionComesFromMetadata) {
  SmoothImage image(16, 16, 3, rgb());
  struct Case {
    bool withUnit;
    std::uint8_t unit;
    Density expected;
  };
  // The metadata has its own unit codes: 3 becomes 2, dots per centimetre, in the file. A missing
  // unit is taken as inches, 1, but a unit that is present and 0 stays 0, which in JFIF makes the
  // numbers an aspect ratio only. Absent and zero must therefore be kept apart.
  for (const Case &c : {Case{true, 3, {200, 200, 2}}, Case{false, 0, {200, 200, 1}}, Case{true, 0, {200, 200, 0}}}) {
    DroskSmartPtr<MetadataSource> source(new MetadataSource(image, rgb()));
    auto *x = source->hold<float>("ImageContainer.DisplayXResolution", 200.0f);
    source->hold<float>("ImageContainer.DisplayYResolution", 200.0f);
    PmtMetadataT<std::uint8_t> *unit = nullptr;
    if (c.withUnit) unit = source->hold<std::uint8_t>("ImageContainer.DisplayResolutionUnit", c.unit);
    TempFile file("jpeg_display.jpg");
    render(*jpegSink(DroskSmartPtr<ImaTransform>(source.get()), file));
    ReadBack back(file.path);
    const Density d = densityOf(back);
    EXPECT_EQ(d.x, c.expected.x);
    EXPECT_EQ(d.y, c.expected.y);
    EXPECT_EQ(d.unit, c.expected.unit) << int(c.unit);
    // The sink marks what it read.
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->mValueSet);
    // Without a held unit there is no node whose flag could be checked.
    if (unit != nullptr) {
      EXPECT_TRUE(unit->mValueSet);
    }
  }
}

// Rising values, all different, so that an entry stored at the wrong place in the table is
// noticed.
std::vector<std::uint16_t> table(std::size_t count, std::uint16_t first) {
  std::vector<std::uint16_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::uint16_t>(first + i);
  return values;
}

TEST(ImaJpegImageSink, QuantisationTablesNeedExactly64Values) {
  SmoothImage image(16, 16, 3, rgb());
  std::uint16_t standard[64];
  standardTable(0, 50, standard);
  // One value too few or too many makes the whole table unusable: it is neither padded nor cut,
  // and the file gets the standard table at quality 50 instead.
  for (std::size_t count : {std::size_t{63}, std::size_t{64}, std::size_t{65}}) {
    TempFile file("jpeg_tables.jpg");
    const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(image.source.get()), file);
    sink->setQuality(50);  // 50 keeps a given table as it is
    setQuantTablesAttribute(sink.get(), "quantTables", ImaQuantTables{table(count, 20)});
    render(*sink);
    ReadBack back(file.path);
    std::uint16_t got[64];
    ASSERT_EQ(back.decoder.getJpegQuantTable(0, got), JpegOk);
    const std::vector<std::uint16_t> expected = count == 64 ? table(64, 20) : std::vector<std::uint16_t>(standard, standard + 64);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(got[i], expected[static_cast<std::size_t>(i)]) << count << " " << i;
  }
}

TEST(ImaJpegImageSink, MetadataTablesServeOnlyWithoutQualityOrAttributeTables) {
  SmoothImage image(16, 16, 3, rgb());
  std::vector<std::uint8_t> fromMetadata(64);
  // The values run from 30 to 93, so they fit in a byte, and the first differs from that of the
  // attribute table.
  for (std::size_t i = 0; i < 64; ++i) fromMetadata[i] = static_cast<std::uint8_t>(30 + i);
  struct Case {
    std::int32_t quality;
    bool attributeTable;
    std::uint16_t expectedFirst;  // of table 0
  };
  std::uint16_t standard75[64];
  standardTable(0, 75, standard75);
  // The order of preference: an attribute table wins over the metadata, and a real quality such as
  // 75 also shuts the metadata out. The attribute table starts at 40 and is halved at quality 75,
  // (40 * 50 + 50) / 100 = 20, while the metadata table is written unscaled and keeps its 30.
  for (const Case &c : {Case{999, false, 30}, Case{999, true, 20}, Case{75, false, standard75[0]}}) {
    DroskSmartPtr<MetadataSource> source(new MetadataSource(image, rgb()));
    auto *held = source->hold<std::vector<std::uint8_t>>("DigitalProcess.Jpeg.LuminQTable", fromMetadata);
    TempFile file("jpeg_meta_tables.jpg");
    const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(source.get()), file);
    setAttributeValue<std::int32_t>(sink.get(), "quality", c.quality);
    // An attribute table is scaled by 75 (999 taken as 75): 20 becomes 10.
    if (c.attributeTable) setQuantTablesAttribute(sink.get(), "quantTables", ImaQuantTables{table(64, 40)});
    render(*sink);
    ReadBack back(file.path);
    std::uint16_t got[64];
    ASSERT_EQ(back.decoder.getJpegQuantTable(0, got), JpegOk);
    EXPECT_EQ(got[0], c.expectedFirst) << c.quality << c.attributeTable;
    // The metadata table is marked as read only in the one case where it is used.
    EXPECT_EQ(held->mValueSet, c.quality == 999 && !c.attributeTable);
  }
}

TEST(ImaJpegImageSink, SixteenBitInputIsRefusedBeforeAnyFileIsOpened) {
  std::vector<std::uint16_t> samples(8 * 8, 1000);
  // The source takes a byte pointer whatever the samples are, so the cast is needed; the data type
  // beside it says that each sample has two bytes.
  DroskSmartPtr<ImaMemorySourceOperation> source(new ImaMemorySourceOperation(
      reinterpret_cast<std::uint8_t *>(samples.data()), ImaDataType(ImaDataType::UnsignedShort), 8, 8, 1,
      PixelInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  TempFile file("jpeg_sixteen.jpg");
  const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(source.get()), file);
  expectFailure([&] { render(*sink); }, 130, "ImaJpegImageSink, incorrect data type, expecting U8");
  // The type is checked before the output is opened, so a refused render leaves no contents under
  // the name, while the status of the sink stays bad.
  EXPECT_TRUE(sink_test_kit::fileBytes(file.path).empty());
  EXPECT_FALSE(sink->isStatusGood());
}

TEST(ImaJpegImageSink, SetQualityKeepsAtMost100) {
  // No input and no real path are needed, because nothing is rendered here. Only the upper end is
  // limited: 150 becomes 100, but -5 is stored as given.
  const DroskSmartPtr<ImaJpegImageSink> sink(new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(), 0, "x.jpg"));
  sink->setQuality(150);
  EXPECT_EQ(getAttributeValue<std::int32_t>(sink.get(), "quality"), 100);
  sink->setQuality(-5);
  EXPECT_EQ(getAttributeValue<std::int32_t>(sink.get(), "quality"), -5);
}

TEST(ImaJpegImageSink, AttributesHaveTheirDefaultsAndTextForms) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("JpegSink");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaJpegImageSink");
  const DroskSmartPtr<ImaTransform> made = entry->create();
  auto *sink = dynamic_cast<ImaJpegImageSink *>(made.get());
  ASSERT_NE(sink, nullptr);
  // The quality 999 stands for none chosen: the sink then writes at 75 or takes tables from the
  // metadata. The table attribute starts with four empty lists, one for each table slot.
  const char *const expected[][2] = {{"quality", "999"},        {"dctMethod", "DCT_ISLOW"}, {"optimizeHuffman", "0"},
                                     {"smooth", "0"},           {"disableIntelJpeg", "0"},  {"Xresolution", "0"},
                                     {"Yresolution", "0"},      {"resolutionUnit", "43"},   {"quantTables", "[[],[],[],[]]"}};
  for (const auto &row : expected) {
    const DroskSmartPtr<ImaAttribute> attribute = sink->findAttribute(row[0]);
    ASSERT_FALSE(attribute.isNull()) << row[0];
    std::ostringstream plain;
    attribute->writeValue(plain);
    // A boolean attribute may print as 0 or as false, so both are accepted where 0 is expected.
    EXPECT_TRUE(plain.str() == row[1] || (std::string(row[1]) == "0" && plain.str() == "false")) << row[0] << " "
                                                                                                  << plain.str();
  }
}

TEST(ImaJpegImageSink, DctMethodTextIsTheExactName) {
  ImaJpegSinkCommon::dctMethod value = ImaJpegSinkCommon::DCT_ISLOW;
  std::istringstream good("DCT_FLOAT");
  readAttributeValue(good, value);
  EXPECT_EQ(value, ImaJpegSinkCommon::DCT_FLOAT);
  // Names are matched by case too. A name that is not known throws and sets the stream to failed,
  // and the value keeps what the read before it gave, DCT_FLOAT.
  std::istringstream lower("dct_ifast");
  expectFailure([&] { readAttributeValue(lower, value); }, 13, "Unknown ImaJpegSinkCommon::dctMethod");
  EXPECT_TRUE(lower.fail());
  EXPECT_EQ(value, ImaJpegSinkCommon::DCT_FLOAT);
  std::ostringstream beyond;
  // A value outside the enumeration is printed as a placeholder instead of throwing, so writing
  // out attributes cannot fail on it.
  writeAttributeValue(beyond, static_cast<ImaJpegSinkCommon::dctMethod>(7));
  EXPECT_EQ(beyond.str(), "??");
}

TEST(ImaJpegImageSink, QuantTableTextReadsAsWritten) {
  struct Case {
    const char *text;
    ImaQuantTables expected;
  };
  // Empty lists keep their place and 65535 is the largest 16-bit entry. Text that does not begin
  // with a bracket gives no tables, and reading stops at the bracket that closes the outer list,
  // so the [[6]] is left alone.
  const Case cases[] = {
      {"[[1,2,3],[],[65535]]", ImaQuantTables{{1, 2, 3}, {}, {65535}}},
      {"[]", ImaQuantTables{}},
      {"x[[1]]", ImaQuantTables{}},
      {"[[4,5]] [[6]]", ImaQuantTables{{4, 5}}},
  };
  for (const Case &c : cases) {
    // Starts with a table of its own, so that a read which merely left the old value in place
    // would be noticed, above all in the two cases that expect no tables.
    ImaQuantTables value{{9}};
    std::istringstream in(c.text);
    readAttributeValue(in, value);
    EXPECT_EQ(value, c.expected) << c.text;
  }
  std::ostringstream out;
  writeAttributeValue(out, ImaQuantTables{{1, 2, 3}, {}, {65535}});
  EXPECT_EQ(out.str(), "[[1,2,3],[],[65535]]");
}

TEST(ImaJpegImageSink, WithoutAFileNameTheSetUpFails) {
  SmoothImage image(8, 8, 1, lum());
  // Building the sink with an empty name is allowed; the error comes only when a render needs the
  // file.
  const DroskSmartPtr<ImaJpegImageSink> sink(
      new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), 0, std::string()));
  expectFailure([&] { render(*sink); }, 600, "No filename given in ImaJpegImageSink");
}

TEST(ImaJpegImageSink, AnOutputThatDoesNotOpenFailsAndTheNextRenderWorks) {
  SmoothImage image(8, 8, 1, lum());
  const DroskSmartPtr<ImaJpegImageSink> sink(new ImaJpegImageSink(
      DroskSmartPtr<ImaTransform>(image.source.get()), 0, testing::TempDir() + "no-such-folder/out.jpg"));
  try {
    render(*sink);
    ADD_FAILURE() << "rendered into a missing folder";
  } catch (const DroskError &error) {
    // The system's error number and text differ between platforms, so only the fixed words around
    // them are compared.
    EXPECT_EQ(error.getCode(), 130u);
    const std::string message = error.getMessage();
    EXPECT_NE(message.find("ImaJpegImageSink could not open output file " + testing::TempDir() +
                           "no-such-folder/out.jpgSystem error code = "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("\nSystem error string = "), std::string::npos) << message;
  }
  TempFile file("jpeg_second.jpg");
  // The same sink is used again with a new name: the failed open must not leave a state that
  // blocks later renders.
  setAttributeValue<std::string>(sink.get(), "file_name", file.path);
  render(*sink);
  EXPECT_TRUE(ReadBack(file.path).valid);
}

TEST(ImaJpegImageSink, AFailingInputEndsTheRenderWithTheSystemErrorBlock) {
  // A bitmap cut short once its source has read the header: the source
  // fails on the missing rows.
  SmoothImage image(16, 300, 1, lum());
  TempFile bmp("jpeg_input.bmp");
  DroskSmartPtr<ImaBMPImageSink>(new ImaBMPImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), bmp.wide()))
      ->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  // The source is built while the bitmap is still whole and its status is checked before the cut,
  // so the failure comes in the middle of the render and not at set-up.
  const DroskSmartPtr<ImaBMPImageSource> source(new ImaBMPImageSource(bmp.wide(), true));
  ASSERT_TRUE(source->isStatusGood());
  std::filesystem::resize_file(bmp.path, std::filesystem::file_size(bmp.path) / 2);
  TempFile file("jpeg_failing.jpg");
  const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(source.get()), file);
  try {
    render(*sink);
    ADD_FAILURE() << "rendered a broken input";
  } catch (const DroskError &error) {
    const std::string message = error.getMessage();
    EXPECT_NE(message.find("Unable to read line from file"), std::string::npos) << message;
    EXPECT_NE(message.find("\nSystem error code = "), std::string::npos) << message;
  }
  // The file was closed: it can be removed and written again at once.
  EXPECT_EQ(std::remove(file.path.c_str()), 0);
  SmoothImage good(8, 8, 1, lum());
  // Only the input is exchanged. The sink that failed keeps its file name and must write a
  // readable file.
  sink->setPrimaryInput(DroskSmartPtr<ImaTransform>(good.source.get()), 0);
  render(*sink);
  EXPECT_TRUE(ReadBack(file.path).valid);
}

TEST(ImaJpegImageSink, IntelSettingStillWritesWithTheOneCodec) {
  SmoothImage image(8, 8, 3, rgb());
  // This setting holds for the whole process, so it is turned off again at the end, or the tests
  // that follow would run with it. The check in the loop is an EXPECT, which lets the test go on
  // to that last line after a failure.
  DroskEnv::setIntelJpeg(true);
  for (bool disable : {false, true}) {
    TempFile file("jpeg_intel.jpg");
    const DroskSmartPtr<ImaJpegImageSink> sink = jpegSink(DroskSmartPtr<ImaTransform>(image.source.get()), file);
    setAttributeValue<bool>(sink.get(), "disableIntelJpeg", disable);
    render(*sink);
    EXPECT_TRUE(ReadBack(file.path).valid) << disable;
  }
  DroskEnv::setIntelJpeg(false);
}

TEST(ImaJpegImageSink, ColourSpaceCodes) {
  struct Case {
    ConstDroskSmartPtr<ImaColorSpace> space;
    JpegColorSpace expected;
  };
  // A generic space is judged by its bands: three count as RGB, two have no code. An alpha band is
  // known only beside RGB, so YCbCr with alpha falls to JpegOther. The two YCC kinds have separate
  // codes and must not be mixed up.
  const Case cases[] = {
      {rgb(), JpegRGB},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBAColorSpace(0, 255)), JpegRGBA},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(3, 0, 255)), JpegRGB},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(2, 0, 255)), JpegOther},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaRVDYCCColorSpace()), JpegYCC},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaYCbCrColorSpace()), JpegYCbCr},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaCMYKColorSpace()), JpegCMYK},
      {lum(), JpegGrayscale},
      {ConstDroskSmartPtr<ImaColorSpace>(new ImaYCbCrAColorSpace()), JpegOther},
  };
  for (const Case &c : cases) EXPECT_EQ(ImaJpegSinkCommon::colorSpaceCode(*c.space), c.expected) << c.space->getClassName();
}

}  // namespace ima_jpeg_image_sink_test
