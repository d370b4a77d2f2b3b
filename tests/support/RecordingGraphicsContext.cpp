/*
 * Turns painting calls into a log of entries. The current state holds the transform, clip, fill
 * and font; shapes are brought to device space through that transform and logged by `add`, which
 * stamps the clip on them, while glyphs may instead extend the last text entry. Saving and
 * restoring move whole states on and off a stack, so calls must pair up. Queries read the log
 * afterwards, and the entry pointers they return hold only until something more is logged or the
 * log is cleared.
 */
#include "support/RecordingGraphicsContext.h"

namespace nodewharf::test
{
namespace
{
/** The length a unit of user space takes on the device: JUCE's recommended measure, right for rotations too. */
float scaleOf (const juce::AffineTransform& t)
{
    // The determinant is the factor by which areas grow, so its root is a length: scaling by 2 and
    // 8 gives 16, hence 4, and a pure rotation gives 1. Mirroring makes it negative, hence the
    // absolute value.
    return std::sqrt (std::abs (t.getDeterminant()));
}

// In device units: glyphs whose baselines lie this far apart or further go into separate texts.
constexpr float baselineTolerance = 0.5f;
/** A gap of more than this many spaces starts a new text, even on the same baseline. */
constexpr float widestGapInSpaces = 3.0f;

const char* kindName (RecordingGraphicsContext::Kind kind)
{
    using Kind = RecordingGraphicsContext::Kind;
    switch (kind)
    {
        case Kind::fill:
            return "fill";
        case Kind::image:
            return "image";
        case Kind::text:
            return "text";
        case Kind::clip:
            return "clip";
        case Kind::transform:
            return "transform";
        case Kind::saveState:
            return "save";
        case Kind::restoreState:
            return "restore";
        case Kind::beginLayer:
            return "begin layer";
        case Kind::endLayer:
            return "end layer";
    }
    return "?";
}

juce::String describe (juce::Rectangle<float> r)
{
    return "(" + juce::String (r.getX(), 2) + ", " + juce::String (r.getY(), 2) + ", "
           + juce::String (r.getWidth(), 2) + ", " + juce::String (r.getHeight(), 2) + ")";
}
} // namespace

RecordingGraphicsContext::RecordingGraphicsContext (int width, int height)
{
    state.clip = juce::Rectangle<int> (width, height).toFloat();
}

void RecordingGraphicsContext::clear()
{
    // Only the log goes. The transform, clip, fill, font and saved states stay, so painting can
    // continue where it was.
    log.clear();
    textOpen = false;
}

std::vector<const RecordingGraphicsContext::Entry*> RecordingGraphicsContext::ofKind (Kind kind) const
{
    std::vector<const Entry*> found;
    for (const auto& entry : log)
        if (entry.kind == kind)
            found.push_back (&entry);
    return found;
}

const RecordingGraphicsContext::Entry* RecordingGraphicsContext::findText (const juce::String& text) const
{
    for (const auto& entry : log)
        if (entry.kind == Kind::text && entry.text == text)
            return &entry;
    return nullptr;
}

std::vector<const RecordingGraphicsContext::Entry*> RecordingGraphicsContext::fillsOfColour (
    juce::Colour colour) const
{
    std::vector<const Entry*> found;
    // Gradients are left out explicitly because they are logged as transparent black and would
    // otherwise match a search for that colour.
    for (const auto& entry : log)
        if (entry.kind == Kind::fill && ! entry.gradient && entry.colour == colour)
            found.push_back (&entry);
    return found;
}

juce::Rectangle<float> RecordingGraphicsContext::markedArea() const
{
    juce::Rectangle<float> area;
    for (const auto& entry : log)
        if (entry.kind == Kind::fill || entry.kind == Kind::image || entry.kind == Kind::text)
            if (const auto visible = entry.visibleBounds(); ! visible.isEmpty())
                area = area.isEmpty() ? visible : area.getUnion (visible);
    return area;
}

juce::String RecordingGraphicsContext::describe() const
{
    juce::String text;
    for (const auto& entry : log)
    {
        // The qualifier is needed: inside this method, plain `describe` finds the member and hides
        // the free function.
        text << kindName (entry.kind) << " " << test::describe (entry.bounds);
        if (entry.kind == Kind::fill || entry.kind == Kind::text)
            text << (entry.gradient ? " gradient" : " #" + entry.colour.toDisplayString (true));
        if (entry.kind == Kind::text)
            text << " \"" << entry.text << "\" " << entry.font.getTypefaceName() << " "
                 << entry.font.getTypefaceStyle() << " " << entry.font.getHeight();
        text << "\n";
    }
    return text;
}

std::vector<juce::Rectangle<float>> RecordingGraphicsContext::subPathBounds (const juce::Path& path)
{
    std::vector<juce::Rectangle<float>> pieces;
    juce::Path piece;
    // Ends the piece collected so far. It runs at each new sub-path, where the first call finds
    // nothing to store, and once more after the loop, without which the last piece would be lost.
    // A start point with no line or curve after it yields no rectangle.
    const auto flush = [&]
    {
        if (! piece.isEmpty())
            pieces.push_back (piece.getBounds());
        piece.clear();
    };

    for (juce::Path::Iterator i (path); i.next();)
    {
        using Element = juce::Path::Iterator::PathElementType;
        switch (i.elementType)
        {
            case Element::startNewSubPath:
                flush();
                piece.startNewSubPath (i.x1, i.y1);
                break;
            case Element::lineTo:
                piece.lineTo (i.x1, i.y1);
                break;
            case Element::quadraticTo:
                piece.quadraticTo (i.x1, i.y1, i.x2, i.y2);
                break;
            case Element::cubicTo:
                piece.cubicTo (i.x1, i.y1, i.x2, i.y2, i.x3, i.y3);
                break;
            case Element::closePath:
                piece.closeSubPath();
                break;
        }
    }
    flush();
    return pieces;
}

std::unique_ptr<RecordingGraphicsContext> RecordingGraphicsContext::record (juce::Component& component)
{
    auto context = std::make_unique<RecordingGraphicsContext> (component.getWidth(), component.getHeight());
    {
        juce::Graphics g (*context);
        // The `true` makes JUCE ignore the component's own alpha level; its children's alpha still
        // counts.
        component.paintEntireComponent (g, true);
    }
    return context;
}

// Each new entry is made here, and making one closes the open text, so a glyph drawn after a fill,
// a clip or a saved state starts afresh. The reference points into the vector: callers complete
// the entry at once, before the next `add` can move it.
RecordingGraphicsContext::Entry& RecordingGraphicsContext::add (Kind kind, juce::Rectangle<float> bounds)
{
    textOpen = false;
    Entry entry;
    entry.kind = kind;
    entry.bounds = bounds;
    entry.clip = state.clip;
    entry.transform = state.transform;
    log.push_back (std::move (entry));
    return log.back();
}

// Expects a path already in device coordinates. The clip is recorded beside it, not cut out of it,
// so the outline stays whole.
void RecordingGraphicsContext::addFill (juce::Path devicePath)
{
    auto& entry = add (Kind::fill, devicePath.getBounds());
    entry.path = std::move (devicePath);
    entry.gradient = state.fill.isGradient();
    entry.colour = entry.gradient ? juce::Colour() : currentColour();
}

juce::Colour RecordingGraphicsContext::currentColour() const
{
    // A fill's opacity lives in its colour's alpha (`juce::FillType::setOpacity`).
    return state.fill.colour;
}

void RecordingGraphicsContext::setOrigin (juce::Point<int> origin)
{
    addTransform (juce::AffineTransform::translation ((float) origin.x, (float) origin.y));
}

void RecordingGraphicsContext::addTransform (const juce::AffineTransform& transform)
{
    // The new transform applies first and the earlier ones after it, so it works in the user space
    // of the moment. Translating by (10, 0) under a scale of 2 puts the origin at device x 20, not
    // 10.
    state.transform = transform.followedBy (state.transform);
    const auto origin = juce::Point<float>().transformedBy (state.transform);
    add (Kind::transform, { origin.x, origin.y, 0.0f, 0.0f });
}

float RecordingGraphicsContext::getPhysicalPixelScaleFactor()
{
    return scaleOf (state.transform);
}

void RecordingGraphicsContext::clipTo (juce::Rectangle<float> deviceArea)
{
    // Clipping can only shrink the area; a larger clip comes back through `restoreState` alone.
    // With no overlap the clip becomes empty, which the callers report as false.
    state.clip = state.clip.getIntersection (deviceArea);
    add (Kind::clip, state.clip);
}

bool RecordingGraphicsContext::clipToRectangle (const juce::Rectangle<int>& area)
{
    clipTo (area.toFloat().transformedBy (state.transform));
    return ! state.clip.isEmpty();
}

bool RecordingGraphicsContext::clipToRectangleList (const juce::RectangleList<int>& areas)
{
    // The list is reduced to its bounding box, so gaps count as inside: areas 10 wide at x 0 and x
    // 90 give a clip 100 wide.
    clipTo (areas.getBounds().toFloat().transformedBy (state.transform));
    return ! state.clip.isEmpty();
}

void RecordingGraphicsContext::excludeClipRectangle (const juce::Rectangle<int>&)
{
    // Only an optimisation of the painter; the clip is kept as a rectangle, so it stays as it is.
}

void RecordingGraphicsContext::clipToPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    // Only the path's bounding box is kept: a circular clip still lets its corners through.
    clipTo (path.getBoundsTransformed (transform.followedBy (state.transform)));
}

