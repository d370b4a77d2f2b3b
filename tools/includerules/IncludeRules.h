#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nodewharf::includerules
{
/** Paths below src/ ("document/Patch.h"), as globs: "*" stands for any characters but "/", "**" for any
    characters and "{a,b}" for either text. A path is in the set when a glob of `in` matches it and none of
    `except` does. */
struct PathSet
{
    std::vector<std::string> in;
    std::vector<std::string> except;
};

enum class Verdict
{
    allowed,
    forbidden
};

/** One row of the include table: a file in `from` that includes a file in `include` gets `verdict`. */
struct IncludeRule
{
    const char* name;
    PathSet from;
    PathSet include;
    Verdict verdict;
    const char* reason;
};

/** A file of the tree: its path below src/ with "/" between folders, and its text. */
struct SourceFile
{
    std::string path;
    std::string text;
};

/** An include that the first row matching it forbids. */
struct Violation
{
    std::string file;
    /** Counted from 1. */
    int line = 0;
    /** As written between the quotes or angle brackets. */
    std::string include;
    const IncludeRule* rule = nullptr;
};

/** The rows in the order they are tried; the first row whose `from` holds the file and whose `include`
    holds the included file decides, and an include that no row matches is allowed. */
const std::vector<IncludeRule>& includeRules();

/** Every forbidden include of `files`, in file order and then line order. An include is looked up as the
    compiler does: beside the including file when the tree has a file there, else below src/. */
std::vector<Violation> findViolations (const std::vector<SourceFile>& files,
                                       const std::vector<IncludeRule>& rules);

/** "file:line: includes "x": rule name: reason". */
std::string describe (const Violation& violation);

/** The C++ files below `root` (.h, .cpp), with paths relative to `root`, sorted by path. Allocates; reads
    files. */
std::vector<SourceFile> readSourceTree (const std::filesystem::path& root);
} // namespace nodewharf::includerules
