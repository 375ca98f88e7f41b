// The Ast operation's base: its table attributes, and the set-up's checks
// of sample type, band count and tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaAstOp.h"
#include "ImaAstOperationBase.h"
#include "ImaMemorySourceOperation.h"
#include "Tsc1DLutT.h"
#include "getAttributeValue.h"

namespace ima_ast_operation_base_test {

using Table = ConstDroskSmartPtr<Tsc1DLut>;

// Adds the clone() that the base does not define, so that the tests have a node they can
// instantiate.
class AstNode : public ImaAstOperationBase {
 public:
  AstNode(const DroskSmartPtr<ImaTransform> &source, const Table &tone, const Table &color)
      : ImaAstOperationBase(source, tone, color) {}
  // The reference count and ImaTransform are virtual bases, which the most derived class must
  // initialise itself; without ImaTransform(other) that part of the copy would not come from the
  // original.
  AstNode(const AstNode &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaAstOperationBase(other) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new AstNode(*this)); }
};

Table tableOf(std::vector<short> entries) {
  // The entries are a by-value parameter that is gone on return, hence the copy flag.
  return Table(new Tsc1DLutT<short>(entries.data(), 1, static_cast<std::int32_t>(entries.size()), Tsc1DLutT<short>::copy));
}

// The vector comes by reference because its raw pointer goes into the source, so it has to outlive
// the node.
DroskSmartPtr<ImaTransform> sourceOf(std::vector<std::uint8_t> &memory, std::int32_t type, std::int32_t bands) {
  return DroskSmartPtr<ImaTransform>(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 2, 2, bands, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
}

// The status of a node set up over the source: code and message.
std::pair<std::uint32_t, std::string> statusOf(const DroskSmartPtr<ImaTransform> &source, const Table &tone,
                                               const Table &color) {
  DroskSmartPtr<AstNode> node(new AstNode(source, tone, color));
  // Set-up is not requested by name; its verdict shows through the status query. A good node is
  // reported as code 1 without text.
  if (node->isStatusGood()) return {1, ""};
  DroskError error;
  node->getStatusError(error);
  return {error.getCode(), error.getMessage()};
}

TEST(ImaAstOperationBase, TablesAreItsAttributes) {
  const Table tone = tableOf({0, 1, 2}), color = tableOf({16384, 16384, 16384});
  DroskSmartPtr<AstNode> node(new AstNode(DroskSmartPtr<ImaTransform>(), tone, color));
  // Compares addresses: the attribute must be the very table passed in, not an equal one.
  EXPECT_EQ(getAttributeValue<Table>(node.get(), "toneLutPtr").get(), tone.get());
  EXPECT_EQ(getAttributeValue<Table>(node.get(), "colorLutPtr").get(), color.get());
  EXPECT_STREQ(node->className(), "ImaAstOperationBase");
}

TEST(ImaAstOperationBase, SetUpChecks) {
  // Sized for the largest case: 2 x 2 pixels, 4 bands, 2 bytes a sample, 32 bytes in all.
  std::vector<std::uint8_t> memory(2 * 2 * 4 * 2);
  const Table tone = tableOf({0, 1}), color = tableOf({1, 1});
  struct Case {
    DroskSmartPtr<ImaTransform> source;
    Table tone, color;
    std::uint32_t code;
    const char *text;
  };
  // Each failing case spoils one condition and keeps the others valid, so its message tells which
  // check answered.
  const Case cases[] = {
      {sourceOf(memory, ImaDataType::Short, 3), tone, color, 1, ""},
      {sourceOf(memory, ImaDataType::UnsignedChar, 3), tone, color, 600,
       "Input data type (unsigned char) does not match the supported data types {short} in "},
      {sourceOf(memory, ImaDataType::Short, 4), tone, color, 600, "The input is not a 3 band image."},
      {sourceOf(memory, ImaDataType::Short, 3), Table(), color, 600, "toneLutPtr is NULL."},
      {sourceOf(memory, ImaDataType::Short, 3), tone, Table(), 600, "colorLutPtr is NULL."},
  };
  for (const Case &c : cases) {
    const auto [code, message] = statusOf(c.source, c.tone, c.color);
    EXPECT_EQ(code, c.code) << c.text;
    // A search, since the message may hold more than the expected text; the empty text of the good
    // case is found in any string.
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
}

TEST(ImaAstOperationBase, TheKernelsTableCheck) {
  const Table tone = tableOf({0}), color = tableOf({1});
  EXPECT_EQ(ImaAstOp::checkLuts(tone, color).getCode(), 1u);
  const ImaError noTone = ImaAstOp::checkLuts(Table(), color);
  // The kernel's own check reports a missing table with code 13, where the node's set-up uses 600
  // for the same reason text.
  EXPECT_EQ(noTone.getCode(), 13u);
  EXPECT_NE(std::string(noTone.getMessage()).find("toneLutPtr is NULL."), std::string::npos);
  const ImaError noColor = ImaAstOp::checkLuts(tone, Table());
  EXPECT_EQ(noColor.getCode(), 13u);
  EXPECT_NE(std::string(noColor.getMessage()).find("colorLutPtr is NULL."), std::string::npos);
}

}  // namespace ima_ast_operation_base_test
