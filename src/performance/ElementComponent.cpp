/*
 * Shows one performance element as a painted plate with a text label over it, and lets the label
 * kinds be edited in place. The owning canvas decides through its edit mode, tool and pinch state
 * whether a double-click may open the editor. Opening the editor records the document's
 * generation, committing compares it before writing to the document, and closing restores the
 * label's visibility in a later message.
 */
#include "performance/ElementComponent.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "performance/PerformanceElementPainters.h"

namespace nodewharf
{
namespace
{
constexpr int maxLabelCharacters = 256;
} // namespace

PerformanceCanvas::ElementComponent::ElementComponent (PerformanceCanvas& canvas, const PerformanceElement& e)
    : element (e)
    , owner (&canvas)
{
    const auto id = juce::String (element.id);
    setComponentID ("performanceElement" + id);
    setTitle (ui::performanceElementDisplayName (element.kind));
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    // The label is added hidden. It becomes visible when its editor is opened or when
    // endTextEdit's message finds that the record asks for it.
    addChildComponent (label);
    label.setComponentID ("performanceLabelText" + id);
    label.setJustificationType (juce::Justification::centred);
    label.setBorderSize ({});
    // Presses on the text belong to the element (the canvas moves it); only the open editor takes them.
    label.setInterceptsMouseClicks (false, true);
    label.onTextChange = [this] { commitText(); };
    label.onEditorShow = [this] { beginTextEdit(); };
    label.onEditorHide = [this] { endTextEdit(); };
}

bool PerformanceCanvas::ElementComponent::isVerticalKind (PerformanceElementKind kind)
{
    return kind == elementKind::verticalLabel || kind == elementKind::verticalBackgroundLabel;
}

void PerformanceCanvas::ElementComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    label.setTransform ({});
    const bool vertical = isVerticalKind (element.kind);
    if (vertical)
    {
        label.setBounds (4, 0, std::max (0, h - 8), w);
        // The rotation maps a label point (x, y) to (y, -x), and the shift by h brings it back
        // inside. In a 30 by 120 element the label is 112 by 30, its left end lands at y = 116 and
        // its right end at y = 4.
        label.setTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                                .translated (0.0f, (float) h));
    }
    else
    {
        label.setBounds (4, 0, std::max (0, w - 8), h);
    }
    const auto boxHeight = (float) (vertical ? w : h);
    // The font follows the side across the reading direction: 30 pixels give 19.5, while very thin
    // or thick boxes stop at 11 and 48.
    label.setFont (juce::Font (juce::jlimit (11.0f, 48.0f, 0.65f * boxHeight), juce::Font::bold));
}

void PerformanceCanvas::ElementComponent::paint (juce::Graphics& g)
{
    // A copy is changed, so the record keeps its own showLabel for endTextEdit to read.
    auto appearance = element.appearance;
    // The label draws the text, so the painter draws only the plate.
    if (isLabelElementKind (element.kind))
        appearance.showLabel = false;
    ui::paintPerformanceElement (g, element.kind, getLocalBounds().toFloat(), leftLevel, rightLevel,
                                 appearance, element.text);
}

void PerformanceCanvas::ElementComponent::mouseMove (const juce::MouseEvent& e)
{
    if (! owner->editMode)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else if (isOnResizeCorner (e.position))
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void PerformanceCanvas::ElementComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.source.isTouch() || ! e.mods.isLeftButtonDown())
        return;
    const bool zoomToolInForce = owner->editMode && owner->effectiveTool() == PerformanceCanvas::zoomTool;
    if (owner->pinchTracker.isActive() || zoomToolInForce)
        return;
    editTextOnDoubleClick();
}

void PerformanceCanvas::ElementComponent::editTextOnDoubleClick()
{
    if (! owner->editMode || ! isLabelElementKind (element.kind))
        return;
    // The canvas lets go of any move or resize before the editor opens. The label is then shown
    // even if the record hides it, because the editor is its child.
    owner->cancelInteraction();
    label.setVisible (true);
    label.showEditor();
}

bool PerformanceCanvas::ElementComponent::isOnResizeCorner (juce::Point<float> point) const
{
    if (! owner->editMode)
        return false;
    const auto w = (float) getWidth(), h = (float) getHeight(), s = (float) resizeHandleSize;
    // The far edges are excluded: with an 18 pixel handle, a 100 by 40 element accepts x from 82
    // up to but not including 100, and y from 22 up to 40.
    return point.x >= w - s && point.y >= h - s && point.x < w && point.y < h;
}

void PerformanceCanvas::ElementComponent::discardTextEdit()
{
    // Passing true drops the typed text without a text change, so commitText does not run, but
    // endTextEdit still does.
    if (label.isBeingEdited())
        label.hideEditor (true);
}

void PerformanceCanvas::ElementComponent::beginTextEdit()
{
    editGeneration = owner->processor.getDocument().getGeneration();
    if (auto* editor = label.getCurrentTextEditor())
    {
        editor->setInputRestrictions (maxLabelCharacters);
        editor->setBorder ({});
        editor->setIndents (0, 0);
        editor->setJustification (label.getJustificationType());
        editor->applyFontToAllText (getLookAndFeel().getLabelFont (label));
        editor->applyColourToAllText (label.findColour (juce::Label::textColourId));
    }
}

void PerformanceCanvas::ElementComponent::commitText()
{
    // A document that moved on since the editor opened (a load, an undo) drops the typed text.
    if (! owner->editMode || ! isLabelElementKind (element.kind)
        || owner->processor.getDocument().getGeneration() != editGeneration)
        return;
    owner->processor.getDocument().setPerformanceElementText (element.id, label.getText());
}

void PerformanceCanvas::ElementComponent::endTextEdit()
{
    // The canvas may delete this element before the message arrives, so the callback holds a
    // SafePointer and does nothing once it is null.
    juce::Component::SafePointer<ElementComponent> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->label.setVisible (isLabelElementKind (self->element.kind)
                                        && self->element.appearance.showLabel);
        });
}
} // namespace nodewharf
