/*
 * Frees the sample buffer when the portfolio item is destroyed, so the record must not be released
 * elsewhere as well.
 */
#include "OrvAnePortfolioImage.h"

OrvAnePortfolioImage::~OrvAnePortfolioImage() { image.releaseMemory(); }
