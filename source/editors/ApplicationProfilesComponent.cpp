/*
 * Edits the rules that tie a program, named by window class or executable name, to a profile file,
 * plus one fallback profile for every other program. The table shows one rule per row through two
 * cell types that remember their row and call back setRuleProgram or setRuleProfile. Every edit
 * goes through changed(), which saves to services.settings and then calls load(), which reads the
 * stored state back, refreshes the table and buttons and passes the result to services.apply. File
 * choice and the Add menu finish asynchronously, so their callbacks check a SafePointer before
 * touching the panel.
 */
#include "editors/ApplicationProfilesComponent.h"

#include "editors/PanelStyle.h"

namespace korvana
{
namespace
{
// Column ids start at 1 because a JUCE table header does not accept id 0.
enum Column
{
    programColumn = 1,
    profileColumn = 2
};

juce::String profileText(const juce::File& profile)
{
    // A default juce::File means no profile is set, shown as a prompt instead of a file name.
    return profile == juce::File() ? juce::translate("Choose...") : profile.getFileName();
}
} // namespace

/** The program name of a rule, edited in place. */
class ApplicationProfilesComponent::ProgramCell : public juce::Label
{
public:
    explicit ProgramCell(ApplicationProfilesComponent& o)
        : owner(o)
    {
        // Edits on double-click only; losing focus keeps the typed text rather than discarding it.
        setEditable(false, true, false);
        setColour(juce::Label::textColourId, juce::Colours::white);
        setColour(juce::Label::textWhenEditingColourId, juce::Colours::white);
        setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0xff303030));
        setColour(juce::TextEditor::textColourId, juce::Colours::white);
        setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
        // The text is trimmed before it is stored; an empty result makes setRuleProgram remove the
        // whole rule.
        onTextChange = [this] { owner.setRuleProgram(row, getText().trim()); };
    }
    void show(int newRow, const juce::String& program)
    {
        // refreshComponentForCell reuses cells across rows, so row is rebound on every show and
        // read when an edit ends.
        row = newRow;
        setText(program, juce::dontSendNotification);
        setTooltip(juce::translate("Double-click to type the window class or the program's "
                                   "executable name."));
    }

private:
    ApplicationProfilesComponent& owner;
    int row = 0;
};

/** The profile of a rule: its file name; a click picks another file. */
class ApplicationProfilesComponent::ProfileCell : public juce::TextButton
{
public:
    explicit ProfileCell(ApplicationProfilesComponent& o)
        : owner(o)
    {
        setColour(juce::TextButton::buttonColourId, juce::Colour(0x73000000));
        setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        onClick = [this]
        {
            // A row past the end of rules starts the chooser from a default File.
            const auto start = row < owner.profiles.rules.size() ? owner.profiles.rules[row].profile
                                                                 : juce::File();
            // row is copied because the cell may be rebound to another row before the chooser
            // returns; the SafePointer drops the result if the panel is gone, and a default File
            // (nothing chosen) is ignored.
            const int forRow = row;
            juce::Component::SafePointer<ApplicationProfilesComponent> safe(&owner);
            owner.chooseProfile(start,
                                [safe, forRow](const juce::File& chosen)
                                {
                                    if (safe != nullptr && chosen != juce::File())
                                        safe->setRuleProfile(forRow, chosen);
                                });
        };
    }
    void show(int newRow, const juce::File& profile)
    {
        row = newRow;
        setButtonText(profileText(profile));
        setTooltip(profile.getFullPathName());
    }

private:
    ApplicationProfilesComponent& owner;
    int row = 0;
};

