// Image connection points and their stream data: the description, its
// readers and the status they check.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaAliasCP.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "ImaTile.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"
#include "TransformTestKit.h"

namespace ima_image_stream_data_test {

using transform_test_kit::errorText;
using transform_test_kit::Probe;

const ImaDataType kByte(ImaDataType::UnsignedChar);

// A transform with one image input and one image output whose set-up
// describes the output as the test says.
class ImageProbe : public Probe {
 public:
  ImageProbe() {
    addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("in")));
    addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("out")));
  }
  void setupTransform() override {
    ++setups;
    if (setup != Setup::Good) return Probe::setupTransform();
    output()->setAttributes(true, space, colors, org);
    clearStatus();
  }
  ImaImageOutputCP *output() const { return static_cast<ImaImageOutputCP *>(getOutputCP(0)); }
  ImaImageInputCP *input() const { return static_cast<ImaImageInputCP *>(getInputCP(0)); }

  ConstDroskSmartPtr<ImaXyCoordSpace> space{new ImaXyCoordSpace(640u, 480u)};
  ConstDroskSmartPtr<ImaColorSpace> colors;
  ConstDroskSmartPtr<ImaDataOrg> org{new ImaSimpleDataOrg(128, 128, kByte, 3, PixelInterleaved)};
};

TEST(ImaImageOutputCP, ANewOutputIsOutOfDateUntilItsProducerSetsUp) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  ImaImageOutputCP *out = producer->output();
  EXPECT_FALSE(out->caching);
  ImaImageStreamData *data = out->imageStreamData;
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->cachingRequests, 0);
  EXPECT_TRUE(data->outOfDate);
  EXPECT_EQ(producer->setups, 0);
  EXPECT_EQ(out->getCoordSpace().get(), producer->space.get());
  EXPECT_EQ(producer->setups, 1);
  EXPECT_EQ(out->numBands(), 3);
  EXPECT_EQ(out->commonPrecision(), kByte);
  EXPECT_EQ(out->getDefaultDataOrg().get(), producer->org.get());
  EXPECT_TRUE(out->getColorSpace().isNull());
}

TEST(ImaTransform, OutputCoordinateSpaces) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  producer->addIntOutput("count");
  EXPECT_EQ(producer->getOutputCoordSpace(0).get(), static_cast<const ImaCoordSpace *>(producer->space.get()));
  try {
    producer->getOutputCoordSpace(1);
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 105u);
    EXPECT_EQ(errorText(error), "Requested the CoordSpace of output connection point with index 1 of transform " +
                                    producer->label + "(" + producer->className() +
                                    ") which is not an image connection point; it has type " + typeid(int).name());
  }
  std::int32_t width = -1;
  std::int32_t height = -1;
  producer->output()->getMaxAvailableResolution(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  DroskSmartPtr<ImaXyRegion> whole = producer->output()->getMaxResRegion();
  const ImaRect r = whole->getPixelRect();
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  // A world space without resolutions offers any size.
  producer->space = new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH));
  producer->invalidate(true);
  producer->isStatusGood();
  transform_test_kit::expectImaError([&] { producer->output()->getMaxResRegion(); }, 127,
                                     "There is no max resolution to get -- any resolution is available",
                                     "ImaImageStreamData");
}

TEST(ImaImageStreamData, BadStatusReaders) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  producer->setLabel("P");
  producer->setup = Probe::Setup::Bad;
  ImaImageStreamData *data = producer->output()->imageStreamData;
  EXPECT_EQ(data->numBands(), -1);
  EXPECT_EQ(data->commonPrecision(), ImaDataType(ImaDataType::Error));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(producer->output()->getTile(ImaTileId(0, 0, 640, 480)).isNull());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad status (getTile) in P:out\n");
  try {
    producer->output()->numBands();
    ADD_FAILURE();
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 7u) << "the producer's status error, unchanged";
  }
}

TEST(ImaImageStreamData, DescriptionChanges) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  ImaImageStreamData *data = producer->output()->imageStreamData;
  data->setColorSpace(4, ConstDroskSmartPtr<ImaColorSpace>());
  EXPECT_TRUE(data->dataOrg.isNull()) << "without an organisation only the colour space changes";
  data->setDataOrg(ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(64, 32, kByte, 3, PixelInterleaved)));
  data->setColorSpace(4, ConstDroskSmartPtr<ImaColorSpace>());
  EXPECT_EQ(data->dataOrg->numBands, 4);
  ConstDroskSmartPtr<ImaDataOrg> moved = data->dataOrg->withOrigin(10, 20);
  data->setDataOrg(moved);
  data->setLayout(BandInterleaved);
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(data->dataOrg.get());
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(simple->originX, 0);
  EXPECT_EQ(simple->originY, 0);
  EXPECT_EQ(simple->width, 64);
  EXPECT_EQ(simple->height, 32);
  EXPECT_EQ(simple->numBands, 4);
  EXPECT_EQ(simple->layout, BandInterleaved);
  data->setDataType(ImaDataType(ImaDataType::Float));
  EXPECT_EQ(data->dataOrg->getDataType(), ImaDataType(ImaDataType::Float));
  data->setDataOrg(ConstDroskSmartPtr<ImaDataOrg>());
  EXPECT_THROW(data->setDataType(kByte), ImaError);
  EXPECT_THROW(data->setLayout(PixelInterleaved), ImaError);
}

