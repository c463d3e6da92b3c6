#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvana
{

/** Holds the mapping editor inside the main window and scales it, keeping its
    proportions, so that the whole editor shows in whatever room the window gives:
    smaller on a small screen, larger in a maximised window, centred on black. Only
    below minimumScale does the stage stay larger than the room, and the viewport
    around it scrolls. The document's background picture is drawn behind the editor
    at the editor's scale. */
class EditorStage : public juce::Component
{
public:
    /** Below this the editor's text would be too small to read. */
    static constexpr float minimumScale = 0.6f;

    explicit EditorStage(std::unique_ptr<juce::Component> editor);
    ~EditorStage() override;

    juce::Component& getEditor() noexcept { return *editor; }

    /** Takes the size of the room (width x height) when the editor fits at
        minimumScale or more, else the editor's size at minimumScale. */
    void fitInto(int width, int height);

    /** The scale the editor is drawn at. */
    float getScale() const noexcept { return scale; }
    /** Where the editor lies, in the stage's coordinates. */
    juce::Rectangle<int> getEditorArea() const;

    void setBackground(const juce::Image& picture);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Component> editor;
    juce::Image background;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorStage)
};

} // namespace korvana
