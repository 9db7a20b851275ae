/*
 * Checks a default-built product description, whose texts are empty apart from three links built
 * on the site address, and that a copy keeps its own values.
 */
#include "DravikProductInfo.h"
#include "MakerSite.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
TEST (ProductInfo, DefaultsAreEmptyWithSiteLinks)
{
    const DravikProductInfo info;
    const auto site = family::siteAddress();

    EXPECT_TRUE (site.startsWith ("https://"));
    // The links append paths that begin with a slash, so one at the end here would be doubled.
    EXPECT_FALSE (site.endsWith ("/"));

    for (const auto* text : { &info.name, &info.tagline, &info.version, &info.build, &info.format, &info.formats,
                              &info.links.productPage, &info.links.notesPage, &info.links.licences })
        EXPECT_TRUE (text->isEmpty());

    EXPECT_EQ (info.accent.getARGB(), 0u);
    EXPECT_EQ (info.links.home, site);
    EXPECT_EQ (info.links.privacy, site + "/privacy");
    EXPECT_EQ (info.links.support, site + "/support");
}

TEST (ProductInfo, CopiesAreIndependent)
{
    DravikProductInfo info;
    info.name = "KIRNE";
    info.accent = juce::Colour (0xFFFFBE26);
    info.links.licences = "/tmp/Licenses";

    auto copy = info;
    // Changed after the copy was taken, so the copy must still read KIRNE.
    info.name = "changed";
    EXPECT_EQ (copy.name, "KIRNE");
    EXPECT_EQ (copy.accent.getARGB(), 0xFFFFBE26u);
    EXPECT_EQ (copy.links.licences, "/tmp/Licenses");
}
} // namespace
} // namespace dravik::ui
