// Opens a TIFF, JPEG or BMP file into the host's three 16-bit ROMM planes,
// through the colour profiles the file's own metadata points to; keeps the
// file's metadata as a side file for the save, and on request delivers the
// engine's digital-camera balance of the picture instead.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "CiColorCorrectionOrvane.h"
#include "DroskError.h"
#include "DroskPlatform.h"
#include "DroskTextConversion.h"
#include "ImaAnyImageSource.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaExifImageSource.h"
#include "ImaICCEffectOperation.h"
#include "ImaICCProfile.h"
#include "ImaICCXForm.h"
#include "ImaMemorySourceOperation.h"
#include "ImaRenderContext.h"
#include "ImaResSelectOperation.h"
#include "ImaXformCombineTransform.h"
#include "ImaXformTransform.h"
#include "NIFExif.h"
#include "PIFileExports.h"
#include "PmtAccessor.h"
#include "PmtError.h"
#include "PmtMetadataT.h"
#include "droskFormat.h"
#include "iGetImageFileInfo.h"
#include "imaICCEvaluatePixel16.h"
#include "imaPlanarSamples.h"
#include "imaRenderToBuffer.h"
#include "imaSetResolutionDefaults.h"
#include "piErrorLog.h"
#include "piInterfaceState.h"
#include "piQueryItem.h"
#include "piReturnCode.h"
#include "piSelectInputProfiles.h"
#include "piSideFile.h"
#include "pmtOpenAccessor.h"

