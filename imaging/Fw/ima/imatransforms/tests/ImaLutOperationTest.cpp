// The look-up-table operations in graphs: one table for all bands, one per
// band, one per output band from a grey image, the clamped look-ups of
// samples beyond a table, the set-up checks, the kernel's band rules, the
// registry entries and the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ImaLutOpT.h"
#include "ImaLutOperation.h"
#include "ImaLutOperationT.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "PointOperationTestKit.h"
#include "Tsc1DLutT.h"
#include "declareColorSpaceAttribute.h"

namespace ima_lut_operation_test {

using namespace point_operation_test_kit;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

const char *const kRgb = "ImaRGBColorSpace[b=3, min=0, max=255]";
// Gives neighbouring samples different values, so a wrong row, column or band shows up. At the
// largest byte image used here, 7x5 with 3 bands, the top value is 40 + 6 + 100 = 146, which fits
// an unsigned char without wrapping.
const Values ramp = [](std::int32_t x, std::int32_t y, std::int32_t b) { return 10 * y + x + 50 * b; };

// channels x entries values of f(channel, k), first index `first`.
template <class T>
Table table(std::int32_t channels, std::int32_t entries, double (*f)(std::int32_t, std::int32_t),
            std::int32_t first = 0) {
  // Entries lie channel after channel: entry k of channel c is at c * entries + k. The cast comes
  // before the multiplication so that the size is computed in size_t.
  std::vector<T> block(static_cast<std::size_t>(channels) * entries);
  for (std::int32_t c = 0; c < channels; ++c)
    for (std::int32_t k = 0; k < entries; ++k) block[static_cast<std::size_t>(c) * entries + k] = static_cast<T>(f(c, k));
  // The block is a local vector that dies on return, so the table has to hold its own copy of the
  // entries.
  auto *made = new Tsc1DLutT<T>(block.data(), channels, entries, Tsc1DLutT<T>::copy);
  // The sample value that maps to entry 0. It is set through the non-const pointer, before the
  // table is wrapped as a pointer to const.
  made->firstIndex = first;
  return Table(made);
}

double inverted(std::int32_t, std::int32_t k) { return 255 - k; }
// A different shift for each channel, so a mix-up of channels changes the result: entry 10 gives
// 17, 24 and 31 for channels 0, 1 and 2. The remainder keeps the values within a byte.
double perChannel(std::int32_t c, std::int32_t k) { return (k + 7 * (c + 1)) % 256; }

// With neither a table argument nor a connected "lut" input, the operation must act as the
// identity.
TEST(ImaLutOperation, NoTablePassesTheImageThrough) {
  const DroskSmartPtr<ImaLutOperation> lut(new ImaLutOperation(source<unsigned char>(6, 5, 3, ramp, kRgb)));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(lut);
  for (std::int32_t y = 0; y < 5; ++y)
    for (std::int32_t x = 0; x < 6; ++x)
      for (std::int32_t b = 0; b < 3; ++b) EXPECT_EQ(sampleAt<unsigned char>(*out, x, y, b), ramp(x, y, b));
}

TEST(ImaLutOperation, SharedAndPerBandTables) {
  // The same expectations are run over the general operation and the one fixed to unsigned char,
  // which must agree.
  for (const bool byteForm : {false, true}) {
    SCOPED_TRACE(byteForm);
    for (const std::int32_t channels : {1, 3}) {
      const Table t = table<unsigned char>(channels, 256, channels == 1 ? inverted : perChannel);
      const DroskSmartPtr<ImaTransform> in = source<unsigned char>(7, 5, 3, ramp, kRgb);
      // The two arms of the conditional are pointers to different classes, so one is cast to the
      // common base to give the expression a single type.
      const DroskSmartPtr<ImaTransform> op(byteForm ? static_cast<ImaTransform *>(new ImaLutOperationT<unsigned char>(in, t))
                                                    : new ImaLutOperation(in, t));
      const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
      ASSERT_EQ(out->getDataOrg()->numBands, 3);
      for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 7; ++x)
          for (std::int32_t b = 0; b < 3; ++b) {
            // The sample itself is the index into the table. At x 6, y 4, band 2 it is 146: the
            // shared table gives 255 - 146 = 109, the table of channel 2 gives 146 + 21 = 167.
            const auto v = static_cast<std::int32_t>(ramp(x, y, b));
            EXPECT_EQ(sampleAt<unsigned char>(*out, x, y, b), channels == 1 ? inverted(0, v) : perChannel(b, v));
          }
    }
  }
}

