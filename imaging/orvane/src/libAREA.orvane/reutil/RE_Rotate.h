// Turning a point (x, y) about the centre (cx, cy) by a radians, in the
// image's own axes (columns to the right, rows downwards).
#pragma once

double Rotate_X(double x, double y, double cx, double cy, double a);
double Rotate_Y(double x, double y, double cx, double cy, double a);
