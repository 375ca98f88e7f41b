/*
 * Tests PmtExifAccessor without a real image: MemoryExifFile stands in for the open file, answers
 * tag, audio and table requests from its own containers and records what is written. A test fills
 * those containers, calls the accessor on one leaf or on the whole tree, and then checks the tree,
 * the accessor's error list and the recorded writes. Errors pile up in the accessor across calls,
 * so the expected counts depend on the order of calls within a test. The last test loads its own
 * translation table and also runs the TIFF accessor on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PmtAccessorTestSupport.h"
#include "PmtExifAccessor.h"
#include "PmtTiffAccessor.h"
#include "TiffImageFile.h"
#include "pmtQueueTranslationTable.h"
#include "PmtTreeValues.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"
#include "pmtOpenAccessor.h"

using namespace pmt_accessor_test_support;
using namespace pmt_tree_values;

namespace pmt_exif_accessor_test {

// An open Exif file held in memory: tags by (location, number), an audio
// stream handed out a few bytes per call, quantisation tables.
class MemoryExifFile : public PmtExifFile {
 public:
  // A tag that was not put in gives a nonzero status and leaves the caller's entry untouched.
  std::int32_t getTag(std::int32_t location, std::uint32_t tag, PmtExifTagEntry &entry) override {
    const auto found = tags.find({location, tag});
    if (found == tags.end()) return 4000;
    entry = found->second;
    return 0;
  }
  // Writes are only recorded. They do not enter the tags map, so a later getTag does not see them.
  std::int32_t setTag(const PmtExifTagEntry &entry) override {
    written.push_back(entry);
    return 0;
  }
  std::int32_t hasAudio(bool &present) override {
    present = !audio.empty();
    return 0;
  }
  // announcedAudio, when 0 or more, replaces the true size, which lets a test promise more bytes
  // than readAudio can deliver. Without audio the status is nonzero.
  std::int32_t getAudioSize(std::int32_t &size) override {
    size = announcedAudio >= 0 ? announcedAudio : static_cast<std::int32_t>(audio.size());
    return audio.empty() ? 19 : 0;
  }
  // Hands out the smallest of chunk, the requested length and what is left. With 7 bytes and a
  // chunk of 3, the calls give 3, 3, 1 and then 0, still with status 0, so a caller that loops on
  // the status alone would never finish.
  std::int32_t readAudio(unsigned char *buffer, std::int32_t length, std::int32_t &done) override {
    done = std::min({chunk, length, static_cast<std::int32_t>(audio.size() - audioRead)});
    std::copy(audio.begin() + audioRead, audio.begin() + audioRead + done, buffer);
    audioRead += static_cast<std::size_t>(done);
    return 0;
  }
  // Accepts at most chunk bytes per call, so a caller has to go on from the count in done.
  std::int32_t writeAudio(const unsigned char *data, std::int32_t length, std::int32_t &done) override {
    done = std::min(chunk, length);
    audioWritten.insert(audioWritten.end(), data, data + done);
    return 0;
  }
  std::int32_t getQuantTables(std::array<std::vector<std::uint16_t>, 4> &out) override {
    out = tables;
    return 0;
  }

  // Stores a numeric tag, replacing one with the same location and number. The type code is
  // separate from the element type E and is not checked against it; the count follows from the
  // values.
  template <class E>
  void put(std::int32_t location, std::uint16_t tag, std::uint16_t type, const std::vector<E> &values) {
    PmtExifTagEntry entry;
    entry.tag = tag;
    entry.type = type;
    entry.count = static_cast<std::uint32_t>(values.size());
    entry.location = location;
    entry.values = PmtStoredValues::ofNumbers(values.data(), values.size());
    tags[{location, tag}] = entry;
  }
  // Stores text exactly as given, with no NUL added: the count is the number of characters, and an
  // empty text gives a count of 0.
  void putText(std::int32_t location, std::uint16_t tag, const std::string &text) {
    PmtExifTagEntry entry;
    entry.tag = tag;
    entry.type = 2;
    entry.count = static_cast<std::uint32_t>(text.size());
    entry.location = location;
    entry.values = PmtStoredValues::ofNumbers(reinterpret_cast<const unsigned char *>(text.data()), text.size());
    tags[{location, tag}] = entry;
  }

  // The key is location first, then tag number, so one tag number can exist in several
  // directories.
  std::map<std::pair<std::int32_t, std::uint32_t>, PmtExifTagEntry> tags;
  // Entries in the order the accessor set them.
  std::vector<PmtExifTagEntry> written;
  std::vector<unsigned char> audio;
  // Position of the next byte to hand out. It does not rewind by itself; a test that reads the
  // audio twice sets it back to 0.
  std::size_t audioRead = 0;
  // A negative value means that the true size is announced.
  std::int32_t announcedAudio = -1;
  std::vector<unsigned char> audioWritten;
  // Upper limit in bytes for one audio call, small so that even short audio takes several calls.
  std::int32_t chunk = 3;
  std::array<std::vector<std::uint16_t>, 4> tables;
};

// The accessor works on the file in memory and never opens an image, so SetUp gives it the frame
// size by hand. Those numbers, 1024 by 768, are what the tests expect wherever a value comes from
// the frame.
class PmtExifAccessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pmtInitialize(), 0);
    pmtLoadTranslationTables();
    tree = pmtCreateMetadataTree("");
    ASSERT_FALSE(tree.isNull());
    accessor.mFrameWidth = 1024;
    accessor.mFrameHeight = 768;
  }

  // Passing true makes the node when the tree does not have it yet, so a test can ask for a leaf
  // before it has a value.
  ZnSmartPtr<PmtMetadata> leaf(const char *key) { return tree->getMetadata(key, true); }

  // Must be declared before the accessor, which takes its address: members are built in this order
  // and destroyed in reverse, so the file outlives the accessor.
  MemoryExifFile file;
  PmtExifAccessor accessor{&file};
  ZnSmartPtr<PmtMetadata> tree;
};

// The names do not map one to one: undefined and audio both give type 7, and two location names
// give 15, so a name cannot be recovered from its code. Unknown names raise an error carrying the
// name, with separate codes for locations and types.
TEST_F(PmtExifAccessorTest, TypeAndLocationTables) {
  const std::pair<const char *, std::uint16_t> types[] = {
      {"ubyte", 1}, {"ascii", 2}, {"ushort", 3}, {"ulong", 4},     {"urational", 5}, {"byte", 6}, {"undefined", 7},
      {"short", 8}, {"long", 9},  {"rational", 10}, {"float", 11}, {"double", 12},   {"audio", 7}};
  for (const auto &type : types) EXPECT_EQ(PmtExifAccessor::getType(type.first), type.second) << type.first;
  const std::pair<const char *, std::uint16_t> locations[] = {
      {"APP1_IFD0", 0},         {"APP1_IFD0.EXIF_IFD", 1}, {"APP1_IFD0.EXIF_IFD.INTEROP_IFD", 3},
      {"APP1_IFD0.GPSINFO_IFD", 4}, {"APP1_IFD1", 5},      {"APP3_IFD0", 6},
      {"APP3_IFD0:ERIMM", 9},   {"APP3_IFD0:ROMM8", 10},   {"APP3_IFD0:ROMM12", 11},
      {"APP4_IFD0", 12},        {"APP4_IFD0:ERIMM", 13},   {"APP4_IFD0:ROMM8", 14},
      {"APP4_IFD0:ROMM12", 15}, {"APP5_1_IFD0", 16},       {"APP5_2_IFD0", 17},
      {"APP3_AUTHENTICATIONIFD", 15}};
  for (const auto &location : locations)
    EXPECT_EQ(PmtExifAccessor::getLocation(location.first), location.second) << location.first;
  Raised raised = pmtErrorOf([] { PmtExifAccessor::getLocation("UNDEFINED_LOCATION"); });
  EXPECT_EQ(raised.code, 3101);
  EXPECT_EQ(raised.message, "PmtExifAccessor::getLocation: invalid exif location for UNDEFINED_LOCATION");
  raised = pmtErrorOf([] { PmtExifAccessor::getType("vuchar"); });
  EXPECT_EQ(raised.code, 3102);
  EXPECT_EQ(raised.message, "PmtExifAccessor::getType: invalid exif type for vuchar");
}

// Walks down the order of preference in three steps. With only the Exif directory's tag the height
// is 480; once IFD0 has one too, its 600 wins; with no tags left, the frame's 768 is used.
TEST_F(PmtExifAccessorTest, HeightComesFromIfd0ThenTheExifDirectoryThenTheFrame) {
  file.put<std::uint32_t>(1, 40963, 4, {480});
  accessor.getMdValue(leaf("ImageContainer.Height"));
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "ImageContainer.Height", 0), 480u);
  EXPECT_TRUE(accessor.getErrors().empty());

  file.put<std::uint16_t>(0, 257, 3, {600});
  accessor.getMdValue(leaf("ImageContainer.Height"));
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "ImageContainer.Height", 0), 600u);

  file.tags.clear();
  // A new tree is needed, as the old one still holds 600 and would hide a read that set nothing.
  const ZnSmartPtr<PmtMetadata> fresh = pmtCreateMetadataTree("");
  accessor.getMdValue(fresh->getMetadata("ImageContainer.Height", true));
  EXPECT_EQ(valueOr<std::uint32_t>(fresh, "ImageContainer.Height", 0), 768u);
  EXPECT_TRUE(fresh->getMetadata("ImageContainer.Height", false)->isValueSet());
  // The frame fallback sets the value, yet the read of the single leaf still records an error,
  // because no tag was found.
  ASSERT_EQ(accessor.getErrors().size(), 1u);
  EXPECT_EQ(messageOf(accessor.getErrors()[0]), "Error in getMdValue()");
}

// With no tags at all, a read of the whole tree still yields the frame size. Unlike the read of a
// single leaf, it records no error for values the file does not have; their leaves are just not
// there.
TEST_F(PmtExifAccessorTest, WidthOfATreeReadAlwaysExists) {
  const ZnSmartPtr<PmtMetadata> read = accessor.readMetadata("");
  EXPECT_EQ(valueOr<std::uint32_t>(read, "ImageContainer.Width", 0), 1024u);
  EXPECT_EQ(valueOr<std::uint32_t>(read, "ImageContainer.Height", 0), 768u);
  // The two frame-size pseudo tags come from the frame as well.
  EXPECT_EQ(valueOr<std::uint32_t>(read, "DigitalProcess.Jpeg.SOF.Width", 0), 1024u);
  EXPECT_EQ(valueOr<std::uint16_t>(read, "DigitalProcess.Jpeg.SOF.Components", 0), 3);
  EXPECT_EQ(valueOr<std::uint16_t>(read, "DigitalProcess.Jpeg.SOF.Precision", 0), 8);
  EXPECT_FALSE(hasLeaf(read, "DigitalProcess.Jpeg.SOF.VerticalSampling"));
  EXPECT_TRUE(accessor.getErrors().empty());
}

// Two tags feed the same key. The read of one leaf stops at the first that delivers, 100 from tag
// 256, while the read of the whole tree applies both in turn, so 200 from tag 40962 replaces it.
TEST_F(PmtExifAccessorTest, ALeafReadsItsFirstEntryAndATableReadItsLast) {
  file.put<std::uint32_t>(0, 256, 4, {100});
  file.put<std::uint32_t>(1, 40962, 4, {200});
  accessor.getMdValue(leaf("ImageContainer.Width"));
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "ImageContainer.Width", 0), 100u);
  EXPECT_EQ(valueOr<std::uint32_t>(accessor.readMetadata(""), "ImageContainer.Width", 0), 200u);
}

// 65535 is the largest unsigned 16-bit value and would turn negative if it were widened through a
// signed type. The second value, 9, is ignored because the leaf holds one number.
TEST_F(PmtExifAccessorTest, ShortWidthsAreWidened) {
  file.put<std::uint16_t>(0, 256, 3, {65535, 9});
  accessor.getMdValue(leaf("ImageContainer.Width"));
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "ImageContainer.Width", 0), 65535u);
}

TEST_F(PmtExifAccessorTest, PseudoTagsFromTheJpegStream) {
  std::vector<std::uint16_t> table(65);
  // Element i is 0x100 + i, so a byte in the result shows which element it came from. Byte 0 is 1,
  // from element 1 (0x101), and byte 63 is 64, from element 64 (0x140): element 0 is skipped and
  // only the low byte of each is kept.
  for (std::size_t i = 0; i < 65; ++i) table[i] = static_cast<std::uint16_t>(0x100 + i);
  file.tables[0] = table;
  accessor.getMdValue(leaf("DigitalProcess.Jpeg.LuminQTable"));
  const std::vector<unsigned char> lumin = valueOr<std::vector<unsigned char>>(tree, "DigitalProcess.Jpeg.LuminQTable", {});
  ASSERT_EQ(lumin.size(), 64u);
  EXPECT_EQ(lumin[0], 1);
  EXPECT_EQ(lumin[63], 64);
  EXPECT_TRUE(accessor.getErrors().empty());
  // Two tables the file does not hold and one value it cannot supply add one error each, making 3.
  // The height that follows comes from the frame and leaves the count at 3.
  accessor.getMdValue(leaf("DigitalProcess.Jpeg.AlphaQTable"));
  accessor.getMdValue(leaf("DigitalProcess.Jpeg.Chroma1QTable"));
  accessor.getMdValue(leaf("DigitalProcess.Jpeg.SOF.VerticalSampling"));
  EXPECT_EQ(accessor.getErrors().size(), 3u);
  accessor.getMdValue(leaf("DigitalProcess.Jpeg.SOF.Height"));
  EXPECT_EQ(valueOr<std::uint32_t>(tree, "DigitalProcess.Jpeg.SOF.Height", 0), 768u);
  EXPECT_EQ(accessor.getErrors().size(), 3u);
}

// Seven bytes arrive in calls of 3, 3 and 1 and must be joined in order.
TEST_F(PmtExifAccessorTest, AudioIsReadInCallsAndAStallEndsTheRead) {
  file.audio = {1, 2, 3, 4, 5, 6, 7};
  accessor.getMdValue(leaf("SceneContent.Audio"));
  EXPECT_EQ(valueOr<std::vector<unsigned char>>(tree, "SceneContent.Audio", {}),
            (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(accessor.getErrors().empty());

  // Rewinds the stream and announces 10 bytes where 7 exist. The reads give 3, 3, 1 and then 0,
  // and that empty call has to end the loop. The partial audio is dropped: the leaf stays unset
  // and one error is recorded.
  file.audioRead = 0;
  file.announcedAudio = 10;
  const ZnSmartPtr<PmtMetadata> fresh = pmtCreateMetadataTree("");
  const ZnSmartPtr<PmtMetadata> audio = fresh->getMetadata("SceneContent.Audio", true);
  const std::string before = audio->briefText(false);
  accessor.getMdValue(audio);
  EXPECT_EQ(audio->briefText(false), before);
  EXPECT_FALSE(audio->isValueSet());
  EXPECT_EQ(accessor.getErrors().size(), 1u);
}

// Values that describe the JPEG stream, and the audio, are refused with false and must leave no
// trace in the file. Five leaves are tried and three entries recorded, in the order of the calls.
TEST_F(PmtExifAccessorTest, WritesSetTagsAndNeverPseudoTags) {
  setValue<std::string>(tree, "CaptureDevice.Make", "ABC");
  setValue<std::uint32_t>(tree, "ImageContainer.Width", 640);
  setValue<float>(tree, "CaptureConditions.ExposureTime", 0.125f);
  setValue<std::uint32_t>(tree, "DigitalProcess.Jpeg.SOF.Width", 5);
  setValue<std::vector<unsigned char>>(tree, "SceneContent.Audio", {4, 5});
  EXPECT_TRUE(accessor.writeLeaf(tree->getMetadata("CaptureDevice.Make", false).get()));
  EXPECT_TRUE(accessor.writeLeaf(tree->getMetadata("ImageContainer.Width", false).get()));
  EXPECT_TRUE(accessor.writeLeaf(tree->getMetadata("CaptureConditions.ExposureTime", false).get()));
  EXPECT_FALSE(accessor.writeLeaf(tree->getMetadata("DigitalProcess.Jpeg.SOF.Width", false).get()));
  EXPECT_FALSE(accessor.writeLeaf(tree->getMetadata("SceneContent.Audio", false).get()));
  EXPECT_TRUE(file.audioWritten.empty());
  ASSERT_EQ(file.written.size(), 3u);
  const PmtExifTagEntry &make = file.written[0];
  EXPECT_EQ(make.tag, 271);
  EXPECT_EQ(make.type, 2);
  // Three letters and the closing NUL make a count of 4, although the text read back from the
  // entry is ABC.
  EXPECT_EQ(make.count, 4u);
  EXPECT_EQ(make.location, 0);
  EXPECT_EQ(make.writeMode, 3);
  EXPECT_EQ(make.values.text(), "ABC");
  const PmtExifTagEntry &width = file.written[1];
  EXPECT_EQ(width.type, 4);
  EXPECT_EQ(width.count, 1u);
  EXPECT_EQ(width.values.as<std::uint32_t>(), std::vector<std::uint32_t>{640});
  const PmtExifTagEntry &exposure = file.written[2];
  EXPECT_EQ(exposure.tag, 33434);
  EXPECT_EQ(exposure.type, 5);
  EXPECT_EQ(exposure.location, 1);
  // The entry is typed as an unsigned rational but its values read back as the float 0.125.
  EXPECT_EQ(exposure.values.as<float>(), std::vector<float>{0.125f});
}

// Tags whose type or count differs from the table: a thousand bytes for
// a one-value tag, text of no bytes, numbers where text belongs.
TEST_F(PmtExifAccessorTest, CraftedTagsAreTakenByWhatTheFileHolds) {
  std::vector<unsigned char> thousand(1000, 7);
  file.put<unsigned char>(0, 274, 1, thousand);
  file.putText(0, 271, "");
  // Numbers under a text tag are taken as character codes: 0x41 and 0x42 give AB, and the 0 ends
  // the text.
  file.put<std::uint16_t>(0, 272, 3, {0x41, 0x42, 0});
  file.put<std::int32_t>(1, 37510, 9, {-1, 300});
  const ZnSmartPtr<PmtMetadata> read = accessor.readMetadata("");
  EXPECT_EQ(valueOr<unsigned char>(read, "ImageContainer.Orientation", 0), 7);
  EXPECT_FALSE(read->getMetadata("CaptureDevice.Make", false).isNull() &&
               read->getMetadata("CaptureDevice.Make", false)->isValueSet());
  EXPECT_EQ(valueOr<std::string>(read, "CaptureDevice.Model", ""), "AB");
  EXPECT_TRUE(accessor.getErrors().empty());
}

// A loaded table may name a numeric translator for a text tag: the
// numbers would be written as an empty text, so neither accessor writes.
TEST(PmtTextTagTranslators, NumbersAreNeverWrittenAsAnEmptyText) {
  // The queue of pending tables and the tables loaded from it are shared by the whole process, so
  // this runs in a process of its own to keep the altered table away from the other tests.
  inOwnProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    pmtPendingTranslationTables().clear();
    // The width entry pairs a text tag with a numeric translator, the case to be refused. The make
    // entry uses text translators and shows that proper text tags still go through the same table.
    pmtPendingTranslationTables().push_back(
        {"<TRANSLATION><ENTRY Key=\"ImageContainer.Width\">"
         "<EXIF Tag=\"270\" Type=\"ascii\" Location=\"APP1_IFD0\" Translator=\"builtin2ulong\"/>"
         "<TIFF Tag=\"270\" Type=\"ascii\" Location=\"IFD_MAIN\" Translator=\"builtin2ulong\"/>"
         "</ENTRY><ENTRY Key=\"CaptureDevice.Make\">"
         "<EXIF Tag=\"271\" Type=\"ascii\" Location=\"APP1_IFD0\" Translator=\"builtin2ascii\"/>"
         "<TIFF Tag=\"271\" Type=\"ascii\" Location=\"IFD_MAIN\" Translator=\"builtin2string\"/>"
         "</ENTRY></TRANSLATION>",
         ptstring<char>(), true});
    pmtLoadTranslationTables();
    const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    setValue<std::uint32_t>(tree, "ImageContainer.Width", 640);
    setValue<std::string>(tree, "CaptureDevice.Make", "ABC");
    // Both pointers are borrowed from the tree, which has to stay alive while they are used.
    PmtMetadata *width = tree->getMetadata("ImageContainer.Width", false).get();
    PmtMetadata *make = tree->getMetadata("CaptureDevice.Make", false).get();

    MemoryExifFile exif;
    PmtExifAccessor exifAccessor(&exif);
    EXPECT_FALSE(exifAccessor.writeLeaf(width));
    EXPECT_TRUE(exifAccessor.writeLeaf(make));
    ASSERT_EQ(exif.written.size(), 1u);
    EXPECT_EQ(exif.written[0].tag, 271);

    const std::string path = temporaryPath("text_tags.tif").string();
    {
      // The block destroys the writer before the same path is opened for reading below.
      PmtTiffAccessor tiffAccessor;
      ASSERT_TRUE(tiffAccessor.open(path.c_str(), PMT_WRITE));
      EXPECT_FALSE(tiffAccessor.writeLeaf(width));
      EXPECT_TRUE(tiffAccessor.writeLeaf(make));
    }
    TiffImageFile file;
    file.open(path, "r");
    const DirPath main = PmtTiffAccessor::getDirPath("IFD_MAIN");
    // The returned false is not proof enough, so the file itself is checked: tag 270 must be
    // absent and tag 271 present.
    EXPECT_EQ(file.getTag(270, main), nullptr);
    EXPECT_NE(file.getTag(271, main), nullptr);
  });
}

}  // namespace pmt_exif_accessor_test
