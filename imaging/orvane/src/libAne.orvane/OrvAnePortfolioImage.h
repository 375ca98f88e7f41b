// A portfolio image that owns its sample buffer: the noise estimation
// leaves its sample and residual images in the scene's portfolio, where
// they outlive the capability that made them; the portfolio's release of
// the item frees the samples.
#pragma once

#include "OrvPortfolioImage.h"

class OrvAnePortfolioImage : public OrvPortfolioImage {
 public:
  // Takes over the record's buffer (made by allocateMemory).
  OrvAnePortfolioImage(const std::string &itemName, const OrvImageData &record)
      : OrvPortfolioImage(itemName, record) {}
  ~OrvAnePortfolioImage() override;
};
