#include "editor/painting/GlyphDrawing.h"

#include "editor/painting/GlyphFill.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace nodewharf::ui
{
namespace
{
using SoftwareState = SoftwareRendererState;
using SoftwareStack = SoftwareRendererStack;

/** What a glyph's edge table is made from: the glyph, the typeface and its device height and width scale. */
struct GlyphKey
{
    const juce::Typeface* typeface = nullptr;
    int glyph = 0;
    float height = 0.0f, horizontalScale = 1.0f;

    bool operator== (const GlyphKey& o) const noexcept
    {
        return typeface == o.typeface && glyph == o.glyph && height == o.height
               && horizontalScale == o.horizontalScale;
    }
};

struct GlyphKeyHash
{
    size_t operator() (const GlyphKey& k) const noexcept
    {
        uint32_t height = 0, scale = 0;
        std::memcpy (&height, &k.height, sizeof (height));
        std::memcpy (&scale, &k.horizontalScale, sizeof (scale));
        auto h = (size_t) reinterpret_cast<uintptr_t> (k.typeface);
        for (const auto part : { (size_t) (uint32_t) k.glyph, (size_t) height, (size_t) scale })
            h = (h ^ part) * (size_t) 0x100000001b3ull;
        return h;
    }
};

/** The edge tables of the glyphs drawn lately, made as JUCE's glyph cache makes them. Emptied whole when full:
    a zoom change brings a new device height for every label anyway. Deleted with JUCE's other singletons. */
class GlyphEdgeTables : private juce::DeletedAtShutdown
{
public:
    /** Glyphs, and rows of their tables (a row holds a few dozen edges): a few zoom levels of a full canvas's
        labels, at most some tens of megabytes at the largest scale. */
    static constexpr size_t capacity = 8192;
    static constexpr int64_t rowCapacity = 65536;

    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }

    /** Call with `lock()` held. */
    static GlyphEdgeTables& get()
    {
        auto& instance = instancePointer();
        if (instance == nullptr)
            instance = new GlyphEdgeTables();
        return *instance;
    }

    ~GlyphEdgeTables() override { instancePointer() = nullptr; }

    /** Null for a glyph without an outline. */
    const juce::EdgeTable* find (const juce::Typeface::Ptr& typeface, int glyph, float height,
                                 float horizontalScale)
    {
        const GlyphKey key { typeface.get(), glyph, height, horizontalScale };
        const auto found = tables.find (key);
        if (found != tables.end())
            return found->second.edgeTable.get();
        Entry entry { typeface,
                      std::unique_ptr<juce::EdgeTable> (typeface->getEdgeTableForGlyph (
                          glyph, juce::AffineTransform::scale (height * horizontalScale, height), height)) };
        const int64_t entryRows =
            entry.edgeTable != nullptr ? entry.edgeTable->getMaximumBounds().getHeight() : 0;
        if (tables.size() >= capacity || rows + entryRows > rowCapacity)
        {
            tables.clear();
            rows = 0;
        }
        rows += entryRows;
        return tables.emplace (key, std::move (entry)).first->second.edgeTable.get();
    }

private:
    GlyphEdgeTables() = default;

    static GlyphEdgeTables*& instancePointer()
    {
        static GlyphEdgeTables* instance = nullptr;
        return instance;
    }

    struct Entry
    {
        /** Keeps the key's typeface alive. */
        juce::Typeface::Ptr typeface;
        std::unique_ptr<juce::EdgeTable> edgeTable;
    };
    std::unordered_map<GlyphKey, Entry, GlyphKeyHash> tables;
    int64_t rows = 0;
};

/** Passes everything to a software renderer but draws glyphs from `GlyphEdgeTables`, the way the renderer's
    own `drawGlyph` draws them from JUCE's cache. */
class GlyphCachingContext final : public juce::LowLevelGraphicsContext
{
public:
    GlyphCachingContext (juce::LowLevelGraphicsContext& target, SoftwareStack& states)
        : context (target)
        , stack (states)
    {
    }

    // clang-format off
    bool isVectorDevice() const override                                  { return context.isVectorDevice(); }
    void setOrigin (juce::Point<int> o) override                          { context.setOrigin (o); changed(); }
    void addTransform (const juce::AffineTransform& t) override           { context.addTransform (t); changed(); }
    float getPhysicalPixelScaleFactor() override                          { return context.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override         { filler.reset(); return context.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { filler.reset(); return context.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override    { filler.reset(); context.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { filler.reset(); context.clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { filler.reset(); context.clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override    { return context.clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override                   { return context.getClipBounds(); }
    bool isClipEmpty() const override                                     { return context.isClipEmpty(); }
    void saveState() override                                             { context.saveState(); changed(); }
    void restoreState() override                                          { context.restoreState(); changed(); }
    void beginTransparencyLayer (float opacity) override                  { context.beginTransparencyLayer (opacity); changed(); }
    void endTransparencyLayer() override                                  { context.endTransparencyLayer(); changed(); }
    void setFill (const juce::FillType& f) override                       { filler.reset(); context.setFill (f); }
    void setOpacity (float o) override                                    { filler.reset(); context.setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { context.setInterpolationQuality (q); }
    void fillAll() override                                               { context.fillAll(); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override  { context.fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override              { context.fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override      { context.fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { context.fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { context.drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override                   { context.drawLine (l); }
    void setFont (const juce::Font& f) override                           { context.setFont (f); fontChanged = true; }
    const juce::Font& getFont() override                                  { return context.getFont(); }
    // clang-format on

    /** `SoftwareRendererSavedState::drawGlyph` with the same font, position and edge table. */
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        auto& software = *stack;
        if (software.clip == nullptr)
            return;
        const auto& transform = software.transform;
        if (! t.isOnlyTranslation() || transform.isRotated)
        {
            context.drawGlyph (glyph, t);
            return;
        }
        juce::Point<float> pos (t.getTranslationX(), t.getTranslationY());
        if (transform.isOnlyTranslated)
            pos = pos + transform.offset.toFloat();
        else
            pos = transform.transformed (pos);
        if (fontChanged)
            takeFont();
        if (typeface == nullptr)
        {
            context.drawGlyph (glyph, t);
            return;
        }
        if (hinted)
            pos.x = std::floor (pos.x + 0.5f);
        if (const auto* edgeTable = tables.find (typeface, glyph, height, horizontalScale))
        {
            if (! filler)
                filler.emplace (software);
            filler->fill (*edgeTable, pos.x, juce::roundToInt (pos.y));
        }
    }

private:
    /** Another state, transform or clip: the font and the filler are taken afresh. */
    void changed()
    {
        fontChanged = true;
        filler.reset();
    }

    /** The font JUCE's renderer would look the glyph up with: under a scale, the state's font at the device
        height, its width scale replaced when the transform stretches one way more than the other; worked out
        as `Font::setHeight` and `Font::setHorizontalScale` would on a copy of the font, without the copy. */
    void takeFont()
    {
        fontChanged = false;
        const auto& software = *stack;
        const auto& font = software.font;
        const auto& transform = software.transform;
        typeface = font.getTypefacePtr();
        height = font.getHeight();
        horizontalScale = font.getHorizontalScale();
        if (! transform.isOnlyTranslated)
        {
            const auto& m = transform.complexTransform;
            height = juce::jlimit (0.1f, 10000.0f, height * m.mat11);
            const auto xScale = m.mat00 / m.mat11;
            if (std::abs (xScale - 1.0f) > 0.01f)
                horizontalScale = xScale;
        }
        hinted = typeface != nullptr && typeface->isHinted();
    }

    juce::LowLevelGraphicsContext& context;
    /** Its top changes on restoring a state. */
    SoftwareStack& stack;
    GlyphEdgeTables& tables = GlyphEdgeTables::get();
    bool fontChanged = true, hinted = false;
    juce::Typeface::Ptr typeface;
    float height = 0.0f, horizontalScale = 1.0f;
    /** For the state at the top of the stack; none until a glyph is drawn. */
    std::optional<GlyphFiller> filler;
};
} // namespace

void drawGlyphs (juce::Graphics& g, const juce::GlyphArrangement& arrangement)
{
    auto& target = g.getInternalContext();
    auto* stack = softwareRendererStack (target);
    if (stack == nullptr)
    {
        arrangement.draw (g);
        return;
    }
    const std::lock_guard<std::mutex> held (GlyphEdgeTables::lock());
    GlyphCachingContext caching (target, *stack);
    juce::Graphics through (caching);
    arrangement.draw (through);
}
} // namespace nodewharf::ui
