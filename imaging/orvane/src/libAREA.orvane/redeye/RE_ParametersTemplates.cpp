// The eye templates of the parameter set: kept as one luminance image and
// made on demand, made for every separation and tilt and stored in four
// files, or read back from those files.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "DroskPlatform.h"
#include "RE_Parameters.h"
#include "readWholeFile.h"

namespace re_parameters_templates {

// Most tilts or separations a template set may have: the counts are 16-bit
// members, and every (separation, tilt) holds three images.
constexpr double kMaxCount = 1000.0;

const char *const kSizesFile = "templateSizes.bin";
const char *const kLeftFile = "l_imageData.bin";
const char *const kRightFile = "r_imageData.bin";
const char *const kZoneFile = "z_imageData.bin";

// A zone image of the template's size: 1, 2, 3 for the left, middle and
// right third of its columns.
JImage8 *thirds(std::int32_t width, std::int32_t height) {
  JImage8 *zones = JImage8::create("zones", width, height, 1, 3);
  if (zones == nullptr) return nullptr;
  for (std::int32_t y = 1; y <= height; ++y)
    for (std::int32_t x = 1; x <= width; ++x) {
      const std::int32_t third3 = (x - 1) * 3;  // three times the column's position against the span
      zones->at(x, y) = static_cast<std::uint8_t>(third3 < width - 1 ? 1 : (third3 >= 2 * (width - 1) ? 3 : 2));
    }
  return zones;
}

// The parameters come from a file: a scale, margin or look-around that is
// not a finite number of the image's size is refused before it is rounded.
bool wholeNumber(double v, std::int64_t &out) {
  if (!(std::fabs(v) < 32767.0)) return false;
  out = RE_Round(v);
  return true;
}

// An image of width x height scaled by t, at least one sample each way.
bool scaledSize(std::int32_t width, std::int32_t height, double t, std::int64_t &w, std::int64_t &h) {
  return wholeNumber(width * t, w) && wholeNumber(height * t, h) && w >= 1 && h >= 1;
}

// Whole part of the margin of a w x h template.
bool margin(std::int64_t w, std::int64_t h, double fraction, std::int64_t &k) {
  const double m = std::max(w * fraction, h * fraction);
  if (!(m >= 0.0 && m < 32767.0)) return false;
  k = static_cast<std::int64_t>(m);
  return true;
}

bool put16(drosk_platform::File &file, std::int16_t value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                  static_cast<unsigned char>((value >> 8) & 0xFF)};
  return file.write(bytes, 2) == 2;
}

}  // namespace re_parameters_templates

std::string RE_Parameters::templatePath(const char *name) const {
  return std::string(TemplateDir != nullptr ? TemplateDir : "") + '\\' + name;
}

bool RE_Parameters::countTemplates() {
  namespace rt = re_parameters_templates;
  // Without a step there is one tilt (or separation) only when the range is
  // empty; a step of 0 or less over a range would give no count at all.
  double angles = 1.0;
  if (MaxTilt != 0.0) {
    if (!(TStep > 0.0)) return false;
    angles = std::trunc(MaxTilt / TStep * 2 + 1);
  }
  double separations = 1.0;
  if (nSeparation[2] != nSeparation[1]) {
    if (!(SStep > 0.0)) return false;
    separations = std::trunc((nSeparation[2] - nSeparation[1]) / SStep + 1);
  }
  if (!(angles >= 1.0 && angles <= rt::kMaxCount && separations >= 1.0 && separations <= rt::kMaxCount))
    return false;
  NoAngles = static_cast<std::int16_t>(angles);
  NoSeparations = static_cast<std::int16_t>(separations);
  return true;
}

bool RE_Parameters::allocateTemplateArrays() {
  for (JImage8 ***images : {&leftTemplates, &rightTemplates, &zoneTemplates}) {
    *images = new (std::nothrow) JImage8 *[NoSeparations]();
    if (*images == nullptr) return false;
    for (std::int32_t s = 0; s < NoSeparations; ++s) {
      (*images)[s] = new (std::nothrow) JImage8[NoAngles];
      if ((*images)[s] == nullptr) return false;
    }
  }
  return true;
}

