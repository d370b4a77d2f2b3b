#include "framework/xml/BoundedXml.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using torvel::XmlRefusal;

constexpr juce::int64 nodeBudget = 256 * 1024, copyBudget = 16 * 1024 * 1024;

const torvel::XmlBounds bounds {
    16 * 1024 * 1024, 64, 1024, 1024, nodeBudget, copyBudget,
};

juce::String inRoot (const juce::String& content)
{
    return "<root>" + content + "</root>";
}

// `count` copies of `item` in a root.
juce::String repeated (const char* item, int count)
{
    return inRoot (juce::String::repeatedString (item, count));
}
} // namespace

// Each element, attribute and text run costs the parser a node of about a hundred bytes, whatever the text
// spends on it, so a short text of many tiny nodes must be refused for its tree, not its size; and it builds
// an attribute's value one entity at a time, copying the value each time, so a long value of entities must
// be refused for the copying.
TEST (BoundedXml, TextsThatWouldCostTheParserTooMuchAreRefused)
{
    const struct
    {
        const char* what;
        juce::String text;
        XmlRefusal refusal;
    } cases[] = {
        { "elements", repeated ("<a/>", 4000), XmlRefusal::none },
        { "too many elements", repeated ("<a/>", 8000), XmlRefusal::tooLarge },
        { "attributes", repeated ("<a b='' c='' d='' e=''/>", 700), XmlRefusal::none },
        { "too many attributes", repeated ("<a b='' c='' d='' e=''/>", 1400), XmlRefusal::tooLarge },
        { "text runs", repeated ("x<a/>", 1000), XmlRefusal::none },
        { "too many text runs", repeated ("x<a/>", 2000), XmlRefusal::tooLarge },
        { "character blocks", repeated ("<![CDATA[x]]><a/>", 2000), XmlRefusal::tooLarge },
        // Blanks between elements make no node; a run of text with entities and comments makes one.
        { "blanks", inRoot (juce::String::repeatedString (" \r\n\t", 100000) + "<a/>"), XmlRefusal::none },
        { "one long run", inRoot (juce::String::repeatedString ("x &amp; <!-- y --> ", 50000)),
          XmlRefusal::none },
        { "a value of entities", "<a b='" + juce::String::repeatedString ("&lt;", 5000) + "'/>",
          XmlRefusal::none },
        { "a long value of entities", "<a b='" + juce::String::repeatedString ("&lt;", 20000) + "'/>",
          XmlRefusal::tooLarge },
        { "a long value of runs and entities",
          "<a b='" + juce::String::repeatedString ("x&#10;", 20000) + "'/>", XmlRefusal::tooLarge },
        { "a long plain value", "<a b='" + juce::String::repeatedString ("x", 4000000) + "'/>",
          XmlRefusal::none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto refusal = XmlRefusal::notOpened;
        const auto tree = torvel::parseBoundedXml (c.text, bounds, refusal);
        EXPECT_EQ (refusal, c.refusal);
        EXPECT_EQ (tree == nullptr, c.refusal != XmlRefusal::none);
    }
}

// The costs the scan counts must not fall below what the parser takes, or the bound would not hold: a tree
// just within the budget takes no more than the budget and its characters.
TEST (BoundedXml, AcceptedTreesTakeNoMoreThanTheirBudget)
{
    const struct
    {
        const char* what;
        const char* item;
        int fits;
    } shapes[] = {
        { "empty elements", "<a/>", 5400 },
        { "empty attributes", "<a b='' c='' d='' e=''/>", 770 },
        { "short values", "<a b='1' c='22' d='333'/>", 990 },
        { "text runs", "x<a/>", 1200 },
        { "text runs with entities", "&lt;&#x41;<a/>", 1200 },
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.what);
        const auto text = repeated (shape.item, shape.fits);
        auto refusal = XmlRefusal::none;
        const nodewharf::test::HeapPeak peak;
        const auto tree = torvel::parseBoundedXml (text, bounds, refusal);
        ASSERT_NE (tree, nullptr) << "the tree fits its budget";
        EXPECT_LE ((juce::int64) peak.bytes(), nodeBudget + 2 * (juce::int64) text.getNumBytesAsUTF8());
    }
}

// Each tree that goes lets the global name pool drop the names nothing holds, while other threads read and
// hold trees of their own (the preset scanner and the message thread do): their names must stay whole.
TEST (BoundedXml, TreesReadOnSeveralThreadsKeepTheirNames)
{
    constexpr int threads = 4, rounds = 50;
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t)
        readers.emplace_back (
            [t, &wrong]
            {
                for (int round = 0; round < rounds; ++round)
                {
                    const auto name = "t" + juce::String (t) + "r" + juce::String (round);
                    auto refusal = XmlRefusal::none;
                    const auto tree = torvel::parseBoundedXml (
                        "<" + name + " " + name + "a='1'><" + name + "c/></" + name + ">", bounds, refusal);
                    if (tree == nullptr || tree->getTagName() != name
                        || tree->getAttributeName (0) != name + "a"
                        || tree->getChildElement (0)->getTagName() != name + "c")
                        ++wrong;
                }
            });
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ (wrong.load(), 0);
}
