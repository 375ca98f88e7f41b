/*
 * Runs the whole red-eye search on one skin region of a picture. The region's part of the skin map
 * and an ellipse made from it are scaled to detection size, and the ellipse's bounding box limits
 * where red peaks are computed. Candidates from those peaks go to RE_Eye, which looks for a pair
 * in the luminance image; a found pair is scored, mapped to picture positions and judged by
 * Decide. The result is 0 when the search ran or had nothing to search, 1 when cancelled or
 * without a skin map, and -1 on failure.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "RE_Detect.h"
#include "RE_DetectFiles.h"
#include "RE_DetectorImage.h"
#include "RE_Eye.h"
#include "RE_FaceView.h"
#include "RE_Parameters.h"
#include "RE_Progress.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"

namespace RE_DetectRegion_file {

// Without a progress object the search cannot be cancelled.
bool cancelled(RE_Progress *progress) { return progress != nullptr && progress->Cancelled(); }

// A detection size the bilinear resize can make (it divides by size - 1)
// and a 16-bit image can hold; 0 when the scaled box gives none.
std::int32_t detectionSize(std::int32_t size, double prescale) {
  const double scaled = size * prescale;
  // The negated test also catches a value that is not a number. 401 * 0.25 = 100.25 passes and is
  // cut to 100.
  if (!(scaled >= 2.0) || scaled > 32000.0) return 0;
  return static_cast<std::int32_t>(scaled);
}

}  // namespace RE_DetectRegion_file

template <class T>
std::int16_t RE_Detect<T>::Detect_Region(const JImage<T> &picture, RE_SkinRegion &region, const RE_Select &selector,
                                         std::ostream *log, RE_Progress *progress) {
  namespace f = RE_DetectRegion_file;
  if (parameters == nullptr) return -1;
  const RE_Parameters &p = *parameters;
  Face &face = region.face;
  const bool fast = p.UseMMX != 0;
  const std::string regionName = face.Region_Name();
  if (log != nullptr) *log << "\n\n\n----------------skin region: " << regionName << std::flush;
  if (p.Verbose != 0) std::fputs(("\nskin region " + std::to_string(region.regionNumber) + "\n").c_str(), stdout);
  // Cleared ahead of the early returns below, so a region abandoned there does not keep an earlier
  // verdict.
  region.isRedeye = 0;

  const std::int32_t bw = face.right - face.left + 1, bh = face.bottom - face.top + 1;
  const std::int32_t W = f::detectionSize(bw, face.prescale), H = f::detectionSize(bh, face.prescale);
  // A face that scales to less than two pixels has no eyes to find.
  if (bw < 1 || bh < 1 || W == 0 || H == 0) return 0;

  const JImage8 *map = p.UseBothMaps != 0 && face.map == 2 ? selector.skinMap2 : selector.skinMap1;
  if (map == nullptr) return 1;
  std::unique_ptr<JImage8> skin(map->template cut<std::uint8_t>(face.left, face.top, bw, bh));
  if (skin == nullptr) return 1;
  // The map's samples are 8 bits wide, so only the low byte of the number can be matched: region
  // 300 is looked up as 44.
  skin->binarise(static_cast<std::uint8_t>(region.regionNumber & 0xFF));
  skin->maxValue = 255;
  skin->levels = 256 - skin->minValue;
  if (f::cancelled(progress)) return 1;

  // The ellipse is built from the skin mask at picture scale, before either is resized; both then
  // get the same W and H so that they stay aligned.
  std::unique_ptr<JImage8> ellipse(face.Ellipse_Mask(*skin));
  if (ellipse == nullptr) return -1;
  std::unique_ptr<JImage8> skinMask(RE_Resize(*skin, W, H, fast));
  std::unique_ptr<JImage8> ellipseMask(RE_Resize(*ellipse, W, H, fast));
  // The picture-scale masks are no longer needed and are released before the larger 16-bit images
  // are made.
  skin.reset();
  ellipse.reset();
  if (skinMask == nullptr || ellipseMask == nullptr) return -1;
  if (f::cancelled(progress)) return 1;

  const RE_Box box = RE_Bounding_Box(*ellipseMask);
  RE_Detect_Write_Debug(p, picture.name, "skin_" + regionName + ".tif", *skinMask);
  RE_Detect_Write_Debug(p, picture.name, "ellipse_" + regionName + ".tif", *ellipseMask);
  if (box.width == 0) return 0;

  // The margin the filters reach beyond a pixel, for odd windows: W_close - 1 and W_open - 1 for
  // the two-step morphology, 1 for the 3 x 3 smoothing and half of W_peak - 1. Windows 3, 7 and 5
  // give 2 + 6 + 1 + 2 = 11, as does (5 + 20 - 3) / 2.
  const std::int32_t w = (p.W_peak + 2 * (p.W_close + p.W_open) - 3) / 2;
  // The masks sit at offset B in the detection image; padding the image by
  // the same B keeps both aligned even when Pad is below the margin.
  const std::int32_t B = std::max<std::int32_t>(p.Pad, w);
  // Mask column box.x lies at box.x + B in the padded image, and w columns of margin start before
  // it. Since box.x >= 1 and B >= w, the start is at least 1: box.x 5, B 16 and w 11 give 10.
  const std::int32_t x0 = box.x + B - w, y0 = box.y + B - w;

  std::unique_ptr<JImage16> detection(picture.template cut<std::int16_t>(face.left, face.top, bw, bh));
  if (detection == nullptr) return -1;
  if (RE_Resize_And_Pad(*detection, W, H, B, fast) != 0) return -1;
  RE_Name(*detection, picture.name);
  // Only the ellipse's box and its margin are filtered, which saves work on the rest of the face;
  // the margin keeps the cut edge from affecting results inside the box.
  std::unique_ptr<JImage16> roi(detection->template cut<std::int16_t>(x0, y0, box.width + 2 * w, box.height + 2 * w));
  if (roi == nullptr) return -1;

  if (f::cancelled(progress)) return 1;
  std::unique_ptr<JImage16> peaks(RE_Red_Top_Hat(*roi, p));
  roi.reset();
  if (peaks == nullptr) return -1;
  RE_Detect_Write_Debug(p, picture.name, "preprocess_" + std::to_string(region.regionNumber) + ".tif", *peaks);
  RE_Binomial_Smooth(*peaks, 1);
  if (RE_Suppress_Peaks(*peaks, p.W_peak, 1) != 0) return -1;

  if (f::cancelled(progress)) return 1;
  RE_FaceView view(face);
  // The peaks cover only the cut-out while the masks are unpadded, so the call is given w, B, x0
  // and y0 to relate both to the detection image.
  std::unique_ptr<JImage8> candidates(
      Redeye_Candidates(*detection, *skinMask, *ellipseMask, *peaks, view, w, B, x0, y0, log));
  if (candidates == nullptr) return -1;

  // Made from the whole padded image, not the cut-out, so candidate positions index it directly.
  std::unique_ptr<JImage8> luminance(p.luminanceImage(*detection));
  if (luminance == nullptr) return -1;
  RE_Detect_Write_Debug(p, picture.name, "resized_" + regionName + ".tif", *detection);
  RE_Detect_Write_Debug(p, picture.name, "peak_" + regionName + ".tif", *peaks);
  RE_Detect_Write_Debug(p, picture.name, "candidates_" + regionName + ".tif", *candidates);
  RE_Detect_Write_Debug(p, picture.name, "luminance_" + regionName + ".tif", *luminance);

  if (f::cancelled(progress)) return 1;
  RE_Eye eye(parameters);
  RE_EyeRegion searched = region.To_Eye_Region();
  const double found = eye.Detect(*luminance, searched, log);
  // Taken back whether or not a pair was found, as the detector worked on a separate region
  // object.
  region.Take_Eye_Region(searched);
  if (found > 0.0) {
    // Order matters: the pair's score is taken over first, then the discriminant is computed,
    // positions are converted with the same B as the padding, and only then does Decide judge the
    // region.
    region.Take_Pair_Score();
    region.Pair_Discriminant();
    Map_Back(region, B, picture.width, picture.height);
    Decide(region);
  }
  return 0;
}

template std::int16_t RE_Detect<unsigned char>::Detect_Region(const JImage<unsigned char> &, RE_SkinRegion &,
                                                              const RE_Select &, std::ostream *, RE_Progress *);
template std::int16_t RE_Detect<short>::Detect_Region(const JImage<short> &, RE_SkinRegion &, const RE_Select &,
                                                      std::ostream *, RE_Progress *);
