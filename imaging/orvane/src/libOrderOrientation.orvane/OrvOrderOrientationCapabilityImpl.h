// The order orientation of one frame: the tuning of the scene's source
// type, and the probability that the frame stands as stored, from its
// analysis image reduced to 192 x 128. Stored as a tag group 1204.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvCapabilityTagStore.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvOrderOrientationParams.h"
#include "OrvScene.h"

class OrvOrderOrientationCapabilityImpl : public OrvObject, public OrvCapabilityTagStore {
 public:
  static constexpr std::int32_t kGroupTag = 1204;
  static constexpr std::int32_t kWidth = 192;
  static constexpr std::int32_t kHeight = 128;

  // The file of the scene's source word from the cache, else the default
  // word's; 8 "OrderOrientation dpi not found." without either.
  OrvOrderOrientationCapabilityImpl(const OrvScenePtr &scene, const std::string &name);
  ~OrvOrderOrientationCapabilityImpl() override;

  // 0.5 when skipped or when the image is neither 192 x 128 nor a whole
  // multiple of it; errors for an image without samples, without three
  // bands, or of no size.
  void analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image, bool skip);
  std::ostream &print(std::ostream &stream) const;

  // The word of a "sourceType" value ("default" for any other).
  static const char *sourceTypeName(std::int32_t sourceType, bool present);

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  std::int32_t extractTags(TagPacker &packer) override;
  std::int32_t readTags(TagPacker &packer) { return extractTags(packer); }

  OrvOrderOrientationParams params{};
  std::string name;
  double frameOrientationProb = 0.0;
  double orderOrientationProb = 0.0;
};
