#include "CiColorCorrectionOrvane.h"

#include <array>
#include <cstring>
#include <new>
#include <sstream>

#include "CiListOrvOrder.h"
#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "ImaMemorySinkOperation.h"
#include "ImaRenderContext.h"
#include "ImaTransformGroup.h"
#include "OrvInit.h"
#include "OrvSceneContext.h"
#include "imaPlanarSamples.h"
#include "orvNoError.h"
#include "piErrorLog.h"
#include "piInterfaceState.h"

namespace ci_color_correction_orvane {

const char *const kCiColorCorrectionOrvaneFile = "api/CiColorCorrectionOrvane";
// The engine's install folder is a narrow path of at most this many bytes.
constexpr std::size_t kInstallFolderBytes = 259;

// Built on first use and kept for the process: a second PIBegin finds the
// lock as it is, never initialised again under a holder.
DroskProcessWide<DroskMutex> listLock;
DroskProcessWide<CiColorCorrectionOrvane> wrapper;

struct RollKind {
  const char *pathName;
  std::int32_t sourceType;
  std::int32_t metric;
  // One-byte engine switches that the roll's path reads from every frame
  // and that a host cannot give through the record; stored off.
  std::array<const char *, 2> switchedOff;
  // Whether the frames balance to the roll's statistics (see below).
  bool balancesToTheRoll = false;
};

// A frame of the exports carries no balance positions. The scene balance
// of the CN-Fastray path reads their absence as the first position, the
// fixed aim, which leaves a negative as scanned, mask and all; the third
// position balances every frame to the roll's own grey, as the path is
// meant to (with too few frames for roll statistics the balance falls back
// to the first position itself).
constexpr std::int32_t kRollBalancePosition = 3;

// A camera frame carries no film product or generation code, and the film
// scene balance's order statistics are kept per film: camera frames take
// the digital scene balance. The rendering tables of the slide paths and of
// the camera paths other than DC-Premium refuse a frame without a word on
// their second building rule: slides and camera frames take the standard
// one, the only rule a host can follow without giving density changes.
const char *const kFilmBalanceSwitch = "_OrvaneUseSBA_";
const char *const kSecondTableRuleSwitch = "_useDP2LutBuilding_";

// Roll types 0 to 4; any other names no path, and its frames get no source
// type and an unknown metric.
const RollKind kRollKinds[] = {
    {"DC-Premium", 5, ORV_ROM12, {kFilmBalanceSwitch, kSecondTableRuleSwitch}},
    {"CN-Enhanced", 1, ORV_PD12, {}},
    {"CN-Enhanced", 1, ORV_PD12, {}},
    {"CN-Fastray", 1, ORV_PD12, {}, true},
    {"CP-Balance", 3, ORV_ROM12, {kSecondTableRuleSwitch}},
};
const RollKind kUnknownRoll = {"UnknownPath", 0, ORV_METRIC_UNKNOWN, {}};

const RollKind &rollKindOf(std::int32_t rollType) {
  return rollType >= 0 && rollType <= 4 ? kRollKinds[rollType] : kUnknownRoll;
}

// Fails with the engine's error when a value cannot be stored.
OrvErrorPtr insertValue(OrvSceneContext &context, const char *name, std::uint32_t size, const void *data) {
  return context.insert(name, size, data, true);
}

DroskError wrapperError(const char *message, std::int32_t line) {
  DroskError error("CiColorCorrectionOrvane", 1, kCiColorCorrectionOrvaneFile, line);
  error.setMessage(message);
  return error;
}

// The first listed roll of the id; the caller holds the list lock.
CiListOrvOrder *firstRollOf(CiListOrvOrder *head, std::int32_t rollId) {
  for (CiList *item = head; item != nullptr; item = item->next()) {
    auto *roll = static_cast<CiListOrvOrder *>(item);
    if (roll->order && roll->order->getId() == rollId) return roll;
  }
  return nullptr;
}

// The planes' byte count must stay within the 32-bit sizes of the DLL's
// buffers (some 350 megapixels); anything larger, empty or without planes
// is refused before any graph reads or writes through it.
constexpr std::int64_t kMaxPlaneBytes = 0x7FFFFFFF;

bool planesUsable(const std::int16_t *planes, const PIPlanarImage &image) {
  return planes != nullptr && image.width > 0 && image.height > 0 &&
         static_cast<std::int64_t>(image.width) * image.height * 3 * 2 <= kMaxPlaneBytes;
}

const char *const kUnusablePlanes = "No planes, an empty image or one too large given.";

// The wrapper's own handlers: what the work throws is logged under the
// context and answered false.
template <class Work>
bool loggedOnThrow(const char *context, Work work) {
  try {
    return work();
  } catch (const DroskError &error) {
    piLogDroskError(context, error);
  } catch (...) {
    piLogUnknownError(context);
  }
  return false;
}

}  // namespace ci_color_correction_orvane

