// The standard analysis image as the portfolio keeps it: unlike a plain
// portfolio image, which only views its maker's samples, this one owns the
// buffer the path made for it and releases it with the item.
#pragma once

#include <string>

#include "OrvPortfolioImage.h"

class OrvAnalysisPortfolioImage : public OrvPortfolioImage {
 public:
  OrvAnalysisPortfolioImage(const std::string &itemName, const OrvImageData &record)
      : OrvPortfolioImage(itemName, record) {}
  ~OrvAnalysisPortfolioImage() override;
};
