#ifndef KORVEL_DR_DATE_FRONT_END_H
#define KORVEL_DR_DATE_FRONT_END_H

// Defect type 4: a date imprinted on the picture, found as a band of bright
// characters of one colour and filled from its surroundings.

#include "DRcontext.h"

extern const DRcallbacks DRdateCallbacks;

// Tags of the date settings (the erosion window tags are shared).
constexpr int32_t kDRdateTagDetectMode = 0x5101;
constexpr int32_t kDRdateTagColour = 0x5102;
constexpr int32_t kDRdateTagOrientation = 0x5103;
constexpr int32_t kDRdateTagCharHeight = 0x5104;
constexpr int32_t kDRdateTagStringWidth = 0x5105;
constexpr int32_t kDRdateTagAggression = 0x5106;
constexpr int32_t kDRdateTagDilation = 0x5107;
constexpr int32_t kDRdateTagFixMode = 0x5108;
constexpr int32_t kDRtagErosionWidth = 0xF101;
constexpr int32_t kDRtagErosionHeight = 0xF102;
constexpr int32_t kDRtagErosionQuorum = 0xF103;

#endif
