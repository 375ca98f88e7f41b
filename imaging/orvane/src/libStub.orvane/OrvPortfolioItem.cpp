/*
 * Gives the abstract item's virtual destructor its single out-of-line definition.
 */
#include "OrvPortfolioItem.h"

OrvPortfolioItem::~OrvPortfolioItem() = default;