void RecordingGraphicsContext::clipToImageAlpha (const juce::Image& image,
                                                 const juce::AffineTransform& transform)
{
    clipTo (image.getBounds().toFloat().transformedBy (transform.followedBy (state.transform)));
}

bool RecordingGraphicsContext::clipRegionIntersects (const juce::Rectangle<int>& area)
{
    return area.toFloat().transformedBy (state.transform).intersects (state.clip);
}

juce::Rectangle<int> RecordingGraphicsContext::getClipBounds() const
{
    // The clip is stored in device space but callers expect user space, so it goes back through
    // the inverse. Rounding outwards keeps partly covered units: under a scale of 2, a device
    // width of 5 from 0 becomes 2.5 and is returned as 3.
    return state.clip.transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
}

bool RecordingGraphicsContext::isClipEmpty() const
{
    return state.clip.isEmpty();
}

void RecordingGraphicsContext::saveState()
{
    stack.push_back (state);
    add (Kind::saveState, state.clip);
}

void RecordingGraphicsContext::restoreState()
{
    // A restore without a matching save changes nothing and is not logged.
    if (stack.empty())
        return;
    state = stack.back();
    stack.pop_back();
    // Logged after the state is back, so the entry carries the restored clip.
    add (Kind::restoreState, state.clip);
}

