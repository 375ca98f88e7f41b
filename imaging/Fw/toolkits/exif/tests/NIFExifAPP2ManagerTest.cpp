/*
 * Checks how audio and extended-image data travel through the FlashPix APP2 segments of a JPEG.
 * Most tests give data to a manager in create or update mode, capture the segments it writes
 * through ManagerProbe, and either cut them up with splitSegments or wrap them with jpegAround,
 * parse the result and read the streams back. The order matters: the parser opens the bytes first,
 * the manager attaches to it next, and edits come before the create or update call that writes
 * them. newFileSegments and namedExtensionsFile supply the starting files, and two tests damage
 * such files and look at the returned statuses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ExifFpxrPropertySets.h"
#include "ExifFpxrSegment.h"
#include "ExifParser.h"
#include "ExifSSPropertySetHandler.h"
#include "ExifTestJpeg.h"
#include "NIFExifAPP2Manager.h"

namespace {

using namespace exif_test_jpeg;

// Reaches the manager's working state and points its output at a
// temporary stream whose bytes the test takes back.
class ManagerProbe : public NIFExifAPP2Manager {
 public:
  using NIFExifAPP2Manager::CmpLittleEndianWSTRandSingleByteStr;
  using NIFExifAPP2Manager::contentsEntryCount;
  using NIFExifAPP2Manager::contentsListSize;
  using NIFExifAPP2Manager::extensionListSegmentSize;
  using NIFExifAPP2Manager::GetIndexToContentsList;
  using NIFExifAPP2Manager::hasAudio;
  using NIFExifAPP2Manager::keptSegmentCount;
  using NIFExifAPP2Manager::workingContentsList;
  using NIFExifAPP2Manager::workingExtensionList;

  // A fixed clock makes the creation time in the extension list predictable. It also lets two
  // separately written outputs be compared byte for byte.
  ManagerProbe() { setClock([] { return static_cast<std::int64_t>(1709802303); }); }
  ~ManagerProbe() override {
    if (sink_ != nullptr) std::fclose(sink_);
  }
  int create(unsigned &written) {
    openSink();
    // CreateAPP2 takes no stream argument and writes to the output member, so the member has to be
    // set first. UpdateAPP2 below is given the stream directly.
    output = sink_;
    return CreateAPP2(written);
  }
  int updateAudio(unsigned &written) {
    openSink();
    output = sink_;
    return UpdateAudio(written);
  }
  int update(unsigned &written) {
    openSink();
    return UpdateAPP2(written, sink_);
  }
  Bytes taken() {
    Bytes bytes;
    if (sink_ == nullptr) return bytes;
    std::fflush(sink_);
    // The size is the current stream position, so this relies on the manager leaving the stream at
    // the end of what it wrote. A short read gives an empty result, which the callers' checks then
    // notice.
    bytes.resize(static_cast<std::size_t>(std::ftell(sink_)));
    std::rewind(sink_);
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), sink_) != bytes.size()) bytes.clear();
    return bytes;
  }

 private:
  void openSink() {
    // Each write starts on a fresh stream, so taken() returns the output of the latest call and
    // not a mix of several.
    if (sink_ != nullptr) std::fclose(sink_);
    sink_ = std::tmpfile();
  }
  std::FILE *sink_ = nullptr;
};

Bytes pattern(std::size_t n, unsigned seed) {
  Bytes bytes(n);
  // The i / 251 term keeps the bytes from repeating every 256 positions. With seed 3, byte 0 is 0
  // but byte 256 is (768 + 1) & 0xFF = 1, so a piece put back at the wrong offset shows up.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>((i * seed + i / 251) & 0xFF);
  return bytes;
}

Bytes tiff() { return concat({tiffHeader(), ifd({Tiff::entry(256, 4, 1, 8)}, 0)}); }

Bytes jpegAround(const Bytes &app2) {
  // The APP2 bytes stand directly behind SOI and APP1. SeededMutationsEndWithAStatus computes its
  // offsets from that order, so moving a segment here would send its mutations elsewhere.
  return concat({soi(), app1(tiff()), app2, quantTable(0), frame(8, 8), startOfScan(), eoi()});
}

// The FlashPix segments of a new file with the given audio and extended image.
Bytes newFileSegments(const Bytes &audio, const Bytes &extended) {
  // Create mode needs no opened file behind the parser, so an untouched one will do.
  ExifParser unopened;
  ManagerProbe manager;
  EXPECT_EQ(manager.Attach(&unopened, NIFExifAPP2Manager::APP2_CREATE), 0);
  // Empty data skips the write call altogether, so no extension is added for it and the lists stay
  // shorter.
  if (!audio.empty()) {
    EXPECT_EQ(manager.WriteAudioStream(const_cast<unsigned char *>(audio.data()), static_cast<unsigned>(audio.size())),
              0);
  }
  if (!extended.empty()) {
    EXPECT_EQ(manager.WriteExtendedImageData(const_cast<unsigned char *>(extended.data()),
                                             static_cast<unsigned>(extended.size()), 640, 480),
              0);
  }
  unsigned written = 0;
  EXPECT_EQ(manager.create(written), 0);
  Bytes bytes = manager.taken();
  // The reported count covers whole segments, markers and length fields included.
  EXPECT_EQ(written, bytes.size());
  return bytes;
}

// Splits a run of APP2 segments.
std::vector<Bytes> splitSegments(const Bytes &bytes) {
  std::vector<Bytes> out;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    // The length field leaves out the two marker bytes, so they are added: a field of 19 means 21
    // bytes. The field is trusted to stay inside the buffer, so pass only undamaged runs.
    const std::size_t size = static_cast<std::size_t>(bytes[at + 2] << 8 | bytes[at + 3]) + 2;
    out.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    at += size;
  }
  return out;
}

// In a stream data segment the index follows the marker (2), length (2), FPXR with its zero (5), a
// version byte and a kind byte, which puts it at offset 11, high byte first. In a contents list
// the same two bytes hold the entry count.
int streamIndexOf(const Bytes &segment) { return segment[11] << 8 | segment[12]; }

// The FlashPix segments of a file whose extension list names the given
// extensions (a name property each) and whose contents list holds that
// list (stream 0) and then the given streams, numbered from 1.
struct NamedStream {
  const char *name;
  Bytes data;
};

Bytes namedExtensionsFile(const std::vector<std::pair<unsigned short, std::string>> &extensions,
                          const std::vector<NamedStream> &streams) {
  // A work buffer that is cut to the written length further down. The names and numbers passed in
  // have to fit, as nothing here enlarges it.
  Bytes set(2048);
  ExifSSPropertySetHandler writer;
  // The count must equal the properties written below: the code page, the number vector and one
  // name per extension.
  writer.WOpenEntryMap(set.data(), 2 + static_cast<int>(extensions.size()), exif_fpxr::kExtensionListClass,
                       exif_fpxr::kExtensionListClass);
  writer.WPropertyID(1);
  writer.WType(2);
  writer.WParam2(1200);
  writer.WPropertyID(ExifSSPropertySetHandler::kExtensionNumbersId);
  writer.WType(0x1012);
  std::vector<unsigned short> numbers;
  for (const auto &e : extensions) numbers.push_back(e.first);
  writer.WVectParam2(static_cast<int>(numbers.size()), numbers.data());
  for (const auto &e : extensions) {
    // The extension number sits in the upper 16 bits and the property within it in the lower ones.
    // The name of extension 3 is thus 3 * 65536 + 1 = 196609.
    writer.WPropertyID(e.first * 65536 + 1);
    writer.WType(31);
    writer.WParamWSTR(reinterpret_cast<const unsigned char *>(e.second.c_str()));
  }
  writer.WCloseEntryMap();
  set.resize(static_cast<std::size_t>(writer.getLength()));
  Bytes contents(2048);
  // Entries start behind the 13-byte head. The head itself is written last, since it needs the
  // final length.
  int pos = 13;
  pos += exif_fpxr::writeContentsEntry(contents.data() + pos, static_cast<std::uint32_t>(set.size()),
                                       exif_fpxr::kExtensionListName, nullptr);
  for (const NamedStream &stream : streams)
    pos += exif_fpxr::writeContentsEntry(contents.data() + pos, static_cast<std::uint32_t>(stream.data.size()),
                                         stream.name, nullptr);
  exif_fpxr::writeHead(contents.data(), pos, 1);
  contents[11] = 0;
  // Counts the extension list as well as the given streams. Just the low byte is filled in, so the
  // total must stay below 256.
  contents[12] = static_cast<unsigned char>(1 + streams.size());
  contents.resize(static_cast<std::size_t>(pos));
  const auto piece = [](int index, const Bytes &data) {
    // The 17 bytes are the 13 up to and including the stream index plus a 4-byte offset. The
    // offset is 0 because each stream is written as one piece, so its data has to fit in a single
    // segment.
    Bytes segment(17 + data.size());
    exif_fpxr::writeStreamDataHead(segment.data(), static_cast<int>(segment.size()), index, 0);
    std::copy(data.begin(), data.end(), segment.begin() + 17);
    return segment;
  };
  Bytes out = concat({contents, piece(0, set)});
  for (std::size_t i = 0; i < streams.size(); ++i) {
    // Index 0 belongs to the extension list, so the first given stream becomes 1. The order must
    // match that of the contents entries above.
    const Bytes segment = piece(static_cast<int>(i + 1), streams[i].data);
    out.insert(out.end(), segment.begin(), segment.end());
  }
  return out;
}

TEST(NIFExifAPP2Manager, NewFileWithAudioOnlyWritesItsFourSegmentKinds) {
  const Bytes audio = pattern(1000, 3);
  const std::vector<Bytes> segments = splitSegments(newFileSegments(audio, {}));
  // The contents list, the extension list, the Audio Info and the audio itself. The contents list
  // counts four entries, yet just streams 0, 2 and 3 have a segment; entry 1 carries no data.
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0][10], 1);
  EXPECT_EQ(segments[0][11] << 8 | segments[0][12], 4);
  EXPECT_EQ(streamIndexOf(segments[1]), 0);
  EXPECT_EQ(streamIndexOf(segments[2]), 2);
  EXPECT_EQ(streamIndexOf(segments[3]), 3);
  // The segment head takes 17 bytes and the stream's own header 28, so audio data begins at offset
  // 45 of its first segment.
  EXPECT_EQ(segments[3].size(), 17u + 28u + 1000u);

  // The extension list: code page, numbers {1} and the audio's eight.
  ExifSSPropertySetHandler reader;
  int n = 0;
  ASSERT_TRUE(reader.ROpenEntryMap(const_cast<unsigned char *>(segments[1].data()) + 17,
                                   static_cast<int>(segments[1].size() - 17), n));
  // Two list-wide properties, the code page and the numbers, plus eight for the audio extension.
  EXPECT_EQ(n, 10);
  EXPECT_EQ(reader.RGetNumberOfExtension(), 1);
  char name[129];
  reader.RGetExtensionName(1, name);
  EXPECT_STREQ(name, "Audio");
  const unsigned char *application = reader.RGetValueBufPtr(65536 + 6);
  ASSERT_NE(application, nullptr);
  // A wide text after its type and length words.
  std::string creator;
  for (int i = 8; application[i] != 0 || application[i + 1] != 0; i += 2) {
    EXPECT_EQ(application[i + 1], 0);
    creator.push_back(static_cast<char>(application[i]));
  }
  EXPECT_EQ(creator, "TIES_Toolkit");
  // 2024-03-07 09:05:03 UTC as a file time, low word first.
  const std::uint64_t fileTime = exif_fpxr::fileTimeFromUnixSeconds(1709802303);
  const unsigned char *created = reader.RGetValueBufPtr(65536 + 4);
  ASSERT_NE(created, nullptr);
  std::uint64_t read = 0;
  // Walks from the highest byte down to rebuild a little-endian 64-bit value. It starts 4 bytes
  // in, past the type word.
  for (int i = 7; i >= 0; --i) read = read << 8 | created[4 + i];
  EXPECT_EQ(read, fileTime);

  // The Audio Info set: 1200 and 0.
  const Bytes info(segments[2].begin() + 17, segments[2].end());
  // 56 fixed bytes, two directory entries of 8 bytes, then two values of 8 bytes each, so the
  // values start at 72. Each is a type word and its data; 0xB0, 4 reads as 0x04B0 = 1200.
  EXPECT_EQ(info.size(), 56u + 16u + 16u);
  EXPECT_EQ(Bytes(info.begin() + 72, info.end()), (Bytes{2, 0, 0, 0, 0xB0, 4, 0, 0, 19, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(NIFExifAPP2Manager, NewFileEntryAndPropertyCounts) {
  struct Case {
    bool audio, extended;
    int entries, properties, extendedStream;
  };
  // Each extension adds three contents entries and eight properties to the bare 1 and 2, so both
  // together give 1 + 3 + 3 = 7 and 2 + 8 + 8 = 18. The image data is the last entry, hence index
  // 3 or 6.
  for (const Case &c : {Case{false, false, 1, 2, -1}, Case{false, true, 4, 10, 3}, Case{true, true, 7, 18, 6}}) {
    const Bytes bytes = newFileSegments(c.audio ? pattern(300, 5) : Bytes{}, c.extended ? pattern(400, 9) : Bytes{});
    const std::vector<Bytes> segments = splitSegments(bytes);
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(segments[0][11] << 8 | segments[0][12], c.entries);
    ExifSSPropertySetHandler reader;
    int n = 0;
    ASSERT_TRUE(reader.ROpenEntryMap(const_cast<unsigned char *>(segments[1].data()) + 17,
                                     static_cast<int>(segments[1].size() - 17), n));
    EXPECT_EQ(n, c.properties);
    if (c.extended) {
      // The data is small enough for one segment per stream. That is why the last segment is the
      // image and the one before it its info.
      EXPECT_EQ(streamIndexOf(segments.back()), c.extendedStream);
      EXPECT_EQ(streamIndexOf(segments[segments.size() - 2]), c.extendedStream - 1);
      char name[129];
      // Extension numbers follow the order of adding: with audio present the image becomes number
      // 2, otherwise 1.
      reader.RGetExtensionName(c.audio ? 2 : 1, name);
      EXPECT_STREQ(name, "ExtendedImageData");
    }
  }
}

TEST(NIFExifAPP2Manager, WrittenStreamsReadBackThroughAParser) {
  // 100000 bytes exceed what one segment's 16-bit length can describe, so both streams are split
  // and reading has to join the pieces.
  const Bytes audio = pattern(100000, 11);
  const Bytes extended = pattern(100000, 13);
  const Bytes jpeg = jpegAround(newFileSegments(audio, extended));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  EXPECT_EQ(parser.hasAudio, 1);
  EXPECT_EQ(parser.audioStreamIndex, 3);
  EXPECT_EQ(parser.extendedImageIndex, 6);

  NIFExifAPP2Manager manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_READ), 0);
  unsigned size = 0;
  ASSERT_EQ(manager.GetAudioStreamSize(size), 0);
  EXPECT_EQ(size, 100000u);
  Bytes back(100000);
  ASSERT_EQ(manager.ReadAudioStream(back.data(), 100000), 0);
  EXPECT_EQ(back, audio);
  // A read past the end is an error, not a quiet short read.
  EXPECT_EQ(manager.ReadAudioStream(back.data(), 1), 3);
  // The position stands at the end after the failed read. Seeking has to make the stream readable
  // again from the middle.
  ASSERT_EQ(manager.SeekAudioStream(65235), 0);
  unsigned char one = 0;
  ASSERT_EQ(manager.ReadAudioStream(&one, 1), 0);
  EXPECT_EQ(one, audio[65235]);

  Bytes image(100000);
  ASSERT_EQ(manager.ReadExtendedImageData(image.data()), 0);
  EXPECT_EQ(image, extended);
  unsigned prop2 = 0, prop3 = 0;
  EXPECT_EQ(manager.GetExtendedImageDataInfo(&prop2, &prop3), 0);
  EXPECT_EQ(prop2, 640u);
  EXPECT_EQ(prop3, 480u);
  // Read mode refuses both deletions with status 70 and does not ignore them silently.
  EXPECT_EQ(manager.DeleteAudio(), 70);
  EXPECT_EQ(manager.DeleteScreenNail(), 70);
}

TEST(NIFExifAPP2Manager, ArgumentsAndModesWithoutEffect) {
  ExifParser parser;
  NIFExifAPP2Manager manager;
  EXPECT_EQ(manager.Attach(nullptr, NIFExifAPP2Manager::APP2_READ), 19);
  EXPECT_EQ(manager.Attach(&parser, static_cast<NIFExifAPP2Manager::NIFAPP2ManipulationMode>(4)), 19);
  EXPECT_EQ(manager.DeleteAPP2Entry(5), 0);

  ManagerProbe probe;
  ASSERT_EQ(probe.Attach(&parser, NIFExifAPP2Manager::APP2_CREATE), 0);
  // The 7 is a marker: the size must come back as 0 even though the call fails.
  unsigned size = 7;
  EXPECT_EQ(probe.GetAudioStreamSize(size), 19);
  EXPECT_EQ(size, 0u);
  Bytes audio = pattern(1000, 3);
  ASSERT_EQ(probe.WriteAudioStream(audio.data(), 1000), 0);
  // In create mode the size stays unavailable even after audio was written; update mode does
  // report it, as RewrittenAudioReplacesTheFilesAudio shows.
  EXPECT_EQ(probe.GetAudioStreamSize(size), 19);
  ASSERT_EQ(probe.SeekAudioStream(0), 0);
  unsigned written = 0;
  ASSERT_EQ(probe.create(written), 0);
  // The seek to 0 left no audio to write: the lists alone.
  EXPECT_EQ(splitSegments(probe.taken()).size(), 2u);
  // Create mode never updates.
  EXPECT_EQ(probe.update(written), 19);
}

TEST(NIFExifAPP2Manager, UpdateWithoutChangesWritesNothing) {
  const Bytes jpeg = jpegAround(newFileSegments(pattern(500, 3), {}));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  EXPECT_EQ(manager.keptSegmentCount, 1);  // the Audio Info segment
  // A nonzero start value shows that the manager itself sets the count to 0.
  unsigned written = 9;
  EXPECT_EQ(manager.update(written), 0);
  EXPECT_EQ(written, 0u);
  EXPECT_TRUE(manager.taken().empty());
}

TEST(NIFExifAPP2Manager, UpdateOfAFileWithoutFlashPixWritesWhatCreateWrites) {
  const Bytes jpeg = jpegAround({});
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  Bytes audio = pattern(1000, 3);
  ASSERT_EQ(manager.WriteAudioStream(audio.data(), 1000), 0);
  unsigned written = 0;
  ASSERT_EQ(manager.update(written), 0);
  // The two outputs can match byte for byte because both probes use the same fixed clock for the
  // creation time.
  EXPECT_EQ(manager.taken(), newFileSegments(audio, {}));
}

TEST(NIFExifAPP2Manager, DeletingTheOnlyAudioDropsBothLists) {
  const Bytes jpeg = jpegAround(newFileSegments(pattern(500, 3), {}));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  ASSERT_EQ(manager.DeleteAudio(), 0);
  EXPECT_EQ(manager.hasAudio, 0);
  // With no extension left, the contents list and the extension list are emptied as well, so the
  // following update has nothing to write.
  EXPECT_EQ(manager.contentsListSize, 0);
  EXPECT_EQ(manager.extensionListSegmentSize, 0);
  unsigned written = 9;
  ASSERT_EQ(manager.update(written), 0);
  // The kept Audio Info segment was marked deleted.
  EXPECT_EQ(written, 0u);
}

TEST(NIFExifAPP2Manager, DeletingAudioRenumbersWhatFollowed) {
  const Bytes extended = pattern(100000, 17);
  const Bytes jpeg = jpegAround(newFileSegments(pattern(2000, 3), extended));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  // Audio Info (2) and ExtendedImage Info (5) are kept from the file.
  EXPECT_EQ(manager.keptSegmentCount, 2);
  ASSERT_EQ(manager.DeleteAudio(), 0);
  // Seven entries less the three of the audio. The later streams move down by three: the image
  // info from 5 to 2, the image data from 6 to 3.
  EXPECT_EQ(manager.contentsEntryCount, 4);
  unsigned written = 0;
  ASSERT_EQ(manager.update(written), 0);
  const Bytes app2 = manager.taken();
  EXPECT_EQ(written, app2.size());
  const std::vector<Bytes> segments = splitSegments(app2);
  // Contents list, extension list, two extended-image pieces, the info.
  ASSERT_EQ(segments.size(), 5u);
  // The kept info segment comes after the newly written image pieces, although its stream number
  // is lower. A reader has to go by the index, not by segment order.
  const Bytes &info = segments.back();
  // The length bytes are compared with themselves, so this checks the rest of the head: marker,
  // signature and kind 2.
  EXPECT_EQ(Bytes(info.begin(), info.begin() + 11), (Bytes{0xFF, 0xE2, info[2], info[3], 'F', 'P', 'X', 'R', 0, 0, 2}));
  EXPECT_EQ(streamIndexOf(info), 2);

  ExifParser reread;
  const Bytes updated = jpegAround(app2);
  // Parsing the result shows that the new numbers agree between the contents list and the
  // segments.
  ASSERT_EQ(openBytes(reread, updated), 0);
  EXPECT_EQ(reread.hasAudio, 0);
  EXPECT_EQ(reread.extendedImageIndex, 3);
  EXPECT_EQ(reread.extendedImageInfoIndex, 2);
  NIFExifAPP2Manager after;
  ASSERT_EQ(after.Attach(&reread, NIFExifAPP2Manager::APP2_READ), 0);
  Bytes image(extended.size());
  ASSERT_EQ(after.ReadExtendedImageData(image.data()), 0);
  EXPECT_EQ(image, extended);
  unsigned prop2 = 0, prop3 = 0;
  after.GetExtendedImageDataInfo(&prop2, &prop3);
  EXPECT_EQ(prop2, 640u);
  EXPECT_EQ(prop3, 480u);
}

TEST(NIFExifAPP2Manager, AddedExtensionTakesTheFirstFreeNumberAndListsGrow) {
  // A list using the numbers 1 and 3, each with a name only.
  const Bytes jpeg = jpegAround(namedExtensionsFile({{1, "One"}, {3, "Three"}}, {}));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  // Both an audio and an extended image in one update: more than the
  // initial spare room of either list.
  Bytes audio = pattern(3000, 7);
  Bytes extended = pattern(5000, 5);
  ASSERT_EQ(manager.WriteAudioStream(audio.data(), 3000), 0);
  ASSERT_EQ(manager.WriteExtendedImageData(extended.data(), 5000, 1, 2), 0);
  unsigned written = 0;
  ASSERT_EQ(manager.update(written), 0);

  const Bytes updated = jpegAround(manager.taken());
  ExifParser reread;
  ASSERT_EQ(openBytes(reread, updated), 0);
  // One entry for the extension list, which is all the file had, plus three each for the audio and
  // the image.
  EXPECT_EQ(reread.contentsEntryCount, 7);
  EXPECT_EQ(reread.hasAudio, 1);
  EXPECT_EQ(reread.hasExtendedImage, 1);
  ExifSSPropertySetHandler reader;
  int n = 0;
  ASSERT_TRUE(reader.ROpenEntryMap(reread.extensionList, reread.extensionListSize, n));
  EXPECT_EQ(n, 2 + 1 + 1 + 8 + 8);
  ASSERT_EQ(reader.RGetNumberOfExtension(), 4);
  // The argument is a position counted from 0, not an extension number. The vector reads 1, 3, 2,
  // 4: the audio fills the gap at 2, the image takes 4, and both are appended behind the old
  // numbers.
  EXPECT_EQ(reader.RGetExtensionNumber(2), 2);
  EXPECT_EQ(reader.RGetExtensionNumber(3), 4);
  char name[129];
  // Unlike the number lookup, the name lookup takes the extension number itself.
  reader.RGetExtensionName(3, name);
  EXPECT_STREQ(name, "Three");
  reader.RGetExtensionName(4, name);
  // Adding to an existing list writes this name, while a new file gets "ExtendedImageData", so the
  // expected text depends on which path wrote the extension.
  EXPECT_STREQ(name, "Extended Image");

  NIFExifAPP2Manager after;
  ASSERT_EQ(after.Attach(&reread, NIFExifAPP2Manager::APP2_READ), 0);
  Bytes back(3000);
  ASSERT_EQ(after.ReadAudioStream(back.data(), 3000), 0);
  EXPECT_EQ(back, audio);
  Bytes image(5000);
  ASSERT_EQ(after.ReadExtendedImageData(image.data()), 0);
  EXPECT_EQ(image, extended);
}

TEST(NIFExifAPP2Manager, NameLookupIgnoresOneLeadingSlash) {
  const Bytes segments = newFileSegments({}, pattern(10, 1));
  const Bytes jpeg = jpegAround(segments);
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_READ), 0);
  Bytes list = manager.workingContentsList();
  int index = 0;
  for (const char *name : {"ExtendedImage_bd0100609719a180/ExtendedImage Stream 000000",
                           "/ExtendedImage_bd0100609719a180/ExtendedImage Stream 000000"}) {
    EXPECT_EQ(manager.GetIndexToContentsList(index, list.data(), reinterpret_cast<unsigned char *>(const_cast<char *>(name))), 0);
    EXPECT_EQ(index, 3);
  }
  unsigned char absent[] = "/Nothing";
  EXPECT_EQ(manager.GetIndexToContentsList(index, list.data(), absent), 19);
  // A failed lookup overwrites the index with -1, so the 3 from the previous lookup does not
  // linger.
  EXPECT_EQ(index, -1);
}

TEST(NIFExifAPP2Manager, CopiesOwnTheirTemporaryFiles) {
  ExifParser parser;
  auto *first = new ManagerProbe();
  ASSERT_EQ(first->Attach(&parser, NIFExifAPP2Manager::APP2_CREATE), 0);
  Bytes audio = pattern(700, 3);
  ASSERT_EQ(first->WriteAudioStream(audio.data(), 700), 0);
  ManagerProbe copy;
  // The cast selects the base class assignment and leaves sink_ alone. Copying the whole probe
  // would give two objects the same stream, and both destructors would close it.
  static_cast<NIFExifAPP2Manager &>(copy) = *first;
  // The source goes away before the copy writes, so the audio can come out right only if the copy
  // has its own temporary data.
  delete first;
  unsigned written = 0;
  ASSERT_EQ(copy.create(written), 0);
  const std::vector<Bytes> segments = splitSegments(copy.taken());
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(Bytes(segments[3].begin() + 45, segments[3].end()), audio);
}

TEST(NIFExifAPP2Manager, CorruptFlashPixStreamsGiveAStatus) {
  const Bytes good = newFileSegments(pattern(100000, 3), pattern(70000, 5));
  const std::vector<Bytes> segments = splitSegments(good);
  // Contents list, extension list, audio info, two audio pieces, image info, two image pieces. The
  // segment numbers in the table below rest on this layout.
  ASSERT_EQ(segments.size(), 8u);
  struct Corruption {
    const char *label;
    std::size_t segment;
    std::size_t at;
    std::vector<unsigned char> bytes;
  };
  // Segment 4 is the second audio piece, 6 the first extended-image piece, 7 its second.
  const Corruption corruptions[] = {
      {"extended-image piece offset before the header", 7, 13, {0, 0, 0, 3}},
      {"extended-image piece offset past the stream", 7, 13, {0x7F, 0, 0, 0}},
      {"declared extended-image size too small", 0, 0, {}},
      {"first audio piece shorter than its header", 3, 2, {0, 20}},
  };
  for (const Corruption &c : corruptions) {
    std::vector<Bytes> parts = segments;
    Bytes &target = parts[c.segment];
    // Compares pointers, not text. It works because c refers to the very array element whose label
    // is on the right.
    if (c.label == corruptions[2].label) {
      // The extended-image stream entry (last of the list) claims 100 bytes.
      Bytes &list = parts[0];
      // Counts back from the end over the last entry: a 4-byte size, one more byte, and 60
      // two-byte characters including the terminator.
      const std::size_t sizeAt = list.size() - (5 + 2 * 60);
      list[sizeAt] = 0;
      list[sizeAt + 1] = 0;
      list[sizeAt + 2] = 0;
      list[sizeAt + 3] = 100;
    } else if (c.at == 2) {
      // 22 bytes are the marker plus a length of 20. Behind the 17-byte head just 5 bytes remain,
      // fewer than the 28 of the stream header.
      target.resize(22);
      target[2] = c.bytes[0];
      target[3] = c.bytes[1];
    } else {
      std::copy(c.bytes.begin(), c.bytes.end(), target.begin() + static_cast<long>(c.at));
    }
    Bytes app2;
    for (const Bytes &p : parts) app2.insert(app2.end(), p.begin(), p.end());
    const Bytes jpeg = jpegAround(app2);
    ExifParser parser;
    // Refusal by the parser, or by Attach below, already counts as a status, so the reads are
    // tried only on files that got through.
    if (openBytes(parser, jpeg) != 0) continue;
    NIFExifAPP2Manager manager;
    if (manager.Attach(&parser, NIFExifAPP2Manager::APP2_READ) != 0) continue;
    unsigned size = 0;
    manager.GetAudioStreamSize(size);
    // The extra byte keeps data() usable when the size is 0.
    Bytes audio(size + 1);
    const int audioStatus = manager.ReadAudioStream(audio.data(), size);
    const std::uint64_t imageSize =
        parser.extendedImageSize > 28 ? static_cast<std::uint64_t>(parser.extendedImageSize - 28) : 0;
    Bytes image(static_cast<std::size_t>(imageSize) + 1);
    const int imageStatus = manager.ReadExtendedImageData(image.data());
    EXPECT_TRUE(audioStatus != 0 || imageStatus != 0) << c.label;
  }
}

TEST(NIFExifAPP2Manager, SeededMutationsEndWithAStatus) {
  const Bytes app2 = newFileSegments(pattern(1500, 3), pattern(900, 5));
  const Bytes base = jpegAround(app2);
  const std::set<int> statuses = {0, 2, 3, 7, 19};
  // A fixed seed makes every run produce the same mutations, so the round number printed on
  // failure is enough to repeat it.
  std::mt19937 random(1709802303u);
  // Mutations land in the FlashPix segments.
  const std::size_t first = soi().size() + app1(tiff()).size();
  for (int round = 0; round < 400; ++round) {
    Bytes bytes = base;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = first + random() % (app2.size());
      // Three kinds of damage: a random byte, a single flipped bit, and the extremes 0xFF and
      // 0x00, which push length and count fields to their limits.
      switch (random() % 3) {
        case 0: bytes[at] = static_cast<unsigned char>(random()); break;
        case 1: bytes[at] ^= static_cast<unsigned char>(1u << (random() % 8)); break;
        default: bytes[at] = (random() % 2) != 0 ? 0xFF : 0x00; break;
      }
    }
    ExifParser parser;
    if (openBytes(parser, bytes) != 0) continue;
    for (auto mode : {NIFExifAPP2Manager::APP2_READ, NIFExifAPP2Manager::APP2_UPDATE}) {
      ManagerProbe manager;
      const int attached = manager.Attach(&parser, mode);
      ASSERT_TRUE(statuses.count(attached) != 0) << round;
      if (attached != 0) continue;
      unsigned size = 0;
      manager.GetAudioStreamSize(size);
      // A damaged size field may claim up to 4 GiB, so the buffer and the read are both capped at
      // 1 MiB.
      Bytes audio(static_cast<std::size_t>(std::min(size, 1u << 20)) + 1);
      ASSERT_TRUE(statuses.count(manager.ReadAudioStream(audio.data(), std::min(size, 1u << 20))) != 0) << round;
      const std::uint64_t imageSize =
          parser.extendedImageSize > 28 ? static_cast<std::uint64_t>(parser.extendedImageSize - 28) : 0;
      // ReadExtendedImageData takes no length, so the buffer must match the declared size.
      // Oversized claims are skipped because such a read cannot be shortened.
      if (imageSize < (1u << 20)) {
        Bytes image(static_cast<std::size_t>(imageSize) + 1);
        ASSERT_TRUE(statuses.count(manager.ReadExtendedImageData(image.data())) != 0) << round;
      }
      // Attaches a second time so that the edits start from freshly loaded state after the reads
      // above.
      if (mode == NIFExifAPP2Manager::APP2_UPDATE && manager.Attach(&parser, mode) == 0) {
        const int deleted = manager.DeleteAudio();
        ASSERT_TRUE(statuses.count(deleted) != 0) << round;
        manager.DeleteScreenNail();
        unsigned written = 0;
        ASSERT_TRUE(statuses.count(manager.update(written)) != 0) << round;
      }
    }
  }
}

}  // namespace

namespace {

// A file whose FlashPix lists hold the extension list, a screen nail
// (stream 1, extension "Screen nail") and a plain stream (2, extension
// "Other") after it.
Bytes screenNailFile() {
  // The escape \5 ends before the S, so the name holds one character of value 5 right after the
  // slash.
  return namedExtensionsFile({{1, "Screen nail"}, {2, "Other"}},
                             {{"/\5Screen Nail_bd0100609719a180", {1, 2, 3, 4}}, {"/Other", {5, 6, 7, 8}}});
}

// Reaches the kept segments themselves.
class MarkProbe : public ManagerProbe {
 public:
  using NIFExifAPP2Manager::segmentTempFile;
  using NIFExifAPP2Manager::WriteOutBufferedAPP2WithinTempFile;
};

}  // namespace

TEST(NIFExifAPP2Manager, DeletingTheScreenNailRenumbersTheStreamAfterIt) {
  const Bytes jpeg = jpegAround(screenNailFile());
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ASSERT_EQ(parser.hasScreenNail, 1);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  // Both streams are held as kept segments, so the deletion has to drop one of them and renumber
  // the other.
  EXPECT_EQ(manager.keptSegmentCount, 2);
  ASSERT_EQ(manager.DeleteScreenNail(), 0);
  EXPECT_EQ(manager.contentsEntryCount, 2);
  unsigned written = 0;
  ASSERT_EQ(manager.update(written), 0);
  const std::vector<Bytes> segments = splitSegments(manager.taken());
  // Contents list, extension list, and the other stream now numbered 1.
  ASSERT_EQ(segments.size(), 3u);
  // The length 19 is 2 + 5 + 1 + 1 + 2 + 4 + 4: itself, signature, version, kind, index, offset
  // and data. Compared with the source, just the index has changed, from 2 to 1.
  EXPECT_EQ(segments[2], (Bytes{0xFF, 0xE2, 0, 19, 'F', 'P', 'X', 'R', 0, 0, 2, 0, 1, 0, 0, 0, 0, 5, 6, 7, 8}));
  ExifSSPropertySetHandler reader;
  int n = 0;
  ASSERT_TRUE(reader.ROpenEntryMap(const_cast<unsigned char *>(segments[1].data()) + 17,
                                   static_cast<int>(segments[1].size() - 17), n));
  EXPECT_EQ(n, 3);
  ASSERT_EQ(reader.RGetNumberOfExtension(), 1);
  char name[129];
  // Asks for the number at position 0 first, so the check does not depend on whether the remaining
  // extension keeps its number.
  reader.RGetExtensionName(reader.RGetExtensionNumber(0), name);
  EXPECT_STREQ(name, "Other");
}

TEST(NIFExifAPP2Manager, AKeptSegmentWithAnUnknownMarkIsRefused) {
  const Bytes jpeg = jpegAround(screenNailFile());
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  MarkProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  // The first byte of the temporary file is the mark of the first kept segment. Overwriting it
  // with 7 must make the write-out stop with 19.
  ASSERT_EQ(manager.segmentTempFile->ExifSeek(0, SEEK_SET), 0);
  const unsigned char mark = 7;
  ASSERT_EQ(manager.segmentTempFile->ExifWrite(&mark, 1), 1);
  unsigned written = 0;
  EXPECT_EQ(manager.WriteOutBufferedAPP2WithinTempFile(written), 19);
}

TEST(NIFExifAPP2Manager, WideNamesCompareByTheirLowBytes) {
  ManagerProbe manager;
  // Builds two bytes per character, low byte first, and a two-byte zero at the end. The high byte
  // is selectable to show that it plays no part in the comparison.
  const auto wide = [](const std::string &s, unsigned char high) {
    Bytes out;
    for (char c : s) out.insert(out.end(), {static_cast<unsigned char>(c), high});
    out.insert(out.end(), {0, 0});
    return out;
  };
  const struct {
    Bytes wide;
    std::string name;
    int equal;
  } cases[] = {
      {wide("/Audio", 0), "Audio", 1},  {wide("Audio", 0), "/Audio", 1},   {wide("Audio", 0x30), "Audio", 1},
      {wide("Audio", 0), "Audi", 0},    {wide("Audi", 0), "Audio", 0},     {wide("//Audio", 0), "Audio", 0},
  };
  for (const auto &c : cases) {
    // The comparison takes non-const pointers, so it works on copies of the table's strings.
    Bytes w = c.wide;
    std::string n = c.name;
    EXPECT_EQ(manager.CmpLittleEndianWSTRandSingleByteStr(w.data(), reinterpret_cast<unsigned char *>(&n[0])), c.equal)
        << c.name;
  }
}

TEST(NIFExifAPP2Manager, RewrittenAudioReplacesTheFilesAudio) {
  const Bytes jpeg = jpegAround(newFileSegments(pattern(500, 3), pattern(300, 5)));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  // The new audio grows from 500 to 70000 bytes and no longer fits in one segment, so the rewrite
  // also changes the number of pieces.
  Bytes audio = pattern(70000, 19);
  ASSERT_EQ(manager.WriteAudioStream(audio.data(), 70000), 0);
  unsigned size = 0;
  ASSERT_EQ(manager.GetAudioStreamSize(size), 0);
  EXPECT_EQ(size, 70000u);
  unsigned written = 0;
  ASSERT_EQ(manager.update(written), 0);
  const Bytes updated = jpegAround(manager.taken());
  ExifParser reread;
  ASSERT_EQ(openBytes(reread, updated), 0);
  // The declared stream size includes the 28-byte header, while GetAudioStreamSize reports the
  // data alone.
  EXPECT_EQ(reread.audioStreamSize, 70000 + 28);
  NIFExifAPP2Manager after;
  ASSERT_EQ(after.Attach(&reread, NIFExifAPP2Manager::APP2_READ), 0);
  Bytes back(70000);
  ASSERT_EQ(after.ReadAudioStream(back.data(), 70000), 0);
  EXPECT_EQ(back, audio);
  // The extended image and its info came through unchanged.
  Bytes image(300);
  ASSERT_EQ(after.ReadExtendedImageData(image.data()), 0);
  EXPECT_EQ(image, pattern(300, 5));
}

TEST(NIFExifAPP2Manager, AudioUpdateWritesListsKeptSegmentsThenTheAudio) {
  const Bytes jpeg = jpegAround(newFileSegments(pattern(500, 3), {}));
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  ManagerProbe manager;
  ASSERT_EQ(manager.Attach(&parser, NIFExifAPP2Manager::APP2_UPDATE), 0);
  Bytes audio = pattern(900, 23);
  ASSERT_EQ(manager.WriteAudioStream(audio.data(), 900), 0);
  unsigned written = 0;
  // Calls UpdateAudio directly, so the order of its segments can be checked: both lists, the kept
  // Audio Info (2), then the new audio (3).
  ASSERT_EQ(manager.updateAudio(written), 0);
  const Bytes app2 = manager.taken();
  EXPECT_EQ(written, app2.size());
  const std::vector<Bytes> segments = splitSegments(app2);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0][10], 1);
  EXPECT_EQ(streamIndexOf(segments[1]), 0);
  EXPECT_EQ(streamIndexOf(segments[2]), 2);
  EXPECT_EQ(streamIndexOf(segments[3]), 3);
  EXPECT_EQ(Bytes(segments[3].begin() + 45, segments[3].end()), audio);
  // The audio stream entry (the last) now declares 900 + 28 bytes.
  const Bytes &list = segments[0];
  // The last entry is 4 size bytes, one more byte and a name of 44 two-byte characters including
  // the terminator, so its size field starts 93 bytes before the end. 928 is 0x03A0, stored high
  // byte first.
  const std::size_t sizeAt = list.size() - (5 + 2 * 44);
  EXPECT_EQ(Bytes(list.begin() + static_cast<long>(sizeAt), list.begin() + static_cast<long>(sizeAt) + 4),
            (Bytes{0, 0, 0x03, 0xA0}));
}
