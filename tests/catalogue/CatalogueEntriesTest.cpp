/*
 * Compares the built-in module catalogue with a JSON file of expected entries, and separately
 * checks the catalogue's own totals and uniqueness. The file is read once and shared by the tests
 * that need it; each of them asserts that reading worked before it touches the entries. An entry
 * is first put into the form of the running edition, then goes through expectEntry(), which hands
 * its ports and parameters on to their own checks. Those checks add non-fatal failures, so one run
 * lists all the differences they meet.
 */
#include "catalogue/Kind.h"
#include "catalogue/ModuleCatalogue.h"
#include "plugin/Edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

using namespace nodewharf;

// The expected entries live in a data file written from the module type descriptions, independently of the
// catalogue code, so that this test checks every field of every entry against a second source.

namespace
{
struct EntryData
{
    juce::var entries;
    /** Why the data could not be read; empty when it was. */
    std::string error;
};

// The first call reads the file and later calls get the same result, including a failure. The
// error is returned as text because the tests have to stop on it themselves: a fatal assertion
// can't be used in a function that returns a value.
const EntryData& entryData()
{
    static const EntryData data = []
    {
        const juce::File file (NODEWHARF_CATALOGUE_ENTRIES_JSON);
        const auto path = file.getFullPathName().toStdString();
        EntryData loaded;
        if (! file.existsAsFile())
        {
            loaded.error = "cannot find the entry data " + path;
            return loaded;
        }

        // Valid JSON isn't enough: with an empty error the callers dereference getArray() without
        // a check of their own, so anything but an array must be turned into an error here.
        const auto parsed = juce::JSON::parse (file.loadFileAsString(), loaded.entries);
        if (parsed.failed())
            loaded.error = path + ": " + parsed.getErrorMessage().toStdString();
        else if (! loaded.entries.isArray())
            loaded.error = path + " holds no JSON array";
        return loaded;
    }();
    return data;
}

/** The entry as this edition holds it: the Audio Output of the effect edition has its own description and
    parameters. */
juce::var inThisEdition (const juce::var& entry)
{
    // An entry without this property gives a void value here, which is no object, so the entry is
    // returned as it stands.
    const auto& edition = entry["effectEdition"];
    if (! isEffectEdition || ! edition.isObject())
        return entry;

    // Copying a juce::var that holds an object shares the object. Without clone(), setting the two
    // properties would change the static entry data for the tests that run later. Ports and the
    // other fields remain those of the common entry.
    auto copy = entry.clone();
    copy.getDynamicObject()->setProperty ("description", edition["description"]);
    copy.getDynamicObject()->setProperty ("parameters", edition["parameters"]);
    return copy;
}

std::string shown (const juce::String& text)
{
    return "\"" + text.toStdString() + "\"";
}

// The shown() overloads must cover each type that FieldCheck compares, since its message calls
// them for both values.
std::string shown (int value)
{
    return std::to_string (value);
}

// A plain string literal passed to shown() would end up here, because a pointer converts to bool
// more readily than to juce::String. Texts are therefore passed as juce::String.
std::string shown (bool value)
{
    return value ? "true" : "false";
}

// Nine significant digits are enough to tell any two different floats apart, so a message can't
// show the same text for unequal values: 0.1f appears as 0.100000001.
std::string shown (float value)
{
    std::ostringstream out;
    out << std::setprecision (9) << value;
    return out.str();
}

// Widening to 64 bits keeps the value positive when the top bit is set. A value of 10 becomes "a",
// is padded and raised to "0000000A", and gets its small "0x" last, giving 0x0000000A.
std::string shown (uint32_t colour)
{
    const auto digits = juce::String::toHexString ((juce::int64) colour).paddedLeft ('0', 8).toUpperCase();
    return "0x" + digits.toStdString();
}

std::string shown (const juce::StringArray& texts)
{
    std::string out = "[";
    for (int i = 0; i < texts.size(); ++i)
        out += (i > 0 ? ", " : "") + shown (texts[i]);
    return out + "]";
}

// Anything that isn't an array counts as an empty list, so a list left out of the data means that
// none is expected. The empty array is static because a reference to it is returned; otherwise the
// reference points into the given value, which must outlive its use.
const juce::Array<juce::var>& arrayOf (const juce::var& list)
{
    static const juce::Array<juce::var> none;
    auto* array = list.getArray();
    return array != nullptr ? *array : none;
}

juce::StringArray textsOf (const juce::var& list)
{
    juce::StringArray texts;
    for (auto& text : arrayOf (list))
        texts.add (text.toString());
    return texts;
}

// A JSON number may be held as an integer or a double; going through double accepts both. The last
// step rounds to float, so 0.1 from the data equals 0.1f in the catalogue and can be compared
// exactly.
float floatOf (const juce::var& number)
{
    return (float) (double) number;
}

// Skips the two characters of the "0x" prefix: "0xFF3366CC" is read as FF3366CC. The 64-bit
// reading has room for a set top bit before the value is cut to 32 bits.
uint32_t colourOf (const juce::var& text)
{
    return (uint32_t) text.toString().substring (2).getHexValue64();
}

/** Reports a differing field with the place it belongs to, so that one message says what changed. */
struct FieldCheck
{
    std::string where;

