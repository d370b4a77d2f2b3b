#pragma once

#include "framework/lookandfeel/TorvelLookAndFeel.h"

namespace nodewharf
{
/** The product's look-and-feel: the framework's, unchanged, under the product's own type. The processor
    creates one and owns it, so it outlives every editor; every window and panel uses it. Message thread. */
class NodewharfLookAndFeel : public torvel::TorvelLookAndFeel
{
};
} // namespace nodewharf
