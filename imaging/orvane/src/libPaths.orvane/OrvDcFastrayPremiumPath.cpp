/*
 * Differs from its base path in nothing but the name answered.
 */
#include "OrvDcFastrayPremiumPath.h"

OrvDcFastrayPremiumPath::~OrvDcFastrayPremiumPath() = default;

std::string OrvDcFastrayPremiumPath::getName() { return "DC-FastrayPremium"; }
