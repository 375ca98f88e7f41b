/*
 * Prints an image item as a heading with its name, then its record.
 */
#include "OrvPortfolioImage.h"

OrvPortfolioImage::~OrvPortfolioImage() = default;

std::ostream &OrvPortfolioImage::print(std::ostream &stream) {
  stream << "#  OrvPortfolioImage: " << getName() << "\n";
  OrvImageData::print(stream, image);
  return stream << "\n";
}