bool RE_Parameters::setPad(std::int32_t width, std::int32_t height, double t) {
  namespace rt = re_parameters_templates;
  std::int64_t w = 0, h = 0, k = 0, look = 0;
  if (!rt::scaledSize(width, height, t, w, h) || !rt::margin(w, h, Margin, k) ||
      !rt::wholeNumber(LookAround * nSeparation[2], look))
    return false;
  const std::int64_t pad = std::max(w / 2, h / 2) + look + k + 1;
  if (pad < INT16_MIN || pad > INT16_MAX) return false;
  Pad = static_cast<std::int16_t>(pad);
  return true;
}

const char *RE_Parameters::prepareTemplates() {
  namespace rt = re_parameters_templates;
  // Templates of an earlier initialisation go while their counts still
  // describe them.
  releaseTemplates();
  if (initLuminanceLut(TemplateMaxValue) != 0) return "Can't initialize the luminance LUT";
  if (Verbose != 0)
    drosk_platform::writeStandardOutput(std::string("\n\n\n TemplateFileName ") +
                                        (TemplateFileName != nullptr ? TemplateFileName : ""));
  std::unique_ptr<JImage16> image(new (std::nothrow) JImage16);
  // The luminance is taken from plane 2: an image without one is no template.
  if (!image || TemplateFileName == nullptr || !image->readTiff(TemplateFileName) || image->planes < 2)
    return "Can't read eye template image from TemplateFileName (-13)";
  TemplateNoPixels = image->width;
  TemplateNoLines = image->height;
  if (MakeTemplates == -1) {
    delete eyeTemplateLuminance;
    eyeTemplateLuminance = luminanceImage(*image);
    if (eyeTemplateLuminance == nullptr) return "Can't create the EyeTemplate luminance image (-21)";
    if (!setPad(image->width, image->height, AimEyeDistance / TemplateEyeDistance * nSeparation[2]))
      return "Can't create the EyeTemplate luminance image (-21)";
    return nullptr;
  }
  if (MakeTemplates == 1) {
    std::unique_ptr<JImage8> luminance(luminanceImage(*image));
    if (!luminance) return "Can't create the template luminance image (-21)";
    std::unique_ptr<JImage8> zones(rt::thirds(luminance->width, luminance->height));
    if (!zones) return "Can't create the zones images (-21)";
    if (Debug != 0 && TmpDirName != nullptr) {
      luminance->writeTiff(drosk_platform::systemPath(std::string(TmpDirName) + "\\template.tif").c_str());
      zones->writeTiff(drosk_platform::systemPath(std::string(TmpDirName) + "\\zone.tif").c_str());
    }
    if (makeTemplates(*luminance, *zones) != 0) return "Can't make template and zone images (-17)";
    return nullptr;
  }
  if (readTemplates() != 0) return "Can't read / create template and zone images";
  return nullptr;
}

