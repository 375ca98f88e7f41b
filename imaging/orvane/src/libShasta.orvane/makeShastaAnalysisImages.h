// The two small images the Shasta analysis reads, both of the same size,
// over the centre of the frame (rowPortion of its width, colPortion of its
// height): the mean of each square block, and the frame's sample at the
// block's centre. Their smaller side is analysisImageDim blocks. Throws
// IemError.
#pragma once

#include "IemImage.h"
#include "ShastaParams.h"

void makeShastaAnalysisImages(const IemImage &frame, const ShastaParams &params, IemImage &blockAverageOut,
                              IemImage &sampledOut);
