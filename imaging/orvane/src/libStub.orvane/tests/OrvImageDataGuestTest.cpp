// The analysis image's emulated routines give the same results, texts and
// sample bytes in the emulated DLL as in the host build, on the same input.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "OrvImageData.h"

namespace orv_image_data_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;

// Size in bytes of the message buffer, passed to the host call and the guest call alike so that
// any cut in the text falls at the same place.
constexpr std::uint32_t kTextSize = 512;

// A record's fields and samples, made the same way for both builds. The
// buffer holds `bufferSamples` samples; without it the operation allocates.
struct Image {
  OrvImageLayout layout;
  OrvImagePacking packing;
  std::int32_t width, height, nBands, lineStride;
  bool withBuffer;
  std::vector<orvPixel_t> samples;

  // Leaves `image` unset, because the two sides attach different buffers: HostImage points it at a
  // vector, putRecord writes a guest address. It also serves as a size calculator through
  // bufferSamples().
  OrvImageData record() const {
    OrvImageData r;
    r.layout = layout;
    r.packing = packing;
    r.width = width;
    r.height = height;
    r.nBands = nBands;
    r.bitsPerPixel = 12;
    r.lineStride = lineStride;
    return r;
  }
};

// `value` receives the position in the buffer, not x, y and band, so the same function gives a
// different picture in each layout. The sample count comes from the record and takes in the
// stride: 5 x 3 with three bands and stride 2 needs (5 + 2) * 3 * 3 = 63.
Image imageOf(OrvImageLayout layout, std::int32_t width, std::int32_t height, std::int32_t nBands,
              std::int32_t lineStride, std::function<int(std::size_t)> value, bool withBuffer = true) {
  Image image{layout, ORV_SINGLE_16, width, height, nBands, lineStride, withBuffer, {}};
  const std::int64_t samples = image.record().bufferSamples();
  for (std::int64_t i = 0; withBuffer && i < samples; ++i)
    image.samples.push_back(static_cast<orvPixel_t>(value(static_cast<std::size_t>(i))));
  return image;
}

Bytes bytesOf(const orvPixel_t *samples, std::size_t n) {
  Bytes bytes(n * sizeof(orvPixel_t));
  // An empty vector's data() may be null, which memcpy does not allow even for a length of zero.
  if (n != 0) std::memcpy(bytes.data(), samples, bytes.size());
  return bytes;
}

// Reads through getPixelAddress in band, row, column order, so stride samples drop out and records
// of different layouts give comparable bytes. The record must have a buffer.
Bytes imageSamples(const OrvImageData &record) {
  std::vector<orvPixel_t> samples;
  for (std::int32_t b = 0; b < record.nBands; ++b)
    for (std::int32_t y = 0; y < record.height; ++y)
      for (std::int32_t x = 0; x < record.width; ++x) {
        orvPixel_t *address = nullptr;
        record.getPixelAddress(x, y, b, address);
        samples.push_back(*address);
      }
  return bytesOf(samples.data(), samples.size());
}

// One record on the host side: its own copy of the samples.
struct HostImage {
  explicit HostImage(const Image &image) : samples(image.samples), record(image.record()) {
    // A buffer of no samples is still a buffer (the guest's holds one byte).
    if (samples.empty()) samples.push_back(0);
    // The record borrows the vector's storage. Without a buffer `image` stays null, and the
    // operation under test has to allocate one.
    if (image.withBuffer) record.image = samples.data();
  }
  ~HostImage() {
    // Frees a buffer that the operation allocated and leaves the vector's storage to the vector. A
    // pointer that differs from samples.data() is what tells the two apart.
    if (record.image != nullptr && record.image != samples.data()) record.releaseMemory();
  }
  // No buffer gives no bytes, matching what guestSamples returns for a zero guest address.
  Bytes bytes() const { return record.image != nullptr ? imageSamples(record) : Bytes(); }
  std::vector<orvPixel_t> samples;
  OrvImageData record;
};

