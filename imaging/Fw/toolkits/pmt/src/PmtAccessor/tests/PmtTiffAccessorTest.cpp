/*
 * Tests PmtTiffAccessor on real files in a temporary directory. Some files are written through the
 * accessor, some directly with TiffImageFile so that tags can have unusual types and counts, and
 * some are made by changing the bytes of a good file. A test then opens the file again, usually
 * through pmtOpenAccessor or the accessor's own open, and compares the tree it reads with the
 * values stored. A writer must be closed or destroyed before its path is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PmtAccessorTestSupport.h"
#include "PmtTiffAccessor.h"
#include "PmtTreeValues.h"
#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffImageFile.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"
#include "pmtOpenAccessor.h"

using namespace pmt_accessor_test_support;
using namespace pmt_tree_values;

namespace pmt_tiff_accessor_test {

using Bytes = std::vector<unsigned char>;

// Prepares the toolkit first and the translation tables second. It keeps no tree or accessor, so
// each test makes its own and errors recorded in one do not reach another.
class PmtTiffAccessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pmtInitialize(), 0);
    pmtLoadTranslationTables();
  }
};

// Turns an entry into text so that number, type, count and value can be compared in one go. A null
// entry gives none, which lets an absent tag be checked the same way instead of being
// dereferenced.
std::string printed(const TiffTagEntry *entry) {
  if (entry == nullptr) return "none";
  std::ostringstream out;
  entry->print(out);
  return out.str();
}

// A TIFF of the given main-directory entries, written by the toolkit.
std::string writeTiff(const char *name, const std::vector<std::shared_ptr<TiffTagEntry>> &entries) {
  // The entries are held by pointers to their base type so that one list can mix value types. The
  // file is closed before the path is returned, so the caller can open it at once.
  const std::string path = temporaryPath(name).string();
  TiffImageFile file;
  file.open(path, "w");
  TiffDirectory *main = file.createMainDirectory();
  for (const auto &entry : entries) main->setTag(*entry);
  file.close();
  return path;
}

// T decides how the value is held, while type and count are stored as passed and are not checked
// against it. Tests use this to make entries whose count does not match their value.
template <class T>
std::shared_ptr<TiffTagEntry> tag(std::uint32_t number, std::uint16_t type, std::uint32_t count, T value) {
  return std::make_shared<TiffTagEntryT<T>>(number, type, count, std::move(value));
}

TEST_F(PmtTiffAccessorTest, TypeAndLocationTables) {
  const char *types[] = {"ubyte", "ascii", "ushort", "ulong", "urational", "byte",
                         "undefined", "short", "long", "rational", "float", "double"};
  // The names stand in order of their codes, so the name at index code - 1 must give code: ubyte
  // gives 1 and double gives 12.
  for (std::uint16_t code = 1; code <= 12; ++code) EXPECT_EQ(PmtTiffAccessor::getType(types[code - 1]), code);
  EXPECT_EQ(PmtTiffAccessor::getType("audio"), 7);
  // Names are compared exactly: a capital letter or an empty name is refused, and the error text
  // ends with the name as it was passed.
  for (const char *bad : {"vuchar", "Ushort", ""}) {
    const Raised raised = pmtErrorOf([&] { PmtTiffAccessor::getType(bad); });
    EXPECT_EQ(raised.code, 3203);
    EXPECT_EQ(raised.message, std::string("PmtTiffAccessor::getType: invalid TIFF type for ") + bad);
  }
  struct Case {
    const char *name;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> steps;
  };
  // A path is a list of steps from the main directory, each a tag that leads to a subdirectory
  // plus an index. IFD_EXIF_INTER, for example, goes from the main directory through tag 34665 and
  // then through tag 40965.
  const Case cases[] = {
      {"IFD_MAIN", {{0, 0}}},
      {"IFD_SUB", {{0, 0}, {330, 0}}},
      {"IFD_EXIF", {{0, 0}, {34665, 0}}},
      {"IFD_SOUND", {{0, 0}, {33426, 0}}},
      {"IFD_GPS", {{0, 0}, {34853, 0}}},
      {"IFD_EXIF_INTER", {{0, 0}, {34665, 0}, {40965, 0}}},
      {"IFD_TPRO", {{0, 0}, {33424, 0}}},
  };
  for (const Case &c : cases) {
    std::vector<std::pair<std::uint32_t, std::uint16_t>> steps;
    for (const DirPathStep &step : PmtTiffAccessor::getDirPath(c.name)) steps.emplace_back(step.tag, step.index);
    EXPECT_EQ(steps, c.steps) << c.name;
  }
  const Raised raised = pmtErrorOf([] { PmtTiffAccessor::getDirPath("APP1_IFD0"); });
  EXPECT_EQ(raised.code, 3202);
  EXPECT_EQ(raised.message, "PmtTiffAccessor::getDirPath: Unrecognized TIFF location APP1_IFD0");
}

TEST_F(PmtTiffAccessorTest, CanOpenKnowsBothHeaders) {
  struct Case {
    const char *name;
    std::string bytes;
    bool tiff;
  };
  // Lengths are given because most of the byte strings contain NULs. The 42 after the byte-order
  // letters must be in the order they announce: II with 42 first, MM with 42 last. II with the
  // bytes reversed fails, as does a file of only two bytes.
  const Case cases[] = {
      {"le.tif", std::string("II*\0rest", 8), true},
      {"be.tif", std::string("MM\0*", 4), true},
      {"two.tif", "II", false},
      {"jpeg.jpg", std::string("\xFF\xD8\xFF\xE1\0\x10", 6), false},
      {"wrong.tif", std::string("II\0*", 4), false},
  };
  PmtTiffAccessor accessor;
  for (const Case &c : cases) EXPECT_EQ(accessor.canOpen(writeText(c.name, c.bytes).string()), c.tiff) << c.name;
  EXPECT_FALSE(accessor.canOpen(temporaryPath("absent.tif").string()));
}

TEST_F(PmtTiffAccessorTest, ReadWriteModeIsRefusedBeforeAnythingIsOpened) {
  const std::string path = temporaryPath("never-made.tif").string();
  // Removes a file left by an earlier run; otherwise the check that open creates nothing could
  // fail for the wrong reason.
  std::remove(path.c_str());
  PmtTiffAccessor accessor;
  const Raised raised = pmtErrorOf([&] { accessor.open(path.c_str(), PMT_READWRITE); });
  EXPECT_EQ(raised.code, 1);
  EXPECT_EQ(raised.message, "PmtTiffAccessor::open -- PMT_READWRITE mode not supported");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(accessor.mOpen);

  // The same refusal has to come through pmtOpenAccessor for a valid TIFF: the error reaches the
  // caller and is not turned into a null accessor.
  const std::string tiff = writeTiff("rw.tif", {tag<unsigned int>(256, 4, 1, 9)});
  const Raised opened = pmtErrorOf([&] { pmtOpenAccessor(tiff.c_str(), PMT_READWRITE); });
  EXPECT_EQ(opened.code, 1);
}

// A tree written through the accessor comes back the same, tags of each
// kind stored with their table's type.
TEST_F(PmtTiffAccessorTest, WrittenTreeReadsBack) {
  const std::string path = temporaryPath("written.tif").string();
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  // The values lie near the edges of their types: 65535 fills an unsigned short, 70000 needs more
  // than 16 bits, and negative numbers would show a lost sign.
  setValue<std::uint32_t>(tree, "ImageContainer.Width", 640);
  setValue<std::uint32_t>(tree, "ImageContainer.Height", 480);
  setValue<std::vector<std::uint16_t>>(tree, "ImageContainer.BitsPerSample", {8, 8, 16});
  setValue<unsigned char>(tree, "ImageContainer.Orientation", 6);
  setValue<std::string>(tree, "CaptureDevice.Make", "Kodak");
  setValue<float>(tree, "ImageContainer.DisplayXResolution", 72.5f);
  setValue<float>(tree, "CaptureConditions.SubjectDistance", -2.5f);
  setValue<std::vector<std::int32_t>>(tree, "DigitalProcess.History.SBARGBShifts", {-3, 4, 70000});
  setValue<std::vector<std::int16_t>>(tree, "SceneContent.ImageCaptureDateTime.TimeZoneOffset", {-300});
  setValue<std::vector<unsigned char>>(tree, "CaptureDevice.MakerNotes", {0, 255, 128, 7});
  setValue<std::uint16_t>(tree, "ImageContainer.ColorSpaceInformation", 65535);
  setValue<std::vector<unsigned char>>(tree, "SceneContent.Audio", {9, 8, 7, 6, 5});
  {
    PmtTiffAccessor writer;
    ASSERT_TRUE(writer.open(path.c_str(), PMT_WRITE));
    // The node passed is a single leaf, yet the checks below find the values of the whole tree in
    // the file.
    writer.setMdValue(tree->getMetadata("CaptureDevice.Make", false), true);
    EXPECT_TRUE(writer.getErrors().empty());
    // Closed explicitly, because the next block reads the path through a separate TiffImageFile.
    writer.close();
  }
  {
    TiffImageFile file;
    file.open(path, "r");
    const DirPath main = PmtTiffAccessor::getDirPath("IFD_MAIN");
    EXPECT_EQ(printed(file.getTag(256, main)), "{256,4,1,(640)}");
    EXPECT_EQ(printed(file.getTag(258, main)), "{258,3,3,([8,8,16])}");
    // The toolkit reads all six bytes, the NUL too.
    EXPECT_EQ(printed(file.getTag(271, main)), std::string("{271,2,6,(Kodak\0)}", 18));
    EXPECT_EQ(printed(file.getTag(274, main)), "{274,3,1,(6)}");
    EXPECT_EQ(printed(file.getTag(37500, main)), "none");
    // First TIFF entries in the Exif directory made the directory.
    EXPECT_EQ(printed(file.getTag(40961, PmtTiffAccessor::getDirPath("IFD_EXIF"))), "{40961,3,1,(65535)}");
    // This entry prints its bytes as signed, so 255 shows as -1 and 128 as -128. The bits are
    // unchanged: the tree read back further down has 255 and 128 again.
    EXPECT_EQ(printed(file.getTag(37500, PmtTiffAccessor::getDirPath("IFD_EXIF"))), "{37500,7,4,([0,-1,-128,7])}");
  }
  const ZnSmartPtr<PmtAccessor> reader = pmtOpenAccessor(path.c_str(), PMT_READ);
  ASSERT_FALSE(reader.isNull());
  EXPECT_EQ(reader->mAccessorId, 3);
  const ZnSmartPtr<PmtMetadata> back = reader->readMetadata("");
  EXPECT_EQ(valueOr<std::uint32_t>(back, "ImageContainer.Width", 0), 640u);
  EXPECT_EQ(valueOr<std::uint32_t>(back, "ImageContainer.Height", 0), 480u);
  EXPECT_EQ(valueOr<std::vector<std::uint16_t>>(back, "ImageContainer.BitsPerSample", {}),
            (std::vector<std::uint16_t>{8, 8, 16}));
  EXPECT_EQ(valueOr<unsigned char>(back, "ImageContainer.Orientation", 0), 6);
  EXPECT_EQ(valueOr<std::string>(back, "CaptureDevice.Make", ""), "Kodak");
  EXPECT_EQ(valueOr<float>(back, "ImageContainer.DisplayXResolution", 0), 72.5f);
  EXPECT_EQ(valueOr<float>(back, "CaptureConditions.SubjectDistance", 0), -2.5f);
  EXPECT_EQ(valueOr<std::vector<std::int32_t>>(back, "DigitalProcess.History.SBARGBShifts", {}),
            (std::vector<std::int32_t>{-3, 4, 70000}));
  EXPECT_EQ(valueOr<std::vector<std::int16_t>>(back, "SceneContent.ImageCaptureDateTime.TimeZoneOffset", {}),
            (std::vector<std::int16_t>{-300}));
  EXPECT_EQ(valueOr<Bytes>(back, "CaptureDevice.MakerNotes", {}), (Bytes{0, 255, 128, 7}));
  EXPECT_EQ(valueOr<std::uint16_t>(back, "ImageContainer.ColorSpaceInformation", 0), 65535);
  EXPECT_EQ(valueOr<Bytes>(back, "SceneContent.Audio", {}), (Bytes{9, 8, 7, 6, 5}));
  // The model was never set, so reading must not invent an empty leaf for it.
  EXPECT_FALSE(hasLeaf(back, "CaptureDevice.Model"));
}

// The width is checked too, so that the absent audio node cannot be explained by a read that
// returned nothing.
TEST_F(PmtTiffAccessorTest, AFileWithoutSoundHasNoAudioNode) {
  const std::string path = writeTiff("silent.tif", {tag<unsigned int>(256, 4, 1, 3)});
  PmtTiffAccessor reader;
  ASSERT_TRUE(reader.open(path.c_str(), PMT_READ));
  const ZnSmartPtr<PmtMetadata> tree = reader.readMetadata("");
  EXPECT_FALSE(hasLeaf(tree, "SceneContent.Audio"));
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "ImageContainer.Width", 0), 3u);
}

TEST_F(PmtTiffAccessorTest, ALeafReadsItsFirstEntryAndATableReadItsLast) {
  const std::string path = temporaryPath("twowidths.tif").string();
  {
    TiffImageFile file;
    file.open(path, "w");
    // The two widths are in different directories and have different stored types, a 16-bit 100
    // and a 32-bit 200. Both feed one 32-bit leaf, so the result also shows which entry was used.
    file.setTag(TiffTagEntryT<unsigned short>(256, 3, 1, 100), PmtTiffAccessor::getDirPath("IFD_MAIN"));
    file.setTag(TiffTagEntryT<unsigned int>(40962, 4, 1, 200), PmtTiffAccessor::getDirPath("IFD_EXIF"));
    file.close();
  }
  PmtTiffAccessor reader;
  ASSERT_TRUE(reader.open(path.c_str(), PMT_READ));
  // The leaf is read on its own first and takes 100 from the main directory. The read of the whole
  // tree builds a separate tree, where the Exif directory's 200 comes later and replaces the first
  // value.
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  const ZnSmartPtr<PmtMetadata> width = tree->getMetadata("ImageContainer.Width", true);
  reader.getMdValue(width);
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "ImageContainer.Width", 0), 100u);
  EXPECT_EQ(valueOr<std::uint32_t>(reader.readMetadata(""), "ImageContainer.Width", 0), 200u);
  EXPECT_TRUE(reader.getErrors().empty());
}

// Tags whose stored type or count differs from the table are taken by
// what the file holds: nothing is read past a value, a count of 0 sets
// nothing, text meeting a number translator is refused.
TEST_F(PmtTiffAccessorTest, CraftedTagTypesAreReadByWhatTheFileHolds) {
  Bytes thousand(1000);
  // The bytes start at 3, so the orientation, which holds one value, must be 3; any other number
  // would mean that a different element was taken.
  for (std::size_t i = 0; i < thousand.size(); ++i) thousand[i] = static_cast<unsigned char>(i + 3);
  const std::string path = writeTiff(
      "crafted.tif",
      {tag<Bytes>(274, 1, 1000, thousand), tag<std::string>(271, 2, 0, ""),
       tag<std::vector<unsigned short>>(272, 3, 2, {1, 2}), tag<std::string>(270, 2, 6, std::string("ab\0cd", 5)),
       tag<std::string>(259, 2, 4, "abc"), tag<std::vector<double>>(258, 12, 2, {1e9, -4.0}),
       tag<std::vector<char>>(33723, 6, 3, {-1, 0, 5})});
  PmtTiffAccessor reader;
  ASSERT_TRUE(reader.open(path.c_str(), PMT_READ));
  const ZnSmartPtr<PmtMetadata> tree = reader.readMetadata("");
  EXPECT_EQ(valueOr<unsigned char>(tree, "ImageContainer.Orientation", 0), 3);
  EXPECT_EQ(valueOr<std::string>(tree, "CaptureDevice.Make", "unset"), "");
  // Numbers under a text key and, below, the text abc under a numeric key are both refused, and
  // neither leaves a leaf behind.
  EXPECT_FALSE(hasLeaf(tree, "CaptureDevice.Model"));
  // The stored text is ab, a NUL and cd; reading ends at the NUL.
  EXPECT_EQ(valueOr<std::string>(tree, "SceneContent.ImageDescription", ""), "ab");
  EXPECT_FALSE(hasLeaf(tree, "ImageContainer.Compression"));
  // Doubles outside the range of an unsigned short are clamped, not wrapped: 1e9 becomes 65535 and
  // -4.0 becomes 0.
  EXPECT_EQ(valueOr<std::vector<std::uint16_t>>(tree, "ImageContainer.BitsPerSample", {}),
            (std::vector<std::uint16_t>{65535, 0}));
  // Signed bytes keep their bits, so -1 reads as 255.
  EXPECT_EQ(valueOr<Bytes>(tree, "ImageContainer.IPTC_NAA", {}), (Bytes{255, 0, 5}));

  const ZnSmartPtr<PmtMetadata> other = pmtCreateMetadataTree("");
  const ZnSmartPtr<PmtMetadata> model = other->getMetadata("CaptureDevice.Model", true);
  // Asking for the refused tag directly gives the same outcome as the read of the whole tree, here
  // visible as a false return.
  EXPECT_FALSE(reader.readLeaf(model.get()));
}

TEST_F(PmtTiffAccessorTest, DamagedFilesDoNotOpen) {
  // Two entries are written because the count that is altered below belongs to the second one.
  const std::string good = writeTiff("good.tif", {tag<unsigned int>(256, 4, 1, 5), tag<std::string>(271, 2, 6, "Kodak")});
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 20u);
  // Cut inside the directory; a directory that says it has 4000 entries; one
  // whose first entry's count runs past the end.
  std::string manyEntries = bytes;
  std::string countPastEnd = bytes;
  std::uint32_t ifd = 0;
  // Bytes 4 to 7 of a TIFF header hold the offset of the first directory. The copy takes them in
  // the machine's byte order, so the test relies on the file having been written in that order.
  std::memcpy(&ifd, bytes.data() + 4, 4);
  ASSERT_LT(ifd + 2 + 12u, bytes.size());
  // The directory starts with its 16-bit number of entries. The low byte 0xA0 and the high byte
  // 0x0F make 0x0FA0, which is 4000.
  manyEntries[ifd] = static_cast<char>(0xA0);
  manyEntries[ifd + 1] = 0x0F;
  const std::uint32_t hugeCount = 0x10000000;
  // An entry is 12 bytes: tag 2, type 2, count 4, value 4. The offset skips the 2-byte number of
  // entries, the whole first entry and the next one's tag and type, and so lands on the count of
  // tag 271.
  std::memcpy(&countPastEnd[ifd + 2 + 12 + 4], &hugeCount, 4);
  // The truncated case keeps ifd + 7 bytes: the number of entries and only 5 of the first entry's
  // 12 bytes.
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"truncated.tif", bytes.substr(0, ifd + 7)},
      {"entries.tif", manyEntries},
      {"count.tif", countPastEnd},
  };
  for (const auto &c : cases) {
    const std::string path = writeText(c.name, c.bytes).string();
    // Damage is reported as a null accessor, not as an exception, the same as for a text file or a
    // path that does not exist.
    EXPECT_TRUE(pmtOpenAccessor(path.c_str(), PMT_READ).isNull()) << c.name;
  }
  EXPECT_TRUE(pmtOpenAccessor(writeText("text.txt", "not an image").string().c_str(), PMT_READ).isNull());
  EXPECT_TRUE(pmtOpenAccessor(temporaryPath("absent.tif").string().c_str(), PMT_READ).isNull());
}

// The accessor has no file open, and this key has no TIFF entry to look for. By default getMdValue
// records the error and hands back the same node, still unset.
TEST_F(PmtTiffAccessorTest, LeavesWithoutAnEntryFailByThePolicy) {
  PmtTiffAccessor accessor;
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  const ZnSmartPtr<PmtMetadata> title = tree->getMetadata("SceneContent.UserComment.UserInputFrameTitle", true);
  ASSERT_FALSE(title.isNull());
  EXPECT_EQ(accessor.getMdValue(title).get(), title.get());
  ASSERT_EQ(accessor.getErrors().size(), 1u);
  EXPECT_EQ(accessor.getErrors()[0].code, 1);
  EXPECT_EQ(messageOf(accessor.getErrors()[0]), "Error in getMdValue()");
  EXPECT_FALSE(title->isValueSet());

  // With this flag on, the error is thrown instead of recorded, so the list stays at one. A null
  // node is simply returned as null, even in this mode.
  accessor.mThrowErrors = true;
  const Raised raised = pmtErrorOf([&] { accessor.getMdValue(title); });
  EXPECT_EQ(raised.code, 1);
  EXPECT_EQ(accessor.getErrors().size(), 1u);
  EXPECT_TRUE(accessor.getMdValue(ZnSmartPtr<PmtMetadata>()).isNull());
  // A node without entry has no location to resolve.
  EXPECT_EQ(pmtErrorOf([&] { accessor.removeLeaf(title.get()); }).code, 3202);
}

}  // namespace pmt_tiff_accessor_test

namespace pmt_tiff_accessor_test {

// Seeded byte changes of a file the accessor wrote: each variant either
// does not open or reads into a tree (a toolkit error at most), and
// nothing is read outside the file's values.
TEST_F(PmtTiffAccessorTest, MutatedFilesFailCleanly) {
  // The source file mixes numbers, an array, text, a float, an Exif directory and audio, so that
  // the changed bytes can hit many kinds of entry.
  const std::string path = temporaryPath("mutation-source.tif").string();
  {
    const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    setValue<std::uint32_t>(tree, "ImageContainer.Width", 640);
    setValue<std::vector<std::uint16_t>>(tree, "ImageContainer.BitsPerSample", {8, 8, 8});
    setValue<std::string>(tree, "CaptureDevice.Make", "Kodak");
    setValue<float>(tree, "ImageContainer.DisplayXResolution", 300.0f);
    setValue<std::uint16_t>(tree, "ImageContainer.ColorSpaceInformation", 1);
    setValue<std::vector<unsigned char>>(tree, "SceneContent.Audio", {1, 2, 3, 4});
    PmtTiffAccessor writer;
    ASSERT_TRUE(writer.open(path.c_str(), PMT_WRITE));
    writer.setMdValue(tree, false);
    writer.close();
  }
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A fixed start value gives the same sequence on every run, so a variant number in a failure
  // message can be reproduced. The unsigned arithmetic wraps at 32 bits by definition, and the
  // shift drops the low bits, which repeat soonest in this kind of generator.
  std::uint32_t state = 20261217u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  int opened = 0;
  for (int variant = 0; variant < 64; ++variant) {
    std::string mutated = bytes;
    // One to four edits per variant; two may fall on the same byte.
    const int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      // Past the header, so that most variants still open.
      const std::size_t at = 8 + next() % (mutated.size() - 8);
      mutated[at] = static_cast<char>(next() & 0xFF);
    }
    // Every eighth variant (7, 15 and so on up to 63) is also cut short, to a length from 8 up to
    // one byte less than the full size, so the header always remains.
    if (variant % 8 == 7) mutated.resize(8 + next() % (mutated.size() - 8));
    const std::string file = writeText("mutated.tif", mutated).string();
    const ZnSmartPtr<PmtAccessor> reader = pmtOpenAccessor(file.c_str(), PMT_READ);
    // Refusing to open is an accepted result, so such a variant is skipped and not counted.
    if (reader.isNull()) continue;
    ++opened;
    bool clean = true;
    // The toolkit's own two error types are accepted as answers to a damaged file. Another
    // exception, or a null tree, fails the variant.
    try {
      const ZnSmartPtr<PmtMetadata> tree = reader->readMetadata("");
      clean = !tree.isNull();
    } catch (const PmtError &) {
    } catch (const TiffError &) {
    } catch (...) {
      clean = false;
    }
    EXPECT_TRUE(clean) << "variant " << variant;
  }
  // Without this check the test would pass even if no variant had opened and nothing had been
  // read.
  EXPECT_GT(opened, 0);
}

}  // namespace pmt_tiff_accessor_test
