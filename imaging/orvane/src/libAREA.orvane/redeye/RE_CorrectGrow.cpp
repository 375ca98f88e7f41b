// Growing one defect at full resolution in the corrector's window, with the
// retries for a defect that came out smaller than the detector measured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "RE_Candidate.h"
#include "RE_CorrectBase.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_SkinRegion.h"
#include "RE_Trunc32.h"
#include "RE_YHS.h"
#include "TRD_RE_Grow.h"
#include "droskFormat.h"

namespace RE_CorrectGrow_file {

constexpr double kPi = 3.14159265358979323846;

std::int32_t saturate32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// NaN fails the comparison with itself and becomes 0 before it can reach the rounding.
std::int32_t nearest32(double v) {
  if (!(v == v)) return 0;
  return saturate32(RE_Round(v));
}

// The text log of the growing; every write is dropped when it is closed.
class GrowLog {
 public:
  // An empty path or a failed open leaves the file null, and the writes then do nothing. Opening
  // for append lets the entries of successive defects collect in one log.
  explicit GrowLog(const std::string &path) : file(path.empty() ? nullptr : std::fopen(path.c_str(), "a")) {}
  GrowLog(const GrowLog &) = delete;
  GrowLog &operator=(const GrowLog &) = delete;
  ~GrowLog() {
    if (file != nullptr) std::fclose(file);
  }
  template <class... Parts>
  void write(const Parts &...parts) {
    // The fold over the comma operator puts the parts out from left to right.
    if (file != nullptr) (put(parts), ...);
  }

 private:
  void put(const char *text) { std::fputs(text, file); }
  void put(std::int32_t v) { std::fputs(droskFormat("%ld", static_cast<long>(v)).c_str(), file); }
  void put(double v) { std::fputs(droskFormat("%g", v).c_str(), file); }

  std::FILE *file;
};

// A grower set up as the corrector grows: no ratio threshold, the face's
// skin colour as reference. Null when its entries cannot be allocated.
std::unique_ptr<TRD_RE_Grow> makeGrower(JImage16 *window, JImage8 *mask, std::int32_t capacity,
                                        const RE_Parameters &set, const Face &face) {
  auto grower = std::make_unique<TRD_RE_Grow>();
  if (grower->Init(window, mask, capacity, &set) != 0) return nullptr;
  grower->regionMark = 255;
  grower->queuedMark = 128;
  grower->Set_Colour_Limits(set, face.yhs);
  grower->Set_Ratio(set.CorrectGrowRatio);
  grower->noThreshold = 1;
  return grower;
}

}  // namespace RE_CorrectGrow_file

