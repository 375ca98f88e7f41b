#pragma once

#include <cstdint>

#include "Circle.h"
#include "IemTPlane.h"
#include "IrisGeometry.h"

// Finds, in window coordinates, the circle the thinned edges support best:
// each tested pair of edge pixels proposes the circle through both from
// their positions and directions. About 40 000 pairs are tested however
// many edge pixels there are. With no edge the start circle (radius 1 at
// (0, 0)) and score 0. When seedCheck is set a candidate must hold the seed
// (cx, cy). pairTests, when given, receives the number of pairs tested.
void Find_Iris_Circle(Circle &circle, const IemTPlane<std::int16_t> &directions, const IrisAngleTable &table,
                      std::int32_t rMin, std::int32_t rMax, std::int32_t seedCheck, std::int32_t cx, std::int32_t cy,
                      std::int32_t &score, std::int64_t *pairTests = nullptr);

// Least-squares circle through the edge pixels that support the given one;
// the start circle when fewer than 3 do.
void Refine_Iris_Circle(Circle &refined, const IemTPlane<std::int16_t> &directions, const Circle &circle);
