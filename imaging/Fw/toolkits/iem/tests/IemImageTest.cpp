// Images: planes over shared bodies, ownership of caller blocks and of the
// memory manager, validity and typed handles.
#include <gtest/gtest.h>

#include <string>

#include "IemError.h"
#include "IemErrorText.h"
#include "IemImage.h"
#include "IemTImage.h"

namespace iem_image_test {

using iem_testing::userTextOf;

// A manager that counts its deletions.
struct CountedMemMgr : IemMemMgr {
  explicit CountedMemMgr(int &deleted_) : IemMemMgr(kBorrow), deleted(deleted_) {}
  ~CountedMemMgr() override { ++deleted; }
  int &deleted;
};

TEST(IemImage, PlaneIndexOutsideTheImageIsADepthMismatch) {
  IemTImage<short> image(3, 2, 2);
  const std::pair<int, const char *> cases[] = {{3, "Attempt to access plane 3 in a 3-plane image"},
                                                {-1, "Attempt to access plane -1 in a 3-plane image"}};
  for (const auto &[index, text] : cases) {
    EXPECT_EQ(userTextOf([&, i = index] { image.getPlane(i); }, IemErrDepthMismatch), text);
    EXPECT_EQ(userTextOf([&, i = index] { image.getTPlane(i); }, IemErrDepthMismatch), text);
  }
}

TEST(IemImage, PlanesShareElementsWithTheImage) {
  IemImage image(IemFloat, 2, 3, 4);
  IemPlane plane = image.getPlane(1);
  plane.setValue(2, 3, 1.5);
  EXPECT_EQ(image.getValue(1, 2, 3), 1.5);
  image = IemImage();  // the plane outlives the image
  EXPECT_EQ(plane.getValue(2, 3), 1.5);
}

TEST(IemImage, ValidityNeedsPlanesOfTheImagesSize) {
  IemImage image(IemByte, 3, 4, 5);
  EXPECT_TRUE(image.isValid());
  EXPECT_NO_THROW(image.checkValid("test"));
  image.getPlane(1) = IemPlane(IemByte, 4, 6);
  EXPECT_FALSE(image.isValid());
  EXPECT_EQ(userTextOf([&] { image.checkValid("test"); }, IemErrInvalidObject), "");

  const IemImage noRows(IemByte, 3, 0, 5);
  EXPECT_EQ(noRows.getNumPlanes(), 3);
  EXPECT_EQ(noRows.getPlane(2).getBody(), nullptr);
  EXPECT_FALSE(noRows.isValid());
  EXPECT_FALSE(IemImage().isValid());
  EXPECT_FALSE(IemImage(IemByte, 0, 2, 2).isValid());
}

TEST(IemImage, ImagePlanesRefuseAnotherElementType) {
  IemImage image(IemShort, 2, 2, 2);
  EXPECT_EQ(userTextOf([&] { image.getPlane(0) = IemPlane(IemFloat, 2, 2); }, IemErrTypeMismatch),
            "Can't assign an float IemPlane to an short IemTPlane");
  EXPECT_TRUE(image.isValid());
}

TEST(IemImage, CallerBlocksWithAManagerAreBorrowedAndTheManagerDeletedOnce) {
  unsigned char a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
  unsigned char *blocks[] = {a, b};
  int deleted = 0;
  {
    IemTImage<unsigned char> image(2, 2, 2, blocks, true, new CountedMemMgr(deleted));
    EXPECT_EQ(image.getTPlane(1).getData(), b);
    IemImage copy = image.clone();
    EXPECT_EQ(copy.getBody()->getMemMgr(), nullptr);
    EXPECT_NE(IemTImage<unsigned char>(copy).getTPlane(0).getData(), a);
    EXPECT_EQ(copy.getValue(1, 1, 1), 8.0);
    copy.getPlane(0).setValue(0, 0, 99);
    EXPECT_EQ(a[0], 1);
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(a[0], 1);  // the blocks are still the caller's
}

TEST(IemImage, OneOwnedArrayIsDeletedWithPlaneZero) {
  short *array = new short[3 * 4];
  short *blocks[] = {array, array + 4, array + 8};
  IemPlane lastPlane;
  {
    IemTImage<short> image(3, 2, 2, blocks, true, nullptr);
    static_cast<IemTImageData<short> *>(image.getBody())->fill(70000.0);
    EXPECT_EQ(array[11], 4464);
    lastPlane = image.getPlane(0);
  }
  // Plane 0 still holds the array; releasing it frees it (the sanitizers
  // report a leak or a double free otherwise).
  EXPECT_EQ(lastPlane.getValue(1, 1), 4464.0);
}

TEST(IemImage, BorrowedBlocksWithoutManagerStayTheCallers) {
  float a[1] = {1}, b[1] = {2};
  float *blocks[] = {a, b};
  { IemTImage<float> image(2, 1, 1, blocks, false, nullptr); }
  EXPECT_EQ(b[0], 2.0f);
}

TEST(IemImage, OnePlaneImageSharesThePlane) {
  IemPlane plane(IemFloat, 2, 2);
  IemImage image(plane);
  EXPECT_EQ(image.getPlane(0).getBody(), plane.getBody());
  EXPECT_EQ(image.getNumPlanes(), 1);
  EXPECT_TRUE(image.getBody()->getOwnsBlocks());
  EXPECT_EQ(userTextOf([&] { IemTImageData<short> data(plane); }, IemErrTypeMismatch),
            "Can't construct an short IemTImageData from an float IemPlane");
  EXPECT_EQ(userTextOf([] { IemImage image{IemPlane()}; }, IemErrInvalidObject), "");
}

TEST(IemImage, UnsupportedTypesAreRefusedAndTheManagerStaysTheCallers) {
  const IemType odd("oddity", 1);
  IemMemMgr manager(IemMemMgr::kBorrow);
  EXPECT_EQ(userTextOf([&] { IemImage(odd, 1, 1, 1, nullptr, false, &manager); }, IemErrUnsupportedPixelType),
            "oddity");
}

TEST(IemTImage, TypedHandlesRefuseOtherTypes) {
  const IemImage bytes(IemByte, 1, 1, 1);
  EXPECT_EQ(userTextOf([&] { IemTImage<short> typed(bytes); }, IemErrTypeMismatch),
            "Can't construct an short IemTImage from an byte IemImage");
  IemTImage<unsigned char> typed(1, 1, 1);
  IemImageData *before = typed.getBody();
  EXPECT_EQ(userTextOf([&] { typed = IemImage(IemFloat, 1, 1, 1); }, IemErrTypeMismatch),
            "Can't assign an float IemImage to an byte IemTImage");
  EXPECT_EQ(typed.getBody(), before);
  typed = bytes;
  EXPECT_EQ(typed.getBody(), bytes.getBody());
}

TEST(IemImage, ReallocateDropsTheManagerAndRebuildsOwnedPlanes) {
  int deleted = 0;
  float a[1] = {0};
  float *blocks[] = {a};
  IemTImage<float> image(1, 1, 1, blocks, false, new CountedMemMgr(deleted));
  image.getBody()->reallocate(2, 3, 3);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(image.getNumPlanes(), 2);
  EXPECT_TRUE(image.isValid());
  EXPECT_NE(image.getTPlane(0).getData(), a);
  image.getBody()->freePlanes();
  EXPECT_EQ(image.getNumPlanes(), 0);
  EXPECT_FALSE(image.isValid());
}

TEST(IemTImage, PrintWritesTheHandleAndBodyDumps) {
  IemTImage<short> image(1, 2, 2);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  image.print();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "@IemTImage<short>" + std::to_string(reinterpret_cast<std::uintptr_t>(&image)) + "{\n}\n");
  EXPECT_EQ(out.rfind("planes=0x", 0), 0u);
  EXPECT_NE(out.find("scanLines=((short**)"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "}\n");
}

}  // namespace iem_image_test

namespace iem_image_test {

TEST(IemMemMgr, ProcessWideManagersHoldTheThreePolicies) {
  EXPECT_EQ(iemCopyMemMgr().memoryPolicy, IemMemMgr::kCopy);
  EXPECT_EQ(iemBorrowMemMgr().memoryPolicy, 1);
  EXPECT_EQ(iemAdoptMemMgr().memoryPolicy, 2);
  EXPECT_EQ(&iemCopyMemMgr(), &iemCopyMemMgr());
}

}  // namespace iem_image_test
