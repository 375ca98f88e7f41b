// The check of the dye-fade values that the operation's set-up and its
// kernel both make: code 1 "No error." or 719 with the first rule broken.
#pragma once

#include "ImaDyefadeParams.h"
#include "ImaError.h"

ImaError checkDyefadeParams(const ImaDyefadeParams &params);
