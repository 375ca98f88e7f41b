// The Exif JPEG writer: the picture's metadata composed from the host's
// record (a film scan) or carried over from the side file the open wrote
// (any other source), under fixed items of the library's own.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "DroskTextConversion.h"
#include "ImaError.h"
#include "ImaExifImageSink.h"
#include "ImaMetadataOperation.h"
#include "PmtMetadataT.h"
#include "droskFormat.h"
#include "imaNewMetadataItem.h"
#include "piErrorLog.h"
#include "piInterfaceState.h"
#include "piSaveClock.h"
#include "piSaveWriters.h"
#include "piSideFile.h"
#include "pmtCreateMetadataTree.h"
#include "setAttributeValue.h"

namespace pi_save_exif_jpeg {

constexpr const char *kPiSaveExifJpegFile = "api/piSaveExifJpeg";
// The company name written as the capture device's maker.
constexpr const char16_t *kMakerText = u"Korvel";
constexpr float kFocalPlaneResolution = 1131.0f;
const std::vector<std::uint8_t> kMetadataNumber = {'0', '1', '1', '0'};
const std::vector<std::uint8_t> kInteroperabilityVersion = {'0', '1', '0', '0'};

// Each item goes into the tree and then to the Metadata operation, which
// keeps the first item of a key: the order of the calls is the precedence.
class Items {
 public:
  explicit Items(ImaMetadataOperation &edits) : edits(edits), tree(pmtCreateMetadataTree(ptstring<char>())) {
    if (tree.isNull()) throw ImaError(13, "No metadata definition to compose the Exif items", kPiSaveExifJpegFile, __LINE__);
  }

  template <class T>
  void add(const char *key, const T &value) {
    const ZnSmartPtr<PmtMetadata> item = imaNewMetadataItem<T>(tree, key, value);
    if (item.isNull()) unknownKey(key);
    edits.addMetadata(item);
  }

  void addText(const char *key, const std::u16string &text) {
    const ZnSmartPtr<PmtMetadata> item = tree->getMetadata(key, true);
    if (item.isNull()) unknownKey(key);
    item->setValueText(text);
    item->mValueSet = true;
    edits.addMetadata(item);
  }

  // Every item the tree holds under the name pattern, after the ones added
  // so far (which win for keys they share).
  void addListed(const char *pattern) {
    PmtMetadataListIterator nodes = tree->getMetadataList(ptstring<char>(pattern), false, 2);
    for (ZnSmartPtr<PmtMetadata> node = nodes.first(); !node.isNull(); node = nodes.next()) edits.addMetadata(node);
  }

  ZnSmartPtr<PmtMetadata> &root() { return tree; }

 private:
  [[noreturn]] static void unknownKey(const char *key) {
    throw ImaError(13, droskFormat("The metadata definition has no item %s", key), kPiSaveExifJpegFile, __LINE__);
  }

