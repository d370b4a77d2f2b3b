/*
 * Sorts a list of attribute indices by name, then copies each name and value into a fresh element
 * in that order, leaving the source untouched.
 */
#include "framework/settings/SortXmlAttributes.h"

#include <algorithm>
#include <vector>

namespace torvel
{
std::unique_ptr<juce::XmlElement> sortXmlAttributes (const juce::XmlElement& element)
{
    std::vector<int> order ((size_t) element.getNumAttributes());

    for (size_t i = 0; i < order.size(); ++i)
        order[i] = (int) i;

    std::sort (order.begin(), order.end(),
               [&element] (int a, int b)
               { return element.getAttributeName (a).compare (element.getAttributeName (b)) < 0; });

    auto sorted = std::make_unique<juce::XmlElement> (element.getTagName());

    // XmlElement keeps attributes in the order they were first set, so this loop fixes the output
    // order.
    for (auto index : order)
        sorted->setAttribute (element.getAttributeName (index), element.getAttributeValue (index));

    return sorted;
}
} // namespace torvel
