/*
 * Maps the stored cable settings to drawing factors through one table, which pairs each settings
 * key with a `CableStyle` member and its levels. `readCableStyle` starts from the struct's
 * defaults and overwrites a factor only when a level matches.
 */
#include "kit/model/CableStyle.h"

#include "framework/settings/GlobalSettings.h"

namespace nodewharf
{
namespace
{
constexpr int defaultLevelIndex = 1;
// An opacity once stored as 4 is today's "High".
constexpr int legacyHighOpacity = 4;
constexpr int highOpacity = 2;
const char* const unset = "\x01";
} // namespace

// A stored index is independent of menu position: "Very Low" comes first but is stored as 3.
// Reordering levels is harmless, renumbering them changes what saved settings mean.
const std::array<CableStyleEntry, 3> cableStyleTable { {
    { "Thickness",
      "CableThickness",
      &CableStyle::thickness,
      { { { "Thin", 0, 0.5f }, { "Medium", 1, 1.0f }, { "Thick", 2, 1.4f }, { "Extra Thick", 3, 2.8f } } } },
    { "Opacity",
      "CableOpacity",
      &CableStyle::opacity,
      { { { "Very Low", 3, 0.2f }, { "Low", 0, 0.45f }, { "Medium", 1, 1.0f }, { "High", 2, 1.25f } } } },
    { "Slack",
      "CableSlack",
      &CableStyle::slack,
      { { { "Straight", 0, 0.0f },
          { "Relaxed", 1, 1.0f },
          { "Loose", 2, 2.0f },
          { "Deep Sag", 3, 3.5f } } } },
} };

CableStyle readCableStyle (torvel::GlobalSettings& settings)
{
    CableStyle style;
    settings.reload();

    const auto radial = settings.getBool ("RadialCablePicker", true);
    const auto fallback = radial ? CableStyle::radialPicker : CableStyle::bypassPicker;
    const auto mode = settings.getInt ("CablePickerMode", fallback);
    // Without a stored mode the older on/off setting decides; a mode outside 0..2, such as 5,
    // falls back to it as well.
    style.pickerMode = mode >= CableStyle::bypassPicker && mode <= CableStyle::stripPicker ? mode : fallback;

    for (const auto& entry : cableStyleTable)
    {
        const auto text = settings.getString (entry.key, unset);
        auto index = text == unset ? defaultLevelIndex : text.getIntValue();
        if (entry.field == &CableStyle::opacity && index == legacyHighOpacity)
            index = highOpacity;
        // A stored opacity of 4 has become 2 here and gives 1.25; a thickness of 4 matches no
        // level and stays 1.0.
        for (const auto& level : entry.levels)
            if (level.storedIndex == index)
                style.*entry.field = level.factor;
    }
    return style;
}
} // namespace nodewharf
