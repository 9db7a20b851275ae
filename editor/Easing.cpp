/*
 * Moves an amount by a fraction of its remaining distance and sets it to the target once within
 * 0.004, so the motion ends.
 */
#include "Easing.h"

#include "Motion.h"

#include <cmath>

namespace reso::ui
{
bool easeToward (float& amount, float target, float rate, bool still)
{
    if (amount == target)
        return false;

    ++dravik::ui::motion::detail::counter();

    if (still)
    {
        amount = target;
        return false;
    }

    amount += (target - amount) * rate;

    if (std::abs (target - amount) < 0.004f)
        amount = target;

    return true;
}
} // namespace reso::ui
