// The Pfd operation's base: its points and attributes, the record through
// them, copies with their own table, and a table delivered at "toneLutPtr".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ImaMemorySourceOperation.h"
#include "ImaPfdOperationBase.h"
#include "ImaTableSource.h"
#include "Tsc1DLutT.h"
#include "getAttributeValue.h"

namespace ima_pfd_operation_base_test {

using Table = ConstDroskSmartPtr<Tsc1DLut>;

// The registered operation's part that the base leaves open.
class PfdOperation : public ImaPfdOperationBase {
 public:
  PfdOperation(const DroskSmartPtr<ImaTransform> &upstream, const Table &table, const PfdParams &params)
      : ImaPfdOperationBase(upstream, table, params) {}
  // DroskRefCount and ImaTransform are virtual bases, so this most derived class has to construct
  // them itself. The reference count is default-constructed instead of copied: the new object
  // starts with a count of its own.
  PfdOperation(const PfdOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPfdOperationBase(other) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new PfdOperation(*this)); }
};

// Makes a one-channel table as long as the vector. The local vector is gone after the return,
// hence the copy mode.
Table tableOf(const std::vector<short> &entries) {
  std::vector<short> copy = entries;
  return Table(new Tsc1DLutT<short>(copy.data(), 1, static_cast<std::int32_t>(copy.size()), Tsc1DLutT<short>::copy));
}

// Gives "NULL" for a null pointer, otherwise the type, the sizes and the entries, so tables at
// different addresses can be compared by content.
std::string printed(const Table &table) {
  std::ostringstream out;
  out << table;
  return out.str();
}

TEST(ImaPfdOperationBase, AttributesOfTheDefaultRecord) {
  const Table table = tableOf({1, 2, 3});
  // There is no upstream and no set-up: the attributes must be readable straight after
  // construction.
  const DroskSmartPtr<PfdOperation> op(new PfdOperation(DroskSmartPtr<ImaTransform>(), table, PfdParams()));
  EXPECT_EQ(getAttributeValue<std::int32_t>(op.get(), "params.nLevels"), 8);
  EXPECT_EQ(getAttributeValue<std::int32_t>(op.get(), "params.minPyramidDimension"), -1);
  EXPECT_EQ(getAttributeValue<double>(op.get(), "params.pedestalSigma"), 0.9);
  EXPECT_EQ(getAttributeValue<std::vector<std::int32_t>>(op.get(), "params.gradientThresholdVec"),
            (std::vector<std::int32_t>{82, 82, 74, 65, 57, 49, 49}));
  EXPECT_EQ(getAttributeValue<double>(op.get(), "params.residualThresholdFactor"), 0.8);
  EXPECT_EQ(getAttributeValue<std::int32_t>(op.get(), "params.controlSignalThreshold"), 60);
  EXPECT_EQ(getAttributeValue<double>(op.get(), "params.controlSignalGain"), 1.4);
  EXPECT_EQ(getAttributeValue<std::int32_t>(op.get(), "params.nBaseFilterPasses"), 1);
  // The attribute holds the very table that was passed in, whereas a clone gets one of its own.
  EXPECT_EQ(getAttributeValue<Table>(op.get(), "toneLutPtr").get(), table.get());
  // These indices matter to callers: connect(1, ...) further down addresses the table input by its
  // position.
  EXPECT_EQ(op->getInputCP(0)->name, "in");
  EXPECT_EQ(op->getInputCP(1)->name, "toneLutPtr");
  EXPECT_EQ(op->getOutputCP(0)->name, "out");

  // Starts with values that differ from the operation's, so the read has to overwrite them. The
  // one-entry vector must be replaced by the seven thresholds, not extended to eight.
  PfdParams record;
  record.nLevels = 2;
  record.gradientThresholdVec = {1};
  record.key = "k";
  op->readParams(record);
  EXPECT_EQ(record.nLevels, 8);
  EXPECT_EQ(record.gradientThresholdVec.size(), 7u);
  EXPECT_EQ(record.key, "k") << "the texts have no attribute";
}

TEST(ImaPfdOperationBase, WriteParamsAndTheTable) {
  const DroskSmartPtr<PfdOperation> op(new PfdOperation(DroskSmartPtr<ImaTransform>(), Table(), PfdParams()));
  PfdParams record;
  // Five levels go with two thresholds here; writeParams stores the record without matching the
  // two.
  record.nLevels = 5;
  record.pedestalSigma = 2.5;
  record.gradientThresholdVec = {7, 8};
  record.controlSignalGain = 3.0;
  op->writeParams(record);
  // A fresh record holds the defaults, 8 levels and a sigma of 0.9 among them, so the written
  // values can be found in it only if readParams brought them back.
  PfdParams back;
  op->readParams(back);
  EXPECT_EQ(back.nLevels, 5);
  EXPECT_EQ(back.pedestalSigma, 2.5);
  EXPECT_EQ(back.gradientThresholdVec, (std::vector<std::int32_t>{7, 8}));
  EXPECT_EQ(back.controlSignalGain, 3.0);
  EXPECT_EQ(printed(getAttributeValue<Table>(op.get(), "toneLutPtr")), "NULL");
  const Table table = tableOf({4, 5});
  op->setToneLutAttribute(table);
  EXPECT_EQ(getAttributeValue<Table>(op.get(), "toneLutPtr").get(), table.get());
}