  ImaMetadataOperation &edits;
  ZnSmartPtr<PmtMetadata> tree;
};

std::u16string timeText() {
  std::tm now{};
  if (!piSaveClock()(now)) now = std::tm{};
  const std::string text =
      droskFormat("%4u:%02u:%02u %02u:%02u:%02u", static_cast<unsigned>(now.tm_year + 1900),
                  static_cast<unsigned>(now.tm_mon + 1), static_cast<unsigned>(now.tm_mday),
                  static_cast<unsigned>(now.tm_hour), static_cast<unsigned>(now.tm_min),
                  static_cast<unsigned>(now.tm_sec));
  return std::u16string(text.begin(), text.end());
}

// The host's text; null is empty, an over-long one is refused.
std::u16string hostText(const char16_t *text) {
  std::u16string out;
  if (text != nullptr && !piBoundedText(text, PIInterfaceState::kProfilePathUnits, out))
    throw ImaError(13, "A text of the picture record is too long", kPiSaveExifJpegFile, __LINE__);
  return out;
}

// The items both sources write, in the same order.
void addDeviceItems(Items &items, const PIImageInfo &info) {
  items.add<std::vector<std::uint8_t>>("ImageContainer.MetadataNumber", kMetadataNumber);
  items.addText("CaptureDevice.Make", kMakerText);
  items.addText("CaptureDevice.Model", hostText(info.model));
  items.add<std::uint8_t>("ImageContainer.Orientation", 0);
  items.addText("CaptureDevice.Software", hostText(info.softwareVersion));
}

void addFilmScanItems(Items &items, const PIImageInfo &info, const std::u16string &t1) {
  items.add<std::uint16_t>("DigitalProcess.ImageSourceZN", 1);
  items.add<std::uint8_t>("DigitalProcess.ImageSource", 1);
  items.addText("CaptureDevice.FilmSize", info.filmSize == 1 ? u"1" : u"0");
  items.addText("SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", t1);
  items.add<float>("CaptureDevice.FocalPlaneXResolution", kFocalPlaneResolution);
  items.add<float>("CaptureDevice.FocalPlaneYResolution", kFocalPlaneResolution);
  items.addText("CaptureDevice.FocalPlaneResolutionUnit", u"2");
  items.addText("CaptureDevice.Scanner.ModelAndVersion", hostText(info.softwareVersion));
  items.add<std::uint16_t>("DigitalProcess.ScanFrameSequenceNumber", info.frameNumber);
  items.addText("DigitalProcess.History.EditTagArray", u"0");
  addDeviceItems(items, info);
  const std::u16string t2 = timeText();
  items.addText("DigitalProcess.ImageFileChangeDateTime", t2);
  items.addText("DigitalProcess.ImageFileCreationDateTime", t2);
}

void addThumbnailAndInteroperability(Items &items) {
  items.add<std::uint8_t>("ImageContainer.Thumbnail.Orientation", 3);
  items.add<std::uint8_t>("ImageContainer.Thumbnail.YCbCrPositioning", 1);
  items.add<std::vector<std::uint8_t>>("ImageContainer.Interoperability.Version", kInteroperabilityVersion);
  items.addText("ImageContainer.Interoperability.Index", u"R98");
}

void addSideFileGroups(Items &items, const PIImageInfo &info) {
  const std::u16string path = piSideFilePath(info.sideFileName);
  // Without its side file the picture is still saved, with the library's
  // own items; the log says what was lost.
  if (!piReadSideFile(path, items.root())) {
    piLogReturnCode("SaveFile",
                    ("the missing side file " + narrowFromWide(path, '?') + " (its groups are not carried over)").c_str(),
                    0);
    return;
  }
  // The prefix form: a bare group name lists nothing and would lose the
  // side file's capture date and processing items.
  for (const char *group : {"CaptureDevice*", "CaptureConditions*", "SceneContent*", "DigitalProcess*"})
    items.addListed(group);
}

}  // namespace pi_save_exif_jpeg

void piSaveExifJpeg(const PISaveRequest &request, const PIImageInfo *info) {
  namespace here = pi_save_exif_jpeg;
  if (info == nullptr) throw ImaError(13, "No picture record given to the Exif JPEG save", here::kPiSaveExifJpegFile, __LINE__);
  const bool filmScan = info->sourceKind == 1;
  const DroskSmartPtr<ImaMetadataOperation> edits(new ImaMetadataOperation(piSaveSource(request)));
  here::Items items(*edits);
  const std::u16string t1 = here::timeText();
  if (filmScan) {
    here::addFilmScanItems(items, *info, t1);
  } else {
    items.add<std::uint16_t>("DigitalProcess.ImageSourceZN", 3);
    here::addDeviceItems(items, *info);
    items.addText("DigitalProcess.ImageFileChangeDateTime", t1);
  }
  here::addThumbnailAndInteroperability(items);
  if (!filmScan) here::addSideFileGroups(items, *info);
  if (info->enhance != 0) {
    items.add<std::uint16_t>("DigitalProcess.EnhancementPathUtilized", filmScan ? 2 : 4);
    items.addText("DigitalProcess.EnhancementPathVersionNumber", u"4.1");
    items.add<std::uint8_t>("CaptureConditions.CustomRendered", 1);
  }

  const DroskSmartPtr<ImaExifImageSink> sink(new ImaExifImageSink(DroskSmartPtr<ImaTransform>(edits.get()), request.fileName));
  sink->setThumbnailSize(160, 120);
  sink->addMetadataKey("ImageContainer.Interoperability.Index");
  sink->addMetadataKey("ImageContainer.Interoperability.Version");
  sink->setExifVersion(ImaExifSinkCommon::EXIF_V2_2);
  if (filmScan) {
    sink->addMetadataKey("ImageContainer.Thumbnail.Orientation");
    sink->addMetadataKey("ImageContainer.Thumbnail.YCbCrPositioning");
  } else {
    for (const char *key : {"DigitalProcess.EnhancementPathUtilized", "ImageContainer.Thumbnail.Orientation",
                            "ImageContainer.Thumbnail.YCbCrPositioning",
                            "SceneContent.ImageCaptureDateTime.ImageCaptureDateTime",
                            "DigitalProcess.ImageFileCreationDateTime"})
      sink->addMetadataKey(key);
  }
  setAttributeValue<float>(sink.get(), "Xresolution", static_cast<float>(request.resolution));
  sink->setQuality(std::min(request.quality, 100));
  piRenderSink(*sink);
}