TEST(ImaLutOperation, AGreyImageThroughThreeTablesGivesThreeBands) {
  for (const bool byteForm : {false, true}) {
    SCOPED_TRACE(byteForm);
    const DroskSmartPtr<ImaTransform> in = source<unsigned char>(5, 4, 1, ramp, "ImaLumColorSpace[b=1, min=16, max=235]");
    const Table t = table<unsigned char>(3, 256, perChannel);
    const DroskSmartPtr<ImaLutOperationBase> op(
        byteForm ? static_cast<ImaLutOperationBase *>(new ImaLutOperationT<unsigned char>(in, t))
                 : new ImaLutOperation(in, t));
    const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
    ASSERT_EQ(out->getDataOrg()->numBands, 3);
    // One grey sample feeds all three tables: ramp(4, 3, 0) is 34, so the output bands are 41, 48
    // and 55.
    for (std::int32_t b = 0; b < 3; ++b)
      EXPECT_EQ(sampleAt<unsigned char>(*out, 4, 3, b), perChannel(b, static_cast<std::int32_t>(ramp(4, 3, 0))));
    // The one-band space of the input cannot describe three bands, so the output gets a generic
    // space with the new band count. The range 16 to 235 is carried over from the input.
    const ConstDroskSmartPtr<ImaColorSpace> space = op->getPrimaryImageOutput()->getColorSpace();
    EXPECT_EQ(space->getName(), "Generic");
    EXPECT_EQ(space->getNumBands(), 3);
    EXPECT_EQ(space->minValue, 16);
    EXPECT_EQ(space->maxValue, 235);
  }
}

TEST(ImaLutOperation, SixteenBitSamplesBeyondTheTableTakeItsEnds) {
  // 4096 entries from 0 (a 12-bit table): samples below take entry 0, above
  // take entry 4095, where an unbounded look-up read outside the table.
  const Table twelveBit = table<short>(1, 4096, [](std::int32_t, std::int32_t k) { return 2.0 * k - 4000; });
  // The samples sit on both sides of each end of the table, plus the two extremes of a short. The
  // image is one row, so x alone picks the value.
  const Values samples = [](std::int32_t x, std::int32_t, std::int32_t) {
    const double v[] = {-32768, -1, 0, 1, 4095, 4096, 32767};
    return v[x];
  };
  const DroskSmartPtr<ImaRectBuffer> out =
      rendered(DroskSmartPtr<ImaTransform>(new ImaLutOperation(source<short>(7, 1, 1, samples, "NULL"), twelveBit)));
  // Entry k holds 2k - 4000: entry 0 is -4000, entry 1 is -3998 and entry 4095 is 8190 - 4000 =
  // 4190. The first two and last two samples lie outside the table and repeat its end entries.
  const short expected[] = {-4000, -4000, -4000, -3998, 4190, 4190, 4190};
  for (std::int32_t x = 0; x < 7; ++x) EXPECT_EQ(sampleAt<short>(*out, x, 0, 0), expected[x]) << x;

  // A table over every 16-bit value from -32768 maps -32768 through entry 0.
  const Table whole = table<short>(1, 65536, [](std::int32_t, std::int32_t k) { return static_cast<double>(k % 1000); }, -32768);
  // The entry is the sample minus firstIndex, so -32768 reads entry 0 and 32767 reads entry 65535,
  // the last one. The difference does not fit in 16 bits.
  const DroskSmartPtr<ImaRectBuffer> all =
      rendered(DroskSmartPtr<ImaTransform>(new ImaLutOperation(source<short>(7, 1, 1, samples, "NULL"), whole)));
  EXPECT_EQ(sampleAt<short>(*all, 0, 0, 0), 0);
  EXPECT_EQ(sampleAt<short>(*all, 6, 0, 0), 65535 % 1000);
}

