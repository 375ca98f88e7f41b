// The engine's one clip table of 12-bit samples, from which the balance
// steps cut their shifted tables: made on first use, only read afterwards.
#pragma once

#include "ClipLut.h"

const ClipLut<short> &pathCommonClipLut();
