/*
 * Forwards a scene's calls to its body and turns failures into error objects or the scene's
 * status. The constructor makes a body only while a path manager exists, and the accessors fall
 * back to neutral values or the status when there is none. To render, getTransform calls
 * getParameterPack, which has the owning order's path export the scene; the pack is then read from
 * the body and handed to the render builder. Whatever needs the path therefore needs an owning
 * order first.
 */
#include "OrvScene.h"

#include <iomanip>
#include <new>

#include "OrvOrder.h"
#include "OrvPortfolioImage.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_scene {

const char *const kOrvSceneFile = "src/libStub.orvane/OrvScene";
const char kAnalysisImage[] = "StandardAnalysisImage";

// The line comes from the caller, so the error points at the refused call and not at this helper.
OrvErrorPtr notInAnOrder(const char *function, std::int32_t line) {
  return OrvError::create(1, function, "Scene does not belong to an order.", kOrvSceneFile, line);
}

// What the list and map accessors of a scene without a body hand out; such
// a scene is not to be used, so these stay empty.
OrvSceneImpl::ImageList &noImages() {
  static OrvSceneImpl::ImageList empty;
  return empty;
}
OrvSceneImpl::Portfolio &noPortfolio() {
  static OrvSceneImpl::Portfolio empty;
  return empty;
}

}  // namespace orv_scene

using orv_scene::kOrvSceneFile;

OrvScene::OrvScene(std::int32_t identifier, const OrvImageData &image, const OrvSceneContextPtr &context) {
  const char *const function = "OrvScene::OrvScene";
  // Returning here leaves body null, the state that the other methods test for.
  if (orvPathMgr == nullptr) {
    setStatus(OrvError::create(3, function, "Orvane framework is not initialized. (No OrvInit object)", kOrvSceneFile,
                               __LINE__));
    return;
  }
  try {
    body = new OrvSceneImpl(identifier, image, context);
    // A body whose constructor recorded an error is kept and its error copied up, so a non-null
    // body alone does not prove success; the status does.
    if (body->getError() != orvNoError) setStatus(body->getError());
  } catch (const std::bad_alloc &) {
    setStatus(OrvError::create(202, function, "Caught bad_alloc.", kOrvSceneFile, __LINE__));
  } catch (...) {
    setStatus(OrvError::create(1, function, "Caught exception.", kOrvSceneFile, __LINE__));
  }
}

OrvScene::~OrvScene() { delete body; }

// Without a body the answer is 0, which looks the same as a real identifier of 0.
std::int32_t OrvScene::getId() const { return body != nullptr ? body->identifier : 0; }
std::string OrvScene::getName() const { return body != nullptr ? body->name : std::string(); }
OrvOrder *OrvScene::getOwningOrder() const { return body != nullptr ? body->owner : nullptr; }

void OrvScene::setOwningOrder(OrvOrder *order) {
  if (body != nullptr) body->owner = order;
}

