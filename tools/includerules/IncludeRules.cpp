/*
 * Decides which includes between the folders of a source tree are forbidden. Files are read with
 * paths relative to the root, their include lines are extracted by a plain text scan, and each
 * include is resolved to such a path as well. The pair of including and included path is then
 * looked up in an ordered table of glob rules, where the first match decides. An include that no
 * rule matches is allowed.
 */
#include "includerules/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

namespace nodewharf::includerules
{
namespace
{
// Interface subsystems, their model/ folders of headless code included: what the model uses lives beside its
// users in the model. The plug-in library's panels belong to the hosting subsystem but are interface code.
const std::string interfaceFolders =
    "{editor,kit,canvas,faces,performance,browser,presets,standalone,hosting/panels}";

// The panels are taken out of the model because they count as interface code; otherwise their
// includes of the kit would break the rule model-below-interface.
const PathSet modelCode { { "{catalogue,document,assets,dsp,engine,hosting}/**" }, { "hosting/panels/**" } };
// Built from interfaceFolders, which must stay defined above it: objects in this file are
// initialised in the order of their definitions.
const PathSet interfaceCode { { interfaceFolders + "/**" }, {} };
const PathSet engineCode { { "engine/**" }, {} };

// The window and what it holds: the kit (look-and-feel, widgets, shared painters) sits below them, and the
// canvas, the faces, the browsers and the panels use the kit, never the window.
const PathSet windowCode { { "editor/**" }, {} };
// The standalone folder is not listed, so its files may include the window.
const PathSet windowContents { { "{kit,canvas,faces,performance,browser,presets,hosting/panels}/**" }, {} };

// What an editor needs of the engine: the port the processor hands it, the types the port names and the
// sequence counter that the display exchange's readers check.
const PathSet publicEngineHeaders { { "engine/processor/EditorPort.h", "engine/processor/MacroParameter.h",
                                      "engine/graph/EngineDisplayExchange.h",
                                      "engine/graph/SequenceCounter.h", "engine/graph/EngineMailboxes.h",
                                      "engine/graph/GraphMidiControl.h", "engine/midi/MpeSettings.h",
                                      "engine/midi/RpnState.h" },
                                    {} };

const PathSet processorSource { { "engine/processor/NodewharfAudioProcessor.cpp" }, {} };
const PathSet processorEditor { { "editor/NodewharfAudioProcessorEditor.h" }, {} };
// The standalone program hosts the processor as a plug-in host would: it creates it and saves its state.
const PathSet standaloneHost {
    { "standalone/{TorvelStandalonePluginHolder,StandaloneAutosaver,NodewharfStandaloneApp}.cpp" }, {}
};
const PathSet processorHeader { { "engine/processor/NodewharfAudioProcessor.h" }, {} };

// Matches the whole path, not a part of it. "**" stands for any run of characters, slashes
// included, "*" for a run without a slash, and "{a,b}" for one of its alternatives; any other
// character stands for itself. Each case consumes the front of the glob and recurses on the rest.
// "**" has to be tested before "*", which would otherwise take its first star.
bool globMatches (std::string_view glob, std::string_view path)
{
    if (glob.empty())
        return path.empty();

    if (glob.substr (0, 2) == "**")
    {
        for (size_t start = 0; start <= path.size(); ++start)
            if (globMatches (glob.substr (2), path.substr (start)))
                return true;
        return false;
    }

    if (glob.front() == '*')
    {
        for (size_t start = 0;; ++start)
        {
            if (globMatches (glob.substr (1), path.substr (start)))
                return true;
            if (start == path.size() || path[start] == '/')
                return false;
        }
    }

    // Braces can't be nested, since the first closing brace ends the group. An opening brace
    // without a closing one is an ordinary character.
    if (const auto close = glob.find ('}'); glob.front() == '{' && close != std::string_view::npos)
    {
        const auto rest = glob.substr (close + 1);
        for (size_t begin = 1; begin <= close;)
        {
            const auto end = std::min (glob.find (',', begin), close);
            const auto alternative = std::string (glob.substr (begin, end - begin)) + std::string (rest);
            if (globMatches (alternative, path))
                return true;
            begin = end + 1;
        }
        return false;
    }

    return ! path.empty() && path.front() == glob.front() && globMatches (glob.substr (1), path.substr (1));
}

bool anyMatches (const std::vector<std::string>& globs, const std::string& path)
{
    return std::any_of (globs.begin(), globs.end(),
                        [&] (const std::string& glob) { return globMatches (glob, path); });
}

bool contains (const PathSet& set, const std::string& path)
{
    // An empty except list matches nothing and so excludes nothing.
    return anyMatches (set.in, path) && ! anyMatches (set.except, path);
}

struct Include
{
    int line;
    std::string written;
    bool quoted;
};

// Works line by line without preprocessing, so includes in every branch of a conditional are
// found. Line numbers count from 1.
std::vector<Include> includesOf (const std::string& text)
{
    std::vector<Include> includes;
    std::istringstream lines (text);
    std::string line;
    for (int number = 1; std::getline (lines, line); ++number)
    {
        // "#", "include" and the opening quote or bracket, each after optional blanks.
        const auto afterBlanks = [&line] (size_t from)
        { return std::min (line.find_first_not_of (" \t", from), line.size()); };
        // When only blanks remain, the position is the line's length rather than npos; compare
        // accepts that and finds no match, where npos would throw.
        auto at = afterBlanks (0);
        if (line.compare (at, 1, "#") != 0)
            continue;
        at = afterBlanks (at + 1);
        if (line.compare (at, 7, "include") != 0)
            continue;
        at = afterBlanks (at + 7);
        // This also drops includes named by a macro, and words that merely begin with "include",
        // such as include_next.
        if (at == line.size() || (line[at] != '"' && line[at] != '<'))
            continue;

        const auto quoted = line[at] == '"';
        const auto close = line.find (quoted ? '"' : '>', at + 1);
        if (close != std::string::npos)
            includes.push_back ({ number, line.substr (at + 1, close - at - 1), quoted });
    }
    return includes;
}

std::string normalised (const std::filesystem::path& path)
{
    return path.lexically_normal().generic_string();
}

// A quoted include is tried beside the including file first, but only counts there if the tree has
// that file: "../kit/A.h" in "canvas/B.cpp" becomes "kit/A.h". Otherwise the written path is taken
// as relative to the root, whether or not the file exists.
std::string resolve (const std::string& from, const Include& include, const std::set<std::string>& tree)
{
    if (include.quoted)
    {
        const auto beside = normalised (std::filesystem::path (from).parent_path() / include.written);
        if (tree.count (beside) != 0)
            return beside;
    }
    return normalised (include.written);
}

const IncludeRule* firstMatch (const std::vector<IncludeRule>& rules, const std::string& from,
                               const std::string& included)
{
    for (const auto& rule : rules)
        if (contains (rule.from, from) && contains (rule.include, included))
            return &rule;
    return nullptr;
}
} // namespace

const std::vector<IncludeRule>& includeRules()
{
    // The order matters, as an allowed exception must stand before the wider ban it opens:
    // public-engine-headers would have no effect below engine-internals. The table is static, so
    // the rule pointers kept in violations stay valid.
    static const std::vector<IncludeRule> rules {
        // The one edge from the engine up to the interface.
        { "processor-creates-editor", processorSource, processorEditor, Verdict::allowed,
          "the processor creates its editor in createEditor" },
        { "model-below-interface", modelCode, interfaceCode, Verdict::forbidden,
          "model code never includes interface code, not even a model/ folder; what the model uses lives "
          "beside its users" },
        { "standalone-hosts-processor", standaloneHost, processorHeader, Verdict::allowed,
          "the standalone program creates the processor and saves its state, as a host does" },
        { "public-engine-headers", interfaceCode, publicEngineHeaders, Verdict::allowed,
          "the interface reaches the processor through its port" },
        { "engine-internals", interfaceCode, engineCode, Verdict::forbidden,
          "interface code reaches the engine only through its public headers" },
        { "window-above-contents", windowContents, windowCode, Verdict::forbidden,
          "the canvas, the faces, the browsers and the panels use the kit, never the window" },
    };
    return rules;
}

std::vector<Violation> findViolations (const std::vector<SourceFile>& files,
                                       const std::vector<IncludeRule>& rules)
{
    // All paths are collected before any include is resolved, because a file may include one that
    // comes later in the list.
    std::set<std::string> tree;
    for (const auto& file : files)
        tree.insert (file.path);

    // Each violation points into the rules passed in, so these must outlive the result.
    std::vector<Violation> violations;
    for (const auto& file : files)
        for (const auto& include : includesOf (file.text))
            if (const auto* rule = firstMatch (rules, file.path, resolve (file.path, include, tree));
                rule != nullptr && rule->verdict == Verdict::forbidden)
                violations.push_back ({ file.path, include.line, include.written, rule });
    return violations;
}

std::string describe (const Violation& violation)
{
    // Shows the include as written in the file, not its resolved path.
    return violation.file + ":" + std::to_string (violation.line) + ": includes \"" + violation.include
           + "\": rule " + violation.rule->name + ": " + violation.rule->reason;
}

std::vector<SourceFile> readSourceTree (const std::filesystem::path& root)
{
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root))
    {
        const auto extension = entry.path().extension();
        if (! entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;

        // Read as binary, so line ends stay as stored; a carriage return comes after the closing
        // quote, where the scan ignores it.
        std::ifstream stream (entry.path(), std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        files.push_back ({ entry.path().lexically_relative (root).generic_string(), text.str() });
    }

    // Directory iteration has no specified order; sorting makes the report come out the same on
    // each run.
    std::sort (files.begin(), files.end(),
               [] (const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}
} // namespace nodewharf::includerules
