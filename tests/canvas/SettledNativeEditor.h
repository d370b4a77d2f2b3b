#pragma once

#include "canvas/HostEditor.h"

namespace nodewharf::test
{
/** The native surface of the editor of Host module `id` once its window shows, no still image in its place;
    null before. */
inline hostNative::Surface* settledSurface (PatchCanvas& canvas, int32_t id)
{
    auto* overlay = canvas.getHostEditor (id);
    auto* editor = overlay != nullptr ? overlay->getEditor() : nullptr;
    auto* surface = editor != nullptr ? editor->getSurface() : nullptr;
    return surface != nullptr && surface->isNativeWindowShowing()
                   && surface->getPreviewState() == hostNative::NavigationSurface::noPreview
               ? surface
               : nullptr;
}
} // namespace nodewharf::test