TEST(ImaLutOperation, FloatSamplesAreTruncatedAndClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Values samples = [nan](std::int32_t x, std::int32_t, std::int32_t) {
    // Converting 1e30 or a NaN straight to an integer is undefined in C++, so these samples check
    // that the look-up bounds the value before using it as an index.
    const double v[] = {2.9, -0.5, 0.0, 9.99, 1e30, -1e30, nan};
    return v[x];
  };
  const Table tenths = table<float>(1, 10, [](std::int32_t, std::int32_t k) { return k / 10.0; });
  const DroskSmartPtr<ImaRectBuffer> out =
      rendered(DroskSmartPtr<ImaTransform>(new ImaLutOperation(source<float>(7, 1, 1, samples, "NULL"), tenths)));
  // 2.9 reads entry 2 and 9.99 reads entry 9. -0.5 truncates to 0, the huge values take the nearer
  // end, and NaN takes entry 0.
  const float expected[] = {0.2f, 0.0f, 0.0f, 0.9f, 0.9f, 0.0f, 0.0f};
  for (std::int32_t x = 0; x < 7; ++x) EXPECT_EQ(sampleAt<float>(*out, x, 0, 0), expected[x]) << x;
}

TEST(ImaLutOperation, TablesAreConvertedToTheImageType) {
  // Float entries into an unsigned 8-bit image: truncated, low bits kept.
  const Table reals = table<float>(1, 256, [](std::int32_t, std::int32_t k) { return k == 1 ? 255.9 : (k == 2 ? 256.0 : -1.0); });
  const Values samples = [](std::int32_t x, std::int32_t, std::int32_t) { return x; };
  const DroskSmartPtr<ImaLutOperation> op(new ImaLutOperation(source<unsigned char>(3, 1, 1, samples, "NULL"), reals));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
  // The pixels are compared as joined text: "255", "255" and "0". Sample 0 reads -1.0, whose low
  // byte is 255; sample 1 reads 255.9, truncated to 255; sample 2 reads 256.0, whose low byte is
  // 0.
  EXPECT_EQ(pixel<unsigned char>(*out, 0, 0) + pixel<unsigned char>(*out, 1, 0) + pixel<unsigned char>(*out, 2, 0),
            "2552550");
  // A table given to the constructor is converted during set-up, and the prepared table already
  // has the image's sample type.
  EXPECT_EQ(op->getPreparedLut()->getPrecision(), Tsc1DLut::unsignedChar);
}

TEST(ImaLutOperation, SetUpFailuresBecomeTheStatus) {
  const struct {
    const char *what;
    std::int32_t channels, bands;
    const char *space;
    std::uint32_t code;
    const char *message;
  } cases[] = {
      {"two tables, three bands", 2, 3, "NULL", 600,
       "The number of bands in the lut (2) does not match the number in the input image (3)"},
      {"four-band colour space", 1, 3, "ImaRGBAColorSpace[b=4, min=0, max=255]", 600,
       "The number of bands specified by the colorSpace attribute (4) does not match the number in the output image "
       "(3)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const DroskSmartPtr<ImaLutOperation> op(new ImaLutOperation(source<unsigned char>(4, 3, c.bands, ramp, kRgb),
                                                                table<unsigned char>(c.channels, 256, inverted)));
    // In the second case the single table leaves three output bands, so a four-band attribute
    // contradicts them. In the first case the table count, neither 1 nor 3, is what fails.
    findColorSpaceAttribute("colorSpace", op.get())->setValue(colorSpace(c.space));
    std::uint32_t code = 0;
    EXPECT_NE(statusOf(*op, code).find(c.message), std::string::npos) << statusOf(*op, code);
    EXPECT_EQ(code, c.code);
  }
  const Table t = table<short>(1, 4, inverted);
  // The sample types themselves can be refused: an unsigned short image in the general operation
  // here, and a short image in the unsigned char form below, both give code 603.
  const DroskSmartPtr<ImaLutOperation> unsignedShort(
      new ImaLutOperation(source<unsigned short>(4, 3, 1, ramp, "NULL"), t));
  std::uint32_t code = 0;
  statusOf(*unsignedShort, code);
  EXPECT_EQ(code, 603u);
  const DroskSmartPtr<ImaLutOperationT<unsigned char>> byteOnShort(
      new ImaLutOperationT<unsigned char>(source<short>(4, 3, 1, ramp, "NULL"), t));
  statusOf(*byteOnShort, code);
  EXPECT_EQ(code, 603u);
}