    // Both values must have the same type T, or the call doesn't compile. That is why callers cast
    // enums and JSON values to int, bool or text first.
    template <typename T>
    void operator() (const char* field, const T& actual, const T& expected) const
    {
        // Needs nothing but == from the type, and reports a NaN on either side as a difference.
        if (! (actual == expected))
            ADD_FAILURE() << where << ": " << field << " is " << shown (actual) << ", expected "
                          << shown (expected);
    }
};

// Ports go by name and parameters by id, because the id of a built-in port is expected to be
// empty.
const juce::String& labelOf (const PortSpec& port)
{
    return port.name;
}

const juce::String& labelOf (const ParameterSpec& spec)
{
    return spec.id;
}

/** A wrong count names what is missing or extra; the common part is still compared field by field. */
template <typename Spec>
void expectCount (const std::string& where, const std::string& what, const std::vector<Spec>& actual,
                  const juce::Array<juce::var>& expected, const char* labelKey)
{
    if (actual.size() == (size_t) expected.size())
        return;

    // At most one of the two loops runs. The labels come from beyond the end of the shorter list:
    // with 3 actual and 5 expected items, those at positions 3 and 4 are named as missing.
    std::string missing, extra;
    for (size_t i = actual.size(); i < (size_t) expected.size(); ++i)
        missing += " " + shown (expected[(int) i][labelKey].toString());
    for (size_t i = (size_t) expected.size(); i < actual.size(); ++i)
        extra += " " + shown (labelOf (actual[i]));

    ADD_FAILURE() << where << ": " << actual.size() << " " << what << ", expected " << expected.size()
                  << (missing.empty() ? "" : "; missing" + missing)
                  << (extra.empty() ? "" : "; extra" + extra);
}

void expectPorts (const std::string& where, const char* what, const std::vector<PortSpec>& actual,
                  const juce::var& expectedList)
{
    const auto& expected = arrayOf (expectedList);
    expectCount (where, std::string (what) + "s", actual, expected, "name");

    // Stops at the shorter list, so a wrong count, already reported, can't lead to reading past an
    // end.
    for (size_t i = 0; i < std::min (actual.size(), (size_t) expected.size()); ++i)
    {
        const auto& want = expected[(int) i];
        // Extends the entry's place by the port, for example: input 0 ("A"). The name is the
        // expected one, so it stays useful when the actual name is wrong.
        const FieldCheck check { where + " " + what + " " + std::to_string (i) + " ("
                                 + shown (want["name"].toString()) + ")" };
        check ("name", actual[i].name, want["name"].toString());
        check ("signal", (int) actual[i].signal, (int) want["signal"]);
        // A property absent from the data reads as 0, which is a real parameter index. A port that
        // modulates nothing therefore needs its -1 written out in the data.
        check ("modulatedParameter", (int) actual[i].modulatedParameter, (int) want["modulatedParameter"]);
        check ("isNote", actual[i].isNote, (bool) want["isNote"]);
        check ("id", actual[i].id, juce::String()); // only external modules name their ports
    }
}

void expectParameters (const std::string& where, const std::vector<ParameterSpec>& actual,
                       const juce::var& expectedList)
{
    const auto& expected = arrayOf (expectedList);
    expectCount (where, "parameters", actual, expected, "id");

    // Parameters are compared by position, not looked up by id, so swapping two of them is
    // reported even if both are otherwise right.
    for (size_t i = 0; i < std::min (actual.size(), (size_t) expected.size()); ++i)
    {
        const auto& want = expected[(int) i];
        const auto& spec = actual[i];
        const FieldCheck check { where + " parameter " + std::to_string (i) + " ("
                                 + shown (want["id"].toString()) + ")" };
        check ("id", spec.id, want["id"].toString());
        check ("name", spec.name, want["name"].toString());
        check ("unit", spec.unit, want["unit"].toString());
        check ("min", spec.min, floatOf (want["min"]));
        check ("max", spec.max, floatOf (want["max"]));
        check ("default", spec.defaultValue, floatOf (want["default"]));
        check ("logarithmic", spec.logarithmic, (bool) want["logarithmic"]);
        check ("stepped", spec.stepped, (bool) want["stepped"]);
        check ("choices", spec.choices, textsOf (want["choices"]));
    }
}

void expectEntry (const std::string& where, const ModuleDescriptor& actual, const juce::var& expected)
{
    const FieldCheck check { where };
    check ("kind", (int) actual.kind, (int) expected["kind"]);
    check ("id", actual.id, expected["id"].toString());
    check ("name", actual.name, expected["name"].toString());
    check ("category", actual.category, expected["category"].toString());
    check ("label", actual.label, expected["label"].toString());
    check ("colour", actual.colour, colourOf (expected["colour"]));

    // The data chooses between two checks: with a "description" the text must match exactly,
    // without one only its form is tested.
    if (! expected["description"].isVoid())
    {
        check ("description", actual.description, expected["description"].toString());
    }
    else
    {
        // Worded freely, in front of a fixed ending when there is one.
        const auto ending = expected["descriptionEnd"].toString();
        // With the ending "Mono.", the text "Adds noise. Mono." leaves "Adds noise." and passes,
        // while "Mono." alone leaves nothing and fails. Without an ending, any text that isn't
        // blank passes.
        const auto ownWords = actual.description.dropLastCharacters (ending.length()).trim();
        if (! actual.description.endsWith (ending) || ownWords.isEmpty())
            ADD_FAILURE() << where << ": description is " << shown (actual.description)
                          << ", expected words of its own"
                          << (ending.isEmpty() ? std::string() : " followed by " + shown (ending));
    }

    expectPorts (where, "input", actual.inputs, expected["inputs"]);
    expectPorts (where, "output", actual.outputs, expected["outputs"]);
    expectParameters (where, actual.parameters, expected["parameters"]);
}

std::string entryName (const juce::var& entry)
{
    return shown (entry["id"].toString()) + " (Kind " + std::to_string ((int) entry["kind"]) + ")";
}
} // namespace

