// Tiles and tile ids.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "ImaEmbeddedRenderedItemContainer.h"
#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaTile.h"

namespace ima_tile_test {

// Checks tiles from creation to destruction: the area they cover, where their data starts, when
// they count as computed and whom they tell when they end. Tiles are made either from a data
// organisation, which gives them a place in the grid but no bytes yet, or from an existing
// rectangle buffer, whose data they share. A recording container takes the place of the owning
// image and can be told to throw. Tiles are held by counted pointers, so the end of a scope
// destroys them and triggers the call to the container.
const ImaDataType kByte(ImaDataType::UnsignedChar);

class RecordingContainer : public ImaEmbeddedRenderedItemContainer {
 public:
  void discardReference(ImaRenderedItem *item) override {
    // The throw comes before the item is recorded, so a refusing container keeps its earlier list
    // unchanged.
    if (refuse) throw ImaError(3, "refused", "test", 1);
    discarded.push_back(item);
  }
  std::vector<ImaRenderedItem *> discarded;
  bool refuse = false;
};

TEST(ImaTileId, TextAndResolutionKey) {
  std::ostringstream text;
  text << ImaTileId(3, 4, 640, 480);
  EXPECT_EQ(text.str(), "<3,4,640,480>");
  std::map<ImaTileId, int> byResolution;
  byResolution[ImaTileId(0, 0, 640, 480)] = 1;
  // Ids are ordered by resolution alone, so this entry has the same key as the first although
  // column and row differ, and 2 replaces 1. Tiles of one resolution cannot be told apart in such
  // a map.
  byResolution[ImaTileId(7, 2, 640, 480)] = 2;
  byResolution[ImaTileId(0, 0, 320, 240)] = 3;
  EXPECT_EQ(byResolution.size(), 2u);
  EXPECT_EQ(byResolution[ImaTileId(1, 1, 640, 480)], 2);
}

TEST(ImaTile, TilesAreClippedAtTheImageOrigin) {
  ImaSimpleDataOrg grid(256, 256, kByte, 3, PixelInterleaved);
  // Tile 0 starts at (-10, -4) in the grid, and the part before the image's (0, 0) is cut away:
  // 256 - 10 = 246 wide and 256 - 4 = 252 high.
  grid.originX = -10;
  grid.originY = -4;
  const DroskSmartPtr<ImaTile> first(new ImaTile(grid, ImaTileId(0, 0)));
  EXPECT_EQ(first->getRect(), ImaRect(0, 0, 246, 252));
  // The clipped samples keep their place in the buffer, so the data starts 4 lines and 10 pixels
  // in: 4 x 768 + 10 x 3 = 3102 bytes. Tiles that are not clipped start at 0.
  EXPECT_EQ(first->getDataOffset(), grid.getByteOffset(10, 4));
  // The buffer object exists already, but no bytes have been allocated for it.
  EXPECT_EQ(first->getDataBuffer()->bytes, nullptr);
  const DroskSmartPtr<ImaTile> next(new ImaTile(grid, ImaTileId(1, 2)));
  EXPECT_EQ(next->getRect(), ImaRect(246, 508, 256, 256));
  EXPECT_EQ(next->getDataOffset(), 0);
  // Sample (0, 0) of the image is sample (10, 4) of the first tile's grid.
  EXPECT_EQ(first->offsetOf(0, 0), grid.getByteOffset(10, 4));
}

TEST(ImaTile, ACountedOrganisationWithAnOptionWordGivesTheSameTile) {
  ImaSimpleDataOrg grid(128, 128, kByte, 2, PixelInterleaved);
  grid.originX = -5;
  // The tile takes a counted pointer here, so the organisation has to be a heap copy; the local
  // one would be deleted by its last reference although it lives on the stack.
  const ConstDroskSmartPtr<ImaDataOrg> counted(grid.clone());
  for (int option : {0, 1, 7}) {
    const DroskSmartPtr<ImaTile> tile(new ImaTile(counted, ImaTileId(0, 1), option));
    EXPECT_EQ(tile->getRect(), ImaRect(0, 128, 123, 128));
    EXPECT_EQ(tile->getDataOffset(), grid.getByteOffset(5, 0));
    EXPECT_EQ(tile->getDataBuffer()->bytes, nullptr);
    EXPECT_EQ(tile->id.row, 1);
  }
  try {
    ImaTile tile(ConstDroskSmartPtr<ImaDataOrg>(), ImaTileId(0, 0), 0);
    // Ends the test at once if the constructor accepts a null organisation.
    FAIL() << "a tile without organisation was made";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    EXPECT_EQ(imaErrorText(error), "A tile needs a data organization");
  }
}

TEST(ImaTile, ComputedStateFollowsTheData) {
  const DroskSmartPtr<ImaRectBuffer> filled(new ImaRectBuffer(4, 4, 1, PixelInterleaved, kByte));
  // Asking for the data before the tile is made is what makes it start as computed. The second
  // buffer is not asked, and its tile starts without the bit and with a null buffer pointer.
  filled->data();
  const DroskSmartPtr<ImaTile> holding(new ImaTile(filled, ImaTileId(0, 0)));
  EXPECT_TRUE(holding->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(holding->getDataBuffer().get(), filled->getDataBuffer().get());
  const DroskSmartPtr<ImaRectBuffer> empty(new ImaRectBuffer(4, 4, 1, PixelInterleaved, kByte));
  const DroskSmartPtr<ImaTile> waiting(new ImaTile(empty, ImaTileId(0, 0)));
  EXPECT_FALSE(waiting->testFlags(ImaRenderedItem::computed));
  EXPECT_TRUE(waiting->getDataBuffer().isNull());

  holding->getDependents().addItem(DroskSmartPtr<ImaRenderedItem>(new ImaTile()));
  // Setting the computed state releases the dependents even though the bit was already set.
  holding->setComputed(true);
  EXPECT_EQ(holding->getDependents().size(), 0u);
  // Invalidating clears the bit and also drops the tile's data, so the buffer has to be fetched
  // again after that.
  holding->setValid(false);
  EXPECT_TRUE(holding->getDataBuffer().isNull());
  EXPECT_FALSE(holding->testFlags(ImaRenderedItem::computed));
}

TEST(ImaTile, PrintsItsStateAndSharing) {
  const DroskSmartPtr<ImaRectBuffer> filled(new ImaRectBuffer(4, 3, 1, PixelInterleaved, kByte));
  filled->data();
  const DroskSmartPtr<ImaTile> tile(new ImaTile(filled, ImaTileId(2, 5, 64, 48)));
  tile->setFlags(ImaRenderedItem::queued, true);
  std::ostringstream text;
  tile->printSelf(text);
  std::ostringstream address;
  // The text contains the tile's own address, which changes from run to run, so the expected
  // string is built from the live pointer.
  address << std::hex << reinterpret_cast<std::uintptr_t>(tile.get());
  std::string hex = address.str();
  // The address is padded with zeros to at least 8 digits; longer ones stay whole, and the
  // condition keeps the unsigned subtraction from wrapping.
  hex.insert(0, hex.size() < 8 ? 8 - hex.size() : 0, '0');
  EXPECT_EQ(text.str(), "{0x" + hex + "<2,5,64,48>::4,3::1,1,0,1,2S:0x00000000}");
}

TEST(ImaTile, ContainerAndComputeTile) {
  RecordingContainer container;
  ImaTile *address = nullptr;
  {
    const DroskSmartPtr<ImaTile> tile(new ImaTile());
    // The container is a plain pointer without ownership, which is why it is declared outside the
    // scope and outlives the tile.
    tile->container = &container;
    address = tile.get();
    try {
      // Having a container is not enough: it has to be an Ima2DImage, and the recording one is
      // not.
      tile->compute();
      ADD_FAILURE() << "computed without an image";
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 4u);
      EXPECT_EQ(imaErrorText(error), "An ImaTile is not owned by an Ima2DImage in ImaTile::computeTile");
    }
  }
  ASSERT_EQ(container.discarded.size(), 1u);
  EXPECT_EQ(container.discarded.front(), address);
  // A container that throws does not make the tile's end throw.
  container.refuse = true;
  // Capturing starts before the tile exists because the container's error is written to standard
  // output while the tile is being destroyed. The text is then the only trace of the error.
  testing::internal::CaptureStdout();
  {
    const DroskSmartPtr<ImaTile> tile(new ImaTile());
    tile->container = &container;
  }
  EXPECT_NE(testing::internal::GetCapturedStdout().find("refused"), std::string::npos);
}

TEST(ImaTile, OneSharedEmptyTile) {
  const DroskSmartPtr<ImaTile> &empty = ImaTile::emptyTile();
  // Repeated calls give the same object, so a change made to it would be seen by all its users.
  EXPECT_EQ(empty.get(), ImaTile::emptyTile().get());
  EXPECT_EQ(empty->id.column, -100000);
  EXPECT_EQ(empty->id.row, -100000);
  EXPECT_TRUE(empty->getRect().isEmpty());
}

}  // namespace ima_tile_test
