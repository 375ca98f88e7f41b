// The file-kernel base: its resolution list, the current resolution and
// the cached output description; the file-name state of file kernels.
#include <gtest/gtest.h>

#include "ImaBufferInfo.h"
#include "ImaColorSpaceFamily.h"
#include "ImaFile.h"
#include "ImaImageSourceOp.h"

namespace ima_image_source_op_test {

// Offers 400 x 300 and its halves; counts how often it describes itself.
class ProbeSourceOp : public ImaImageSourceOp {
 public:
  bool outputInfo(ImaOutputInfo &info, int) override {
    // Incremented here and nowhere else, so the test can tell a fresh description from one served
    // out of the cache.
    ++described;
    std::int32_t w = 0, h = 0;
    // The reported size follows the selection, which is why a stale cached description would show
    // up as a wrong width.
    getCurrentResolution(w, h);
    info.setSize(w, h);
    info.setNumBands(1);
    return true;
  }
  void genRect(ImaRectBuffer &, int) override {}
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace() override {
    return ConstDroskSmartPtr<ImaColorSpace>(new ImaLumColorSpace(0, 255));
  }
  void collectResolutions() override { resolutions = {{400, 300}, {200, 150}, {100, 75}}; }
  int described = 0;
};

TEST(ImaImageSourceOp, SelectsListedResolutionsAndDropsTheDescriptionOnAChange) {
  ProbeSourceOp op;
  std::int32_t w = 9, h = 9;
  // Both start at 9, so the zeros below prove that a failed call still writes its outputs instead
  // of leaving them alone.
  EXPECT_FALSE(op.getCurrentResolution(w, h)) << "nothing selected yet";
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  op.collectResolutions();
  EXPECT_EQ(op.numResolutions(), 3);
  EXPECT_EQ(op.findResolution(200, 150), 1);
  // Both sides must match an entry; 200 x 151 shares only its width with entry 1 and gives -1.
  EXPECT_EQ(op.findResolution(200, 151), -1);
  // With three entries the valid indices are 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(op.getResolution(3, w, h));
  EXPECT_FALSE(op.getResolution(-1, w, h));
  ASSERT_TRUE(op.selectResolution(400, 300));
  ImaOutputInfo info;
  ASSERT_TRUE(op.getOutputInfo(info, 0));
  EXPECT_EQ(info.width, 400);
  EXPECT_TRUE(op.selectResolution(400, 300));
  op.getOutputInfo(info, 0);
  EXPECT_EQ(op.described, 1) << "the same size keeps the description";
  // Moving from entry 0 to entry 2 drops the cached description, so the next getOutputInfo calls
  // outputInfo again and the count goes from 1 to 2.
  EXPECT_TRUE(op.selectResolution(100, 75));
  op.getOutputInfo(info, 0);
  EXPECT_EQ(op.described, 2);
  EXPECT_EQ(info.width, 100);
  EXPECT_FALSE(op.selectResolution(50, 50));
  EXPECT_EQ(op.currentResolution, 2) << "an unlisted size changes nothing";
  // A copy carries over the list as well as the index; the index alone would point into an empty
  // list.
  ProbeSourceOp copy(op);
  EXPECT_EQ(copy.currentResolution, 2);
  EXPECT_EQ(copy.numResolutions(), 3);
}

TEST(ImaBufferInfo, CopiesCloneBothParts) {
  const DroskSmartPtr<ImaBufferInfo> info(new ImaBufferInfo(
      ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)),
      ConstDroskSmartPtr<ImaSimpleDataOrg>(
          new ImaSimpleDataOrg(4, 4, ImaDataType(ImaDataType::UnsignedChar), 3, PixelInterleaved))));
  const DroskSmartPtr<ImaBufferInfo> copy = info->clone();
  // Different pointers with equal contents: the clone owns separate parts instead of sharing those
  // of the original.
  EXPECT_NE(copy->colorSpace.get(), info->colorSpace.get());
  EXPECT_NE(copy->dataOrg.get(), info->dataOrg.get());
  EXPECT_TRUE(copy->colorSpace->equals(*info->colorSpace));
  EXPECT_TRUE(copy->dataOrg->equals(*info->dataOrg, false));
}

class NamedFile : public ImaFile {
 public:
  using ImaFile::ImaFile;
  void close() override {}
  bool open() override { return false; }
};

TEST(ImaFile, KeepsTheNameWideAndNarrowsIt) {
  // Built from a narrow string, which leaves wideName false although the name can still be read in
  // its wide form.
  const NamedFile narrow(std::string("a.bmp"), true, "rb");
  EXPECT_FALSE(narrow.wideName);
  EXPECT_EQ(narrow.getWideName(), u"a.bmp");
  EXPECT_FALSE(narrow.isOpen);
  const NamedFile wide(std::u16string(u"b\u4e2d.tif"), false, "wb");
  EXPECT_TRUE(wide.wideName);
  EXPECT_FALSE(wide.keepOpen);
  // The character U+4E2D has no narrow counterpart here and becomes a single question mark, so
  // narrowing loses information while the rest of the name stays intact.
  EXPECT_EQ(wide.getNarrowName(), "b?.tif");
  EXPECT_EQ(wide.mode, "wb");
}

}  // namespace ima_image_source_op_test
