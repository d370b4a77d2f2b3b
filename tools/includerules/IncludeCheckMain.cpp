/*
 * Command-line front end of the include check: it reads the tree, finds the violations and reports
 * them. The exit status is 0 when no include is forbidden, 1 when one is, and 2 when the arguments
 * are wrong or there is nothing to check.
 */
#include "includerules/IncludeRules.h"

#include <iostream>
#include <string>

// Checks the includes of the source tree given as the only argument against the include table; prints each
// forbidden include and fails when there is one.
int main (int argc, char** argv)
{
    using namespace nodewharf::includerules;

    const std::string usage = std::string ("Usage: ") + argv[0]
                              + " SRC_FOLDER\n"
                                "Checks every include of the C++ files below SRC_FOLDER against the include "
                                "table.\n";
    // Left empty unless there is exactly one argument, so --help followed by another argument ends
    // in the usage error below.
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h")
    {
        std::cout << usage;
        return 0;
    }
    if (argc != 2 || argument.empty() || argument[0] == '-')
    {
        if (! argument.empty() && argument[0] == '-')
            std::cerr << "Unknown option " << argument << ".\n\n";
        std::cerr << usage;
        return 2;
    }

    // The directory test comes first because iterating over a missing folder would throw; such a
    // path gives an empty list instead.
    const auto files =
        std::filesystem::is_directory (argv[1]) ? readSourceTree (argv[1]) : std::vector<SourceFile>();
    // Finding nothing is an error, so that a mistyped folder doesn't pass as a clean tree.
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
