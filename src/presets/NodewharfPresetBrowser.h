#pragma once

#include "presets/PresetBrowser.h"

#include <optional>

namespace nodewharf::ui
{
/** The product's preset browser: the framework's, with a small picture of each preset's patch at the left
    of its row. Pictures are rendered one at a time on a worker thread ("Pool"), handed over under a lock and
    kept in a cache of at most 128, the least recently painted going first; a preset that has none (it does
    not parse, or holds no module) is remembered as such until its file changes. Message thread, but for the
    worker. */
class NodewharfPresetBrowser : public torvel::PresetBrowser
{
public:
    /** Most pictures kept. */
    static constexpr int previewCacheSize = 128;

    NodewharfPresetBrowser();
    ~NodewharfPresetBrowser() override;

    int getPreferredPanelWidth() const override;

    /** Worker thread: how a preset's picture is made (tests hold the worker in it). */
    void setPreviewLoader (std::function<juce::Image (const juce::File&)> loader);
    /** The cached pictures' paths, most recently painted first. */
    juce::StringArray getPreviewCachePaths() const;
    /** Whether a picture is being rendered. */
    bool isPreviewPending() const noexcept { return pendingPreview.has_value(); }

protected:
    void paintPresetPreview (juce::Graphics& g, const juce::String& presetPath, juce::int64 modificationTime,
                             juce::int64 fileSize, juce::Rectangle<int> tile) override;

private:
    struct PreviewKey
    {
        juce::String presetPath;
        juce::int64 modificationTime = 0, fileSize = 0;
    };
    struct PreviewCacheEntry
    {
        PreviewKey key;
        juce::Image image;
    };
    class PreviewUpdater;

    /** Message thread: takes the worker's picture into the cache and repaints the list. */
    void takeFinishedPreview();

    std::vector<PreviewCacheEntry> previewCache;
    std::optional<PreviewKey> pendingPreview;
    juce::CriticalSection previewLock;
    juce::Image finishedPreview;
    std::unique_ptr<PreviewUpdater> previewUpdater;
    std::function<juce::Image (const juce::File&)> previewLoader;
    std::unique_ptr<juce::ThreadPool> previewPool;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfPresetBrowser)
};
} // namespace nodewharf::ui
