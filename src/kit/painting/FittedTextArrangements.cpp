/*
 * Returns laid-out text from a process-wide cache, building an arrangement only when no equal
 * request is held. A request becomes a key of its inputs plus the resolved typeface; the map is
 * searched under one mutex, and a miss is laid out and stored before the lock is let go. Caller
 * and cache share each result as const, so an arrangement in use outlives its cache entry.
 */
#include "kit/painting/FittedTextArrangements.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace nodewharf::ui
{
namespace
{
/** Everything `addFittedText` reads. Fonts equal by value may still hold different typefaces (one loaded
    from its data, one found by name), so the typeface is part of the key too. */
struct ArrangementKey
{
    juce::String text;
    juce::Font font;
    // Compared and hashed as an address only, never followed.
    const juce::Typeface* typeface = nullptr;
    juce::Rectangle<int> area;
    int justification = 0, maximumLines = 0;
    float minimumHorizontalScale = 0.0f;

    bool operator== (const ArrangementKey& o) const noexcept
    {
        return typeface == o.typeface && area == o.area && justification == o.justification
               && maximumLines == o.maximumLines && minimumHorizontalScale == o.minimumHorizontalScale
               && font == o.font && text == o.text;
    }
};

struct ArrangementKeyHash
{
    size_t operator() (const ArrangementKey& k) const noexcept
    {
        const auto bitsOf = [] (float f)
        {
            uint32_t bits = 0;
            std::memcpy (&bits, &f, sizeof (bits));
            return (size_t) bits;
        };
        auto h = (size_t) k.text.hashCode64();
        // Each multiplication makes the order of the parts count, so an area at (1, 2) mixes
        // differently from one at (2, 1). Of the font itself only height and horizontal scale go
        // in; fonts that differ in other ways may share a hash and are told apart by `operator==`.
        for (const auto part :
             { (size_t) reinterpret_cast<uintptr_t> (k.typeface), bitsOf (k.font.getHeight()),
               bitsOf (k.font.getHorizontalScale()), (size_t) (uint32_t) k.area.getX(),
               (size_t) (uint32_t) k.area.getY(), (size_t) (uint32_t) k.area.getWidth(),
               (size_t) (uint32_t) k.area.getHeight(), (size_t) k.justification, (size_t) k.maximumLines,
               bitsOf (k.minimumHorizontalScale) })
            h = (h ^ part) * (size_t) 0x100000001b3ull;
        return h;
    }
};

/** Emptied whole when full: labels that are no longer drawn are not worth finding out one by one. Deleted
    with JUCE's other singletons, as its fonts hold typefaces. */
class Arrangements : private juce::DeletedAtShutdown
{
public:
    static constexpr size_t capacity = 8192;

    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }

    /** Call with `lock()` held. */
    static Arrangements& get()
    {
        auto& instance = instancePointer();
        if (instance == nullptr)
            instance = new Arrangements();
        return *instance;
    }

    // Clearing the pointer lets a later `get()` build a new instance instead of returning a
    // deleted one.
    ~Arrangements() override { instancePointer() = nullptr; }

    std::unordered_map<ArrangementKey, std::shared_ptr<const juce::GlyphArrangement>, ArrangementKeyHash> map;

private:
    Arrangements() = default;

    static Arrangements*& instancePointer()
    {
        static Arrangements* instance = nullptr;
        return instance;
    }
};
} // namespace

std::shared_ptr<const juce::GlyphArrangement> fittedTextArrangement (
    const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
    juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    ArrangementKey key { text,
                         font,
                         font.getTypefacePtr().get(),
                         area,
                         justification.getFlags(),
                         maximumLines,
                         minimumHorizontalScale };
    // Held until return, as `get()` and the map both need it. The mutex is not recursive, so
    // nothing called below may come back into this function on the same thread.
    const std::lock_guard<std::mutex> held (Arrangements::lock());
    auto& map = Arrangements::get().map;
    const auto found = map.find (key);
    if (found != map.end())
        return found->second;

    auto arrangement = std::make_shared<juce::GlyphArrangement>();
    arrangement->addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                (float) area.getHeight(), justification, maximumLines,
                                minimumHorizontalScale);
    // Tested before inserting, so the map holds at most 8192 entries: the next new key clears it
    // and becomes the sole entry. Pointers already handed out stay valid through their own share.
    if (map.size() >= Arrangements::capacity)
        map.clear();
    map.emplace (std::move (key), arrangement);
    return arrangement;
}
} // namespace nodewharf::ui