void RecordingGraphicsContext::beginTransparencyLayer (float opacity)
{
    saveState();
    // The layer's opacity is recorded only here, as the alpha of this entry's colour. Marks inside
    // the layer keep their own colours: an opaque red fill in a layer of 0.5 is still logged as
    // opaque red.
    add (Kind::beginLayer, state.clip).colour = juce::Colours::black.withAlpha (opacity);
}

void RecordingGraphicsContext::endTransparencyLayer()
{
    // Logged before the restore, so it carries the layer's clip; a "restore" entry follows it.
    add (Kind::endLayer, state.clip);
    restoreState();
}

void RecordingGraphicsContext::setFill (const juce::FillType& fill)
{
    // Replaces the whole fill, so an opacity set earlier does not carry over.
    state.fill = fill;
}

void RecordingGraphicsContext::setOpacity (float opacity)
{
    state.fill.setOpacity (opacity);
}

// The flag for replacing the existing contents is ignored; such a fill is logged like an ordinary
// one.
void RecordingGraphicsContext::fillRect (const juce::Rectangle<int>& area, bool)
{
    fillRect (area.toFloat());
}

void RecordingGraphicsContext::fillRect (const juce::Rectangle<float>& area)
{
    juce::Path path;
    path.addRectangle (area);
    path.applyTransform (state.transform);
    addFill (std::move (path));
}

