#include "editor/painting/PixelRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nodewharf::ui
{
void blendRun (juce::PixelARGB* d, const juce::PixelARGB* s, int width) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();
    const auto whole = _mm_set1_epi16 (0x100);
    // The components in 16-bit lanes, two pixels (blue, green, red, alpha) a half: the destination's times 256
    // less the source's alpha, over 256, plus the source's, packed back with saturation, which is JUCE's
    // clamp to 255.
    const auto blendHalf = [whole] (__m128i source, __m128i dest)
    {
        auto alpha = _mm_shufflelo_epi16 (source, _MM_SHUFFLE (3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16 (alpha, _MM_SHUFFLE (3, 3, 3, 3));
        const auto kept = _mm_srli_epi16 (_mm_mullo_epi16 (dest, _mm_sub_epi16 (whole, alpha)), 8);
        return _mm_add_epi16 (source, kept);
    };
    for (; i + 4 <= width; i += 4)
    {
        const auto source = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s + i));
        const auto dest = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (d + i));
        const auto low = blendHalf (_mm_unpacklo_epi8 (source, zero), _mm_unpacklo_epi8 (dest, zero));
        const auto high = blendHalf (_mm_unpackhi_epi8 (source, zero), _mm_unpackhi_epi8 (dest, zero));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (d + i), _mm_packus_epi16 (low, high));
    }
#endif
    for (; i < width; ++i)
        d[i].blend (s[i]);
}
} // namespace nodewharf::ui
