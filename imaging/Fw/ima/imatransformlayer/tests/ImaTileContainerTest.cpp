// What every tile container does the same way: it takes only tiles.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "ImaSimpleRenderedItem.h"
#include "ImaTileContainer.h"
#include "TransformTestKit.h"

namespace ima_tile_container_test {

using transform_test_kit::errorText;

// Tiles by column and row, enough to see the common operations at work.
class MapTileContainer : public ImaTileContainer<ImaTileId> {
 public:
  MapTileContainer() : ImaTileContainer<ImaTileId>(nullptr) {}
  void addTile(const DroskSmartPtr<ImaTile> &tile) override { tiles[key(tile->id)] = tile; }
  DroskSmartPtr<ImaTile> findTile(const ImaTileId &id) override {
    auto found = tiles.find(key(id));
    return found == tiles.end() ? DroskSmartPtr<ImaTile>() : found->second;
  }
  DroskSmartPtr<ImaTile> createTile(const ImaTileId &id) override { return findTile(id); }
  DroskSmartPtr<ImaTile> getComputedTile(const ImaTileId &id) override { return findTile(id); }
  void discardReference(ImaRenderedItem *item) override {
    for (auto it = tiles.begin(); it != tiles.end(); ++it)
      if (it->second.get() == item) {
        tiles.erase(it);
        return;
      }
  }
  void setCaching(bool) override {}
  void invalidateAll() override {}

  static std::tuple<int, int> key(const ImaTileId &id) { return {id.column, id.row}; }
  std::map<std::tuple<int, int>, DroskSmartPtr<ImaTile>> tiles;
};

TEST(ImaTileContainer, OnlyTilesGoInAndOut) {
  DroskSmartPtr<MapTileContainer> container(new MapTileContainer());
  DroskSmartPtr<ImaTile> tile(new ImaTile());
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
  EXPECT_EQ(container->tiles.size(), 1u);
  container->remove(DroskSmartPtr<ImaRenderedItem>(tile));
  EXPECT_TRUE(container->findTile(ImaTileId(2, 3)).isNull());
  container->removeTile(ImaTileId(9, 9));
}

}  // namespace ima_tile_container_test
