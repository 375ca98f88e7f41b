// A portfolio item that holds an image record; the scene's analysis image
// is the one named "StandardAnalysisImage". The record's buffer is the
// maker's to release.
#pragma once

#include "OrvImageData.h"
#include "OrvPortfolioItem.h"

class OrvPortfolioImage : public OrvPortfolioItem {
 public:
  OrvPortfolioImage(const std::string &itemName, const OrvImageData &record)
      : OrvPortfolioItem(itemName), image(record) {}
  ~OrvPortfolioImage() override;

  std::ostream &print(std::ostream &stream) override;

  OrvImageData image;
};