ApplicationProfilesComponent::ApplicationProfilesComponent(Services s)
    : services(std::move(s))
{
    // settings must be set: load() and changed() dereference it.
    jassert(services.settings != nullptr);
    PanelStyle::group(*this, group, juce::translate("Application Profiles"));
    PanelStyle::label(*this, explanation,
                      juce::translate("When a program gets the focus, {product} opens the "
                                      "profile of the first rule that names it, as typed: its "
                                      "window class or its executable name.")
                          .replace("{product}", "Korvana"));
    explanation.setJustificationType(juce::Justification::topLeft);
    explanation.setMinimumHorizontalScale(1.0f);

    table.setModel(this);
    table.setRowHeight(26);
    table.setColour(juce::ListBox::backgroundColourId, juce::Colour(0xff202020));
    table.setColour(juce::ListBox::outlineColourId, juce::Colour(0xff666666));
    table.setOutlineThickness(1);
    auto& header = table.getHeader();
    // Columns start at 170 and 200 px and may be resized between 80 and 400; stretch-to-fit then
    // scales them to the table's width.
    header.addColumn(juce::translate("Program"), programColumn, 170, 80, 400,
                     juce::TableHeaderComponent::notSortable);
    header.addColumn(juce::translate("Profile"), profileColumn, 200, 80, 400,
                     juce::TableHeaderComponent::notSortable);
    header.setStretchToFitActive(true);
    header.setColour(juce::TableHeaderComponent::textColourId, juce::Colours::white);
    header.setColour(juce::TableHeaderComponent::backgroundColourId, juce::Colour(0xff333333));
    header.setColour(juce::TableHeaderComponent::outlineColourId, juce::Colour(0xff666666));
    header.setColour(juce::TableHeaderComponent::highlightColourId, juce::Colour(0xff3a3a3a));
    // The header's look-and-feel is reset in the destructor, before headerLook is destroyed.
    header.setLookAndFeel(&headerLook);
    addAndMakeVisible(table);

    PanelStyle::button(*this, addButton, juce::translate("Add..."), this);
    PanelStyle::button(*this, removeButton, juce::translate("Remove"), this);
    PanelStyle::label(*this, otherLabel, juce::translate("Every other program:"));
    PanelStyle::button(*this, otherButton, {}, this);
    PanelStyle::button(*this, otherClearButton, juce::translate("Clear"), this);

    auto noteText = juce::translate("A profile with unsaved changes stays until it is saved; "
                                    "then the switch follows.");
    // When not every window can be seen, the note gets a second paragraph, and resized() gives it
    // 100 px instead of 36.
    if (!services.seesEveryWindow)
        noteText << "\n"
                 << juce::translate("On this Wayland session {product} sees which X11 program "
                                    "has the focus, but not native Wayland windows: while one "
                                    "of those has it, the profile stays as it is.")
                        .replace("{product}", "Korvana");
    PanelStyle::label(*this, note, noteText);
    note.setJustificationType(juce::Justification::topLeft);
    note.setMinimumHorizontalScale(1.0f);
    note.setColour(juce::Label::textColourId, juce::Colour(0xffcdcdcd));
    note.setFont(juce::Font(13.0f));

    // Reading the stored rules here also hands them to services.apply once at construction.
    load();
}

ApplicationProfilesComponent::~ApplicationProfilesComponent()
{
    table.getHeader().setLookAndFeel(nullptr);
    table.setModel(nullptr);
}

void ApplicationProfilesComponent::load()
{
    // The stored settings are the source of truth: the in-memory rules are replaced by what is
    // read back.
    profiles = ApplicationProfiles::load(*services.settings);
    table.updateContent();
    otherButton.setButtonText(profiles.otherPrograms == juce::File()
                                  ? juce::translate("The profile opened by hand")
                                  : profiles.otherPrograms.getFileName());
    otherButton.setTooltip(profiles.otherPrograms.getFullPathName());
    otherClearButton.setEnabled(profiles.otherPrograms != juce::File());
    // getSelectedRow is -1 with no selection, which disables Remove.
    removeButton.setEnabled(table.getSelectedRow() >= 0);
    if (services.apply)
        services.apply(profiles);
}

void ApplicationProfilesComponent::changed()
{
    // Saves before reloading, so load() reads this edit back and the table, the buttons and the
    // apply hook all see it.
    profiles.save(*services.settings);
    load();
}

void ApplicationProfilesComponent::addRule(const juce::String& program)
{
    // A new rule has a trimmed program and no profile; it goes last, so it is selected only after
    // changed() has refreshed the table.
    profiles.rules.add({program.trim(), {}});
    changed();
    table.selectRow(profiles.rules.size() - 1);
    removeButton.setEnabled(true);
}

void ApplicationProfilesComponent::removeRule(int row)
{
    // Out-of-range rows, including -1 from Remove with nothing selected, change nothing.
    if (!juce::isPositiveAndBelow(row, profiles.rules.size()))
        return;
    profiles.rules.remove(row);
    changed();
}

void ApplicationProfilesComponent::setRuleProgram(int row, const juce::String& program)
{
    if (!juce::isPositiveAndBelow(row, profiles.rules.size()))
        return;
    // Clearing the program name removes the rule instead of storing an empty name.
    if (program.isEmpty())
    {
        removeRule(row);
        return;
    }
    profiles.rules.getReference(row).program = program;
    changed();
}

void ApplicationProfilesComponent::setRuleProfile(int row, const juce::File& profile)
{
    if (!juce::isPositiveAndBelow(row, profiles.rules.size()))
        return;
    profiles.rules.getReference(row).profile = profile;
    changed();
}

void ApplicationProfilesComponent::setOtherProfile(const juce::File& profile)
{
    profiles.otherPrograms = profile;
    changed();
}

int ApplicationProfilesComponent::getNumRows()
{
    return profiles.rules.size();
}

void ApplicationProfilesComponent::paintRowBackground(juce::Graphics& g, int, int, int,
                                                      bool selected)
{
    if (selected)
        g.fillAll(juce::Colour(0xff3a5a8c));
}

juce::Component* ApplicationProfilesComponent::refreshComponentForCell(int row, int column, bool,
                                                                       juce::Component* existing)
{
    // Rows past the rules get no component; the passed one is deleted because the table hands
    // ownership of its cells to this method.
    if (!juce::isPositiveAndBelow(row, profiles.rules.size()))
    {
        delete existing;
        return nullptr;
    }
    const auto& rule = profiles.rules.getReference(row);
    if (column == programColumn)
    {
        // Reuses the existing cell when it has the right type, otherwise deletes it and makes a
        // new one; show then binds it to this row.
        auto* cell = dynamic_cast<ProgramCell*>(existing);
        if (cell == nullptr)
        {
            delete existing;
            cell = new ProgramCell(*this);
        }
        cell->show(row, rule.program);
        return cell;
    }
    auto* cell = dynamic_cast<ProfileCell*>(existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new ProfileCell(*this);
    }
    cell->show(row, rule.profile);
    return cell;
}

