// What every tile container does the same way: it takes only tiles.
#include <gtest/gtest.h>

#include "ImaSimpleRenderedItem.h"
#include "ImaTileContainer.h"
#include "TransformTestKit.h"

namespace ima_tile_container_test {

using transform_test_kit::errorText;
using transform_test_kit::MapTileContainer;

// Adds a tile through the general item interface, finds it by its id and takes it out again, while
// an item of another kind is refused both ways with code 2.
TEST(ImaTileContainer, OnlyTilesGoInAndOut) {
  DroskSmartPtr<MapTileContainer> container(new MapTileContainer());
  DroskSmartPtr<ImaTile> tile(new ImaTile());
  // The id is set before add(), since the tile is looked up under it.
  tile->id = ImaTileId(2, 3);
  container->add(DroskSmartPtr<ImaRenderedItem>(tile));
  EXPECT_EQ(container->findTile(ImaTileId(2, 3)).get(), tile.get());
  DroskSmartPtr<ImaRenderedItem> value(new ImaSimpleRenderedItem<int>(nullptr));
  const std::pair<std::function<void()>, std::string> refusals[] = {
      {[&] { container->add(value); }, "Can only add tiles to a tile container"},
      {[&] { container->remove(value); }, "Can only remove tiles from a tile container"},
  };
  for (const auto &refusal : refusals) {
    try {
      refusal.first();
      ADD_FAILURE() << refusal.second;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 2u);
      EXPECT_EQ(errorText(error), refusal.second);
    }
  }
  // The refused calls left the one real tile in place.
  EXPECT_EQ(container->tiles.size(), 1u);
  container->remove(DroskSmartPtr<ImaRenderedItem>(tile));
  EXPECT_TRUE(container->findTile(ImaTileId(2, 3)).isNull());
  // Removing an id that is not there is no error; an exception here would fail the test.
  container->removeTile(ImaTileId(9, 9));
}

}  // namespace ima_tile_container_test
