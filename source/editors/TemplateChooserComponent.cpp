/*
 * Shows a list of profile templates beside a preview and turns a choice into calls on the three
 * callbacks in Services. setTemplates() replaces the list and selects the first row. Every
 * selection change, from the list or from selectTemplate(), arrives in selectedRowsChanged(),
 * which fills the name and description labels and fetches the preview into a cache keyed by file
 * path; paint() then draws the cached picture for the selected row. Create, Return and a double
 * click all end in createSelected(), which calls close before create.
 */
#include "editors/TemplateChooserComponent.h"

#include "editors/PanelStyle.h"

namespace korvana
{

TemplateChooserComponent::TemplateChooserComponent(Services s)
    : services(std::move(s))
{
    list.setModel(this);
    list.setRowHeight(30);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colour(0xff202020));
    list.setColour(juce::ListBox::outlineColourId, juce::Colour(0xff666666));
    list.setOutlineThickness(1);
    addAndMakeVisible(list);

    PanelStyle::label(*this, nameLabel, {});
    nameLabel.setFont(juce::Font(20.0f, juce::Font::bold));
    PanelStyle::label(*this, descriptionLabel, {});
    descriptionLabel.setJustificationType(juce::Justification::topLeft);
    descriptionLabel.setMinimumHorizontalScale(1.0f);
    PanelStyle::label(*this, emptyLabel,
                      juce::translate("No profile templates were found. Reinstalling {product} "
                                      "brings them back.")
                          .replace("{product}", "Korvana"));
    emptyLabel.setJustificationType(juce::Justification::centred);
    PanelStyle::button(*this, createButton, juce::translate("Create"), this);
    PanelStyle::button(*this, cancelButton, juce::translate("Cancel"), this);
    setWantsKeyboardFocus(true);
    setSize(760, 480);
}

TemplateChooserComponent::~TemplateChooserComponent()
{
    // Detaches the list from this model, so the list, destroyed after this body runs, does not
    // call back into a component being torn down.
    list.setModel(nullptr);
}

void TemplateChooserComponent::setTemplates(const juce::Array<ProfileTemplates::Template>& t)
{
    templates = t;
    list.updateContent();
    emptyLabel.setVisible(templates.isEmpty());
    createButton.setEnabled(!templates.isEmpty());
    // With no templates this falls through to selectedRowsChanged(-1), which clears the name and
    // description.
    selectTemplate(0);
}

void TemplateChooserComponent::selectTemplate(int index)
{
    // An out-of-range index never reaches the list; the details are cleared directly instead.
    if (juce::isPositiveAndBelow(index, templates.size()))
        list.selectRow(index);
    else
        selectedRowsChanged(-1);
}

int TemplateChooserComponent::getNumRows()
{
    return templates.size();
}

void TemplateChooserComponent::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                                bool selected)
{
    if (!juce::isPositiveAndBelow(row, templates.size()))
        return;
    if (selected)
        g.fillAll(juce::Colour(0xff3a5a8c));
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(16.0f));
    g.drawFittedText(templates[row].name, 10, 0, width - 14, height,
                     juce::Justification::centredLeft, 1);
}

void TemplateChooserComponent::selectedRowsChanged(int row)
{
    if (!juce::isPositiveAndBelow(row, templates.size()))
    {
        nameLabel.setText({}, juce::dontSendNotification);
        descriptionLabel.setText({}, juce::dontSendNotification);
        repaint();
        return;
    }
    const auto& chosen = templates.getReference(row);
    nameLabel.setText(chosen.name, juce::dontSendNotification);
    descriptionLabel.setText(chosen.description, juce::dontSendNotification);
    const auto key = chosen.file.getFullPathName();
    // Each file's picture is requested at most once. Even an empty result (no picture service, or
    // none returned) is stored, and later selections reuse it.
    if (pictures.find(key) == pictures.end())
        pictures[key] = services.picture ? services.picture(chosen.file) : juce::Image();
    // Only the preview needs repainting here; the labels repaint themselves when their text
    // changes.
    repaint(pictureArea);
}

void TemplateChooserComponent::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    // Selecting first makes the double-clicked row the one createSelected() reads.
    list.selectRow(row);
    createSelected();
}

void TemplateChooserComponent::returnKeyPressed(int)
{
    createSelected();
}

bool TemplateChooserComponent::keyPressed(const juce::KeyPress& key)
{
    // This handles Return while the chooser itself has the focus; Return inside the list arrives
    // through returnKeyPressed().
    if (key == juce::KeyPress::returnKey)
    {
        createSelected();
        return true;
    }
    return false;
}

void TemplateChooserComponent::buttonClicked(juce::Button* button)
{
    if (button == &createButton)
        createSelected();
    else if (button == &cancelButton && services.close)
        services.close();
}

void TemplateChooserComponent::createSelected()
{
    const int row = list.getSelectedRow();
    if (!juce::isPositiveAndBelow(row, templates.size()))
        return;
    // The file is copied out first because close runs before create, and create receives this
    // copy.
    const auto file = templates[row].file;
    if (services.close)
        services.close();
    if (services.create)
        services.create(file);
}

void TemplateChooserComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(PanelStyle::background));
    const int row = list.getSelectedRow();
    if (!juce::isPositiveAndBelow(row, templates.size()))
        return;
    const auto found = pictures.find(templates[row].file.getFullPathName());
    // An empty cached picture leaves a dark filled box in its place. RectanglePlacement::centred
    // fits a valid picture inside the area while keeping its proportions.
    if (found != pictures.end() && found->second.isValid())
        g.drawImage(found->second, pictureArea.toFloat(), juce::RectanglePlacement::centred);
    else
    {
        g.setColour(juce::Colour(0xff202020));
        g.fillRect(pictureArea);
    }
    g.setColour(juce::Colour(0xff666666));
    g.drawRect(pictureArea);
}

void TemplateChooserComponent::resized()
{
    auto area = getLocalBounds().reduced(16);
    auto buttons = area.removeFromBottom(24);
    cancelButton.setBounds(buttons.removeFromRight(96));
    buttons.removeFromRight(8);
    createButton.setBounds(buttons.removeFromRight(96));
    area.removeFromBottom(12);

    list.setBounds(area.removeFromLeft(220));
    // The empty-state message covers nearly the whole chooser, over the list; setTemplates() makes
    // it visible only when there are no templates.
    emptyLabel.setBounds(getLocalBounds().reduced(24));
    area.removeFromLeft(16);
    // The preview takes a 16:9 box at the top of what remains. At the default 760 width that is
    // 760 - 32 margin - 220 list - 16 gap = 492 wide and 276 tall.
    pictureArea = area.removeFromTop(area.getWidth() * 9 / 16);
    area.removeFromTop(8);
    nameLabel.setBounds(area.removeFromTop(28));
    descriptionLabel.setBounds(area);
}

} // namespace korvana
