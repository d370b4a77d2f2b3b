#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the module types whose sockets grow with a count (see
// CountedBaseEntries.cpp and CountedDescriptors.cpp). The smallest form keeps its items at fixed indices and
// every further channel appends its own, so the functions below give channel n's index for any count. Every
// number is stored in patches; never change one. A display value is shown on the control that the input of
// the same index modulates.

/** Channel counts of the audio mixers (kinds 7, 26, 59, 60) and the CV mixer (27). */
constexpr int mixerMinChannels = 2;
constexpr int mixerMaxChannels = 8;
/** The mixers' first two channels keep their sockets grouped by role; every further channel is one block. */
constexpr int mixerGroupedChannels = 2;

/** The sockets and controls of one mixer channel; -1 where the kind has no such item. */
struct MixerChannelLayout
{
    int input, rightInput, levelCv, panCv, levelControl, panControl;

    constexpr bool operator== (const MixerChannelLayout& o) const
    {
        return input == o.input && rightInput == o.rightInput && levelCv == o.levelCv && panCv == o.panCv
               && levelControl == o.levelControl && panControl == o.panControl;
    }
};

/** Channel `channel` of a mixer with stereo inputs or not and with pans (advanced) or not: the first
    `groupedCount` channels keep their sockets grouped by role, every further channel brings its own sockets
    as one block. */
constexpr MixerChannelLayout mixerChannelLayout (bool stereo, bool advanced, int channel, int groupedCount)
{
    const int s = stereo ? 1 : 0;
    const int v = advanced ? 1 : 0;
    MixerChannelLayout layout {};
    if (channel < groupedCount)
    {
        layout.input = channel * (1 + s);
        layout.levelCv = channel + groupedCount * (1 + s);
        layout.panCv = v ? layout.levelCv + groupedCount : -1;
        layout.levelControl = channel;
        layout.panControl = v ? channel + groupedCount : -1;
    }
    else
    {
        layout.input = channel * (2 + s + v);
        layout.levelCv = layout.input + 1 + s;
        layout.panCv = v ? layout.levelCv + 1 : -1;
        layout.levelControl = v ? 2 * channel + 1 : channel;
        layout.panControl = v ? 2 * channel + 2 : -1;
    }
    layout.rightInput = s ? layout.input + 1 : -1;
    return layout;
}

/** Mixer (kind 7): per channel an input, a level CV and a level. */
namespace mixerModule
{
constexpr MixerChannelLayout layout (int channel)
{
    return mixerChannelLayout (false, false, channel, mixerGroupedChannels);
}
constexpr int channelInput (int channel)
{
    return layout (channel).input;
}
constexpr int levelCv (int channel)
{
    return layout (channel).levelCv;
}
constexpr int inputCount (int channels)
{
    return 2 * channels;
}

enum Output
{
    out
};
constexpr int outputCount = 1;

constexpr int levelParam (int channel)
{
    return layout (channel).levelControl;
}
constexpr int paramCount (int channels)
{
    return channels;
}

/** The channel's level with its CV. */
constexpr int levelShown (int channel)
{
    return levelCv (channel);
}
constexpr int displayCount (int channels)
{
    return inputCount (channels);
}
} // namespace mixerModule

/** Advanced Mixer (kind 26): per channel an input, a level CV, a pan CV, a level and a pan; one master. */
namespace quadMixerModule
{
constexpr MixerChannelLayout layout (int channel)
{
    return mixerChannelLayout (false, true, channel, mixerGroupedChannels);
}
constexpr int channelInput (int channel)
{
    return layout (channel).input;
}
constexpr int levelCv (int channel)
{
    return layout (channel).levelCv;
}
constexpr int panCv (int channel)
{
    return layout (channel).panCv;
}
constexpr int inputCount (int channels)
{
    return 3 * channels;
}

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

/** Master sits after the two grouped channels' levels and pans, whatever the count. */
enum Param
{
    master = 2 * mixerGroupedChannels
};
constexpr int levelParam (int channel)
{
    return layout (channel).levelControl;
}
constexpr int panParam (int channel)
{
    return layout (channel).panControl;
}
constexpr int paramCount (int channels)
{
    return 2 * channels + 1;
}

/** The channel's level and pan, each with its CV. */
constexpr int levelShown (int channel)
{
    return levelCv (channel);
}
constexpr int panShown (int channel)
{
    return panCv (channel);
}
constexpr int displayCount (int channels)
{
    return inputCount (channels);
}
} // namespace quadMixerModule

