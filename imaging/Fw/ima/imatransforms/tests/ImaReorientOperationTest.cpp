// The reorient operations in graphs: every code rendered from a tiled
// source, the exchanged output space, the input region of an output
// region, the orientation key kept from upstream, set-up failures, the
// registry entries and the text form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaKernelTestKit.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaReorientOperation.h"
#include "ImaReorientOperationT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXySimpleRegion.h"
#include "SinkTestKit.h"
#include "imaRenderToBuffer.h"

namespace ima_reorient_operation_test {

using Orientation = ImaReorientOp::Orientation;

using ima_kernel_test_kit::sample;

double tag(std::int32_t x, std::int32_t y, std::int32_t b) { return 10 * y + x + 70 * b; }

template <class T>
DroskSmartPtr<ImaTransform> source(std::int32_t w, std::int32_t h, std::int32_t bands) {
  return DroskSmartPtr<ImaTransform>(
      new ImaBufferSource(ima_kernel_test_kit::makeBuffer<T>(ImaRect(0, 0, w, h), bands, tag), 4, 3));
}

DroskSmartPtr<ImaRectBuffer> rendered(const DroskSmartPtr<ImaTransform> &op) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, op, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, sink_test_kit::newContext());
  return result;
}

std::pair<std::int32_t, std::int32_t> sourceOf(std::uint32_t o, std::int32_t x, std::int32_t y, std::int32_t w,
                                               std::int32_t h) {
  const ImaRect r = ImaReorientOp::mapRect(ImaRect(x, y, 1, 1), true, o, w, h).rect;
  return {r.x, r.y};
}

template <class Op, class T>
void checkRendering() {
  for (std::uint32_t code = 0; code < 8; ++code) {
    const auto o = static_cast<Orientation>(code);
    SCOPED_TRACE(ImaReorientOp::word(o));
    const DroskSmartPtr<ImaTransform> op(new Op(source<T>(7, 5, 3), o));
    const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
    ASSERT_FALSE(out.isNull());
    const bool exchange = ImaReorientOp::isTransposing(o);
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, exchange ? 5 : 7, exchange ? 7 : 5));
    std::uint32_t w = 0, h = 0;
    dynamic_cast<ImaOperation &>(*op).getPrimaryImageOutput()->getCoordSpace()->getMaxResolution(w, h);
    EXPECT_EQ(w, exchange ? 5u : 7u);
    int wrong = 0;
    for (std::int32_t y = 0; y < out->getRect().height; ++y)
      for (std::int32_t x = 0; x < out->getRect().width; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          const auto [sx, sy] = sourceOf(code, x, y, 7, 5);
          wrong += sample<T>(*out, x, y, b) != static_cast<T>(tag(sx, sy, b));
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImaReorientOperation, EveryCodeRendersFromATiledSource) {
  checkRendering<ImaReorientOperation, unsigned char>();
  checkRendering<ImaReorientOperation, short>();
  checkRendering<ImaReorientOperation, float>();
  checkRendering<ImaReorientOperationT<unsigned char>, unsigned char>();
  checkRendering<ImaReorientOperationT<unsigned short>, unsigned short>();
}

TEST(ImaReorientOperation, InputRegionOfAnOutputRegion) {
  struct Case {
    Orientation o;
    ImaRect out, in;
  };
  // A 7 x 5 input.
  for (const Case &c : {Case{ImaReorientOp::RCW, ImaRect(0, 0, 1, 1), ImaRect(0, 4, 1, 1)},
                        Case{ImaReorientOp::RCCW, ImaRect(1, 2, 3, 2), ImaRect(3, 1, 2, 3)},
                        Case{ImaReorientOp::FHOR, ImaRect(0, 1, 2, 2), ImaRect(5, 1, 2, 2)},
                        Case{ImaReorientOp::NOP, ImaRect(3, 1, 2, 2), ImaRect(3, 1, 2, 2)}}) {
    const DroskSmartPtr<ImaReorientOperation> op(new ImaReorientOperation(source<short>(7, 5, 1), c.o));
    ASSERT_TRUE(op->isStatusGood());
    const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(op->getPrimaryImageOutput()->getCoordSpace(), c.out));
    EXPECT_EQ(op->backwardTransformRegion(wanted, 0, 0)->getPixelRect(), c.in) << ImaReorientOp::word(c.o);
  }
}

TEST(ImaReorientOperation, TheOrientationKeyStaysUpstream) {
  ImaReorientOperation op(DroskSmartPtr<ImaTransform>(), ImaReorientOp::RCW);
  PmtKeyList keys = {"ImageContainer.Orientation", "Exif.Make", "ImageContainer.Orientation", "ImageContainer.Width"};
  op.filterMetadataKeys(keys);
  EXPECT_EQ(keys, (PmtKeyList{"Exif.Make", "ImageContainer.Width"}));
}

TEST(ImaReorientOperation, SetUpFailuresBecomeTheStatus) {
  struct Case {
    const char *name;
    DroskSmartPtr<ImaTransform> op;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"unsigned short on Reorient", new ImaReorientOperation(source<unsigned short>(3, 2, 1), ImaReorientOp::RCW),
       "Input data type (unsigned short) is not a run-time supported (typeswitch) type"},
      {"shorts on ReorientByte", new ImaReorientOperationT<unsigned char>(source<short>(3, 2, 1), ImaReorientOp::RCW),
       "does not match the template data type"},
      {"bytes on the unsigned short form",
       new ImaReorientOperationT<unsigned short>(source<unsigned char>(3, 2, 1), ImaReorientOp::FHOR),
       "does not match the template data type"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.op->isStatusGood());
    DroskError status;
    c.op->getStatusError(status);
    EXPECT_EQ(status.getCode(), 603u);
    EXPECT_NE(std::string(status.getMessage()).find(c.text), std::string::npos) << status.getMessage();
  }
}

TEST(ImaReorientOperation, RegisteredSavedAndReadBack) {
  struct Entry {
    const char *shortName, *className;
    std::int32_t role;
  };
  for (const Entry &e : {Entry{"Reorient", "ImaReorientOperation", 2},
                         Entry{"ReorientByte", "ImaReorientOperationT<unsigned char>", 3}}) {
    SCOPED_TRACE(e.shortName);
    ImaTransformRegistryEntry *entry = findTransformByShortName(e.shortName);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->className(), e.className);
    EXPECT_EQ(entry->roleCode(), e.role);
    EXPECT_EQ(entry->categoryCode(), 6);
    const DroskSmartPtr<ImaTransform> made = entry->create();
    EXPECT_STREQ(made->className(), e.className);
    EXPECT_EQ(dynamic_cast<ImaReorientOperationBase &>(*made).getOrientation(), ImaReorientOp::NOP);
  }
  const DroskSmartPtr<ImaReorientOperation> op(new ImaReorientOperation(DroskSmartPtr<ImaTransform>(), ImaReorientOp::FULLR));
  ImaSaveTransformVector list{{op.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(op->writeHeader(list, text, "0: Transform ", 0));
  EXPECT_NE(text.str().find("orientation = FULLR ;"), std::string::npos) << text.str();
  std::istringstream in(text.str());
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  EXPECT_EQ(dynamic_cast<ImaReorientOperation &>(*back).getOrientation(), ImaReorientOp::FULLR);
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  dynamic_cast<ImaReorientOperation &>(*cloned).orientation->setValue(ImaReorientOp::RCW);
  EXPECT_EQ(op->getOrientation(), ImaReorientOp::FULLR);
}

}  // namespace ima_reorient_operation_test
