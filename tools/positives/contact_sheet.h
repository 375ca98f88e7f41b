// A contact sheet: the exported frames of a roll as thumbnails in a grid,
// each named under its picture, with a title above, so that a person can see
// at a glance whether a roll has one look and neutral greys.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "patch_measure.h"

namespace korvel::measure {

struct SheetFrame {
  Picture picture;
  std::string label;
};

// Longer side of a thumbnail and the sheet's margins, in pixels.
inline constexpr int kThumbnailSize = 320;
inline constexpr int kSheetGap = 12;
inline constexpr int kLabelHeight = 22;
inline constexpr int kTitleHeight = 36;

// Each picture shrunk by averaging to at most kThumbnailSize on its longer
// side and placed in reading order, `columns` to a row, on a dark ground.
// An empty list gives a sheet with the title alone.
QImage contact_sheet(const std::vector<SheetFrame> &frames, const std::string &title, int columns);

// The picture shrunk by whole-pixel box averages to at most `size` on its
// longer side, as an 8-bit RGB image.
QImage thumbnail(const Picture &picture, int size);

}  // namespace korvel::measure
