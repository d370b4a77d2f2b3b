#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf::ui
{
/** The dark rounded text button of the snapshot and MPE panels: an upper-cased text with an optional icon
    before it and an optional menu arrow; the texts "+" and "-" are drawn as symbols. Message thread. */
class FennickButton : public juce::TextButton
{
public:
    explicit FennickButton (const juce::String& text);

    /** Drawn before the text in the content colour when there is room (a `MenuDrawable` takes that colour). */
    std::unique_ptr<juce::Drawable> icon;
    bool showsMenuArrow = false;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
} // namespace nodewharf::ui
