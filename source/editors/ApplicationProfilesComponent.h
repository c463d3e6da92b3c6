#pragma once

#include "document/ApplicationProfiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvana
{

/** The "Application Profiles" window, opened from the preferences: a table of rules, each a
    program (a window class or an executable name, matched as typed) and the
    profile that goes with it, a profile for every other program, and a note on
    how switching works (a profile with unsaved changes stays until it is saved;
    on a Wayland session only X11 programs are seen). Every change is stored at
    once and handed on. Message thread. */
class ApplicationProfilesComponent : public juce::Component,
                                     private juce::TableListBoxModel,
                                     private juce::Button::Listener
{
public:
    struct Services
    {
        /** The settings; required. */
        juce::PropertySet* settings = nullptr;
        /** Called with the rules after every change. */
        std::function<void(const ApplicationProfiles&)> apply;
        /** The programs that have windows now, by the name a rule would use. */
        std::function<juce::StringArray()> runningPrograms;
        /** Whether every program's focus can be seen (false on Wayland). */
        bool seesEveryWindow = true;
        /** Picks a profile file; calls back with a default File when cancelled.
            Empty: a file chooser of its own. */
        std::function<void(const juce::File& start, std::function<void(const juce::File&)>)>
            chooseProfile;
    };

    explicit ApplicationProfilesComponent(Services services);
    ~ApplicationProfilesComponent() override;

    /** Reads the rules from the settings into the table (and hands them on). */
    void load();
    const ApplicationProfiles& getProfiles() const noexcept { return profiles; }

    /** Editing, as the controls do it. */
    void addRule(const juce::String& program);
    void removeRule(int row);
    void setRuleProgram(int row, const juce::String& program);
    void setRuleProfile(int row, const juce::File& profile);
    void setOtherProfile(const juce::File& profile);

    juce::TableListBox& getTable() noexcept { return table; }
    juce::TextButton& getAddButton() noexcept { return addButton; }
    juce::String getNoteText() const { return note.getText(); }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    class ProgramCell;
    class ProfileCell;

    int getNumRows() override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height,
                            bool selected) override;
    void paintCell(juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell(int row, int column, bool selected,
                                             juce::Component* existing) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void buttonClicked(juce::Button*) override;

    void changed();
    void showAddMenu();
    void chooseProfile(const juce::File& start, std::function<void(const juce::File&)> done);

    Services services;
    ApplicationProfiles profiles;
    juce::GroupComponent group;
    juce::Label explanation, otherLabel, note;
    juce::LookAndFeel_V4 headerLook; // draws the header in the header's own colours
    juce::TableListBox table;
    juce::TextButton addButton, removeButton, otherButton, otherClearButton;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ApplicationProfilesComponent)
};

} // namespace korvana
