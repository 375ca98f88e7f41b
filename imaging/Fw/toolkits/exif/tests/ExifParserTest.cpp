/*
 * Builds small JPEGs in memory, byte by byte, and checks what ExifParser finds in them, so the
 * expected offsets follow from the sizes of the pieces placed before. The builders make a TIFF
 * block, wrap it in APP1 and join it with other segments; openBytes runs the parser over the
 * result, and the tests compare its public fields and tag reads. Two tests go through a temporary
 * file, because the FlashPix lookups need a stream. The last part works the other way: it writes
 * IFDs from tag lists and reads them back with libtiff and the parser.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <tiffio.h>

#include "ExifParser.h"
#include "ExifTagList.h"
#include "ExifTestJpeg.h"
#include "exifMemWriters.h"

namespace {

using namespace exif_test_jpeg;

// A FlashPix APP2 contents list with the given (size, default, name) entries.
struct ContentsEntry {
  // The length of the stream in bytes, or 0xFFFFFFFF for a storage, in which case contentsList
  // puts a 16-byte class ID after the name.
  std::uint32_t size;
  // Fills those bytes of a stream that no segment delivers.
  unsigned char defaultValue;
  std::string name;
};

// The order of the entries matters: a stream segment names its entry by the position here, counted
// from 0. The type byte 1 before the count tells a contents list from stream data, which has 2.
Bytes contentsList(const std::vector<ContentsEntry> &entries) {
  Bytes payload = text("FPXR");
  payload.insert(payload.end(), {0, 0, 1});
  word(payload, static_cast<unsigned>(entries.size()));
  for (const ContentsEntry &e : entries) {
    for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<unsigned char>(e.size >> shift));
    payload.push_back(e.defaultValue);
    for (char c : e.name) payload.insert(payload.end(), {static_cast<unsigned char>(c), 0});
    payload.insert(payload.end(), {0, 0});
    // With the bytes 1 to 16, a little-endian read of the ID gives data1 = 0x04030201 and data2 =
    // 0x0605.
    if (e.size == 0xFFFFFFFFu) for (int i = 0; i < 16; ++i) payload.push_back(static_cast<unsigned char>(i + 1));
  }
  return segment(0xFFE2, payload);
}

// Carries one piece of the stream with the given index. The offset, high byte first, says where in
// that stream the piece belongs, so pieces can leave gaps between them.
Bytes streamData(unsigned index, std::uint32_t offset, const Bytes &data) {
  Bytes payload = text("FPXR");
  payload.insert(payload.end(), {0, 0, 2});
  word(payload, index);
  for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<unsigned char>(offset >> shift));
  payload.insert(payload.end(), data.begin(), data.end());
  return segment(0xFFE2, payload);
}


// IFD0 with ImageWidth, an SSHORT, an inline ASCII, a RATIONAL 3/0 out of
// line, the Exif pointer and a link to IFD1.
Bytes sampleTiff(std::uint32_t ifd1Link) {
  // Offsets count from the TIFF header, which is 8 bytes long. The directory takes 2 + 60 + 4 = 66
  // bytes, so the rational sits at 74, the Exif IFD at 82, and the block ends at 100. The 5 must
  // follow the number of entries below, or both pointers go wrong.
  const std::uint32_t ifd0Size = 2 + 5 * 12 + 4;
  const std::uint32_t rationalAt = 8 + ifd0Size;
  const std::uint32_t exifAt = rationalAt + 8;
  // The ASCII value fits into the entry itself: 'a' | 'b' << 8 is stored low byte first as a, b,
  // 0, 0, and the count of 3 includes the terminator. 0xFFFE is -2 as a signed 16-bit number.
  Bytes tiff = concat({tiffHeader(), ifd({Tiff::entry(256, 4, 1, 640), Tiff::entry(270, 2, 3, 'a' | 'b' << 8),
                                          Tiff::entry(282, 5, 1, rationalAt), Tiff::entry(300, 8, 1, 0xFFFE),
                                          Tiff::entry(34665, 4, 1, exifAt)},
                                         ifd1Link)});
  // The rational has to be appended before the Exif IFD, since rationalAt and exifAt assume that
  // order.
  Tiff::le32(tiff, 3);
  Tiff::le32(tiff, 0);
  const Bytes exif = ifd({Tiff::entry(40962, 4, 1, 640)}, 0);
  tiff.insert(tiff.end(), exif.begin(), exif.end());
  return tiff;
}

// APP1 follows the two-byte start marker directly. Its own marker, length and six-byte signature
// put the TIFF header at 2 + 2 + 2 + 6 = 12 and IFD0 at 20, which the tests rely on.
Bytes sampleJpeg(std::uint32_t ifd1Link = 0) {
  return concat({soi(), app1(sampleTiff(ifd1Link)), quantTable(0), frame(640, 480), startOfScan(), {0x12, 0x34}, eoi()});
}

TEST(ExifParser, ReadsTheTiffHeaderAndIfdsFromMemory) {
  const Bytes jpeg = sampleJpeg();
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  EXPECT_EQ(parser.app1Offset, 2);
  EXPECT_EQ(parser.tiffHeaderOffset, 12);
  EXPECT_EQ(parser.ifd0Offset, 20);
  EXPECT_EQ(parser.fileByteOrder, 1);
  EXPECT_EQ(parser.imageWidth, 640u);
  EXPECT_EQ(parser.imageHeight, 480u);
  EXPECT_EQ(parser.componentCount, 3u);
  EXPECT_EQ(parser.chromaSubsampling, 1);
  // These three leave out the segments' length bytes: 1 + 64 for one table, 6 + 3 * 3 for a frame
  // of three components, and 1 + 3 * 2 + 3 for the scan header.
  EXPECT_EQ(parser.quantTablesLength, 65);
  EXPECT_EQ(parser.frameHeaderLength, 15);
  EXPECT_EQ(parser.scanHeaderSize, 10);
  EXPECT_EQ(parser.ifd1Offset, 0);
  ASSERT_NE(parser.exifIFDOffset, 0);

  int count = 0;
  int value = 0;
  EXPECT_EQ(parser.FreadTag(parser.exifIFDOffset, 40962, &count, &value, 0), 0);
  EXPECT_EQ(value, 640);
  // The type of the out pointer selects the conversion. A float receives the signed short as -2,
  // and the rational 3/0 as 3, so a zero denominator is not divided by.
  float real = 0;
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 300, &count, &real, 0), 0);
  EXPECT_EQ(real, -2.0f);
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 282, &count, &real, 0), 0);
  EXPECT_EQ(real, 3.0f);
  // The 77 shows whether a call writes at all. Status 0 alone does not mean that a value was
  // delivered, while a missing tag such as 999 gives 1.
  value = 77;
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 282, &count, &value, 0), 0);
  EXPECT_EQ(value, 77);  // rationals are not delivered as integers
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 256, &count, &value, 1), 0);
  EXPECT_EQ(value, 77);  // index beyond the count
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 999, &count, &value, 0), 1);

  // Strings and byte arrays come back in memory that the caller releases with delete[]. The wide
  // form counts its terminator, so "ab" has length 3.
  ExifWideStr textValue = {0, nullptr};
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 270, &count, &textValue), 0);
  ASSERT_EQ(textValue.length, 3);
  EXPECT_EQ(textValue.chars[0], u'a');
  EXPECT_EQ(textValue.chars[2], u'\0');
  delete[] textValue.chars;
  unsigned char *bytes = nullptr;
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 270, &count, &bytes), 0);
  ASSERT_NE(bytes, nullptr);
  EXPECT_STREQ(reinterpret_cast<char *>(bytes), "ab");
  delete[] bytes;
}

// Position 5 lies in the APP1 length field, away from IFD0 at 20, so finding it again shows a true
// restore. Both a found and a missing tag have to bring it back.
TEST(ExifParser, TagReadsRestoreThePosition) {
  const Bytes jpeg = sampleJpeg();
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ASSERT_EQ(parser.ParseSeek(5), 0);
  int count = 0;
  int value = 0;
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 256, &count, &value, 0), 0);
  EXPECT_EQ(parser.ParseTell(), 5);
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 9, &count, &value, 0), 1);
  EXPECT_EQ(parser.ParseTell(), 5);
  int next = -1;
  // GetNextIFDOffset does not return to position 5. It leaves the stream at the directory it was
  // asked about, so a caller that needs the old place has to save it.
  EXPECT_EQ(parser.GetNextIFDOffset(parser.ifd0Offset, next), 0);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(parser.ParseTell(), parser.ifd0Offset);
  // This result counts from the TIFF header, hence 8, whereas ifd0Offset counts from the start of
  // the file: 12 + 8 = 20.
  EXPECT_EQ(parser.GetIFD0_OffSet(static_cast<unsigned>(parser.tiffHeaderOffset)), 8);
  EXPECT_EQ(parser.ParseTell(), parser.ifd0Offset);
  int dataPos = 0;
  EXPECT_EQ(parser.FreadTagDataOffset(parser.ifd0Offset, 282, &count, &dataPos), 0);
  EXPECT_EQ(dataPos, 74 + parser.ifd0Offset - 8);
}

TEST(ExifParser, AValueOffsetNearTwoToTheThirtyFirstIsABrokenEntry) {
  // A maker note whose value offset is 0x7FFFFFFF, as a damaged or hostile
  // file has it: its data position would overflow the parser's positions.
  for (const std::uint32_t offset : {0x7FFFFFFFu, 0xFFFFFFF0u}) {
    // Twelve bytes do not fit into the entry, so its value field is an offset. Added to the header
    // position 12, 0x7FFFFFFF passes the largest int, and 0xFFFFFFF0 would turn into -16 if taken
    // as signed.
    Bytes tiff = concat({tiffHeader(), ifd({Tiff::entry(256, 4, 1, 640), Tiff::entry(37500, 7, 12, offset)}, 0)});
    const Bytes jpeg = concat({soi(), app1(tiff), quantTable(0), frame(640, 480), startOfScan(), {0x12, 0x34}, eoi()});
    ExifParser parser;
    ASSERT_EQ(openBytes(parser, jpeg), 0);
    ASSERT_EQ(parser.ParseSeek(5), 0);
    int count = -1;
    int dataPos = -1;
    EXPECT_EQ(parser.FreadTagDataOffset(parser.ifd0Offset, 37500, &count, &dataPos), kExifBadFormat) << offset;
    EXPECT_EQ(dataPos, -1) << offset;
    EXPECT_EQ(parser.ParseTell(), 5) << "the position is restored";
    EXPECT_EQ(parser.FreadTagDataOffset(parser.ifd0Offset, 256, &count, &dataPos), 0) << "the good entry still reads";
  }
}

// The TIFF block is 100 bytes long. A link of 90 falls inside it and is taken by its position
// alone, although no directory was placed there; 5000 points past the segment and leaves
// ifd1Offset at 0, the value for no IFD1.
TEST(ExifParser, Ifd1LinkWithinTheSegmentOnly) {
  {
    ExifParser parser;
    const Bytes jpeg = sampleJpeg(90);
    ASSERT_EQ(openBytes(parser, jpeg), 0);
    EXPECT_EQ(parser.ifd1Offset, parser.tiffHeaderOffset + 90);
  }
  {
    ExifParser parser;
    const Bytes jpeg = sampleJpeg(5000);
    ASSERT_EQ(openBytes(parser, jpeg), 0);
    EXPECT_EQ(parser.ifd1Offset, 0);
  }
  {
    // A link back to IFD0 itself is taken once, never walked around.
    ExifParser parser;
    const Bytes jpeg = sampleJpeg(8);
    ASSERT_EQ(openBytes(parser, jpeg), 0);
    EXPECT_EQ(parser.ifd1Offset, parser.ifd0Offset);
  }
}

// The status -7 does not clear what the scan gathered, so size, tables and JFIF data can still be
// used. The JFIF size of 18 covers the whole segment: marker 2, length 2 and payload 14.
TEST(ExifParser, JpegWithoutExifGivesNotExifButKeepsTheScan) {
  const Bytes jpeg = concat({soi(), segment(0xFFE0, concat({text("JFIF"), {0, 1, 2, 0, 0, 1, 0, 1, 0, 0}})),
                             quantTable(0x01), frame(33, 17), startOfScan(), eoi()});
  ExifParser parser;
  EXPECT_EQ(openBytes(parser, jpeg), -7);
  EXPECT_EQ(parser.scanHeaderSize, 10);
  EXPECT_EQ(parser.imageWidth, 33u);
  EXPECT_EQ(parser.imageHeight, 17u);
  EXPECT_EQ(parser.componentCount, 3u);
  EXPECT_EQ(parser.quantTablesLength, 65);
  EXPECT_EQ(parser.quantTables[0], 0x01);
  EXPECT_EQ(parser.jfifOffset, 2);
  EXPECT_EQ(parser.jfifSize, 18);
}

// The second segment differs in its values and has one entry more, so a mix-up shows in tag 256
// and in the size. app1Size includes the marker: 10 + 26 = 36 bytes.
TEST(ExifParser, FirstOfTwoExifSegmentsCounts) {
  const Bytes first = app1(concat({tiffHeader(), ifd({Tiff::entry(256, 4, 1, 1)}, 0)}));
  const Bytes second = app1(concat({tiffHeader(), ifd({Tiff::entry(256, 4, 1, 2), Tiff::entry(257, 4, 1, 2)}, 0)}));
  const Bytes jpeg = concat({soi(), first, second, frame(8, 8), startOfScan(), eoi()});
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  EXPECT_EQ(parser.app1Offset, 2);
  EXPECT_EQ(parser.tiffHeaderOffset, 12);
  EXPECT_EQ(parser.app1Size, static_cast<int>(first.size()));
  int count = 0;
  int value = 0;
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 256, &count, &value, 0), 0);
  EXPECT_EQ(value, 1);
}

TEST(ExifParser, ByteOrderFromTheTiffHeader) {
  struct Case {
    const char *what;
    Bytes tiff;
    short expected;
  };
  // Each block is a header and a directory with no entries, which still opens with status 0.
  // Unknown letters are read as little-endian, like II.
  const Case cases[] = {
      {"II", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"MM", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0}, 0},
      {"other", {'X', 'Y', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case &c : cases) {
    const Bytes jpeg = concat({soi(), app1(c.tiff), frame(8, 8), startOfScan(), eoi()});
    ExifParser parser;
    EXPECT_EQ(openBytes(parser, jpeg), 0) << c.what;
    EXPECT_EQ(parser.fileByteOrder, c.expected) << c.what;
    EXPECT_EQ(parser.ifd0Offset, parser.tiffHeaderOffset + 8) << c.what;
  }
}

// An APP0 that is neither JFIF nor JFXX is not skipped by its length; its bytes are searched for
// the next marker. The frame behind it is therefore not reached.
TEST(ExifParser, NonJfifApp0IsHuntedThrough) {
  const Bytes jpeg = concat({soi(), segment(0xFFE0, {'A', 'B', 0xFF, 0xD9, 1, 2}), frame(8, 8), startOfScan()});
  ExifParser parser;
  // The end-of-image marker inside the segment ends the scan; no Exif.
  EXPECT_EQ(openBytes(parser, jpeg), -7);
  EXPECT_EQ(parser.frameHeaderLength, 0);
  EXPECT_EQ(parser.scanHeaderSize, 0);
}

TEST(ExifParser, SegmentsOfInterestAreRecorded) {
  const Bytes jfxx = segment(0xFFE0, {'J', 'F', 'X', 'X', 0, 0x10, 9, 9});
  const Bytes meta = segment(0xFFE3, concat({text("Meta"), {0, 0, 1, 2}}));
  const Bytes delt = segment(0xFFE4, concat({text("Delt"), {0, 0}}));
  const Bytes tpro1 = segment(0xFFE5, concat({text("TPRO1"), {0, 7}}));
  const Bytes tpro2 = segment(0xFFE5, concat({text("TPRO2"), {0}}));
  const Bytes iptc = segment(0xFFED, {1, 2, 3});
  const Bytes jpeg = concat({soi(), jfxx, app1(sampleTiff(0)), meta, delt, delt, tpro1, tpro2, iptc, frame(8, 8),
                             startOfScan(), eoi()});
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  EXPECT_EQ(parser.jfxxOffset, 2);
  EXPECT_EQ(parser.jfxxCode, 0x10);
  EXPECT_EQ(parser.jfxxDataOffset, 12);
  EXPECT_EQ(parser.jfxxSize, static_cast<int>(jfxx.size()));
  // Each expected offset is the one before plus the sizes in between, so these sums must follow
  // the order in concat. Here it is 2 + 12 + 110 = 124.
  const int metaAt = static_cast<int>(2 + jfxx.size() + app1(sampleTiff(0)).size());
  EXPECT_EQ(parser.app3Offset, metaAt);
  EXPECT_EQ(parser.app3DataOffset, metaAt + 10);
  EXPECT_EQ(parser.app4Offset, metaAt + static_cast<int>(meta.size()));
  EXPECT_EQ(parser.app4Count, 2);
  EXPECT_EQ(parser.app4TotalSize, 2 * static_cast<int>(delt.size()));
  EXPECT_EQ(parser.tproCount, 2);
  EXPECT_EQ(parser.tpro1Offset, parser.app4Offset + 2 * static_cast<int>(delt.size()));
  EXPECT_EQ(parser.tpro2Offset, parser.tpro1Offset + static_cast<int>(tpro1.size()));
  // Unlike the sizes above, this is the value of the length field: 2 bytes for itself and 3 of
  // payload.
  EXPECT_EQ(parser.app13Length, 5);
}

TEST(ExifParser, ContentsListAndExtensionListAreAssembled) {
  // In "\5Extension List" the octal escape ends before the E. A hexadecimal one would swallow it,
  // since E is a hex digit.
  const Bytes contents = contentsList({{0xFFFFFFFFu, 0, "/"},
                                       {100000, 0, "/Audio_bd0100609719a180/Audio Stream 000000"},
                                       {6, 0xAB, "/\5Extension List"},
                                       {0xFFFFFFFFu, 0, "ExtendedImage_bd0100609719a180"}});
  // The two pieces for entry 2 cover bytes 1-2 and 4-5, with a piece for the audio entry between
  // them. Bytes 0 and 3 are not sent and keep the default 0xAB, giving AB 1 2 AB 3 4.
  const Bytes jpeg = concat({soi(), app1(sampleTiff(0)), contents, streamData(2, 1, {1, 2}), streamData(1, 0, {9}),
                             streamData(2, 4, {3, 4}), frame(8, 8), startOfScan(), eoi()});
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  EXPECT_EQ(parser.fpxrCount, 4);
  EXPECT_EQ(parser.contentsEntryCount, 4);
  EXPECT_EQ(parser.hasAudio, 1);
  EXPECT_EQ(parser.audioStreamIndex, 1);
  EXPECT_EQ(parser.audioStreamSize, 100000);
  EXPECT_EQ(parser.extensionListIndex, 2);
  ASSERT_EQ(parser.extensionListSize, 6);
  EXPECT_EQ(std::vector<unsigned char>(parser.extensionList, parser.extensionList + 6),
            (std::vector<unsigned char>{0xAB, 1, 2, 0xAB, 3, 4}));

  // A copy owns its own lists.
  ExifParser copy(parser);
  ASSERT_NE(copy.extensionList, nullptr);
  EXPECT_NE(copy.extensionList, parser.extensionList);
  EXPECT_EQ(copy.extensionList[1], 1);
  EXPECT_NE(copy.contentsList, parser.contentsList);
  EXPECT_EQ(copy.getFp(), nullptr);
}

TEST(ExifParser, ContentsNameOf129CharactersIsTooLong) {
  // 128 characters and a terminator fill the 129-byte name array that ContentsInfoThroughTheStream
  // passes in. One character more fails the whole open with -14; the name is not cut short.
  for (const auto &[length, status] : {std::pair<int, int>{128, 0}, std::pair<int, int>{129, -14}}) {
    const Bytes jpeg = concat({soi(), app1(sampleTiff(0)), contentsList({{5, 0, std::string(length, 'n')}}),
                               frame(8, 8), startOfScan(), eoi()});
    ExifParser parser;
    EXPECT_EQ(openBytes(parser, jpeg), status) << length;
  }
}

// An APP2 of another kind between the contents list and its stream data breaks the run. The open
// then gives -7 although APP1 holds a readable Exif block, so that status does not prove that Exif
// is missing.
TEST(ExifParser, FlashPixSegmentsMustFollowEachOther) {
  const Bytes icc = segment(0xFFE2, concat({text("ICC_PROFILE"), {0, 1, 1}}));
  const Bytes jpeg = concat({soi(), app1(sampleTiff(0)), contentsList({{2, 0, "\5Extension List"}}), icc,
                             streamData(0, 0, {1, 2}), frame(8, 8), startOfScan(), eoi()});
  ExifParser parser;
  EXPECT_EQ(openBytes(parser, jpeg), -7);
}

// The same bytes through a file name, a handed-over stream and memory.
TEST(ExifParser, FileAndMemoryModesAgree) {
  const Bytes contents = contentsList({{4, 0, "\5Extension List"}});
  Bytes jpeg = concat({soi(), app1(sampleTiff(0)), contents, streamData(0, 0, {5, 6, 7, 8}), quantTable(0),
                       frame(640, 480)});
  // Enough image data to make the scan cross its 32 KB blocks.
  jpeg.resize(jpeg.size() + 40000, 0x5A);
  // The filler 0x5A contains no 0xFF and cannot pass for a marker. With the scan header behind it,
  // the parser has to cross all 40000 bytes before it can set scanHeaderSize.
  jpeg = concat({jpeg, startOfScan(), eoi()});
  const std::string path = ::testing::TempDir() + "exif_modes.jpg";
  std::FILE *f = std::fopen(path.c_str(), "wb");
  std::fwrite(jpeg.data(), 1, jpeg.size(), f);
  std::fclose(f);

  ExifParser memory;
  ASSERT_EQ(openBytes(memory, jpeg), 0);
  ExifParser byName;
  ASSERT_EQ(byName.OpenEXIFByFileName(path.c_str(), NIF_OPEN_READ), 0);
  ExifParser byHandle;
  ASSERT_EQ(byHandle.OpenEXIFByFileHandle(std::fopen(path.c_str(), "rb")), 0);
  for (const ExifParser *p : {&byName, &byHandle}) {
    EXPECT_EQ(p->scanHeaderSize, memory.scanHeaderSize);
    EXPECT_EQ(p->ifd0Offset, memory.ifd0Offset);
    EXPECT_EQ(p->exifIFDOffset, memory.exifIFDOffset);
    EXPECT_EQ(p->fpxrOffset, memory.fpxrOffset);
    EXPECT_EQ(p->imageWidth, 640u);
    ASSERT_EQ(p->extensionListSize, 4);
    EXPECT_EQ(std::memcmp(p->extensionList, memory.extensionList, 4), 0);
  }

  // FlashPix reads use the stream: memory mode has none.
  int type = 0;
  int size = 0;
  EXPECT_EQ(memory.FreadAPP2SegmentHead(memory.fpxrOffset, type, size), -3);
  EXIF_GUID guid = {};
  EXPECT_EQ(memory.GetExtensionStorageClassID("x", guid), -4);
  EXPECT_EQ(memory.FwriteJPEGWord(1), -6);
  EXPECT_EQ(byName.FreadAPP2SegmentHead(byName.fpxrOffset, type, size), 0);
  EXPECT_EQ(type, 1);
  // The size leaves out marker, length, the zero-ended name, version and type: 2 + 2 + 5 + 1 + 1 =
  // 11 bytes, so 50 - 11 = 39 here.
  EXPECT_EQ(size, static_cast<int>(contents.size()) - 11);
  std::remove(path.c_str());
}

TEST(ExifParser, ContentsInfoThroughTheStream) {
  const Bytes jpeg = concat({soi(), app1(sampleTiff(0)),
                             contentsList({{0xFFFFFFFFu, 0, "/"}, {7, 0, "/Stream A"}, {0xFFFFFFFFu, 0, "/Store B"}}),
                             frame(8, 8), startOfScan(), eoi()});
  const std::string path = ::testing::TempDir() + "exif_contents.jpg";
  std::FILE *f = std::fopen(path.c_str(), "wb");
  std::fwrite(jpeg.data(), 1, jpeg.size(), f);
  std::fclose(f);
  ExifParser parser;
  ASSERT_EQ(parser.OpenEXIFByFileName(path.c_str(), NIF_OPEN_READ), 0);
  ASSERT_EQ(parser.ParseSeek(3), 0);
  char name[129];
  EXIF_GUID guid = {};
  EXPECT_EQ(parser.GetAPP2ContentsInfoFromId(1, name, guid), 0);
  EXPECT_STREQ(name, "/Stream A");
  EXPECT_EQ(guid.data1, 0x04030201u);  // the storage before it
  EXPECT_EQ(parser.ParseTell(), 3);
  EXIF_GUID storage = {};
  // The name is given without its leading slash. The name of a stream also answers 0 but leaves
  // the guid alone, so a caller has to clear it beforehand to tell the two cases apart.
  EXPECT_EQ(parser.GetExtensionStorageClassID("Store B", storage), 0);
  EXPECT_EQ(storage.data2, 0x0605);
  EXIF_GUID untouched = {};
  EXPECT_EQ(parser.GetExtensionStorageClassID("Stream A", untouched), 0);
  EXPECT_EQ(untouched.data1, 0u);
  std::remove(path.c_str());
}

// ---- the IFDs written by the encoders, read back by libtiff ----

struct MemoryClient {
  // Borrowed: the bytes, and the client itself, must outlive the TIFF handle that uses these
  // functions.
  const Bytes *data;
  toff_t position = 0;
  static tsize_t read(thandle_t h, tdata_t buffer, tsize_t size) {
    MemoryClient *c = static_cast<MemoryClient *>(h);
    // A seek can go past the end, and the sizes are unsigned. Without this test the difference
    // would wrap to a huge count and the copy would run outside the buffer.
    const toff_t left = c->data->size() > c->position ? c->data->size() - c->position : 0;
    const toff_t n = static_cast<toff_t>(size) < left ? static_cast<toff_t>(size) : left;
    std::memcpy(buffer, c->data->data() + c->position, n);
    c->position += n;
    return static_cast<tsize_t>(n);
  }
  static tsize_t write(thandle_t, tdata_t, tsize_t) { return 0; }
  static toff_t seek(thandle_t h, toff_t offset, int whence) {
    MemoryClient *c = static_cast<MemoryClient *>(h);
    c->position = whence == SEEK_SET ? offset : whence == SEEK_CUR ? c->position + offset : c->data->size() + offset;
    return c->position;
  }
  static int close(thandle_t) { return 0; }
  static toff_t size(thandle_t h) { return static_cast<MemoryClient *>(h)->data->size(); }
  // The 0 tells libtiff that no mapping is available, so it has to use read and seek.
  static int map(thandle_t, tdata_t *, toff_t *) { return 0; }
  static void unmap(thandle_t, tdata_t, toff_t) {}
};

// Writes one IFD of `list` at `pos` with its values after it; answers the
// position after its data.
std::uint32_t writeIfd(const ExifTagList &list, Bytes &tiff, std::uint32_t pos, std::uint32_t next) {
  const std::uint32_t count = static_cast<std::uint32_t>(list.count);
  MemWriteLittleEndianWord(tiff.data() + pos, count);
  // Values too large for an entry go behind the directory: with 10 entries at 8, from 8 + 2 + 120
  // + 4 = 134. MemWriteIFDEntry moves dataPos on, while the loop itself advances the entry
  // position.
  std::uint32_t dataPos = pos + 2 + 12 * count + 4;
  std::uint32_t at = pos + 2;
  for (ExifTagEntry *e = list.getFirstTagEntry(); e != nullptr; e = list.getNextTagEntry(e), at += 12)
    EXPECT_GT(MemWriteIFDEntry(*e, tiff.data(), at, dataPos, true), 0);
  MemWriteLittleEndianDWord(tiff.data() + at, next);
  return dataPos;
}

TEST(ExifIfdWriting, LibtiffReadsIfd0AndTheExifIfd) {
  ExifTagList ifd0(EXIF_APP1_IFD0, 1, 0, -1);
  // Each entry goes in right behind the head, so the list ends up in reverse order of the calls,
  // here with 279 before 271. TIFF requires ascending tags, hence the sort before writing.
  const auto add = [](ExifTagList &list, unsigned short tag, unsigned short type, unsigned count, const void *v) {
    list.insertTagEntryAfter(list.createTagEntry(tag, type, count, list.getTagLocation(), v), list.head);
  };
  const std::uint32_t one = 1;
  const std::uint32_t width = 4;
  const std::uint16_t eight = 8;
  const std::uint16_t black = 1;
  const float resolution = 72.0f;
  const float half = 0.5f;
  std::uint32_t exifAt = 0;  // patched below
  add(ifd0, 34665, 4, 1, &exifAt);
  add(ifd0, 282, 5, 1, &resolution);
  add(ifd0, 283, 5, 1, &half);
  add(ifd0, 271, 2, 7, "Korvel");
  add(ifd0, 279, 4, 1, &width);
  add(ifd0, 273, 4, 1, &one);
  add(ifd0, 262, 3, 1, &black);
  add(ifd0, 258, 3, 1, &eight);
  add(ifd0, 257, 4, 1, &one);
  add(ifd0, 256, 4, 1, &width);
  ifd0.sortTagList();

  ExifTagList exif(EXIF_APP1_EXIF_IFD, 1, 0, 34665);
  const std::uint32_t pixelX = 4000;
  const float exposure = 1.0f / 60;
  add(exif, 40962, 4, 1, &pixelX);
  add(exif, 36864, 7, 4, "0220");
  add(exif, 33434, 5, 1, &exposure);
  exif.sortTagList();

  Bytes tiff(1024, 0);
  std::memcpy(tiff.data(), "II*\0\x08\0\0\0", 8);
  // Place IFD0, then the Exif IFD after its data, and point at it.
  std::uint32_t end = writeIfd(ifd0, tiff, 8, 0);
  exifAt = (end + 1) & ~1u;
  *static_cast<std::uint32_t *>(ifd0.findTagEntry(34665, EXIF_APP1_IFD0)->value) = exifAt;
  // The second pass overwrites the first, which only served to find the end of IFD0. A LONG is
  // held inside its entry, so the new pointer moves nothing; the check below would catch a shifted
  // layout.
  end = writeIfd(ifd0, tiff, 8, 0);
  ASSERT_EQ((end + 1) & ~1u, exifAt);
  end = writeIfd(exif, tiff, exifAt, 0);
  tiff.resize(end);

  MemoryClient client{&tiff};
  TIFF *tif = TIFFClientOpen("memory", "rm", &client, MemoryClient::read, MemoryClient::write, MemoryClient::seek,
                             MemoryClient::close, MemoryClient::size, MemoryClient::map, MemoryClient::unmap);
  ASSERT_NE(tif, nullptr);
  // The string belongs to libtiff, and reading the Exif directory further down replaces the
  // current one, so the IFD0 fields have to be fetched first.
  char *make = nullptr;
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_MAKE, &make), 1);
  EXPECT_STREQ(make, "Korvel");
  float x = 0;
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x), 1);
  EXPECT_EQ(x, 72.0f);
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_YRESOLUTION, &x), 1);
  EXPECT_EQ(x, 0.5f);
  std::uint32_t imageWidth = 0;
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &imageWidth), 1);
  EXPECT_EQ(imageWidth, 4u);
  // TIFFGetField writes through untyped variable arguments, and libtiff delivers this tag as 64
  // bits. A 32-bit variable would be written past its end.
  toff_t exifOffset = 0;
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset), 1);
  EXPECT_EQ(exifOffset, exifAt);
  ASSERT_EQ(TIFFReadEXIFDirectory(tif, exifOffset), 1);
  std::uint32_t pixels = 0;
  ASSERT_EQ(TIFFGetField(tif, EXIFTAG_PIXELXDIMENSION, &pixels), 1);
  EXPECT_EQ(pixels, 4000u);
  // libtiff hands this rational back in single precision.
  float seconds = 0;
  ASSERT_EQ(TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &seconds), 1);
  EXPECT_FLOAT_EQ(seconds, 1.0f / 60);
  TIFFClose(tif);

  // Our own parser reads the same IFDs back.
  const Bytes jpeg = concat({soi(), app1(tiff), frame(4, 1), startOfScan(), eoi()});
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  EXPECT_EQ(parser.exifIFDOffset, parser.tiffHeaderOffset + static_cast<int>(exifAt));
  int count = 0;
  float exposureRead = 0;
  EXPECT_EQ(parser.FreadTag(parser.exifIFDOffset, 33434, &count, &exposureRead, 0), 0);
  EXPECT_FLOAT_EQ(exposureRead, 1.0f / 60);
}

}  // namespace
