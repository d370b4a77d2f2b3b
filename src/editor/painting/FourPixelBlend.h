#pragma once

#include <juce_graphics/juce_graphics.h>

#include <emmintrin.h>

namespace nodewharf::ui
{
/** Blends `colour` (premultiplied) into the four ARGB pixels at `pixels`, each at its own level in `levels` (0 to
    255 as `PixelARGB::blend (colour, level)`, 256 as `PixelARGB::blend (colour)`), bit for bit as those do: per
    component, the colour scaled by the level and the pixel by what the scaled alpha leaves, each product
    shifted down a byte (no product reaches 16 bits), their sum held to 255. */
inline void blendFourPixels (juce::uint8* pixels, juce::PixelARGB colour, __m128i levels)
{
    const auto zero = _mm_setzero_si128();
    const auto source = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) colour.getNativeARGB()), zero);
    // Each pixel's level across its four components, two pixels to a register.
    const auto packed = _mm_packs_epi32 (levels, levels);
    const auto pairs = _mm_unpacklo_epi16 (packed, packed);
    const auto blendTwo = [&] (__m128i destination, __m128i level)
    {
        const auto scaled = _mm_srli_epi16 (_mm_mullo_epi16 (source, level), 8);
        const auto alphas = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (scaled, 0xFF), 0xFF);
        const auto left = _mm_sub_epi16 (_mm_set1_epi16 (256), alphas);
        const auto sum = _mm_add_epi16 (scaled, _mm_srli_epi16 (_mm_mullo_epi16 (destination, left), 8));
        return _mm_min_epi16 (sum, _mm_set1_epi16 (255));
    };
    auto* place = reinterpret_cast<__m128i*> (pixels);
    const auto destination = _mm_loadu_si128 (place);
    const auto low = blendTwo (_mm_unpacklo_epi8 (destination, zero), _mm_unpacklo_epi32 (pairs, pairs));
    const auto high = blendTwo (_mm_unpackhi_epi8 (destination, zero), _mm_unpackhi_epi32 (pairs, pairs));
    _mm_storeu_si128 (place, _mm_packus_epi16 (low, high));
}
} // namespace nodewharf::ui
