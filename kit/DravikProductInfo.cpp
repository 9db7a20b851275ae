/*
 * Sets home first, because the privacy and support links extend it.
 */
#include "DravikProductInfo.h"

#include "MakerSite.h"

namespace dravik::ui
{
DravikProductInfo::Links::Links()
    : home (family::siteAddress()),
      privacy (home + "/privacy"),
      support (home + "/support")
{
}
} // namespace dravik::ui