std::int32_t RE_Parameters::makeTemplates(const JImage8 &luminance, const JImage8 &zones) {
  namespace rt = re_parameters_templates;
  drosk_platform::File files[4];
  const char *names[4] = {rt::kSizesFile, rt::kLeftFile, rt::kRightFile, rt::kZoneFile};
  for (int i = 0; i < 4; ++i)
    if (!files[i].open(templatePath(names[i]), "wb")) return -1;
  if (!countTemplates()) return -1;
  const auto fail = [this](std::int32_t code) {
    release();
    return code;
  };
  if (!allocateTemplateArrays()) return fail(-2);
  const double toAim = AimEyeDistance / TemplateEyeDistance;
  for (std::int32_t s = 0; s < NoSeparations; ++s) {
    const double t = (s * SStep + nSeparation[1]) * toAim;
    std::int64_t w = 0, h = 0, k = 0;
    if (!rt::scaledSize(luminance.width, luminance.height, t, w, h) || !rt::margin(w, h, Margin, k)) return fail(-1);
    std::unique_ptr<JImage8> scaled(luminance.resize(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)));
    std::unique_ptr<JImage8> scaledZones(resizeZones(zones, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)));
    if (!scaled || !scaledZones) return fail(-2);
    if (s == NoSeparations - 1 && !setPad(luminance.width, luminance.height, t)) return fail(-1);
    for (std::int32_t a = 0; a < NoAngles; ++a) {
      const double angle = (a * TStep - MaxTilt) * 0.017453292519943295;
      const auto m = static_cast<std::int32_t>(k);
      std::unique_ptr<JImage8> left(scaled->pad(-m, m, -m, m, 0));
      std::unique_ptr<JImage8> zone(scaledZones->pad(-m, m, -m, m, 0));
      std::unique_ptr<JImage8> right(scaled->pad(-m, m, -m, m, 0));
      if (!left || !zone || !right) return fail(-2);
      const double cx = left->width / 2;
      const double cy = left->height / 2;
      if (left->rotate(cx, cy, angle) != 0 || rotateZones(*zone, cx, cy, angle) != 0 || right->mirror() != 0 ||
          right->rotate(cx, cy, angle) != 0)
        return fail(-2);
      JImage8 &l = leftTemplates[s][a];
      JImage8 &r = rightTemplates[s][a];
      JImage8 &z = zoneTemplates[s][a];
      l.assign(*left);
      r.assign(*right);
      z.assign(*zone);
      if (!l.isUsable() || !r.isUsable() || !z.isUsable()) return fail(-2);
      const std::size_t bytes = l.totalBytes;
      if (!rt::put16(files[0], l.width) || !rt::put16(files[0], l.height) || files[1].write(l.samples, bytes) != bytes ||
          files[2].write(r.samples, bytes) != bytes || files[3].write(z.samples, bytes) != bytes)
        return fail(-1);
    }
  }
  for (auto &file : files)
    if (!file.flush()) return fail(-1);
  return 0;
}

std::int32_t RE_Parameters::readTemplates() {
  namespace rt = re_parameters_templates;
  std::uint8_t *sizes = nullptr;
  std::size_t sizesLength = 0;
  if (readWholeFile(templatePath(rt::kSizesFile), sizes, sizesLength) != 0) return -1;
  std::unique_ptr<std::uint8_t[]> sizesBlock(sizes);
  const auto fail = [this](std::int32_t code) {
    release();
    return code;
  };
  std::size_t lengths[3] = {0, 0, 0};
  std::uint8_t **blocks[3] = {&leftTemplateData, &rightTemplateData, &zoneTemplateData};
  const char *names[3] = {rt::kLeftFile, rt::kRightFile, rt::kZoneFile};
  for (int i = 0; i < 3; ++i)
    if (const std::int32_t code = readWholeFile(templatePath(names[i]), *blocks[i], lengths[i])) return fail(code);
  if (!countTemplates()) return fail(-1);
  if (!allocateTemplateArrays()) return fail(-2);
  if (!setPad(TemplateNoPixels, TemplateNoLines,
              ((NoSeparations - 1) * SStep + nSeparation[1]) * AimEyeDistance / TemplateEyeDistance))
    return fail(-1);
  std::size_t sizeAt = 0;
  std::size_t dataAt = 0;
  for (std::int32_t s = 0; s < NoSeparations; ++s)
    for (std::int32_t a = 0; a < NoAngles; ++a) {
      if (sizeAt + 4 > sizesLength) return fail(-1);
      const auto w = static_cast<std::int16_t>(sizes[sizeAt] | (sizes[sizeAt + 1] << 8));
      const auto h = static_cast<std::int16_t>(sizes[sizeAt + 2] | (sizes[sizeAt + 3] << 8));
      sizeAt += 4;
      if (w <= 0 || h <= 0) return fail(-1);
      // Files made with other parameters would bind images past their ends.
      const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
      if (dataAt + bytes > lengths[0] || dataAt + bytes > lengths[1] || dataAt + bytes > lengths[2]) return fail(-1);
      leftTemplates[s][a].wrap("left template", leftTemplateData + dataAt, w, h, 1, 255);
      rightTemplates[s][a].wrap("right template", rightTemplateData + dataAt, w, h, 1, 255);
      zoneTemplates[s][a].wrap("zone template", zoneTemplateData + dataAt, w, h, 1, 255);
      dataAt += bytes;
      if (leftTemplates[s][a].status != 0 || rightTemplates[s][a].status != 0 || zoneTemplates[s][a].status != 0)
        return fail(-2);
    }
  return 0;
}