/** CV Mixer (kind 27): per channel an input and an amount; the submix form adds two outputs. */
namespace cvMixerModule
{
constexpr int channelInput (int channel)
{
    return channel;
}
constexpr int inputCount (int channels)
{
    return channels;
}

enum Output
{
    sum,
    inv,
    aPlusB,
    cPlusD
};
constexpr int outputCount (bool withSubmixOutputs)
{
    return withSubmixOutputs ? 4 : 2;
}

/** Offset and Master follow channel B's amount; the amounts of channels C onwards follow them. */
enum Param
{
    amountA,
    amountB,
    offset,
    master
};
constexpr int amountParam (int channel)
{
    return channel <= amountB ? channel : channel + 2;
}
constexpr int paramCount (int channels)
{
    return channels + 2;
}

/** The amount each input gets now. */
constexpr int amountReadout (int channel)
{
    return channel;
}
constexpr int readoutCount = mixerMaxChannels;
} // namespace cvMixerModule

/** Sequential Switch (kind 52): signal inputs A to D, then CLOCK, RESET and SELECT, then E onwards. */
namespace sequentialSwitchModule
{
constexpr int minInputs = 4;
constexpr int maxInputs = 16;

enum Input
{
    clock = minInputs,
    reset,
    select
};
/** Input of signal `step` (A = 0). */
constexpr int signalInput (int step)
{
    return step < clock ? step : step + (select + 1 - clock);
}
constexpr int inputCount (int signals)
{
    return signals + 3;
}

enum Output
{
    out,
    position,
    trigger
};
constexpr int outputCount = 3;

enum Param
{
    steps,
    direction
};
constexpr int paramCount = 2;

/** The selected step. */
enum Display
{
    stepShown
};
constexpr int displayCount = 1;
} // namespace sequentialSwitchModule

/** Mixer (kind 59): per channel a left and a right input, a level CV and a level. */
namespace stereoMixerModule
{
constexpr MixerChannelLayout layout (int channel)
{
    return mixerChannelLayout (true, false, channel, mixerGroupedChannels);
}
constexpr int leftInput (int channel)
{
    return layout (channel).input;
}
constexpr int rightInput (int channel)
{
    return layout (channel).rightInput;
}
constexpr int levelCv (int channel)
{
    return layout (channel).levelCv;
}
constexpr int inputCount (int channels)
{
    return 3 * channels;
}

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

constexpr int levelParam (int channel)
{
    return layout (channel).levelControl;
}
constexpr int paramCount (int channels)
{
    return channels;
}

/** The channel's level with its CV. */
constexpr int levelShown (int channel)
{
    return levelCv (channel);
}
constexpr int displayCount (int channels)
{
    return inputCount (channels);
}
} // namespace stereoMixerModule

/** Advanced Mixer (kind 60): per channel a left and a right input, a level CV, a pan CV, a level and a
    balance; one master. */
namespace stereoQuadMixerModule
{
constexpr MixerChannelLayout layout (int channel)
{
    return mixerChannelLayout (true, true, channel, mixerGroupedChannels);
}
constexpr int leftInput (int channel)
{
    return layout (channel).input;
}
constexpr int rightInput (int channel)
{
    return layout (channel).rightInput;
}
constexpr int levelCv (int channel)
{
    return layout (channel).levelCv;
}
constexpr int panCv (int channel)
{
    return layout (channel).panCv;
}
constexpr int inputCount (int channels)
{
    return 4 * channels;
}

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    master = quadMixerModule::master
};
constexpr int levelParam (int channel)
{
    return layout (channel).levelControl;
}
constexpr int balanceParam (int channel)
{
    return layout (channel).panControl;
}
constexpr int paramCount (int channels)
{
    return 2 * channels + 1;
}

/** The channel's level and balance, each with its CV. */
constexpr int levelShown (int channel)
{
    return levelCv (channel);
}
constexpr int panShown (int channel)
{
    return panCv (channel);
}
constexpr int displayCount (int channels)
{
    return inputCount (channels);
}
} // namespace stereoQuadMixerModule

/** Gate Buttons (kind 71): per button a gate output and a mode. */
namespace gateButtonsModule
{
constexpr int minButtons = 1;
constexpr int maxButtons = 8;
/** The count of a new module. */
constexpr int baseButtons = 4;

constexpr int inputCount = 0;

constexpr int buttonOutput (int button)
{
    return button;
}
constexpr int outputCount (int buttons)
{
    return buttons;
}

constexpr int modeParam (int button)
{
    return button;
}
constexpr int paramCount (int buttons)
{
    return buttons;
}
} // namespace gateButtonsModule

/** Passive Mixer (kind 87): one input per channel, summed. */
namespace passiveMixerModule
{
constexpr int minInputs = mixerMinChannels;
constexpr int maxInputs = 16;

constexpr int channelInput (int channel)
{
    return channel;
}
constexpr int inputCount (int channels)
{
    return channels;
}

enum Output
{
    out
};
constexpr int outputCount = 1;

constexpr int paramCount = 0;
} // namespace passiveMixerModule
} // namespace nodewharf