TEST(ImaPfdOperationBase, ACopyOwnsAnEqualTable) {
  PfdParams record;
  // 0 instead of the default 1, so a clone that fell back to default parameters would be noticed.
  record.nBaseFilterPasses = 0;
  const Table table = tableOf({-5, 0, 4095});
  const DroskSmartPtr<PfdOperation> op(new PfdOperation(DroskSmartPtr<ImaTransform>(), table, record));
  const DroskSmartPtr<ImaTransform> copy = op->clone();
  // clone returns the base type, and readParams needs the concrete one. The assertion ends the
  // test before a null twin is used.
  auto *twin = dynamic_cast<PfdOperation *>(copy.get());
  ASSERT_NE(twin, nullptr);
  PfdParams copied;
  twin->readParams(copied);
  EXPECT_EQ(copied.nBaseFilterPasses, 0);
  const Table &theirs = getAttributeValue<Table>(twin, "toneLutPtr");
  ASSERT_FALSE(theirs.isNull());
  // Another address with the same text means a deep copy. In that text 3 is the number of entries
  // and 1 the number of channels.
  EXPECT_NE(theirs.get(), table.get());
  EXPECT_EQ(printed(theirs), printed(table));
  EXPECT_EQ(printed(theirs), "Tsc1DLut<short>[3,1:-5,0,4095]");
}

TEST(ImaPfdOperationBase, ATableAtTheInputWinsAtSetUp) {
  const Table given = tableOf({1});
  const Table delivered = tableOf({9, 9});
  const DroskSmartPtr<PfdOperation> op(new PfdOperation(DroskSmartPtr<ImaTransform>(), given, PfdParams()));
  const DroskSmartPtr<ImaTableSource> source(new ImaTableSource(delivered));
  // Wrapping the raw pointer in a second smart pointer relies on the reference count living in the
  // object itself, through DroskRefCount.
  op->connect(1, DroskSmartPtr<ImaTransform>(source.get()), 0);
  // No image reaches "in": the operation's set-up fails and the table
  // stays; the refresh runs only after a good set-up.
  op->ensureSetUp();
  EXPECT_FALSE(op->hasGoodStatus());
  EXPECT_EQ(getAttributeValue<Table>(op.get(), "toneLutPtr").get(), given.get());

  // With an image at "in" the set-up succeeds and the delivered table
  // replaces the given one.
  std::vector<short> samples(12, 100);
  // Twelve samples make 4 x 3 pixels of one band. The vector is declared before the source and so
  // outlives it, which matters because the source is given a bare pointer to the data.
  const DroskSmartPtr<ImaMemorySourceOperation> image(new ImaMemorySourceOperation(
      reinterpret_cast<std::uint8_t *>(samples.data()), ImaDataType(ImaDataType::Short), 4, 3, 1, PixelInterleaved,
      ConstDroskSmartPtr<ImaColorSpace>(), false));
  const DroskSmartPtr<PfdOperation> fed(
      new PfdOperation(DroskSmartPtr<ImaTransform>(image.get()), given, PfdParams()));
  // The table source has to be connected before ensureSetUp, since that is when the delivered
  // table is taken over.
  fed->connect(1, DroskSmartPtr<ImaTransform>(source.get()), 0);
  fed->ensureSetUp();
  DroskError status;
  ASSERT_TRUE(fed->hasGoodStatus()) << fed->getStatusError(status).getMessage();
  EXPECT_EQ(getAttributeValue<Table>(fed.get(), "toneLutPtr").get(), delivered.get());

  // Without a table at the input the given one stays.
  const DroskSmartPtr<PfdOperation> alone(
      new PfdOperation(DroskSmartPtr<ImaTransform>(image.get()), given, PfdParams()));
  // Input 1 was left unconnected, and that alone must not spoil the set-up or clear the given
  // table.
  alone->ensureSetUp();
  ASSERT_TRUE(alone->hasGoodStatus());
  EXPECT_EQ(getAttributeValue<Table>(alone.get(), "toneLutPtr").get(), given.get());
}

}  // namespace ima_pfd_operation_base_test
