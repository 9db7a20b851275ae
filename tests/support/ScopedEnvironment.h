#pragma once

#include <cstdlib>
#include <limits.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kirne::test
{
// Sets or unsets one variable for the life of the object.
class ScopedVariable
{
public:
    ScopedVariable (const char* variableName, const std::optional<std::string>& value) : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    ~ScopedVariable()
    {
        if (previous.has_value())
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// Makes a folder with a name of raw bytes the current working folder; goes back
// and removes it at the end. The framework never sees the name.
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder (const std::string& path) : folder (path)
    {
        char buffer[PATH_MAX];
        if (::getcwd (buffer, sizeof (buffer)) != nullptr)
            previous = buffer;
        entered = ::mkdir (folder.c_str(), 0755) == 0 && ::chdir (folder.c_str()) == 0;
    }

    ~ScopedWorkingFolder()
    {
        if (! previous.empty() && ::chdir (previous.c_str()) == 0)
            ::rmdir (folder.c_str());
    }

    bool entered = false;

private:
    std::string folder;
    std::string previous;
};
} // namespace kirne::test