TEST(ImaLutOperation, TheKernelRefusesBandsItCannotMap) {
  // A kernel made directly: two channels over a three-band image.
  const DroskSmartPtr<ImaTransform> in = source<unsigned char>(4, 3, 3, ramp, kRgb);
  ASSERT_TRUE(in->isStatusGood());
  ImaImageOutputCP *output = dynamic_cast<ImaImageOutputCP *>(in->getOutputCP(0));
  const DroskSmartPtr<Ima2DImage> image(output->get2DImage(4, 3));
  // Building the kernel directly bypasses the operation's set-up checks, so the kernel's own band
  // check has to catch two channels against three bands.
  const DroskSmartPtr<ImaLutOpT<unsigned char>> kernel(
      new ImaLutOpT<unsigned char>(image, table<unsigned char>(2, 256, inverted)));
  ImaRectBuffer buffer(4, 3, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar));
  // The error is caught by hand because both its code and its message are examined.
  try {
    kernel->genRect(buffer, 0);
    ADD_FAILURE() << "no error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 152u);
    EXPECT_NE(std::string(error.getMessage()).find("Lut and image have different numbers of bands in ImaLutOp"),
              std::string::npos);
  }
  // Here the kernel gets its table through a value operation that holds a null table. The null
  // must surface as an ImaError when a rectangle is generated.
  const DroskSmartPtr<ImaLutOpT<unsigned char>> empty(
      new ImaLutOpT<unsigned char>(image, DroskSmartPtr<ImaLutOpT<unsigned char>::ValueOp>(
                                              new ImaSimpleValueOp<ConstDroskSmartPtr<Tsc1DLut>>(Table()))));
  EXPECT_THROW(empty->genRect(buffer, 0), ImaError);
}

TEST(ImaLutOperation, TilesAskedAtOnceShareOneConversion) {
  // A float table for a 16-bit kernel: the first tiles, on four threads at
  // once, race to convert it; every one must see the finished table.
  const DroskSmartPtr<ImaTransform> in = source<short>(64, 32, 3, ramp, "NULL");
  ASSERT_TRUE(in->isStatusGood());
  const DroskSmartPtr<Ima2DImage> image(dynamic_cast<ImaImageOutputCP *>(in->getOutputCP(0))->get2DImage(64, 32));
  // The fraction .75 must be dropped by the conversion to short, and the 1000 per channel tells
  // the channels apart. The largest sample is 310 + 63 + 100 = 473, within the 512 entries.
  const Table reals = table<float>(3, 512, [](std::int32_t c, std::int32_t k) { return 1000.0 * c + k + 0.75; });
  const DroskSmartPtr<ImaLutOpT<short>> kernel(new ImaLutOpT<short>(image, reals));
  ImaRectBuffer out(64, 32, 3, PixelInterleaved, ImaDataType(ImaDataType::Short));
  std::vector<std::thread> workers;
  // Each thread fills its own strip of 8 rows, the last one rows 24 to 31, so the threads share
  // the kernel but no output samples. The loop counter is captured by value because it changes
  // while the threads run.
  for (std::int32_t t = 0; t < 4; ++t)
    workers.emplace_back([&, t] { kernel->genRect(*out.subBuffer(ImaRect(0, 8 * t, 64, 8)), 0); });
  // The joins must come before the checks below, which read what the threads wrote.
  for (std::thread &w : workers) w.join();
  ASSERT_FALSE(kernel->convertedTable().isNull());
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 64; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        ASSERT_EQ(sampleAt<short>(out, x, y, b), 1000 * b + std::min<std::int32_t>(511, static_cast<std::int32_t>(ramp(x, y, b))));
}

