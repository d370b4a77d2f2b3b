#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace torvel
{
/** A new element with the same tag name whose attributes are those of `element`, in ascending order of name
    (Unicode code points, case-sensitive: "A" < "a" < "b"). Child elements and text are not carried over.
    Any thread; allocates. */
std::unique_ptr<juce::XmlElement> sortXmlAttributes (const juce::XmlElement& element);
} // namespace torvel
