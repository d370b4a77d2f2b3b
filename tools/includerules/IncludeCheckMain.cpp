#include "includerules/IncludeRules.h"

#include <iostream>

// Checks the includes of the source tree given as the only argument against the include table; prints each
// forbidden include and fails when there is one.
int main (int argc, char** argv)
{
    using namespace nodewharf::includerules;

    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <src folder>" << std::endl;
        return 2;
    }

    const auto files =
        std::filesystem::is_directory (argv[1]) ? readSourceTree (argv[1]) : std::vector<SourceFile>();
    if (files.empty())
    {
        std::cerr << "No C++ files below " << argv[1] << std::endl;
        return 2;
    }

    const auto violations = findViolations (files, includeRules());
    for (const auto& violation : violations)
        std::cerr << argv[1] << "/" << describe (violation) << std::endl;

    std::cout << files.size() << " files checked, " << violations.size() << " forbidden includes"
              << std::endl;
    return violations.empty() ? 0 : 1;
}