// A transform whose one output is a table, or a bad status.
class TableSource : public ImaTransform {
 public:
  explicit TableSource(const Table &table, bool good = true) : table(table), good(good) {
    // The output added here is the one that set-up later reaches as index 0. Its value type,
    // Table, must match the cast in computeData.
    addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<Table>("lut")));
  }
  // The reference count is initialised afresh instead of being copied, since the new object has
  // its own owners. The table itself is shared with the source.
  TableSource(const TableSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), table(other.table), good(other.good) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new TableSource(*this)); }
  // On failure the output is left unmarked and the error becomes this transform's status. On
  // success the output is marked good and an earlier status is cleared.
  void setupTransform() override {
    if (!good) {
      setStatus(ImaError(3, "no table today", "TableSource", 1));
      return;
    }
    getOutputCP(0)->setStatusOK(true);
    clearStatus();
  }
  // The item has to be the rendered form of a Table output for the cast to succeed. The value is
  // stored before the item is marked valid.
  void computeData(ImaRenderedItem *item, ImaRenderedItem *) override {
    auto *value = dynamic_cast<ImaSimpleRenderedItem<Table> *>(item);
    value->value = table;
    value->setValid(true);
  }

 private:
  Table table;
  bool good;
};

TEST(ImaLutOperation, ATableFromTheLutInput) {
  const Table t = table<unsigned char>(3, 256, perChannel);
  const DroskSmartPtr<ImaLutOperation> op(new ImaLutOperation(source<unsigned char>(6, 4, 3, ramp, kRgb)));
  // The input is looked up by name, so the test does not depend on its position.
  op->connect(op->findInputIndex("lut"), DroskSmartPtr<ImaTransform>(new TableSource(t)), 0);
  const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
  EXPECT_TRUE(op->isLutFromInput());
  EXPECT_TRUE(op->getPreparedLut().isNull()) << "converted by the kernel, not the set-up";
  for (std::int32_t b = 0; b < 3; ++b)
    EXPECT_EQ(sampleAt<unsigned char>(*out, 5, 3, b), perChannel(b, static_cast<std::int32_t>(ramp(5, 3, b))));

  const DroskSmartPtr<ImaLutOperation> bad(new ImaLutOperation(source<unsigned char>(6, 4, 3, ramp, kRgb)));
  // The label appears in the expected message, as L(ImaLutOperation).
  bad->setLabel("L");
  bad->connect(bad->findInputIndex("lut"), DroskSmartPtr<ImaTransform>(new TableSource(t, false)), 0);
  std::uint32_t code = 0;
  const std::string status = statusOf(*bad, code);
  // The status keeps the source's own message and adds, on a new line, which input of which
  // transform was affected.
  EXPECT_NE(status.find("no table today"), std::string::npos) << status;
  EXPECT_NE(status.find("\nThe LUT input to transform L(ImaLutOperation) has bad status"), std::string::npos) << status;
}

TEST(ImaLutOperation, RegisteredMadeByNameAndReadBackFromText) {
  expectRegistered("LUT", "ImaLutOperation", 2, 12);
  expectRegistered("LUTByte", "ImaLutOperationT<unsigned char>", 3, 12);
  unsigned char entries[3] = {0, 128, 255};
  const Table t(new Tsc1DLutT<unsigned char>(entries, 3, Tsc1DLutT<unsigned char>::copy));
  const DroskSmartPtr<ImaLutOperation> op(new ImaLutOperation(DroskSmartPtr<ImaTransform>(), t));
  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  // The text form gives the entry count, the channel count and then the entries: 3 entries, 1
  // channel, values 0, 128 and 255.
  EXPECT_NE(saved.find("Tsc1DLut<unsigned char>[3,1:0,128,255]"), std::string::npos) << saved;
  // The cast to a reference throws if the text was read back as another class.
  auto &copy = dynamic_cast<ImaLutOperation &>(*back);
  ASSERT_FALSE(copy.getLut().isNull());
  std::ostringstream printed;
  copy.getLut()->print(printed);
  EXPECT_EQ(printed.str(), "Tsc1DLut<unsigned char>[3,1:0,128,255]");
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  // A clone shares the very same table object, so the pointers are compared, whereas the table
  // read from text is compared by its printed content.
  EXPECT_EQ(dynamic_cast<ImaLutOperation &>(*cloned).getLut().get(), t.get());
}

}  // namespace ima_lut_operation_test
