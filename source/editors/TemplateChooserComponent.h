#pragma once

#include "document/ProfileTemplates.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

namespace korvana
{

/** The content of "New from Template": the ready-made profiles in a list, and for
    the chosen one its picture, name and description. "Create" (or Return, or a
    double click) makes a new document from it; "Cancel" (or Escape) closes.
    Message thread. */
class TemplateChooserComponent : public juce::Component,
                                 private juce::ListBoxModel,
                                 private juce::Button::Listener
{
public:
    struct Services
    {
        /** Makes a new document from the template file. */
        std::function<void(const juce::File&)> create;
        /** Asks the enclosing window to close. */
        std::function<void()> close;
        /** The picture a template shows (its background); may be empty. */
        std::function<juce::Image(const juce::File&)> picture;
    };

    explicit TemplateChooserComponent(Services services);
    ~TemplateChooserComponent() override;

    /** Shows these templates, the first one chosen. */
    void setTemplates(const juce::Array<ProfileTemplates::Template>& templates);
    void selectTemplate(int index);
    int getSelectedTemplate() const { return list.getSelectedRow(); }

    juce::ListBox& getList() noexcept { return list; }
    juce::TextButton& getCreateButton() noexcept { return createButton; }

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int lastRowSelected) override;
    void buttonClicked(juce::Button*) override;

    void createSelected();

    Services services;
    juce::Array<ProfileTemplates::Template> templates;
    std::map<juce::String, juce::Image> pictures; // by file path
    juce::ListBox list;
    juce::Label nameLabel, descriptionLabel, emptyLabel;
    juce::TextButton createButton, cancelButton;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TemplateChooserComponent)
};

} // namespace korvana