void ApplicationProfilesComponent::selectedRowsChanged(int lastRowSelected)
{
    removeButton.setEnabled(lastRowSelected >= 0);
}

void ApplicationProfilesComponent::buttonClicked(juce::Button* button)
{
    if (button == &addButton)
        showAddMenu();
    else if (button == &removeButton)
        removeRule(table.getSelectedRow());
    else if (button == &otherClearButton)
        setOtherProfile({});
    else if (button == &otherButton)
    {
        juce::Component::SafePointer<ApplicationProfilesComponent> safe(this);
        chooseProfile(profiles.otherPrograms,
                      [safe](const juce::File& chosen)
                      {
                          if (safe != nullptr && chosen != juce::File())
                              safe->setOtherProfile(chosen);
                      });
    }
}

void ApplicationProfilesComponent::showAddMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader(juce::translate("Programs with windows now"));
    const auto running =
        services.runningPrograms ? services.runningPrograms() : juce::StringArray();
    // Item ids are index + 1 because 0 is what a dismissed menu returns.
    for (int i = 0; i < running.size(); ++i)
        menu.addItem(i + 1, running[i]);
    // A disabled entry so the section never shows empty.
    if (running.isEmpty())
        menu.addItem(-1, juce::translate("(none found)"), false);
    menu.addSeparator();
    // A fixed id handled apart from the program ids.
    menu.addItem(100000, juce::translate("Type a Name"));

    juce::Component::SafePointer<ApplicationProfilesComponent> safe(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&addButton),
                       [safe, running](int chosen)
                       {
                           // running was captured by value, so chosen - 1 indexes the same list
                           // the menu showed.
                           if (safe == nullptr || chosen == 0)
                               return;
                           if (chosen == 100000)
                           {
                               // Adds a placeholder rule and opens its name cell for typing; if
                               // the table has no component for that row, dynamic_cast yields null
                               // and no editor opens.
                               safe->addRule(juce::translate("program"));
                               const int row = safe->profiles.rules.size() - 1;
                               if (auto* cell = dynamic_cast<juce::Label*>(
                                       safe->table.getCellComponent(programColumn, row)))
                                   cell->showEditor();
                           }
                           else if (juce::isPositiveAndBelow(chosen - 1, running.size()))
                               safe->addRule(running[chosen - 1]);
                       });
}

void ApplicationProfilesComponent::chooseProfile(const juce::File& start,
                                                 std::function<void(const juce::File&)> done)
{
    // A chooser supplied through services takes precedence over the built-in one.
    if (services.chooseProfile)
    {
        services.chooseProfile(start, std::move(done));
        return;
    }
    // Held in a member so the chooser lives until its asynchronous callback; a later choice
    // replaces it. A cancelled chooser yields a default File, which the callers ignore.
    chooser =
        std::make_unique<juce::FileChooser>(juce::translate("Choose a profile"), start, "*.kvn");
    chooser->launchAsync(juce::FileBrowserComponent::openMode |
                             juce::FileBrowserComponent::canSelectFiles,
                         [done](const juce::FileChooser& fc) { done(fc.getResult()); });
}

void ApplicationProfilesComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(PanelStyle::background));
}

void ApplicationProfilesComponent::resized()
{
    // 12 px margin for the group, then 14 px sides, 24 px for the title and 12 px at the bottom
    // inside it; the explanation takes 58 px at the top.
    const auto outer = getLocalBounds().reduced(12);
    group.setBounds(outer);
    auto area = outer.reduced(14, 0).withTrimmedTop(24).withTrimmedBottom(12);
    explanation.setBounds(area.removeFromTop(58));
    area.removeFromTop(4);

    // The rest fills upward from the bottom: note, 8 px gap, the every-other-program row, 12 px
    // gap, the Add/Remove row, 8 px gap, and the table takes what is left.
    auto notes = area.removeFromBottom(services.seesEveryWindow ? 36 : 100);
    note.setBounds(notes);
    area.removeFromBottom(8);
    auto other = area.removeFromBottom(24);
    // 150 px label at the left, 62 px Clear at the right, a 6 px gap, and the choice button in
    // between.
    otherLabel.setBounds(other.removeFromLeft(150));
    otherClearButton.setBounds(other.removeFromRight(62));
    other.removeFromRight(6);
    otherButton.setBounds(other);
    area.removeFromBottom(12);
    auto buttons = area.removeFromBottom(24);
    // Add and Remove are 96 px each with 8 px between them.
    addButton.setBounds(buttons.removeFromLeft(96));
    buttons.removeFromLeft(8);
    removeButton.setBounds(buttons.removeFromLeft(96));
    area.removeFromBottom(8);
    table.setBounds(area);
}

} // namespace korvana