CiListOrvOrder *CiColorCorrectionOrvane::head_ = nullptr;
OrvInit *CiColorCorrectionOrvane::engine_ = nullptr;

CiColorCorrectionOrvane &piWrapper() { return ci_color_correction_orvane::wrapper.get(); }

const char *CiColorCorrectionOrvane::pathNameOf(std::int32_t rollType) {
  return ci_color_correction_orvane::rollKindOf(rollType).pathName;
}

bool CiColorCorrectionOrvane::bInit(const std::u16string &baseFolder) {
  const char *const context = "CiColorCorrectionOrvane::bInit";
  std::string install;
  if (!drosk_platform::narrowFromWide(baseFolder, install) ||
      install.size() + std::strlen("\\orvaneInstallDir") > ci_color_correction_orvane::kInstallFolderBytes) {
    piLogDroskError(
        context, ci_color_correction_orvane::wrapperError(
                     "The install folder cannot be converted to narrow text or is longer than 259 bytes.", __LINE__));
    return false;
  }
  install += "\\orvaneInstallDir";
  auto *created = new OrvInit(install.c_str());
  if (created->getError() == orvNoError && engine_ == nullptr) {
    engine_ = created;
    return true;
  }
  if (created->getError() != orvNoError) piLogDroskError(context, *created->getError());
  // A failed start stays registered so that end ends it; a refused second
  // engine is dropped and the running one left alone.
  if (engine_ == nullptr && created->impl != nullptr)
    engine_ = created;
  else
    delete created;
  return false;
}

void CiColorCorrectionOrvane::end() {
  CiListOrvOrder *rolls = nullptr;
  {
    DroskMutexLock held(&ci_color_correction_orvane::listLock.get());
    rolls = head_;
    head_ = nullptr;
  }
  if (rolls != nullptr) rolls->deleteAll();
  if (engine_ != nullptr) {
    engine_->terminate();
    delete engine_;
    engine_ = nullptr;
  }
}

OrvOrderPtr CiColorCorrectionOrvane::findRoll(std::int32_t rollId) {
  DroskMutexLock held(&ci_color_correction_orvane::listLock.get());
  const CiListOrvOrder *roll = ci_color_correction_orvane::firstRollOf(head_, rollId);
  return roll != nullptr ? roll->order : OrvOrderPtr();
}

bool CiColorCorrectionOrvane::bStartNewRoll(std::int32_t rollId, std::int32_t rollType) {
  return bStartNewRollOnPath(rollId, pathNameOf(rollType));
}

bool CiColorCorrectionOrvane::bStartNewRollOnPath(std::int32_t rollId, const char *pathName) {
  return ci_color_correction_orvane::loggedOnThrow("CiColorCorrectionOrvane::bStartNewRoll", [&] {
    const OrvOrderPtr order(new OrvOrder(rollId));
    OrvErrorPtr error = order->getError();
    if (error == orvNoError) error = order->setProcessingPath(pathName);
    if (error != orvNoError) {
      piLogDroskError("CiColorCorrectionOrvane::bStartNewRoll - Error setting processing path", *error);
      return false;
    }
    auto *item = new CiListOrvOrder(order);
    DroskMutexLock held(&ci_color_correction_orvane::listLock.get());
    if (head_ == nullptr)
      head_ = item;
    else
      head_->append(item);
    return true;
  });
}

