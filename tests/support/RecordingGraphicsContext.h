#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace nodewharf::test
{
/** A graphics context that draws nothing and logs what is drawn, so a painting test can check what is drawn
    where instead of pixels. Every entry is in device coordinates (the context's own, with every origin and
    transform applied) and keeps the clip in force at the time.

    Texts: JUCE hands a context one glyph at a time; consecutive glyphs of one font on one baseline, with
    nothing else drawn between them, make one text entry (a gap wider than half a space reads as a space).
    Its box runs from the first glyph's origin to the last glyph's advance, from the ascent to the descent.
    JUCE's Linux typefaces number glyphs by their character, which is how the text is read back.

    Fills: a stroked path reaches the context as the fill of its outline (JUCE strokes in `juce::Graphics`),
    so strokes are logged as fills of the outline; `subPathBounds` splits it into the pieces that were
    stroked. */
class RecordingGraphicsContext : public juce::LowLevelGraphicsContext
{
public:
    enum class Kind
    {
        fill,
        image,
        text,
        clip,
        transform,
        saveState,
        restoreState,
        beginLayer,
        endLayer
    };

    struct Entry
    {
        Kind kind;
        /** Where the mark lies, unclipped; for a clip entry the new clip; for a transform the new origin. */
        juce::Rectangle<float> bounds;
        /** The clip when the entry was made. */
        juce::Rectangle<float> clip;
        /** Fills: the filled outline. */
        juce::Path path;
        /** Fills and texts: the fill colour with the context's opacity applied; transparent black for a
            gradient. */
        juce::Colour colour;
        bool gradient = false;
        /** Texts: the characters and their font. */
        juce::String text;
        juce::Font font;
        /** Texts, images and transform entries: the transform from user to device coordinates. */
        juce::AffineTransform transform;

        /** The part of `bounds` inside the clip. */
        juce::Rectangle<float> visibleBounds() const { return bounds.getIntersection (clip); }
    };

    /** A context as large as `width` x `height` device pixels, which is also the first clip. */
    RecordingGraphicsContext (int width, int height);

    /** Everything logged so far, in order. */
    const std::vector<Entry>& entries() const noexcept { return log; }
    void clear();

    std::vector<const Entry*> ofKind (Kind kind) const;
    std::vector<const Entry*> texts() const { return ofKind (Kind::text); }
    std::vector<const Entry*> fills() const { return ofKind (Kind::fill); }
    /** The first text entry that reads exactly `text`, or null. */
    const Entry* findText (const juce::String& text) const;
    /** Every fill in exactly this colour. */
    std::vector<const Entry*> fillsOfColour (juce::Colour colour) const;
    /** The union of the visible bounds of every fill, image and text: everything that marked the device. */
    juce::Rectangle<float> markedArea() const;
    /** A readable list of the entries, for failure messages. */
    juce::String describe() const;

    /** The bounds of each closed or open piece of `path`, in order. */
    static std::vector<juce::Rectangle<float>> subPathBounds (const juce::Path& path);

    /** Paints `component` and its children, as a window would, into a new context of its size. */
    static std::unique_ptr<RecordingGraphicsContext> record (juce::Component& component);

    // juce::LowLevelGraphicsContext

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() override;
    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override;
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType&) override;
    void setOpacity (float) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip;
        juce::FillType fill;
        juce::Font font;
    };

    Entry& add (Kind kind, juce::Rectangle<float> bounds);
    void addFill (juce::Path devicePath);
    void clipTo (juce::Rectangle<float> deviceArea);
    juce::Colour currentColour() const;

    State state;
    std::vector<State> stack;
    std::vector<Entry> log;
    /** The device position after the last glyph of the text entry at the end of the log, if any. */
    float textEndX = 0.0f;
    float textBaseline = 0.0f;
    bool textOpen = false;
};
} // namespace nodewharf::test