namespace pi_file_open_planar {

constexpr const char *kPIFileOpenPlanarFile = "api/PIFileOpenPlanar";
constexpr const char *kContext = "CiColorCorrectionOrvane::iProcessDigital";
constexpr std::size_t kAnsiBaseBytes = 259;
constexpr std::size_t kFileNameUnits = 259;
constexpr std::int32_t kBands = 3;
constexpr std::int32_t kDctIslow = 0;
constexpr std::int32_t kDigitalCamera = 0;
constexpr std::int32_t kRoll = 0;
constexpr std::int32_t kScene = 0;
constexpr std::int32_t kDigitalCapabilities = 0;

// The base folder that does not convert to the ANSI code page.
struct BaseFolderNotConvertible {};

using Node = DroskSmartPtr<ImaTransform>;
using Xform = ConstDroskSmartPtr<ImaICCXForm>;

void requireGood(ImaTransform &node) { imaRequireGoodStatus(node); }

// The file's metadata, less the items that do not belong to the picture
// any more, kept as <base>\exif\<sideFileName>.xml.
void writeSideFile(const std::u16string &fileName, const PIImageInfo *info) {
  const std::string narrowName = narrowFromWide(fileName, '?');
  const ZnSmartPtr<PmtAccessor> accessor = pmtFindMetadata(narrowName.c_str(), PMT_READ);
  if (accessor.isNull()) return;
  // Checked before anything is read, so that no file outside the exif
  // folder is ever written.
  const std::u16string path = piSideFilePath(info != nullptr ? info->sideFileName : nullptr);
  const ZnSmartPtr<PmtMetadata> tree = accessor->readMetadata("");
  if (!tree.isNull()) {
    for (const char *key : {"DigitalProcess.Jpeg", "CaptureDevice.MakerNotes", "ImageContainer.IPTC_NAA",
                            "SceneContent.UserComment"})
      tree->removeMetadata(ptstring<char>(key), 2);
    piWriteSideFile(path, tree);
  }
  accessor->close();
}

// The embedded profile when it is a whole profile of three channels in and
// out; null otherwise.
Xform embeddedTransform(const ZnSmartPtr<PmtMetadata> &node, const std::u16string &fileName,
                        std::vector<std::uint8_t> &bytes, ConstDroskSmartPtr<ImaICCProfile> &profile) {
  const auto *typed = dynamic_cast<PmtMetadataT<std::vector<std::uint8_t>> *>(node.get());
  if (typed == nullptr || typed->mValue.size() < 132) return Xform();
  bytes = typed->mValue;
  // The profile reader takes the size from the header: a header that
  // claims more than the file holds would have it read past the copy.
  const std::uint32_t declared = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                 (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
  if (declared < 132 || declared > bytes.size()) return Xform();
  profile = ConstDroskSmartPtr<ImaICCProfile>(new ImaICCProfile(bytes.data()));
  if (!profile->loaded) return Xform();
  const Xform xform(new ImaICCXForm(profile, 0, 2));
  if (xform->isValid() && xform->numInputChannels() == 3 && xform->numOutputChannels() == 3) return xform;
  const std::string line =
      droskFormat("Embedded profile in/out bands not equal to three: %s\n", narrowFromWide(fileName, '?').c_str());
  drosk_platform::writeStandardOutput(line);
  return Xform();
}

// Whether the embedded profile reaches colours beyond sRGB: one colour of
// the profile connection space, in XYZ (0.44, 0.73, 0.81) a saturated
// blue-green that sRGB and every smaller gamut cannot show, is taken into
// the profile as 12-bit values. A profile that has to clip its red to
// nothing cannot show it either; a wide one (Adobe RGB, ROMM) keeps some.
// `embedded` is the profile's transform of style 0 and type 2.
bool wideGamut(const Xform &embedded) {
  const DroskSmartPtr<ImaICCEffectOperation> probe(new ImaICCEffectOperation(Node(), embedded));
  std::int16_t colour[3] = {14462, 24025, 26487};
  std::int16_t inProfile[3] = {0, 0, 0};
  imaICCEvaluatePixel16(*probe, colour, inProfile, 65535.0, 0.0);
  return inProfile[0] > 0;
}

Node profileNode(const Xform &xform, const char *label) {
  const Node node(new ImaXformTransform(xform));
  node->setLabel(label);
  requireGood(*node);
  return node;
}

Xform namedProfile(const char16_t *name, std::int32_t type) {
  return Xform(new ImaICCXForm(piInterfaceState().configFile(name), 1, type));
}

// Input profile, the optional wide-gamut step and the ROMM output, joined.
Node profileChain(const PIInputProfileChoice &choice, const ConstDroskSmartPtr<ImaICCProfile> &embedded) {
  const Node input = profileNode(choice.useEmbeddedProfile ? Xform(new ImaICCXForm(embedded, 1, 1))
                                                           : namedProfile(u"sRGB.pf", 1),
                                 "ImaXformTransform_spProfileImaIn");
  const Node adobe =
      choice.useAdobeGamut ? profileNode(namedProfile(u"AdobeGamut.pf", 1), "ImaXformTransform_ProfileImaAdobe") : Node();
  const Node output = profileNode(namedProfile(u"Romm.pf", 2), "ImaXformTransform_ProfileImaOut");
  const Node combined(adobe.isNull() ? new ImaXformCombineTransform(input, output)
                                     : new ImaXformCombineTransform(input, adobe, output));
  combined->setLabel("ImaXformCombineTransform_ProfileCombined");
  requireGood(*combined);
  return combined;
}

// The Exif source decodes its picture only whole, while the colour
// conversion asks for strips: the picture is decoded once, and the
// conversion reads the decoded samples.
Node wholePicture(const Node &select, std::int32_t width, std::int32_t height) {
  requireGood(*select);
  const DroskSmartPtr<ImaRectBuffer> whole(
      new ImaRectBuffer(width, height, kBands, BandInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  whole->allocate();
  DroskSmartPtr<ImaRectBuffer> decoded;
  imaRenderToBuffer(decoded, select, whole, 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  return Node(new ImaMemorySourceOperation(decoded));
}

// The one-frame digital-camera roll on the rendered picture. Roll 0 is
// always deleted again; a failed step answers 98 with the host's planes
// untouched.
std::int32_t balance(std::vector<std::int16_t> &picture, std::int16_t *planes, std::int32_t width,
                     std::int32_t height) {
  std::vector<std::int16_t> balanced(picture.size());
  PIPlanarImage image{};
  image.inPlanes = picture.data();
  image.outPlanes = balanced.data();
  image.width = width;
  image.height = height;
  image.rollType = kDigitalCamera;
  CiColorCorrectionOrvane &wrapper = piWrapper();
  if (!wrapper.bStartNewRoll(kRoll, kDigitalCamera)) return kPIDroskError;
  const bool balancedWell = wrapper.bAddScene(kRoll, kScene, &image) &&
                            wrapper.EndRoll(kRoll, kDigitalCapabilities) && wrapper.AnalyzeRoll(kRoll) &&
                            wrapper.bColorSceneBalancePlanar(kRoll, kScene, &image);
  const bool deleted = wrapper.bDeleteRoll(kRoll);
  if (!balancedWell || !deleted) return kPIDroskError;
  std::memcpy(planes, balanced.data(), balanced.size() * sizeof(std::int16_t));
  return kPISuccess;
}

std::int32_t open(std::int16_t *planes, const char16_t *fileName, PIImageInfo *info) {
  std::string ansiBase;
  if (!drosk_platform::narrowFromWide(piInterfaceState().baseFolder, ansiBase) || ansiBase.size() >= kAnsiBaseBytes)
    throw BaseFolderNotConvertible();
  std::u16string name;
  if (fileName == nullptr || !piBoundedText(fileName, kFileNameUnits, name))
    throw ImaError(13, "No file name, or one longer than 259 characters, given to the open", kPIFileOpenPlanarFile,
                   __LINE__);

  ImageFileInfo file;
  const std::int32_t inquiry = iGetImageFileInfo(name.c_str(), file);
  if (inquiry != kPISuccess) throw inquiry;

  Node source;
  const bool jpeg = file.fileType == kPIFileJpeg || file.fileType == kPIFileExifJpeg;
  if (jpeg) {
    const DroskSmartPtr<ImaExifImageSource> exif(new ImaExifImageSource(name, 0, true));
    NIFExifHandle *handle = exif->getExifHandle();
    const int status = NIFEXIF_SetJPEGDCTMethod(handle, kDctIslow);
    if (status != 0)
      throw ImaError(static_cast<std::uint32_t>(status), "The JPEG decoder refused its DCT method",
                     kPIFileOpenPlanarFile, __LINE__);
    source = Node(exif.get());
  } else {
    source = Node(new ImaAnyImageSource(name, true));
  }
  requireGood(*source);

  PIInputProfileFacts facts;
  facts.exifVersion221 = file.exifVersion221;
  std::vector<std::uint8_t> profileBytes;
  ConstDroskSmartPtr<ImaICCProfile> embedded;
  Xform embeddedXform;
  if (file.fileType != kPIFileBmp) {
    writeSideFile(name, info);
    const ZnSmartPtr<PmtMetadata> colorSpace = piQueryItem(*source, "ImageContainer.ColorSpaceInformation");
    const auto *space = dynamic_cast<PmtMetadataT<std::uint16_t> *>(colorSpace.get());
    facts.uncalibrated = space != nullptr && space->mValue == 0xFFFF;
    const ZnSmartPtr<PmtMetadata> index = piQueryItem(*source, "ImageContainer.Interoperability.Index");
    facts.interopR03 = !index.isNull() && index->getValueText().rfind(u"R03", 0) == 0;
    embeddedXform = embeddedTransform(piQueryItem(*source, "DigitalProcess.ICCProfile"), name, profileBytes, embedded);
    facts.embeddedUsable = !embeddedXform.isNull();
  }
  if (!facts.exifVersion221 && facts.embeddedUsable) facts.wideGamut = wideGamut(embeddedXform);
  const Node combined = profileChain(piSelectInputProfiles(facts), embedded);

  const DroskSmartPtr<ImaResSelectOperation> select(new ImaResSelectOperation(source));
  imaSetResolutionDefaults(*select);
  const Node input = jpeg ? wholePicture(Node(select.get()), file.width, file.height) : Node(select.get());
  const DroskSmartPtr<ImaICCEffectOperation> effect(new ImaICCEffectOperation(input, combined));
  effect->setLabel("ImaICCEffectOperation_ProfileFinal");
  effect->outPrecision->setValue(ImaDataType::Short);
  effect->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaROMMColorSpace(0, 4095)));
  requireGood(*effect);

  const ImaDataType type(ImaDataType::Short);
  const bool direct = info == nullptr || info->enhance == 0 || file.enhanced;
  if (direct) {
    // Rendered aside and copied whole, so that a failing render leaves the
    // host's planes as they were.
    imaRenderPlanar(Node(effect.get()), type, file.width, file.height, kBands, planes);
    return kPISuccess;
  }
  std::vector<std::int16_t> picture(static_cast<std::size_t>(file.width) * file.height * kBands);
  imaRenderPlanar(Node(effect.get()), type, file.width, file.height, kBands, picture.data());
  return balance(picture, planes, file.width, file.height);
}

}  // namespace pi_file_open_planar

extern "C" std::int32_t PI_EXPORT PIFileOpenPlanar(std::int16_t *planes, const char16_t *fileName,
                                                   PIImageInfo *info) {
  namespace here = pi_file_open_planar;
  try {
    return here::open(planes, fileName, info);
  } catch (const here::BaseFolderNotConvertible &) {
    piLogReturnCode(here::kContext, "WideCharToMultiByte", 0);
    return kPIBaseFolderNotConvertible;
  } catch (std::int32_t) {
    return piLogUnknownError(here::kContext);
  } catch (const DroskError &error) {
    return piLogDroskError("CiColorCorrectionOrvane::iProcessDigital DroskError", error);
  } catch (PmtError &error) {
    return piLogPmtError("PIFileOpenPlanar", error);
  } catch (const std::bad_alloc &error) {
    piLogReturnCode("CiColorCorrectionOrvane::iProcessDigital bad_alloc", error.what(), kPIOutOfMemory);
    return kPIOutOfMemory;
  } catch (...) {
    return piLogUnknownError(here::kContext);
  }
}
