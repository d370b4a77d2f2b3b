#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

/** Sets environment variables for one test and puts the old values back when it goes. A null value unsets. */
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

    ~ScopedEnvironment()
    {
        for (auto& [name, value] : saved)
            value ? setenv (name.c_str(), value->c_str(), 1) : unsetenv (name.c_str());
    }

    void set (const char* name, const char* value)
    {
        if (saved.count (name) == 0)
        {
            const char* old = std::getenv (name);
            saved[name] = old ? std::optional<std::string> (old) : std::nullopt;
        }
        value ? setenv (name, value, 1) : unsetenv (name);
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};
