/*
 * Finds red-eye candidates in a picture part that is taken as one whole face. The region's face
 * box, centre, colour and prescale are first derived from the roi itself; the roi is then copied,
 * shrunk to the detection size and padded. A red top-hat, smoothing and peak suppression turn that
 * copy into a peak image, from which Redeye_Candidates picks candidates under two constant masks.
 * Map_Back comes last, because until then positions belong to the padded detection image. No eye
 * pair is sought here.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "RE_Detect.h"
#include "RE_DetectFiles.h"
#include "RE_DetectorImage.h"
#include "RE_FaceView.h"
#include "RE_Parameters.h"
#include "RE_SkinRegion.h"
#include "RE_YHS.h"

namespace RE_DetectInRegion_file {

// The face's colour from one pixel: lightness, hue, saturation and the
// L, S, T axes of the skin selection.
template <class T>
void faceColour(const JImage<T> &roi, Face &face) {
  // Only the centre pixel is sampled, so centerX and centerY must be set beforehand and the image
  // needs three planes.
  const double r = roi.at(face.centerX, face.centerY, 1), g = roi.at(face.centerX, face.centerY, 2),
               b = roi.at(face.centerX, face.centerY, 3);
  const RE_YHS yhs = RGB_To_YHS(r, g, b, roi.maxValue);
  face.yhs[0] = yhs.Y;
  face.yhs[1] = yhs.H;
  face.yhs[2] = yhs.S;
  // Brings samples of any depth to a 0..255 scale; a maximum of 0 gives k = 0 and so three zero
  // axes instead of a division by zero.
  const double k = roi.maxValue > 0 ? 255.0 / roi.maxValue : 0.0;
  // Pure red (255, 0, 0) at maximum 255 gives about 147.2, 180.3 and 104.1; any grey gives 0 on
  // the second and third axes.
  face.lst[0] = k * (r + g + b) / std::sqrt(3.0);
  face.lst[1] = k * (r - b) / std::sqrt(2.0);
  face.lst[2] = k * (r + b - 2.0 * g) / std::sqrt(6.0);
}

}  // namespace RE_DetectInRegion_file

template <class T>
std::int16_t RE_Detect<T>::Detect_In_Region(JImage<T> &roi, RE_SkinRegion &region) {
  namespace f = RE_DetectInRegion_file;
  if (parameters == nullptr || !roi.isUsable() || roi.planes < 3) return -1;
  const RE_Parameters &p = *parameters;
  std::ofstream file;
  RE_Detect_Open_Log(p, roi.name, file, false);
  std::ostream *const log = file.is_open() ? &file : nullptr;

  roi.minValue = 0;
  // An 8-bit sample cannot reach a larger maximum, so 4095 becomes 255 there. faceColour divides
  // by this value, so it has to be set first.
  roi.maxValue = sizeof(T) == 1 ? p.MaxValue % 256 : p.MaxValue;
  roi.levels = roi.maxValue + 1;
  const std::string regionName = region.face.Region_Name();
  RE_Detect_Write_Debug(p, roi.name, "roi_" + regionName + ".tif", roi);

  Face &face = region.face;
  face.left = face.top = 1;
  face.right = roi.width;
  face.bottom = roi.height;
  // Positions count from 1, so a roi one pixel wide, whose half is 0, still gets centre 1; a width
  // of 400 gives 200.
  face.centerX = static_cast<std::int16_t>(std::max(1, roi.width / 2));
  face.centerY = static_cast<std::int16_t>(std::max(1, roi.height / 2));
  f::faceColour(roi, face);
  // The width cancels out: every roi is scaled to AimEyeDistance * FaceWidthEyeDistanceRatio
  // columns. With 50 and 2, a roi 400 wide gets prescale 0.25 and becomes 100 wide.
  face.prescale = p.AimEyeDistance * p.FaceWidthEyeDistanceRatio / roi.width;
  region.interEyeDistance = roi.width / p.FaceWidthEyeDistanceRatio;
  if (log != nullptr) {
    *log << "\n\n";
    region.Print(*log) << "\n";
  }

  const std::int32_t pad = static_cast<std::int32_t>(std::max(roi.width, roi.height) * 0.1);
  const double width = roi.width * face.prescale, height = roi.height * face.prescale;
  // The bilinear resize needs two samples each way.
  if (!(width >= 2.0 && height >= 2.0 && width <= 32000.0 && height <= 32000.0)) return -1;
  const bool fast = p.UseMMX != 0;
  // Works on a 16-bit copy, so resizing and padding leave the caller's samples alone.
  std::unique_ptr<JImage16> detection(roi.template cut<std::int16_t>(1, 1, roi.width, roi.height));
  if (detection == nullptr ||
      RE_Resize_And_Pad(*detection, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), pad,
                        fast) != 0)
    return -1;
  RE_Name(*detection, roi.name);
  RE_Detect_Write_Debug(p, roi.name, "resized_" + regionName + ".tif", *detection);

  std::unique_ptr<JImage16> peaks(RE_Red_Top_Hat(*detection, p));
  if (peaks == nullptr) return -1;
  RE_Binomial_Smooth(*peaks, 1);
  RE_Detect_Write_Debug(p, roi.name, "preprocess_" + regionName + ".tif", *peaks);
  if (RE_Suppress_Peaks(*peaks, p.W_peak, 1) != 0) return -1;
  RE_Detect_Write_Debug(p, roi.name, "peak_" + regionName + ".tif", *peaks);

  // The masks are made after padding and take the padded size, so they share the detection image's
  // coordinates without any offset.
  std::unique_ptr<JImage8> ellipse(JImage8::create("Ellipse Mask", detection->width, detection->height, 1, 255));
  std::unique_ptr<JImage8> skin(JImage8::create("Skin Mask", detection->width, detection->height, 1, 255));
  if (ellipse == nullptr || skin == nullptr) return -1;
  ellipse->fill(255);
  skin->fill(0);

  RE_FaceView view(face);
  std::unique_ptr<JImage8> candidates(Redeye_Candidates(*detection, *skin, *ellipse, *peaks, view, log));
  if (candidates == nullptr) return -1;
  RE_Detect_Write_Debug(p, roi.name, "candidates_" + regionName + ".tif", *candidates);
  // Needs the very pad used for the resize above. The last argument is false because no pair was
  // looked for, so only the candidate list is converted.
  Map_Back(region, pad, roi.width, roi.height, false);
  return 0;
}

template std::int16_t RE_Detect<unsigned char>::Detect_In_Region(JImage<unsigned char> &, RE_SkinRegion &);
template std::int16_t RE_Detect<short>::Detect_In_Region(JImage<short> &, RE_SkinRegion &);
