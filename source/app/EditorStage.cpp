/*
 * Holds one editor and scales it to fill the stage without changing its aspect ratio, centred on
 * black and never below minimumScale. The editor keeps its own size and is drawn through a
 * transform. fitInto sizes the stage, resized derives the scale and offset, and paint draws an
 * optional background through the same transform.
 */
#include "app/EditorStage.h"

namespace korvana
{

EditorStage::EditorStage(std::unique_ptr<juce::Component> editorToHold)
    : editor(std::move(editorToHold))
{
    setOpaque(true);
    addAndMakeVisible(*editor);
    setSize(editor->getWidth(), editor->getHeight());
}

EditorStage::~EditorStage() = default;

void EditorStage::fitInto(int width, int height)
{
    // Clamped to 1 so an editor of zero size never divides by zero.
    const float editorWidth = float(juce::jmax(1, editor->getWidth()));
    const float editorHeight = float(juce::jmax(1, editor->getHeight()));
    const float fit = juce::jmin(float(width) / editorWidth, float(height) / editorHeight);
    // When the given area is too small for minimumScale, the stage takes the editor's size times
    // minimumScale instead, larger than that area.
    if (fit >= minimumScale)
        setSize(juce::jmax(1, width), juce::jmax(1, height));
    else
        setSize(juce::roundToInt(editorWidth * minimumScale),
                juce::roundToInt(editorHeight * minimumScale));
    // setSize calls resized only when the size changes, and the editor may have changed size
    // since.
    resized();
}

juce::Rectangle<int> EditorStage::getEditorArea() const
{
    // In stage coordinates, with the scale and offset applied.
    return editor->getBoundsInParent();
}

void EditorStage::resized()
{
    const float editorWidth = float(juce::jmax(1, editor->getWidth()));
    const float editorHeight = float(juce::jmax(1, editor->getHeight()));
    // Stage 1000x600, editor 800x400: min(1.25, 1.5) is 1.25, so x = floor((1000 - 1000) / 2) = 0
    // and y = floor((600 - 500) / 2) = 50.
    scale = juce::jmax(minimumScale, juce::jmin(float(getWidth()) / editorWidth,
                                                float(getHeight()) / editorHeight));
    // Whole pixels for the offset keep the editor's lines sharp at 1x.
    const float x = std::floor((float(getWidth()) - editorWidth * scale) * 0.5f);
    const float y = std::floor((float(getHeight()) - editorHeight * scale) * 0.5f);
    // A negative offset, where the stage is smaller than the editor at minimumScale, becomes 0, so
    // the editor starts at the top-left corner.
    editor->setTransform(
        juce::AffineTransform::scale(scale).translated(juce::jmax(0.0f, x), juce::jmax(0.0f, y)));
}

void EditorStage::setBackground(const juce::Image& picture)
{
    background = picture;
    repaint();
}

void EditorStage::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    if (!background.isValid())
        return;
    // The picture is drawn at the editor's origin and scale, so an image of the editor's size
    // lines up with it exactly.
    g.addTransform(editor->getTransform());
    g.drawImageAt(background, 0, 0);
}

} // namespace korvana
