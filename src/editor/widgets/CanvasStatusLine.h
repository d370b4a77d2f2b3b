#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** A short-lived line at the bottom of the canvas for the canvas's status and hint sentences: shown when a
    text arrives, hidden `lifetimeMs` later by the owner's timer. It takes no clicks. Message thread. */
class CanvasStatusLine : public juce::Component
{
public:
    static constexpr double lifetimeMs = 4000.0;
    static constexpr int height = 26, maximumWidth = 640, margin = 12;

    CanvasStatusLine();

    /** Shows `text` from `nowMs` on; an empty text hides the line. */
    void show (const juce::String& text, double nowMs);
    /** Hides the line once its time is over. */
    void hideIfExpired (double nowMs);
    /** Centres the line at the bottom of `canvasBounds` (the owner's coordinates). */
    void place (juce::Rectangle<int> canvasBounds);

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    double shownUntilMs = 0.0;
};
} // namespace nodewharf::ui
