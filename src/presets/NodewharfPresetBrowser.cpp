/*
 * Paints a small picture beside each preset row from a cache ordered by last paint, and renders
 * missing pictures one at a time on a pool thread. A paint that finds no picture starts a job; the
 * job leaves its result in a single slot under a lock and triggers an async update, which moves it
 * into the cache and repaints the list, so that the next missing row can start its own job. The
 * pending key admits one job at a time, which is why one slot is enough.
 */
#include "presets/NodewharfPresetBrowser.h"

#include "presets/PatchPreview.h"

namespace nodewharf::ui
{
namespace
{
constexpr int tileSide = 60;
constexpr int productPanelWidth = 920;
constexpr int previewRowHeight = 68;
constexpr int horizontalStep = 20;
constexpr int tagsGrowth = 49;
} // namespace

/** Hands the finished picture to the message thread. */
class NodewharfPresetBrowser::PreviewUpdater : public juce::AsyncUpdater
{
public:
    explicit PreviewUpdater (NodewharfPresetBrowser& owner)
        : browser (owner)
    {
    }

    void handleAsyncUpdate() override { browser.takeFinishedPreview(); }

private:
    NodewharfPresetBrowser& browser;
};

NodewharfPresetBrowser::NodewharfPresetBrowser()
    : previewUpdater (std::make_unique<PreviewUpdater> (*this))
    , previewLoader (loadPresetPreview)
{
    const auto before = previewSize > 0 ? previewSize + 6 : 0;
    previewSize = tileSide;
    // With no previews before (previewSize 0) the column grows by 66; with 60-pixel previews
    // already counted in it, 60 + 6 - 66 adds nothing.
    columnWidths[nameColumn] += tileSide + 6 - before;

    auto& list = getPresetList();
    list.setRowHeight (previewRowHeight);
    list.getViewport()->setSingleStepSizes (horizontalStep, previewRowHeight);
    list.updateContent();
    resized();
    repaint();

    preferredTagsWidth = columnWidths[tagsColumn] + tagsGrowth;
    // The tags column takes up to 49 pixels from the name column, limited by what that has above
    // its minimum, so the two widths keep their sum.
    const auto moved = juce::jmin (columnWidths[nameColumn] - columnMinimums[nameColumn], tagsGrowth);
    columnWidths[nameColumn] -= moved;
    columnWidths[tagsColumn] += moved;
    repaint();
}

NodewharfPresetBrowser::~NodewharfPresetBrowser()
{
    // The job renders with this browser's loader and hands over into its members: it ends first.
    if (previewPool != nullptr)
        previewPool->removeAllJobs (true, -1);
    // No job is left to trigger another update, so this drops the last one before it can reach a
    // browser half destroyed.
    previewUpdater->cancelPendingUpdate();
    previewPool.reset();
}

int NodewharfPresetBrowser::getPreferredPanelWidth() const
{
    return productPanelWidth;
}

void NodewharfPresetBrowser::setPreviewLoader (std::function<juce::Image (const juce::File&)> loader)
{
    previewLoader = std::move (loader);
}

juce::StringArray NodewharfPresetBrowser::getPreviewCachePaths() const
{
    juce::StringArray paths;
    for (const auto& entry : previewCache)
        paths.add (entry.key.presetPath);
    return paths;
}

void NodewharfPresetBrowser::paintPresetPreview (juce::Graphics& g, const juce::String& presetPath,
                                                 juce::int64 modificationTime, juce::int64 fileSize,
                                                 juce::Rectangle<int> tile)
{
    const auto found = std::find_if (previewCache.begin(), previewCache.end(),
                                     [&] (const PreviewCacheEntry& e)
                                     {
                                         return e.key.presetPath == presetPath
                                                && e.key.modificationTime == modificationTime
                                                && e.key.fileSize == fileSize;
                                     });
    if (found != previewCache.end())
    {
        // Painted before the rotate, after which `found` may refer to another entry.
        paintPatchPreviewTile (g, tile.toFloat(), found->image);
        std::rotate (previewCache.begin(), found, found + 1);
        return;
    }

    // A miss shows the bare tile. While another job runs nothing is queued: the repaint after that
    // job asks again for the rows in view.
    paintPatchPreviewTile (g, tile.toFloat(), {});
    if (pendingPreview)
        return;
    pendingPreview = PreviewKey { presetPath, modificationTime, fileSize };
    if (previewPool == nullptr)
        previewPool = std::make_unique<juce::ThreadPool> (1);
    // The loader is copied into the job, so setPreviewLoader counts from the next job and leaves a
    // running one alone.
    previewPool->addJob (
        [this, path = presetPath, loader = previewLoader]
        {
            auto image = loader (juce::File (path));
            {
                const juce::ScopedLock lock (previewLock);
                finishedPreview = std::move (image);
            }
            previewUpdater->triggerAsyncUpdate();
        });
}

void NodewharfPresetBrowser::takeFinishedPreview()
{
    juce::Image image;
    {
        const juce::ScopedLock lock (previewLock);
        std::swap (image, finishedPreview);
    }
    if (! pendingPreview)
        return;
    previewCache.insert (previewCache.begin(), { *pendingPreview, image });
    pendingPreview.reset();
    if ((int) previewCache.size() > previewCacheSize)
        previewCache.pop_back();
    getPresetList().repaint();
}
} // namespace nodewharf::ui
