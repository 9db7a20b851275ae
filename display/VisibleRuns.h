#pragma once

#include "UfukGeometry.h"

#include <vector>

namespace reso::ufuk
{
struct RunPoint
{
    double x = 0.0;
    double y = 0.0;
};

// A range of the shared point list.
struct Run
{
    int first = 0;
    int count = 0;
};

// Hidden-line removal against a floor of the highest y drawn so far in front.
// Fills pts and runs with the parts of the curve y (one value per column, at
// x = 12 + 2i) that lie more than 0.05 above the floor, then raises the floor.
void visibleRuns(const double* y, double* floor, std::vector<RunPoint>& pts, std::vector<Run>& runs);
} // namespace reso::ufuk
