#include "orvRenderBuilder.h"

OrvRenderBuilder orvRenderBuilder = {nullptr, nullptr};