TEST (CatalogueEntries, EveryEntryMatchesTheEntryData)
{
    const auto& data = entryData();
    ASSERT_TRUE (data.error.empty()) << data.error;
    const auto& expected = *data.entries.getArray();
    const auto& list = getModuleCatalogue();

    // Entries are matched by id and their order is checked against the previous entry found, so a missing
    // or misplaced entry is reported once by name instead of shifting every comparison after it.
    std::map<juce::String, size_t> positionOfId;
    // emplace() keeps the first position when an id occurs twice; the repetition itself is
    // reported by EveryTypeOnceInItsCategory.
    for (size_t i = 0; i < list.size(); ++i)
        positionOfId.emplace (list[i].id, i);

    std::set<juce::String> expectedIds;
    const ModuleDescriptor* previous = nullptr;
    for (int i = 0; i < expected.size(); ++i)
    {
        // Held by value: in the effect edition this may be a fresh clone, and it has to live while
        // its lists are compared.
        const auto entry = inThisEdition (expected[i]);
        const auto id = entry["id"].toString();
        const auto where = entryName (entry);
        expectedIds.insert (id);

        const auto found = positionOfId.find (id);
        if (found == positionOfId.end())
        {
            ADD_FAILURE() << where << ": missing from the catalogue (expected at position " << i << ")";
            continue;
        }

        const auto& actual = list[found->second];
        // Both pointers lead into the same list, so comparing addresses compares catalogue
        // positions, and subtracting list.data() gives the index for the message.
        if (previous != nullptr && &actual < previous)
            ADD_FAILURE() << where << ": at catalogue position " << found->second << ", before "
                          << shown (previous->id) << " at " << (previous - list.data())
                          << ", expected after it";
        // Moves on even after a misplaced entry. With A, B, C expected and B, C, A in the
        // catalogue, B is reported for standing before A, but C isn't, since it follows B.
        previous = &actual;

        expectEntry (where, actual, entry);
    }

    // The loop above starts from the expected entries and can't notice an additional one, so this
    // one goes the other way, from the catalogue to the ids gathered there.
    for (size_t i = 0; i < list.size(); ++i)
        if (expectedIds.count (list[i].id) == 0)
            ADD_FAILURE() << "catalogue position " << i << " holds " << shown (list[i].id) << " (Kind "
                          << list[i].kind << "), which is no built-in entry";
}