bool CiColorCorrectionOrvane::bAddScene(std::int32_t rollId, std::int32_t sceneId, const PIPlanarImage *image) {
  const char *const context = "CiColorCorrectionOrvane::bAddScene";
  return ci_color_correction_orvane::loggedOnThrow(context, [&] {
    // The path reads the planes while it declares the scene.
    if (image == nullptr || !ci_color_correction_orvane::planesUsable(image->inPlanes, *image)) {
      piLogDroskError(context,
                      ci_color_correction_orvane::wrapperError(ci_color_correction_orvane::kUnusablePlanes, __LINE__));
      return false;
    }
    const auto &kind = ci_color_correction_orvane::rollKindOf(image->rollType);
    const OrvSceneContextPtr values(new OrvSceneContext());
    for (const auto &[name, value] : {std::pair<const char *, std::int32_t>{"sourceType", kind.sourceType},
                                      std::pair<const char *, std::int32_t>{"metric", kind.metric}})
      if (OrvErrorPtr error = ci_color_correction_orvane::insertValue(*values, name, 4, &value); error != orvNoError) {
        piLogDroskError(context, *error);
        return false;
      }
    if (kind.balancesToTheRoll)
      for (const char *name : {"userNeutralBalance", "userColorBalance"}) {
        const std::int32_t roll = ci_color_correction_orvane::kRollBalancePosition;
        if (OrvErrorPtr error = ci_color_correction_orvane::insertValue(*values, name, 4, &roll); error != orvNoError) {
          piLogDroskError(context, *error);
          return false;
        }
      }
    for (const char *name : kind.switchedOff) {
      if (name == nullptr) continue;
      const std::uint8_t off = 0;
      if (OrvErrorPtr error = ci_color_correction_orvane::insertValue(*values, name, 1, &off); error != orvNoError) {
        piLogDroskError(context, *error);
        return false;
      }
    }
    if (kind.metric == ORV_PD12) {
      // The colour-negative values are extras: a failure is logged and the
      // frame still goes in.
      const std::int16_t dmin[3] = {static_cast<std::int16_t>(image->dmin[0]),
                                    static_cast<std::int16_t>(image->dmin[1]),
                                    static_cast<std::int16_t>(image->dmin[2])};
      if (OrvErrorPtr error = ci_color_correction_orvane::insertValue(*values, "dmin", 6, dmin); error != orvNoError)
        piLogDroskError(context, *error);
      for (const auto &[name, code] : {std::pair<const char *, std::int32_t>{"productCode", image->productCode},
                                       std::pair<const char *, std::int32_t>{"genCode", image->genCode}}) {
        if (code == -1) continue;
        const auto low = static_cast<std::int16_t>(code);
        if (OrvErrorPtr error = ci_color_correction_orvane::insertValue(*values, name, 2, &low); error != orvNoError)
          piLogDroskError(context, *error);
      }
    }
    OrvImageData description;
    description.metric = static_cast<OrvImageMetric>(kind.metric);
    description.layout = ORV_BAND_INTERLEAVED;
    description.packing = ORV_SINGLE_16;
    description.width = image->width;
    description.height = image->height;
    description.nBands = 3;
    description.bitsPerPixel = 12;
    description.lineStride = 0;
    description.image = image->inPlanes;
    const OrvScenePtr scene(new OrvScene(sceneId, description, values));
    const OrvOrderPtr order = findRoll(rollId);
    if (!order) {
      piLogUnknownError("CiColorCorrectionOrvane::bAddScene - Could not find order in order list");
      return false;
    }
    if (OrvErrorPtr error = order->addScene(scene); error != orvNoError) {
      piLogDroskError(context, *error);
      return false;
    }
    return true;
  });
}

bool CiColorCorrectionOrvane::AnalyzeRoll(std::int32_t rollId) {
  return guardedAsEndRoll([&] {
    const OrvOrderPtr order = findRoll(rollId);
    if (!order) {
      piLogUnknownError("CiColorCorrectionOrvane::AnalyzeRoll - Could not find order in order list");
      return false;
    }
    if (OrvErrorPtr error = order->analyzeOrder(); error != orvNoError) {
      piLogDroskError("CiColorCorrectionOrvane::AnalyzeRoll", *error);
      return false;
    }
    if (readVexdalValue() != 0) dumpOrderScenes(order);
    return true;
  });
}

