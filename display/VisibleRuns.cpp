/*
 * Walks one curve column by column, gathers its visible stretches into a shared point list cut
 * into runs, and then lowers the floor values to the curve. A smaller y is higher on screen, so
 * curves must be passed front to back with the same floor array.
 */
#include "VisibleRuns.h"

#include <algorithm>

namespace reso::ufuk
{
void visibleRuns(const double* y, double* floor, std::vector<RunPoint>& pts, std::vector<Run>& runs)
{
    pts.clear();
    runs.clear();
    bool open = false;
    bool wasVisible = false;

    const auto close = [&] {
        runs.back().count = (int) pts.size() - runs.back().first;
        open = false;
    };
    const auto openRun = [&] {
        runs.push_back({ (int) pts.size(), 0 });
        open = true;
    };

    for (int i = 0; i < COLUMNS; ++i)
    {
        const bool visible = y[i] < floor[i] - 0.05;
        if (i > 0 && visible != wasVisible)
        {
            // The signed distances place the crossing: e0 = 1 and e1 = -3 give t = 0.25, half a
            // unit right of column i - 1.
            const double e0 = y[i - 1] - floor[i - 1];
            const double e1 = y[i] - floor[i];
            // Within the 0.05 band both ends can lie on one side of the floor;
            // the crossing still belongs between the two columns.
            const double t = e0 == e1 ? 0.5 : std::clamp(e0 / (e0 - e1), 0.0, 1.0);
            const RunPoint p { 12.0 + 2.0 * (i - 1) + 2.0 * t, y[i - 1] + t * (y[i] - y[i - 1]) };
            if (visible)
            {
                openRun();
                pts.push_back(p);
            }
            else if (open)
            {
                pts.push_back(p);
                close();
            }
        }
        if (visible)
        {
            // True only at column 0; later runs were already opened at their crossing.
            if (! open)
                openRun();
            pts.push_back({ 12.0 + 2.0 * i, y[i] });
        }
        wasVisible = visible;
    }
    if (open)
        close();

    // This waits for the end because crossings still read the old floor[i - 1].
    for (int i = 0; i < COLUMNS; ++i)
        floor[i] = std::min(floor[i], y[i]);
}
} // namespace reso::ufuk
