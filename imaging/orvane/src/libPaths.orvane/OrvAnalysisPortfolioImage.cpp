/*
 * Frees the owned sample buffer when the portfolio item goes.
 */
#include "OrvAnalysisPortfolioImage.h"

OrvAnalysisPortfolioImage::~OrvAnalysisPortfolioImage() { image.releaseMemory(); }
