/*
 * Keeps one patch's tuning settings and moves them to and from XML. Reading builds a fresh
 * settings value and hands it to apply, which validates it before it replaces the current one, so
 * a refused patch changes nothing. Writing works from a locked copy.
 */
#include "assets/TuningState.h"

#include "assets/ScalaTuning.h"

namespace nodewharf
{
namespace
{
// Element and attribute names are stored in patches; never change.
const char* const elementName = "ScalaTuning";

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

juce::String childText (const juce::XmlElement& element, const char* tag)
{
    for (auto* child : element.getChildIterator())
        if (child->getTagName() == tag)
            return child->getAllSubText();
    return {};
}
} // namespace

TuningSettings TuningState::getSettings() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

// The table is built just for its verdict and then discarded. Parsing stays outside the lock so
// readers don't wait for it; with concurrent calls, the last to take the lock wins.
juce::String TuningState::apply (TuningSettings settings)
{
    TuningTable table;
    fillTwelveTetTable (table);
    auto result = buildTuningTable (settings, table);
    if (result.isEmpty())
    {
        const juce::ScopedLock sl (lock);
        // Move assignment swaps the texts, so the old ones are released with the parameter, after
        // the lock is gone.
        current = std::move (settings);
    }
    return result;
}

void TuningState::writeXml (juce::XmlElement& parent) const
{
    // One copy keeps all the values written below from the same moment, even if apply runs
    // meanwhile.
    const auto settings = getSettings();
    auto* element = parent.createNewChildElement (elementName);
    element->setAttribute ("version", "1");
    element->setAttribute ("enabled", settings.enabled ? "1" : "0");
    element->setAttribute ("mtsEsp", settings.mtsEsp ? "1" : "0");
    element->setAttribute ("referenceNote", settings.referenceNote == 1 ? "C" : "A");
    element->setAttribute ("scaleName", settings.scaleName);
    element->setAttribute ("mappingName", settings.mappingName);
    element->createNewChildElement ("Scl")->addTextElement (settings.sclText);
    element->createNewChildElement ("Kbm")->addTextElement (settings.kbmText);
}

juce::String TuningState::readXml (const juce::XmlElement& parent)
{
    TuningSettings settings;
    const auto* element = findChildIgnoringCase (parent, elementName);
    // A patch without the element resets the tuning to the defaults instead of keeping the
    // previous one.
    if (element == nullptr)
        return apply (settings);
    // A missing version reads as 0 and is refused too.
    if (element->getIntAttribute ("version", 0) != 1)
        return "Unsupported tuning state version.";

    settings.enabled = element->getBoolAttribute ("enabled", false);
    settings.mtsEsp = element->getBoolAttribute ("mtsEsp", false);
    settings.referenceNote = element->getStringAttribute ("referenceNote").equalsIgnoreCase ("C") ? 1 : 0;
    settings.scaleName = element->getStringAttribute ("scaleName");
    settings.mappingName = element->getStringAttribute ("mappingName");
    // Unlike the element's own tag, these child tags must match in case. A missing child gives an
    // empty text, which apply refuses when Scala tuning is enabled.
    settings.sclText = childText (*element, "Scl");
    settings.kbmText = childText (*element, "Kbm");
    return apply (std::move (settings));
}
} // namespace nodewharf
