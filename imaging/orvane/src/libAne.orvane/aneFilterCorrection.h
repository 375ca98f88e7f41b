// How the directional cubic predictor inflates a residual sigma: the true
// sigma behind a measured one, for the correlation threshold d (taken as
// 1000 when not positive), from a table over log10(d). 0 below the table's
// offset.
#pragma once

double aneFilterCorrection(double sigma, double d);