class OrvImageDataGuest : public ::testing::Test {
 protected:
  // The record as nine words in guest memory over a guest copy of the samples.
  std::uint32_t putRecord(const Image &image) {
    const OrvImageData r = image.record();
    const std::uint32_t buffer =
        image.withBuffer ? guest.put(image.samples.data(), image.samples.size() * sizeof(orvPixel_t)) : 0;
    // The order is the record's layout in the 32-bit guest. The buffer address is the ninth word,
    // at byte offset 32, where guestSamples reads it back.
    const std::int32_t words[9] = {r.metric, r.layout, r.packing, r.width, r.height,
                                   r.nBands, r.bitsPerPixel, r.lineStride, static_cast<std::int32_t>(buffer)};
    return guest.put(words, sizeof words);
  }
  // The image's samples (stride samples left out: a buffer that the
  // operation allocated leaves them undefined).
  Bytes guestSamples(std::uint32_t record, const Image &image) {
    // Read again after the call, because an operation that was given no buffer stores the address
    // of its own here.
    const std::uint32_t buffer = guest.word(record + 32);
    if (buffer == 0) return Bytes();
    Bytes raw = guest.bytes(buffer, static_cast<std::size_t>(image.record().bufferSamples()) * 2);
    OrvImageData view = image.record();
    // The view borrows `raw` just long enough to pick out the image's samples, so it must not be
    // released. Its shape comes from the test's description, not from the guest record.
    view.image = reinterpret_cast<orvPixel_t *>(raw.data());
    return imageSamples(view);
  }

  // GoogleTest builds a new fixture for each test, so guest memory is shared by the cases within
  // one test but not between tests.
  ImaGuestSession guest;
};

// Sums are narrowed to 16 bits. With scale 3 and offset -100, index 10955 gives 32765 and index
// 10956 gives 32768, which wraps to -32768, so the tables hold negative entries too.
std::vector<orvPixel_t> ramp(std::size_t n, int scale, int offset) {
  std::vector<orvPixel_t> values;
  for (std::size_t i = 0; i < n; ++i) values.push_back(static_cast<orvPixel_t>(static_cast<int>(i) * scale + offset));
  return values;
}

TEST_F(OrvImageDataGuest, CopyToAPlaneImage) {
  const auto value = [](std::size_t i) { return static_cast<int>(i * 37 % 4096); };
  std::vector<Image> cases;
  for (const OrvImageLayout layout : {ORV_PIXEL_INTERLEAVED, ORV_LINE_INTERLEAVED, ORV_BAND_INTERLEAVED})
    for (const std::int32_t bands : {1, 2, 3}) cases.push_back(imageOf(layout, 5, 3, bands, 2, value));
  // From here on the cases are ones that the copy refuses or that sit outside one to three bands:
  // no buffer, four bands and no bands. For these the codes and messages are compared, not the
  // planes.
  cases.push_back(imageOf(ORV_BAND_INTERLEAVED, 5, 3, 3, 0, value, false));
  cases.push_back(imageOf(ORV_PIXEL_INTERLEAVED, 2, 2, 4, 0, value));
  cases.push_back(imageOf(ORV_PIXEL_INTERLEAVED, 2, 2, 0, 0, value));
  for (const Image &image : cases) {
    HostImage host(image);
    const std::size_t planeSamples = static_cast<std::size_t>(image.width * image.height * image.nBands);
    // The extra sample keeps the buffer from being empty when the image has no bands.
    std::vector<orvPixel_t> hostPlanes(planeSamples + 1, -1);
    char hostText[kTextSize];
    const std::uint32_t hostCode = OrvImageDataCopyToIemImage(&host.record, hostPlanes.data(), hostText, kTextSize);

    const std::uint32_t record = putRecord(image);
    const std::uint32_t out = guest.reserve(static_cast<std::uint32_t>((planeSamples + 1) * 2));
    const std::uint32_t text = guest.reserve(kTextSize);
    EXPECT_EQ(guest.call("OrvImageDataCopyToIemImage", {record, out, text, kTextSize}), hostCode)
        << image.layout << " " << image.nBands;
    EXPECT_EQ(guest.text(text), hostText);
    // After a refusal the output has no defined content: the host's was filled with -1, the
    // guest's was just reserved.
    if (hostCode == 0) {
      EXPECT_EQ(guest.bytes(out, planeSamples * 2), bytesOf(hostPlanes.data(), planeSamples))
          << image.layout << " " << image.nBands;
    }
  }
}