// Makes up to three growths over one shared mask: from the seed, from the same seed with the
// candidate's mean colour, and from a better seed nearby. The retries need Corr_underGrow and a
// first result below the lower limit. The growers stay alive to the end so that the chosen one can
// export its pixels, and the candidate is written after the last early return, which is why a
// failure leaves it as it was.
std::int16_t RE_CorrectBase::Grow_Defect() {
  namespace F = RE_CorrectGrow_file;
  if (candidate == nullptr || region == nullptr || parameters == nullptr || windowImage == nullptr ||
      !windowImage->isUsable() || candidate->detectionImageSize[0] <= 0 || candidate->detectionImageSize[1] <= 0)
    return -1;
  const RE_Parameters &set = *parameters;
  std::unique_ptr<JImage8> mask(JImage8::create("", windowImage->width, windowImage->height, 1, 255));
  if (mask == nullptr) return -1;
  mask->zeroSamples();

  const double scaleX = double(pictureWidth) / candidate->detectionImageSize[0];
  const double scaleY = double(pictureHeight) / candidate->detectionImageSize[1];
  // Scaled to the picture, then moved into the window: seed 100 at scale 4 is picture column 400,
  // and with windowX 340 it becomes window column 61.
  std::int32_t sx = F::nearest32(candidate->seed[0] * scaleX) - windowX + 1;
  std::int32_t sy = F::nearest32(candidate->seed[1] * scaleY) - windowY + 1;
  // A seed past the window's far side would be read outside it just as one
  // before it.
  if (sx - 1 < 0 || sy - 1 < 0 || sx > windowImage->width || sy > windowImage->height) return -1;

  if (Debugging()) windowImage->writeTiff(Stage_Path("correction_before").c_str());

  // The capacity is the area of a square whose side is this reach, so a reach of 30 allows 900
  // entries.
  const double reach = set.nSizeToPupil[2] * region->interEyeDistance * set.SizeToPupil;
  const std::int32_t capacity = RE_Trunc32(reach * reach);
  std::unique_ptr<TRD_RE_Grow> first = F::makeGrower(windowImage, mask.get(), capacity, set, region->face);
  if (first == nullptr) return -1;
  // The retry below passes the candidate's mean colour in the last three arguments; here -1 and
  // zeros stand in that place.
  first->Grow(sx, sy, -1.0, 0.0, 0.0);
  const std::int32_t best = first->Find_Best_Area(pictureName);
  TRD_RE_Grow *chosen = first.get();
  std::int16_t method = 0;

  F::GrowLog log(set.Verbose != 0 ? Debug_Path("re.dat") : std::string());
  std::unique_ptr<TRD_RE_Grow> colour, position;
  if (set.Corr_underGrow != 0) {
    const double p = region->face.prescale;
    // Dividing by the squared prescale brings the detected area to full resolution, and v is half
    // the radius of a circle of that area. A size of 320 at prescale 0.5 gives an expected 1280
    // pixels, a radius of about 20.2 and v = 10. It later serves as the least side of the search
    // box, hence at least 1.
    std::int32_t v = RE_Trunc32(0.5 * std::sqrt(candidate->size / F::kPi / (p * p)));
    if (v == 0) v = 1;
    const std::int32_t expected = RE_Trunc32(candidate->size / (p * p));
    log.write("\nRE_Correct::Grow_Defect()\tRECORRECT:", best, "\tDETECTION:\t", candidate->size, "\tExpected\t",
              expected, "\n");
    // A face that was never measured has prescale 0 and so an expected size
    // at the top of the range; the error margin must not wrap it around.
    const std::int32_t low =
        F::saturate32(std::int64_t(RE_Trunc32(expected * set.Corr_lowGrowRatio)) - set.Corr_growError);
    const std::int32_t high =
        F::saturate32(std::int64_t(RE_Trunc32(expected * set.Corr_highGrowRatio)) + set.Corr_growError);
    // The first growth is held against the lower limit alone; one that came out larger than
    // expected is kept. The retries must meet both limits.
    if (best >= low) {
      log.write("\tOriginal growth method was fine, using it\n");
    } else {
      log.write("\t", "NoRedeyePixels is < lowGrowthLimit (", low,
                "), try growing with mean(L,S,T) pixel...\n");
      // The next grower works on the same mask and must not start on the marks of the first.
      mask->zeroSamples();
      colour = F::makeGrower(windowImage, mask.get(), first->size, set, region->face);
      if (colour == nullptr) return -1;
      colour->Grow(sx, sy, candidate->yhs[0], candidate->yhs[1], candidate->yhs[2]);
      const std::int32_t a = colour->Find_Best_Area(pictureName);
      log.write("\tRETRY: RECORRECT:\t", a, "\tDETECTION:\t", candidate->size, "\tExpected\t", expected, "\n");
      if (a >= low && a <= high) {
        method = 1;
        log.write("\tUsing region grown with average color seed\n");
        chosen = colour.get();
      } else {
        log.write("\tNoRedeyePixels is < lowGrowthLimit (", low, "), or > highGrowthLimit (", high,
                  "), grow again with new seed location\n");
        // The box spans the seed, the red peak and the matched eye; rows
        // scale by the height ratio, columns by the width ratio.
        const std::int32_t columns[3] = {sx, F::nearest32(candidate->peakPosition[0] * scaleX) + 1 - windowX,
                                         F::nearest32(candidate->eye[0] * scaleX) + 1 - windowX};
        const std::int32_t rows[3] = {sy, F::nearest32(candidate->peakPosition[1] * scaleY) + 1 - windowY,
                                      F::nearest32(candidate->eye[1] * scaleY) + 1 - windowY};
        // The margin of one pixel lets the three points themselves be scored below, because the
        // search leaves out the box's outermost rows and columns.
        std::int32_t left = *std::min_element(columns, columns + 3) - 1;
        std::int32_t right = *std::max_element(columns, columns + 3) + 1;
        std::int32_t top = *std::min_element(rows, rows + 3) - 1;
        std::int32_t bottom = *std::max_element(rows, rows + 3) + 1;
        // A box smaller than v is widened evenly about its middle: 4 rows with v = 10 lack 6, so 3
        // are added above and 3 below.
        if (bottom - top + 1 < v) {
          const std::int32_t d = v - (bottom - top + 1);
          top -= d / 2;
          bottom += d / 2;
        }
        if (right - left + 1 < v) {
          const std::int32_t d = v - (right - left + 1);
          left -= d / 2;
          right += d / 2;
        }
        // Cut to the window last, since the margin and the widening may both have gone past its
        // edges and the loops below read every pixel of the box.
        left = std::max(left, 1);
        right = std::min<std::int32_t>(right, windowImage->width);
        top = std::max(top, 1);
        bottom = std::min<std::int32_t>(bottom, windowImage->height);

        // Which pixels of the box have the candidate's colour, within its
        // spread, with the box's corner at the mask's first pixel.
        for (std::int32_t x = left; x <= right; ++x)
          for (std::int32_t y = top; y <= bottom; ++y) {
            const RE_YHS c = RGB_To_YHS(windowImage->at(x, y, 1), windowImage->at(x, y, 2), windowImage->at(x, y, 3),
                                        set.MaxValue);
            // The comparisons are strict, so a candidate with zero spread in one component matches
            // no pixel.
            const bool alike = std::fabs(c.Y - candidate->yhs[0]) < candidate->sigmaYhs[0] &&
                               std::fabs(c.H - candidate->yhs[1]) < candidate->sigmaYhs[1] &&
                               std::fabs(c.S - candidate->yhs[2]) < candidate->sigmaYhs[2];
            mask->at(x - left + 1, y - top + 1) = alike ? 1 : 0;
          }
        std::int32_t bestN = -1, newX = sx, newY = sy;
        double bestDistance = 0.0;
        // Staying one pixel inside the box keeps the 3x3 neighbourhood within the cells just
        // filled. A box less than three pixels wide or high gives no position, and the seed stays.
        for (std::int32_t x = left + 1; x <= right - 1; ++x)
          for (std::int32_t y = top + 1; y <= bottom - 1; ++y) {
            std::int32_t n = 0;
            for (std::int32_t j = -1; j <= 1; ++j)
              for (std::int32_t i = -1; i <= 1; ++i) n += mask->at(x - left + 1 + i, y - top + 1 + j);
            const RE_YHS c = RGB_To_YHS(windowImage->at(x, y, 1), windowImage->at(x, y, 2), windowImage->at(x, y, 3),
                                        set.MaxValue);
            const double dY = c.Y - candidate->yhs[0], dH = c.H - candidate->yhs[1], dS = c.S - candidate->yhs[2];
            const double distance = dY * dY + dH * dH + dS * dS;
            // The pixel with the most alike neighbours wins, itself included, so n runs from 0 to
            // 9; equal counts go to the colour nearest the mean. As bestN starts at -1, the first
            // pixel is taken whatever its distance, and the initial bestDistance is never
            // compared.
            if (n > bestN || (n == bestN && distance < bestDistance)) {
              bestN = n;
              bestDistance = distance;
              newX = x;
              newY = y;
            }
          }
        // When nothing in the box resembles the candidate, the last growth starts from the old
        // seed.
        if (bestN > 0) {
          log.write("\tOrig. LP: \t", sy, "\t", sx, "\n", "NEW . LP: \t", newY, "\t", newX, "\t",
                    std::int32_t(windowImage->at(newX, newY, 1)), "\t", std::int32_t(windowImage->at(newX, newY, 2)),
                    "\t", std::int32_t(windowImage->at(newX, newY, 3)), "\n");
          sx = newX;
          sy = newY;
        }
        // The mask has just served as scratch space for the colour matches, which must not be
        // mistaken for grown pixels.
        mask->zeroSamples();
        position = F::makeGrower(windowImage, mask.get(), colour->size, set, region->face);
        if (position == nullptr) return -1;
        position->Grow(sx, sy, -1.0, 0.0, 0.0);
        log.write("\tRETRY: RECORRECT:\t", a, "\tDETECTION:\t", candidate->size, "\tExpected\t", expected, "\n");
        const std::int32_t b = position->Find_Best_Area(pictureName);
        // The chosen grower is still the first one here, so falling back needs no more than
        // recording the method.
        if (b < low || b > high) {
          method = 3;
          log.write("\tStill over or under, back to original region.\n");
        } else {
          method = 2;
          log.write("\tLast growth retry was okay, using it");
          chosen = position.get();
        }
      }
    }
  }

  // The exported pixels are in window coordinates, as the mask stages expect them;
  // Shift_Defect_Pixels converts them to the picture's.
  chosen->Export_Pixels(candidate->pixelList);
  chosen->regionNumber = region->regionNumber;
  chosen->defectNumber = candidate->number;
  chosen->distanceNorm = set.SizeToPupil * region->interEyeDistance;
  candidate->noRedeyePixels = chosen->Find_Best_Area(pictureName);
  candidate->maxRedeyePixels = chosen->size;
  // 0 is the first growth, 1 the mean colour, 2 the moved seed, and 3 the first growth kept after
  // both retries failed.
  candidate->whichGrowMethod = method;

  if (Debugging()) {
    mask->writeTiff(Stage_Path("correction_grow_mask").c_str());
    const std::string list = std::string("correction_defect_pixels_") + region->face.Region_Name() + "_" +
                             std::to_string(candidate->number) + ".lut";
    candidate->pixelList.Write_Text(Debug_Path(list).c_str());
  }
  return 0;
}
