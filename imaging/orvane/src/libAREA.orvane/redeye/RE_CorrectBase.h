// The part of the red-eye corrector that does not depend on the picture's
// sample type: the bound defect, the window around it, growing the defect
// and the correction stages, all on a 16-bit copy of the window. Only
// cutting the window out of the picture and pasting it back differ between
// 8 and 16-bit pictures (RE_Correct).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "IrisPair.h"
#include "JImage.h"

class RE_Candidate;
class RE_Parameters;
class RE_SkinRegion;

class RE_CorrectBase {
 public:
  RE_CorrectBase() { Clear(); }
  RE_CorrectBase(const RE_CorrectBase &) = delete;
  RE_CorrectBase &operator=(const RE_CorrectBase &) = delete;
  virtual ~RE_CorrectBase() { Free_Images(); }

  // Every binding, the window and the image pointers to 0; nothing freed.
  // The iris results stay: the user sets them for the pair.
  void Clear();
  void Free_Images();

  // 0 when a defect was grown into the candidate; -1 without a window, when
  // the seed lies before the window, or when a mask or grower cannot be
  // set up (the candidate then keeps what it had).
  std::int16_t Grow_Defect();
  // The stages in order; -1 at the first that fails.
  std::int16_t Correct_Defect();
  // The candidate's pixel list from window into picture coordinates.
  void Shift_Defect_Pixels();
  double To_Picture_Scale(double v) const;

  // The stages: 0 done, -1 when an image they need is missing or cannot be
  // made (nothing else is changed then).
  std::int16_t Make_Defect_Mask();
  std::int16_t Recolor_Defect();
  std::int16_t Extend_Mask();
  std::int16_t Recolor_Border();
  std::int16_t Make_Glint_Mask();
  std::int16_t Blend_Defect();
  std::int16_t Regrain_Defect();
  // Pixels of plane p changed, or -1 when a padded copy or the kernel
  // cannot be made.
  std::int32_t Blend_Plane(std::int32_t p);

  // The corrected defect's lines for the log on `out` and its pixel list
  // into "<TmpDirName>/[<pictureName>-]redeye_region_<r>_candidate_<c>_member.list".
  // 0, or -1 when nothing is bound or the list cannot be saved (the lines
  // are written all the same when a defect is bound).
  std::int32_t Print_Summary(std::ostream &out, const char *pictureName) const;

  const RE_Parameters *parameters;
  RE_Candidate *candidate;
  // The skin region the candidate was found in, with its face: the eye
  // distance sizes the window and the correction, the face's skin colour
  // and prescale steer the growing, its numbers and name go into the log
  // and debug files. Not owned and only read.
  const RE_SkinRegion *region;
  // Iris results of the pair the defect belongs to, filled by the user
  // before Locate_Defect (which moves the current eye's circles into the
  // window). A pair as constructed sets no limit.
  IrisPair irisPair;
  std::int16_t windowX, windowY;
  std::int16_t windowWidth, windowHeight;
  JImage16 *windowImage, *recoloredImage, *outputImage;
  JImage8 *defectMask, *extendedMask, *glintMask;

 protected:
  void Bind(std::int32_t width, std::int32_t height, const char *name, RE_Candidate *defect,
            const RE_SkinRegion *skin, const RE_Parameters *set);
  // The window's side and corner from the seed; false when nothing is
  // bound or the detection size is 0.
  bool Place_Window();
  // Takes the freshly cut window (null when it could not be cut) and moves
  // the iris circles into it; 0, or -1 without a window.
  std::int16_t Take_Window(JImage16 *window);
  // A debug or log file: "<TmpDirName>/<picture>-<rest>" or, for a picture
  // without a name, "<TmpDirName>/<rest>"; empty when no folder is set.
  std::string Debug_Path(const std::string &rest) const { return Debug_Path(rest, pictureName); }
  std::string Debug_Path(const std::string &rest, const char *name) const;
  // "<stem>_<region name>_defect_<number>.tif" for a stage's image.
  std::string Stage_Path(const char *stem) const;
  bool Debugging() const;

  std::int32_t pictureWidth, pictureHeight;
  const char *pictureName;
};