OrvErrorPtr OrvScene::getProcessingPath(OrvProcessingPathPtr &path) {
  const char *const function = "OrvScene::getProcessingPath";
  // The owner is null without a body too, so passing this check also proves that body may be
  // dereferenced below.
  if (getOwningOrder() == nullptr) return orv_scene::notInAnOrder(function, __LINE__);
  path = body->owner->getProcessingPath();
  if (!path) return OrvError::create(1, function, "Owning order has no path.", kOrvSceneFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvScene::getParameterPack(OrvParameterPackPtr &pack) {
  const char *const function = "OrvScene::getParameterPack";
  return orvGuard({function, kOrvSceneFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (getOwningOrder() == nullptr) return orv_scene::notInAnOrder(function, __LINE__);
    OrvProcessingPathPtr path;
    // The order was checked just above, so this mostly means an order without a path; the inner
    // error is replaced by code 8.
    if (getProcessingPath(path) != orvNoError || !path)
      return OrvError::create(8, function, "Can't get processing path.", kOrvSceneFile, __LINE__);
    // Held until the export is over, whoever else lets the scene go.
    const OrvScenePtr self(this);
    // The pack is read from the body only after the export succeeded; on an error the caller's
    // pack stays as it was.
    if (OrvErrorPtr error = path->exportParameterPack(self); error != orvNoError) return error;
    pack = body->parameterPack;
    return orvNoError;
  });
}

// Accepts a null pack as well; getTransform treats that like a pack with no operands.
OrvErrorPtr OrvScene::setParameterPack(OrvParameterPackPtr pack) {
  if (getOwningOrder() == nullptr) return orv_scene::notInAnOrder("OrvScene::setParameterPack", __LINE__);
  body->parameterPack = pack;
  return orvNoError;
}

// Exports anew on each call, then picks the builder's service by the result: no pack or 0 operands
// gives the pass-through group, 1 or more operands go to getImaTransformGroup.
OrvErrorPtr OrvScene::getTransform(ImaTransformGroupPtr &group) {
  const char *const function = "OrvScene::getTransform";
  OrvParameterPackPtr pack;
  if (OrvErrorPtr error = getParameterPack(pack); error != orvNoError) return error;
  try {
    // Needs no test of body, because getParameterPack succeeds only with a body and an owning
    // order.
    const OrvParameterPackPtr &held = body->parameterPack;
    if (!held || held->getNumberOfOperands() == 0) {
      // The builder's services can be replaced and may be null. Calling a null function pointer is
      // undefined, so each one is tested just before its use.
      if (orvRenderBuilder.makePassThroughGroup == nullptr)
        return OrvError::create(8, function, "Render builder is not available.", kOrvSceneFile, __LINE__);
      orvRenderBuilder.makePassThroughGroup(group);
      return orvNoError;
    }
    if (orvRenderBuilder.getImaTransformGroup == nullptr)
      return OrvError::create(8, function, "Render builder is not available.", kOrvSceneFile, __LINE__);
    return orvRenderBuilder.getImaTransformGroup(held, group);
  } catch (const DroskError &caught) {
    // Passes on the code, component, file and line of the caught error, so the result names the
    // place where it arose and not this handler.
    return OrvError::create(caught.getCode(), caught.getComponent().c_str(),
                            "Caught DroskError exception in getImaTransformGroup()!", caught.getFileName(),
                            caught.getLine());
  } catch (...) {
    return OrvError::create(1, function, "Unknown exception in getImaTransformGroup()!", kOrvSceneFile, __LINE__);
  }
}

OrvErrorPtr OrvScene::getImage(OrvImageData &image) {
  // The cast gives null for a missing item and also for an item of that name that holds no image;
  // both leave the caller's record alone and still return success.
  if (auto *item = dynamic_cast<OrvPortfolioImage *>(getPortfolioItem(orv_scene::kAnalysisImage)))
    image = item->image;
  return orvNoError;
}

// Without a body the caller's pointer is left alone and the call still succeeds, unlike the
// capability calls below.
OrvErrorPtr OrvScene::getSceneContext(OrvSceneContextPtr &context) {
  if (body != nullptr) context = body->context;
  return orvNoError;
}

OrvErrorPtr OrvScene::setSceneContext(const OrvSceneContextPtr &context) {
  if (body != nullptr) body->context = context;
  return orvNoError;
}

// Without a body this and the other capability calls return the scene's status, which the
// constructor set when it could not make one.
OrvErrorPtr OrvScene::findCapability(const std::string &name, OrvCapabilityPtr &capability) {
  return body != nullptr ? body->capabilities.findCapability(name, capability) : getError();
}

OrvErrorPtr OrvScene::registerCapability(const std::string &name, OrvCapabilityPtr capability) {
  return body != nullptr ? body->capabilities.registerCapability(name, capability) : getError();
}

OrvErrorPtr OrvScene::registerOrFind(const std::string &name, OrvCapabilityPtr &capability) {
  return body != nullptr ? body->capabilities.registerOrFind(name, capability) : getError();
}

OrvErrorPtr OrvScene::beginCapabilities(CapabilityPosition &position) {
  return body != nullptr ? body->capabilities.begin(position) : getError();
}

OrvErrorPtr OrvScene::endCapabilities(CapabilityPosition &position) {
  return body != nullptr ? body->capabilities.end(position) : getError();
}

// Hands out the body's own list, so changes through the reference change the scene, and it is
// valid only as long as the scene.
OrvSceneImpl::ImageList &OrvScene::getImageList() {
  return body != nullptr ? body->m_imageList : orv_scene::noImages();
}

OrvSceneImpl::Portfolio &OrvScene::getPortfolio() {
  return body != nullptr ? body->portfolio : orv_scene::noPortfolio();
}

bool OrvScene::addToPortfolio(OrvPortfolioItem *item) {
  if (body == nullptr || item == nullptr) return false;
  try {
    // Creating the slot can throw, and it comes before the slot takes the item, so after false the
    // item is still the caller's. For a second "StandardAnalysisImage" the existing slot is found
    // and reset deletes the first one.
    std::unique_ptr<OrvPortfolioItem> &slot = body->portfolio[item->getName()];
    // Handing over the item the portfolio already holds keeps it.
    if (slot.get() != item) slot.reset(item);
    return true;
  } catch (...) {
    return false;
  }
}

// The pointer is borrowed: it dangles once the item is replaced or the scene is gone. The lookup
// uses find because operator[] would insert a null entry, which print would then dereference.
OrvPortfolioItem *OrvScene::getPortfolioItem(const std::string &name) {
  if (body == nullptr) return nullptr;
  const auto found = body->portfolio.find(name);
  return found != body->portfolio.end() ? found->second.get() : nullptr;
}

std::ostream &OrvScene::print(std::ostream &stream) {
  if (body == nullptr) return stream << "    Scene: (not constructed)\n";
  stream << "    Scene: " << body->name << "\n";
  // Asks the owner directly, since a scene outside an order is no error here and prints "None".
  OrvProcessingPathPtr path = body->owner != nullptr ? body->owner->getProcessingPath() : OrvProcessingPathPtr();
  stream << "    Path:  " << (path ? path->getName() : std::string("None")) << "\n";
  if (body->context) body->context->dump(stream);
  stream << "\n\n#Begin OrvPortfolio:\n";
  for (const auto &entry : body->portfolio) entry.second->print(stream);
  stream << "#End \n\n";
  stream << "    Capabilities:         Analysis  Export    Diag\n";
  OrvCapabilityStorage::Position position, end;
  body->capabilities.begin(position);
  body->capabilities.end(end);
  // Both texts are ten characters long, as wide as the "Analysis" and "Export" columns of the
  // heading.
  const auto onOff = [](bool on) { return on ? "ON        " : "OFF       "; };
  for (auto at = position; at != end; ++at) {
    const OrvCapabilityPtr &capability = at->second;
    stream << "      " << std::right << std::setw(18) << at->first << "   ";
    // A name can be stored with a null capability; it gets a row without flags, and the loop below
    // skips it.
    if (!capability) {
      stream << "\n";
      continue;
    }
    stream << onOff(capability->isAnalysisEnabled) << onOff(capability->isExportEnabled)
           << (capability->isDiagnosticsEnabled ? "ON" : "OFF") << "\n";
  }
  // A second pass from the same start keeps the table above in one piece; the first loop advanced
  // only its own copy of position.
  for (auto at = position; at != end; ++at) {
    const OrvCapabilityPtr &capability = at->second;
    if (!capability || !capability->isExportEnabled) continue;
    stream << "\n------------------------------------\nDiagnostics for " << at->first << "\n";
    capability->print(stream);
    stream << "\n";
  }
  return stream;
}
