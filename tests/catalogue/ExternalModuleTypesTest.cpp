/*
 * Checks the rules for naming external module types and the lookup that turns a type id into a
 * built-in or a registered type. Identifiers are tested alone first, then as the provider, type
 * and version of a saved module state. The last test follows one registry from empty to filled to
 * changed, so its steps depend on their order.
 */
#include "catalogue/ExternalModuleTypes.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (ExternalModuleTypes, Identifiers)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool valid;
    };
    // The limit is tested from both sides, 128 and 129. The multi-byte case is far shorter than
    // that, so it is refused for its bytes and not for its length.
    const Case cases[] = {
        { "128 allowed bytes", juce::String::repeatedString ("a", 128), true },
        { "129 bytes", juce::String::repeatedString ("a", 129), false },
        { "every allowed kind of byte", "Az09-._", true },
        { "empty", "", false },
        { "space", "a b", false },
        { "slash", "a/b", false },
        { "multi-byte character", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (isValidModuleIdentifier (c.text), c.valid);
    }
}

TEST (ExternalModuleTypes, Identity)
{
    auto state = [] (const char* provider, const char* typeId, const char* version)
    {
        ExternalModuleState s;
        s.provider = provider;
        s.typeId = typeId;
        s.version = version;
        return s;
    };

    // A type id must start with its provider's id and a point, as "acme.grain" does for "acme".
    EXPECT_TRUE (state ("acme", "acme.grain", "1.0").hasValidIdentity());
    EXPECT_FALSE (state ("acme", "acmegrain", "1.0").hasValidIdentity()) << "no point after the provider";
    EXPECT_FALSE (state ("acme", "other.grain", "1.0").hasValidIdentity());
    EXPECT_FALSE (state ("acme", "acme.grain", "").hasValidIdentity());
    // ".grain" does start with the empty provider and a point, so the provider has to be checked
    // for itself.
    EXPECT_FALSE (state ("", ".grain", "1.0").hasValidIdentity());
    EXPECT_FALSE (state ("wake-filter", "wake-filter", "1.0").hasValidIdentity()) << "a built-in id";
}

TEST (ExternalModuleTypes, ResolveBuiltInAndRegisteredTypes)
{
    ExternalModuleRegistry registry;

    // The id asked for and the id found differ: a built-in type can be reached by more than one
    // id. Such a result has no provider.
    const auto builtIn = resolveModuleType (registry, "eddy-filter");
    ASSERT_NE (builtIn.builtIn, nullptr);
    EXPECT_EQ (builtIn.builtIn->id, "wake-filter");
    EXPECT_EQ (builtIn.provider, nullptr);

    // Asked before anything is registered: an unknown id gives a result with null members, which
    // matches() must accept too, as the check further down shows.
    const auto missing = resolveModuleType (registry, "acme.grain");
    EXPECT_EQ (missing.builtIn, nullptr);
    EXPECT_EQ (missing.provider, nullptr);
    EXPECT_EQ (missing.type, nullptr);

    // "acme" is walked first and has no such type; the later provider sharing the prefix has it.
    registry.addProvider (std::make_shared<ExternalModuleProvider> (
        ExternalModuleProvider { "acme", "1", { { "acme.grain" } } }));
    registry.addProvider (std::make_shared<ExternalModuleProvider> (
        ExternalModuleProvider { "acme.labs", "2.1", { { "acme.labs.fold" }, { "acme.labs.drift" } } }));

    // This id begins with "acme." as well as "acme.labs.", so a search that ended at the first
    // matching prefix would find nothing. The result is kept for the checks to the end of the
    // test.
    auto found = resolveModuleType (registry, "acme.labs.drift");
    ASSERT_NE (found.type, nullptr);
    EXPECT_EQ (found.provider->id, "acme.labs");
    EXPECT_EQ (found.type->id, "acme.labs.drift");

    ExternalModuleState state;
    state.provider = "acme.labs";
    state.typeId = "acme.labs.drift";
    state.version = "2.1";
    EXPECT_TRUE (found.matches (state));
    // Provider and type still agree, so the version alone decides here, and a lower one isn't
    // accepted in place of 2.1.
    state.version = "2.0";
    EXPECT_FALSE (found.matches (state)) << "another version of the pack";
    EXPECT_FALSE (missing.matches (state));

    EXPECT_EQ (resolveModuleType (registry, "ACME.grain").type, nullptr) << "case-sensitive";

    // The result keeps its provider alive after the registry lets go of it.
    registry.addProvider (
        std::make_shared<ExternalModuleProvider> (ExternalModuleProvider { "acme.labs", "3", {} }));
    EXPECT_EQ (found.type->id, "acme.labs.drift");
}