void CiColorCorrectionOrvane::dumpOrderScenes(const OrvOrderPtr &order) {
  std::ostringstream text;
  for (auto at = order->beginScenes(); at != order->endScenes(); ++at)
    if (*at) (*at)->print(text);
  const std::string dump = text.str();
  drosk_platform::File file;
  if (!file.openWide(piInterfaceState().logsFile(u"KorvelRollScenesPI.txt"), u"wt")) return;
  file.write(dump.data(), dump.size());
}

bool CiColorCorrectionOrvane::getTransform(std::int32_t rollId, std::int32_t sceneId, ImaTransformGroupPtr &group) {
  const OrvOrderPtr order = findRoll(rollId);
  if (!order) {
    group.release();
    piLogUnknownError("CiColorCorrectionOrvane::getTransform - Order Not Found");
    return false;
  }
  order->endOfOrder();
  OrvScenePtr scene;
  order->findScene(sceneId, scene);
  if (scene) scene->getTransform(group);
  return true;
}

bool CiColorCorrectionOrvane::bColorSceneBalancePlanar(std::int32_t rollId, std::int32_t sceneId,
                                                       const PIPlanarImage *image) {
  const char *const context = "ColorSceneBalancePlanar";
  return ci_color_correction_orvane::loggedOnThrow(context, [&] {
    if (image == nullptr || !ci_color_correction_orvane::planesUsable(image->inPlanes, *image) ||
        !ci_color_correction_orvane::planesUsable(image->outPlanes, *image)) {
      piLogDroskError(context,
                      ci_color_correction_orvane::wrapperError(ci_color_correction_orvane::kUnusablePlanes, __LINE__));
      return false;
    }
    ImaTransformGroupPtr group;
    if (!getTransform(rollId, sceneId, group)) {
      piLogUnknownError("CiColorCorrectionOrvane::bColorSceneBalancePlanar - bgetTransform failed");
      return false;
    }
    if (!group) {
      piLogUnknownError("CiColorCorrectionOrvane::bColorSceneBalancePlanar - NULL Transform");
      return false;
    }
    const ImaDataType samples(ImaDataType::Short);
    const DroskSmartPtr<ImaTransform> source = imaPlanarSource(image->inPlanes, samples, image->width, image->height, 3,
                                                               imaSelectedColorSpace(image->rollType));
    source->setLabel("ImaMemorySourceOperation");
    group->setLabel("transformGroupPtr");
    group->connect(0, source, 0);
    if (!group->isStatusGood()) {
      piLogUnknownError("CiColorCorrectionOrvane::bColorSceneBalancePlanar - Transform bad status");
      return false;
    }
    const DroskSmartPtr<ImaMemorySinkOperation> sink(
        new ImaMemorySinkOperation(DroskSmartPtr<ImaTransform>(), reinterpret_cast<std::uint8_t *>(image->outPlanes),
                                   samples, image->width, image->height, 3, BandInterleaved, false));
    sink->connectPrimaryInput(group->getOutputCP(0));
    sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
    return true;
  });
}

bool CiColorCorrectionOrvane::bDeleteRoll(std::int32_t rollId) {
  CiListOrvOrder *found = nullptr;
  {
    DroskMutexLock held(&ci_color_correction_orvane::listLock.get());
    found = ci_color_correction_orvane::firstRollOf(head_, rollId);
    if (found != nullptr) {
      if (found == head_) head_ = static_cast<CiListOrvOrder *>(found->next());
      found->unlink();
    }
  }
  if (found == nullptr) {
    piLogUnknownError("CiColorCorrectionOrvane::bDeleteRoll - Order Not Found");
    return false;
  }
  // Released outside the lock: a call still working on the roll holds its
  // own reference, and the order goes with the last one.
  try {
    delete found;
  } catch (...) {
    piLogUnknownError("CiColorCorrectionOrvane::bDeleteRoll");
  }
  return true;
}

bool CiColorCorrectionOrvane::bAnalyzeScene(std::int32_t, std::int32_t) { return false; }

bool CiColorCorrectionOrvane::bDeleteScene(std::int32_t, std::int32_t) { return true; }
