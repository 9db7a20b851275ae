/*
 * Finds and counts the items of a built Face by exact name or by name ending, scanning them in
 * order, so the first of several equal names wins.
 */
#pragma once

#include "Face.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Finds a built item by name; a missing one fails the test that asked.
inline const reso::chrome::Item& itemNamed (const reso::chrome::Face& face, const std::string& name)
{
    for (const auto& item : face.items)
        if (item.name == name)
            return item;
    // ADD_FAILURE records the failure without leaving the function, so a static default Item gives
    // the caller a reference that stays valid.
    ADD_FAILURE() << "no item named \"" << name << "\"";
    static const reso::chrome::Item missing;
    return missing;
}

inline bool hasItem (const reso::chrome::Face& face, const std::string& name)
{
    for (const auto& item : face.items)
        if (item.name == name)
            return true;
    return false;
}

inline int countNamedWithSuffix (const reso::chrome::Face& face, const std::string& suffix)
{
    int n = 0;
    // The size is compared first, since the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    for (const auto& item : face.items)
        if (item.name.size() >= suffix.size() && item.name.compare (item.name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++n;
    return n;
}
