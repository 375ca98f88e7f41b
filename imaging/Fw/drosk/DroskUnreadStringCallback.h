// The callback of a setting whose value no part of the library reads: it
// is registered like the others and does nothing.
#pragma once

#include "DroskEnvCallback.h"

class DroskUnreadStringCallback : public DroskEnvCallback {};
