#pragma once

#include <optional>
#include <string>

namespace dravik
{
// Why the framework may not look its paths up itself, in a few words for people;
// nothing where frameworkLookupsAreSafe() holds.
std::optional<std::string> unsafeLookupReason();
} // namespace dravik