TEST_F(OrvImageDataGuest, LookUpTables) {
  // The three bands' tables lie one after another, which is how the entry point takes them: band b
  // starts at b * kLutSize.
  std::vector<orvPixel_t> tables = ramp(3 * OrvImageData::kLutSize, 3, -100);
  // Samples below, inside and beyond the tables.
  const auto value = [](std::size_t i) { return static_cast<int>(i * 997 % 9000) - 500; };
  struct Case {
    Image source;
    Image destination;
    bool inPlace;
  };
  // In order: a strided source into another layout, a destination whose buffer must be allocated,
  // a strided image in place, then two refusals, for different heights and for two bands. The
  // samples run from -500 to 8499, so both ends of the tables are passed.
  const std::vector<Case> cases = {
      {imageOf(ORV_LINE_INTERLEAVED, 6, 4, 3, 1, value), imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 3, 0, value), false},
      {imageOf(ORV_BAND_INTERLEAVED, 6, 4, 3, 0, value), imageOf(ORV_BAND_INTERLEAVED, 6, 4, 3, 2, value, false),
       false},
      {imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 3, 3, value), {}, true},
      {imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 3, 0, value), imageOf(ORV_PIXEL_INTERLEAVED, 6, 5, 3, 0, value), false},
      {imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 2, 0, value), imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 2, 0, value), false},
  };
  for (const Case &c : cases) {
    HostImage hostSource(c.source);
    HostImage hostDestination(c.inPlace ? c.source : c.destination);
    OrvImageData &hostTarget = c.inPlace ? hostSource.record : hostDestination.record;
    char hostText[kTextSize];
    const std::uint32_t hostCode = OrvImageDataApplyLut(&hostSource.record, tables.data(), &hostTarget, hostText,
                                                        kTextSize);

    const std::uint32_t source = putRecord(c.source);
    // In place, both arguments must be the same guest address, as both are the same record on the
    // host.
    const std::uint32_t destination = c.inPlace ? source : putRecord(c.destination);
    const std::uint32_t guestTables = guest.put(tables.data(), tables.size() * 2);
    const std::uint32_t text = guest.reserve(kTextSize);
    EXPECT_EQ(guest.call("OrvImageDataApplyLut", {source, guestTables, destination, text, kTextSize}), hostCode);
    EXPECT_EQ(guest.text(text), hostText);
    const Image &target = c.inPlace ? c.source : c.destination;
    // Compared after refusals as well, where both builds must have left the destination as it was.
    // For the destination without a buffer this reads the one the operation allocated.
    EXPECT_EQ(guestSamples(destination, target), c.inPlace ? hostSource.bytes() : hostDestination.bytes());
    // Shows that the two builds also agree on what happens to the source, which changes when the
    // call works in place.
    EXPECT_EQ(guestSamples(source, c.source), hostSource.bytes());
  }
}