TEST(ImaImageStreamData, DescriptionChangesDropTheTiles) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  ImaImageOutputCP *out = producer->output();
  ImaImageStreamData *data = out->imageStreamData;
  const ImaTileId id(1, 2, 640, 480);
  const std::function<void()> changes[] = {
      [&] { out->setDataOrg(data->dataOrg); },
      [&] { out->setCoordSpace(producer->space); },
      [&] { out->setColorSpace(ConstDroskSmartPtr<ImaColorSpace>()); },
      [&] { data->setLayout(PixelInterleaved); },
      [&] { data->invalidate(false); },
  };
  for (const auto &change : changes) {
    ASSERT_TRUE(out->isStatusGood());
    DroskSmartPtr<transform_test_kit::MapTileContainer> tiles(new transform_test_kit::MapTileContainer());
    data->tileContainer = tiles;
    DroskSmartPtr<ImaTile> tile(new ImaTile());
    tile->id = id;
    tiles->addTile(tile);
    EXPECT_EQ(out->findTile(id).get(), tile.get());
    EXPECT_EQ(out->getTile(id).get(), tile.get());
    EXPECT_EQ(out->getTileContainer(), tiles.get());
    tiles->owner = out;
    tile->container = tiles.get();
    out->generateDependencies(DroskSmartPtr<ImaRenderedItem>(tile));
    EXPECT_TRUE(tile->testFlags(ImaRenderedItem::requested));
    tile->container = nullptr;
    change();
    EXPECT_TRUE(out->findTile(id).isNull()) << "the same description still drops the tiles";
  }
}

TEST(ImaImageStreamData, PrintDescribesAGoodImage) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  ImaImageStreamData *data = producer->output()->imageStreamData;
  std::ostringstream before;
  data->print(before, "#");
  EXPECT_EQ(before.str().find("selected-pixel-width"), std::string::npos) << "nothing described while out of date";
  EXPECT_NE(before.str().find("\n#tile-maps:   \n"), std::string::npos);
  producer->isStatusGood();
  std::ostringstream text;
  data->print(text, "#");
  const std::string dump = text.str();
  for (const char *line : {"\n#selected-pixel-width:  640", "\n#selected-pixel-height: 480", "\n#color space: NULL",
                           "\n#num-bands:   3", "\n#coord-space: x X y", "\n#status:      1"})
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  EXPECT_NE(dump.find("\n#precision:   " + kByte.name()), std::string::npos);
}

TEST(ImaImageInputCP, QuestionsThroughAnInput) {
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  DroskSmartPtr<ImageProbe> consumer(new ImageProbe());
  consumer->setLabel("C");
  ImaImageInputCP *in = consumer->input();
  try {
    in->getColorSpace();
    ADD_FAILURE();
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 67u);
    EXPECT_EQ(errorText(error), "Input in of transform C(" + std::string(consumer->className()) + ") is not connected");
  }
  in->connect(producer->output());
  EXPECT_EQ(in->imageStreamData, producer->output()->imageStreamData);
  EXPECT_EQ(in->numBands(), 3);
  EXPECT_EQ(in->getCoordSpace().get(), producer->space.get());
  producer->setup = Probe::Setup::Bad;
  producer->invalidate(true);
  try {
    in->commonPrecision();
    ADD_FAILURE();
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 7u);
  }
}

TEST(ImaAliasCP, ImageAliases) {
  ImaImageInputCP prototype("p");
  DroskSmartPtr<ImaInputConnectionPoint> alias(prototype.createAlias("a"));
  auto *image = dynamic_cast<ImaAliasCP<ImaImageInputCP, ImaImageOutputCP> *>(alias.get());
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->caching);
  EXPECT_EQ(image->streamData, nullptr);
  DroskSmartPtr<ImageProbe> producer(new ImageProbe());
  DroskSmartPtr<Probe> group = transform_test_kit::makeProbe("G", 0, 0);
  group->addConnectionPoint(alias);
  alias->connect(producer->output());
  EXPECT_EQ(image->ImaImageOutputCP::imageStreamData, producer->output()->imageStreamData);
  EXPECT_EQ(image->ImaImageInputCP::imageStreamData, producer->output()->imageStreamData);
}

TEST(ImaImageStreamData, TheWholeImageGoesIntoAListTileByTile) {
  DroskSmartPtr<ImageProbe> probe(new ImageProbe());
  probe->space = ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(300u, 200u));
  ImaImageStreamData *data = probe->output()->imageStreamData;
  ImaSmartRenderedItemVector list;
  data->generateDependencies(list);
  std::vector<std::pair<int, int>> order;
  for (const DroskSmartPtr<ImaRenderedItem> &item : list.items) {
    const auto *tile = dynamic_cast<const ImaTile *>(item.get());
    ASSERT_NE(tile, nullptr);
    order.emplace_back(tile->id.column, tile->id.row);
    EXPECT_TRUE(tile->testFlags(ImaRenderedItem::requested));
    EXPECT_EQ(tile->id.width, 300);
  }
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST(ImaImageStreamData, NoTilesWithoutResolutionsOrWithABadStatus) {
  DroskSmartPtr<ImageProbe> probe(new ImageProbe());
  probe->space = ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH)));
  ImaSmartRenderedItemVector list;
  testing::internal::CaptureStdout();
  probe->output()->imageStreamData->generateDependencies(list);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No available resolutions\n");
  EXPECT_EQ(list.size(), 0u);
  DroskSmartPtr<ImageProbe> bad(new ImageProbe());
  bad->setup = Probe::Setup::Bad;
  testing::internal::CaptureStdout();
  bad->output()->imageStreamData->generateDependencies(list);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(list.size(), 0u);
}

}  // namespace ima_image_stream_data_test
