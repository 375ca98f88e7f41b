// Drops the regions of a label plane (labels 1 .. n) that have fewer than
// percent of the plane's pixels (at least 30), keeps at most the 255
// largest of the rest (the lowest label going first among equal sizes) and
// renumbers them 1, 2, ... in label order; dropped pixels become 0. When no
// region is kept, or n is below 1, the labels stay as they are and the
// result is false; more than 255 labelled regions are then still cut to the
// 255 largest, so that no region number exceeds 255.
#pragma once

#include "IemTPlane.h"

bool FilterSmallRegions(IemTPlane<short> &labels, float percent);
