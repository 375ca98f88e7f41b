// How much nearer a region's verifier input lies to the face prototypes
// than to the others: the distance to the nearest other prototype over the
// distance to the nearest face prototype. The larger, the surer the face.
#pragma once

// dB / dA; an input exactly on a face prototype (dA 0) is as sure as it
// gets and gives the largest finite ratio, or 1 when it also lies on an
// other prototype (dB 0 too); a distance that is not a number gives 0.
double RE_Distance_Ratio(double dA, double dB);