TEST_F(OrvImageDataGuest, BlockAverages) {
  const auto value = [](std::size_t i) { return static_cast<int>(i * 131 % 4096); };
  const std::vector<std::int32_t> whole;
  struct Case {
    Image source;
    Image destination;
    // A rectangle is first column, last row, last column, first row, all inclusive. An empty
    // vector stands for a null pointer, which selects the whole image.
    std::vector<std::int32_t> destinationRect, sourceRect;
  };
  // The first three work: 2 x 2 blocks, 3 x 3 blocks, and a region where columns 2 to 5 and rows 2
  // to 5 shrink into columns 1 to 2 and rows 2 to 3. The rest are refused: 5 columns into 2, a
  // source rectangle with its columns reversed, a destination of width 0, and row 4 of a source
  // with rows 0 to 3.
  const std::vector<Case> cases = {
      {imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 3, 1, value), imageOf(ORV_BAND_INTERLEAVED, 3, 2, 3, 0, value), {}, {}},
      {imageOf(ORV_LINE_INTERLEAVED, 12, 9, 3, 0, value), imageOf(ORV_PIXEL_INTERLEAVED, 4, 3, 3, 2, value, false),
       {},
       {}},
      {imageOf(ORV_BAND_INTERLEAVED, 8, 6, 1, 0, value),
       imageOf(ORV_BAND_INTERLEAVED, 5, 5, 1, 0, value),
       {1, 3, 2, 2},
       {2, 5, 5, 2}},
      {imageOf(ORV_BAND_INTERLEAVED, 5, 4, 3, 0, value), imageOf(ORV_BAND_INTERLEAVED, 2, 2, 3, 0, value), {}, {}},
      {imageOf(ORV_BAND_INTERLEAVED, 6, 4, 3, 0, value), imageOf(ORV_BAND_INTERLEAVED, 3, 2, 3, 0, value),
       {},
       {4, 3, 1, 0}},
      {imageOf(ORV_BAND_INTERLEAVED, 6, 4, 3, 0, value), imageOf(ORV_BAND_INTERLEAVED, 0, 2, 3, 0, value), {}, {}},
      {imageOf(ORV_BAND_INTERLEAVED, 6, 4, 3, 0, value), imageOf(ORV_BAND_INTERLEAVED, 3, 2, 3, 0, value),
       {},
       {0, 4, 5, 0}},
  };
  for (const Case &c : cases) {
    const std::int32_t *hostDestinationRect = c.destinationRect.empty() ? nullptr : c.destinationRect.data();
    const std::int32_t *hostSourceRect = c.sourceRect.empty() ? nullptr : c.sourceRect.data();
    HostImage hostSource(c.source), hostDestination(c.destination);
    char hostText[kTextSize];
    const std::uint32_t hostCode = OrvImageDataBlockAverage(&hostSource.record, &hostDestination.record,
                                                            hostDestinationRect, hostSourceRect, hostText, kTextSize);

    const std::uint32_t source = putRecord(c.source), destination = putRecord(c.destination);
    // Four 32-bit values make 16 bytes. Address 0 is the guest's null pointer.
    const std::uint32_t destinationRect = hostDestinationRect ? guest.put(hostDestinationRect, 16) : 0;
    const std::uint32_t sourceRect = hostSourceRect ? guest.put(hostSourceRect, 16) : 0;
    const std::uint32_t text = guest.reserve(kTextSize);
    EXPECT_EQ(guest.call("OrvImageDataBlockAverage", {source, destination, destinationRect, sourceRect, text, kTextSize}),
              hostCode);
    EXPECT_EQ(guest.text(text), hostText);
    EXPECT_EQ(guestSamples(destination, c.destination), hostDestination.bytes());
  }
  // The source as its own destination.
  const Image image = imageOf(ORV_BAND_INTERLEAVED, 2, 2, 1, 0, value);
  HostImage host(image);
  char hostText[kTextSize];
  const std::uint32_t hostCode = OrvImageDataBlockAverage(&host.record, &host.record, nullptr, nullptr, hostText, kTextSize);
  const std::uint32_t record = putRecord(image);
  const std::uint32_t text = guest.reserve(kTextSize);
  // The same address goes in twice, so the guest sees one record in both roles, just as the host
  // call did.
  EXPECT_EQ(guest.call("OrvImageDataBlockAverage", {record, record, 0, 0, text, kTextSize}), hostCode);
  EXPECT_EQ(guest.text(text), hostText);
  // The checks above only compare the builds with each other. This one pins the text itself, so a
  // message changed in both would still be noticed.
  EXPECT_EQ(std::string(hostText), "Function: OrvImageData::blockAverage: The source and destination images can not be the same.");
}

}  // namespace orv_image_data_guest_test
