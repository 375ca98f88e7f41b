// The defect records of an analysis's corrections, as the "area" operand
// carries them: one per eye not withdrawn, left before right, correction
// after correction.
#pragma once

#include <vector>

#include "OrvAreaCorrection.h"
#include "OrvAreaDefect.h"

std::vector<OrvAreaDefect> orvAreaDefects(const std::vector<OrvAreaCorrectionPtr> &corrections);