TEST (CatalogueEntries, EveryTypeOnceInItsCategory)
{
    const auto& list = getModuleCatalogue();
    // The category counts below add up to this 105, so a new module type changes both the total
    // and the count of its category.
    EXPECT_EQ (list.size(), 105u) << "number of catalogue entries";

    std::set<Kind> kinds;
    std::set<juce::String> ids;
    std::map<juce::String, int> perCategory;
    for (auto& d : list)
    {
        // insert() reports in second whether the value was new; false means that an earlier entry
        // already holds it.
        EXPECT_TRUE (kinds.insert (d.kind).second) << "Kind " << d.kind << " is held twice";
        EXPECT_TRUE (ids.insert (d.id).second) << shown (d.id) << " is held twice";
        ++perCategory[d.category];
    }

    const std::map<juce::String, int> expected {
        { "Effects", 24 },   { "Tone", 11 },       { "Signal Tools", 10 }, { "Test Equipment", 10 },
        { "Modulation", 9 }, { "Controllers", 9 }, { "Source", 7 },        { "Mixers", 7 },
        { "Sequencing", 5 }, { "Percussion", 4 },  { "Utilities", 4 },     { "Input", 3 },
        { "Output", 2 },
    };
    // Indexing the map creates a 0 for a category that no entry names, so it is reported as
    // holding 0 entries. The next loop isn't misled by such additions, as they are all expected
    // names.
    for (auto& [category, count] : expected)
        if (perCategory[category] != count)
            ADD_FAILURE() << "category " << shown (category) << " holds " << perCategory[category]
                          << " entries, expected " << count;
    for (auto& [category, count] : perCategory)
        if (expected.count (category) == 0)
            ADD_FAILURE() << count << " entries name the unknown category " << shown (category);
}

// inThisEdition() quietly returns the common form when the data has no effect edition object. This
// test insists on that object in either edition, so its loss shows up in an instrument build too.
TEST (CatalogueEntries, AudioOutputHasTheFormOfThisEdition)
{
    const auto& data = entryData();
    ASSERT_TRUE (data.error.empty()) << data.error;
    const auto& expected = *data.entries.getArray();

    // Iterating a juce::Array yields plain pointers, so end() marks "not found" and must be ruled
    // out before the entry is dereferenced.
    const auto* entry = std::find_if (expected.begin(), expected.end(),
                                      [] (const juce::var& e) { return (int) e["kind"] == kind::output; });
    ASSERT_NE (entry, expected.end());
    ASSERT_TRUE ((*entry)["effectEdition"].isObject()) << "the entry data has no effect edition form";

    const std::string where =
        isEffectEdition ? "Audio Output of the effect edition" : "Audio Output of the instrument edition";
    expectEntry (where, *findModuleDescriptor (kind::output), inThisEdition (*entry));
}
