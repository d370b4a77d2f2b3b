#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace nodewharf::hostNative
{
/** An ancestor that keeps a native editor clear of what its parent draws over part of it: the part of `target`
    it leaves visible. */
class ClipProvider
{
public:
    virtual ~ClipProvider() = default;
    /** In `target`'s coordinates. */
    virtual juce::RectangleList<int> getClipRegion (juce::Component& target) = 0;
};

/** How a component drawn over a native editor covers it while it shows. A native window lies over everything
    its window draws, so whatever that window draws above the editor covers it, marked or not (a panel, a
    window, a card, a dialog, a menu, a drag image): all but what a `ClipProvider`'s parent draws above the
    provider, which the provider keeps the editor clear of and which covers it only when modal or marked. */
enum class Cover
{
    /** Opaque chrome beside which the editor stays live: its window keeps clear of its bounds. */
    cutOut,
    /** What any other overlay does: the editor shows as a still image under it, which it dims as it dims the
        rest. */
    stillImage
};

/** Marks `overlay`, drawn in the same window above the native editors, as covering them `how` while it shows:
    chrome that lies over the canvas at rest marks itself `cutOut`. */
void coverNativeEditors (juce::Component& overlay, Cover how);

/** What stands in for a native editor while the canvas navigates or an overlay covers it: a still image
    of the editor, or the plug-in's name while there is none. */
class NavigationSurface : public juce::Component
{
public:
    enum PreviewState
    {
        noPreview,
        previewRequested,
        previewShown
    };

    explicit NavigationSurface (const juce::String& pluginName);
    ~NavigationSurface() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    PreviewState getPreviewState() const noexcept { return previewState; }
    bool isCovered() const noexcept { return covered; }
    const juce::Image& getPreviewImage() const noexcept { return previewImage; }
    bool isPreviewTimerRunning() const { return previewTimer.isTimerRunning(); }

protected:
    /** A synchronisation after the first paint of a requested preview hides the native window. */
    virtual void previewPainted() = 0;
    /** The image, or the plug-in's name while there is none. */
    void paintStandIn (juce::Graphics&);

    class PreviewTimer : public juce::Timer
    {
    public:
        explicit PreviewTimer (NavigationSurface& s)
            : surface (s)
        {
        }
        void timerCallback() override;

    private:
        NavigationSurface& surface;
    };

    PreviewState previewState = noPreview;
    const juce::String pluginName;
    juce::Image previewImage;
    bool covered = false;
    PreviewTimer previewTimer { *this };
};

/** A plug-in's own editor inside the canvas on X11. JUCE embeds a VST3 editor's window into the canvas's
    top-level window through XEmbed and moves it with its component. A VST2 editor opens its window inside the
    window of the component that JUCE hands it, and JUCE later takes that window's first child for the
    plug-in's; so a VST2 editor gets a window of its own, a child of the top-level window on the desktop,
    which the plug-in's window cannot leave. This layer keeps the editor aligned with the surface as the
    canvas moves and zooms, scales it (by asking the plug-in, by resizing its editor, or not at all, with scroll
    bars), shapes its window to the part of the surface that ancestors and `ClipProvider`s leave visible and
    cut-outs do not cover (hidden while nothing is), and shows a still image while the canvas navigates or
    anything else of its window lies over it (`Cover`). Message thread. */
class Surface : public NavigationSurface,
                private juce::ComponentListener,
                private juce::AsyncUpdater,
                private juce::ScrollBar::Listener
{
public:
    enum ScalingMode
    {
        pluginScales,
        editorResized,
        notScaled
    };

    /** `content` holds the plug-in's editor as its first child; it is not owned. */
    Surface (juce::Component& content, const juce::PluginDescription& description);
    ~Surface() override;

    /** A still image of the editor as the screen shows it; null when it is not showing. */
    virtual juce::Image captureNativeImage();
    virtual void syncNativeWindow();
    virtual void setNativeEnabled (bool enabled);
    virtual void triggerSync();

    /** Swaps the window for `image` until `endPreview`. */
    void beginPreview (juce::Image image);
    /** Shows the window again; starts the 50 ms timer that drops the image when there is one. */
    void endPreview();

    void setEditorSize (juce::Point<int> size) noexcept { editorSize = size; }
    juce::Point<int> getEditorSize() const noexcept { return editorSize; }
    int getScalingMode() const noexcept { return scalingMode; }
    float getAppliedScale() const noexcept { return appliedScale; }
    bool isSyncing() const noexcept { return syncing; }
    /** The window is on screen (mapped) now. */
    bool isNativeWindowShowing() const;
    /** The region last applied, in the surface's coordinates. */
    const juce::RectangleList<int>& getVisibleRegion() const noexcept { return visibleRegion; }
    /** The window the plug-in's editor opens into: for a VST2, a window of its own on the desktop. */
    const juce::Component& getEditorWindow() const noexcept { return editorWindow; }
    juce::ScrollBar& getHorizontalBar() noexcept { return horizontalBar; }
    juce::ScrollBar& getVerticalBar() noexcept { return verticalBar; }

    /** Raised when the window was swapped for an image and must be brought back; cleared by the call. */
    bool takeRefreshRequest() noexcept { return std::exchange (refreshRequested, false); }

    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    class EditorWindow : public juce::Component
    {
    public:
        /** Opaque, so that a window of its own gets the screen's visual and depth rather than a 32-bit one
            with alpha: a plug-in creates its window with its parent's depth and the server's default visual,
            which the server refuses (BadMatch) or shows blank inside a 32-bit parent. */
        EditorWindow() { setOpaque (true); }

        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;

        /** A window of its own: painted under the plug-in's window too, since JUCE leaves a VST2 editor
            unpainted, and a plug-in that opens no window would show stale pixels there. */
        bool ownWindow = false;
    };

    /** The surface's cached image: paints it as usual, and takes a window of its own off the desktop when
        the surface leaves its window, before that window goes. */
    class PeerRelease : public juce::CachedComponentImage
    {
    public:
        explicit PeerRelease (Surface& s)
            : surface (s)
        {
        }
        void paint (juce::Graphics&) override;
        bool invalidateAll() override { return true; }
        bool invalidate (const juce::Rectangle<int>&) override { return true; }
        void releaseResources() override;

    private:
        Surface& surface;
    };

    /** Where the editor window stands and how its units relate to the surface's. */
    struct WindowPlace
    {
        /** The surface's area in the editor window's units, at the surface's place in the top-level window
            for a window of its own, else at 0, 0. */
        juce::Rectangle<int> area;
        /** Editor window units per unit of the surface. */
        float scale = 1.0f;
    };

    void previewPainted() override;
    void handleAsyncUpdate() override;
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentChildrenChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void scrollBarMoved (juce::ScrollBar*, double) override;

    void refreshListeners();
    void stopListening();
    /** How `c`, one of the listened components, covers this surface while it shows; none for an ancestor and
        for what a clip provider keeps it clear of. */
    std::optional<Cover> coverBy (const juce::Component& c) const;
    /** The part of the surface that ancestors and `ClipProvider`s leave visible; empty while it is hidden. */
    juce::RectangleList<int> computeReachableRegion();
    /** Something covers part of `reachable` as a still image. */
    bool findCoveringOverlay (const juce::RectangleList<int>& reachable) const;
    /** `reachable` without the cut-outs over it. */
    juce::RectangleList<int> computeVisibleRegion (juce::RectangleList<int> reachable) const;
    void hideWindow();
    void repaintUncovered (juce::Rectangle<int> topArea);
    WindowPlace findWindowPlace();
    /** Puts a window of its own on the desktop, inside the top-level window; false when there is none. */
    bool attachOwnWindow();
    void detachOwnWindow();
    /** Physical pixels to a logical pixel of the editor window. */
    double physicalPerUnit() const;
    void applyScale (juce::Rectangle<int> area);
    /** Lays out the scroll bars and the editor window in `place`; the editor's position in that window. */
    juce::Point<int> placeEditor (const WindowPlace& place);
    void applyShape (const WindowPlace& place);
    juce::AudioProcessorEditor* findPluginEditor() const;

    juce::Component* content;
    /** VST2: `editorWindow` is a window of its own on the desktop, a child of the top-level window. */
    const bool ownWindow;
    EditorWindow editorWindow;
    juce::ScrollBar horizontalBar { false }, verticalBar { true };
    std::vector<juce::Component*> listenedComponents;
    /** The listened components drawn above a `ClipProvider` in its parent. */
    std::vector<const juce::Component*> providerSiblings;
    juce::RectangleList<int> visibleRegion;
    juce::Point<int> editorSize;
    juce::Rectangle<int> lastTopBounds;
    float appliedScale = 1.0f;
    double lastPeerScale = 0.0;
    int scalingMode = pluginScales;
    bool listenersDirty = true;
    bool syncing = false;
    bool refreshRequested = false;
    bool windowShown = false;
};
} // namespace nodewharf::hostNative
