// The per-scene noise-estimation facade ("ane"): the colour-negative
// premium path declares it for each scene; the path's data collection hands
// it the scene's images and portfolio. It exports nothing of its own: the
// order's facade turns what the scenes collected into a noise table.
#pragma once

#include <ostream>
#include <string>

#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvAneCapabilityImpl;

class OrvAneCapability : public OrvSceneCapability {
 public:
  // Installs <install>\dataPathItems\ane\ with "ane.map".
  static OrvErrorPtr initialize();
  // The scene's capability under the name, made and registered on first
  // use; one whose construction failed is handed out with its error (and
  // not registered, so that a later acquire tries again).
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvAneCapability> &capability);

  explicit OrvAneCapability(const OrvScenePtr &scene);
  ~OrvAneCapability() override;

  // A failure comes back with this operation's context.
  OrvErrorPtr collectData(OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &portfolio) override;
  // An empty "ane" pack: nothing of this capability reaches the render.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // "#Begin OrvAneCapability Version = 04.01", an empty line, the
  // implementation's dump, "#End OrvAneCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvAneCapabilityImpl *body() const;
};

using OrvAneCapabilityPtr = DroskSmartPtr<OrvAneCapability>;