void RecordingGraphicsContext::fillRectList (const juce::RectangleList<float>& areas)
{
    // The whole list makes one entry whose bounds span all the areas; `subPathBounds` can split
    // its path again. An empty list still logs a fill, with empty bounds.
    juce::Path path;
    for (const auto& area : areas)
        path.addRectangle (area);
    path.applyTransform (state.transform);
    addFill (std::move (path));
}

void RecordingGraphicsContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    auto devicePath = path;
    devicePath.applyTransform (transform.followedBy (state.transform));
    addFill (std::move (devicePath));
}

void RecordingGraphicsContext::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    const auto full = transform.followedBy (state.transform);
    auto& entry = add (Kind::image, image.getBounds().toFloat().transformedBy (full));
    // `add` stored the context's transform alone; this one includes the image's own placement too.
    entry.transform = full;
}

void RecordingGraphicsContext::drawLine (const juce::Line<float>& line)
{
    juce::Path path;
    // The thickness is one user unit, applied before the transform, so a scale of 2 logs an
    // outline two device units thick.
    path.addLineSegment (line, 1.0f);
    path.applyTransform (state.transform);
    addFill (std::move (path));
}

void RecordingGraphicsContext::setFont (const juce::Font& font)
{
    state.font = font;
}

const juce::Font& RecordingGraphicsContext::getFont()
{
    return state.font;
}

void RecordingGraphicsContext::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    const auto full = transform.followedBy (state.transform);
    const auto origin = juce::Point<float>().transformedBy (full);
    const auto scale = scaleOf (full);
    const auto& font = state.font;
    const auto character = (juce::juce_wchar) glyphNumber;
    const auto advance = font.getStringWidthFloat (juce::String::charToString (character)) * scale;
    const auto space = font.getStringWidthFloat (" ") * scale;
    // The origin lies on the baseline, so the box starts one ascent above it. It is upright even
    // when the text is rotated.
    const juce::Rectangle<float> box (origin.x, origin.y - font.getAscent() * scale, advance,
                                      (font.getAscent() + font.getDescent()) * scale);

    if (textOpen && ! log.empty())
    {
        auto& last = log.back();
        const auto gap = origin.x - textEndX;
        // Colour and font are compared because changing them logs nothing and so leaves the text
        // open. With a space 4 wide, gaps between -4 and 12 join: slight overlaps pass, while a
        // jump back or a distant column starts a new text.
        if (last.font == font && last.colour == currentColour()
            && std::abs (origin.y - textBaseline) < baselineTolerance && gap > -space
            && gap < widestGapInSpaces * space)
        {
            // With that same space of 4, a gap of 3 adds a space and a gap of 1 does not. A gap of
            // 10 still adds just one.
            if (gap > 0.5f * space)
                last.text << " ";
            last.text << juce::String::charToString (character);
            last.bounds = last.bounds.getUnion (box);
            textEndX = origin.x + advance;
            return;
        }
    }

    auto& entry = add (Kind::text, box);
    entry.text = juce::String::charToString (character);
    entry.font = font;
    entry.colour = currentColour();
    entry.transform = full;
    // Set after `add`, which has just cleared it. The end and baseline are what the next glyph is
    // measured against.
    textOpen = true;
    textEndX = origin.x + advance;
    textBaseline = origin.y;
}
} // namespace nodewharf::test
