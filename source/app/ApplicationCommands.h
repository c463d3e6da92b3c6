#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

class KorvanaApplication;

/** What the application's commands do, and whether each is active or ticked now;
    their names, keys and menus come from CommandCatalogue. The application, the
    command target, hands its calls over. Message thread. */
class ApplicationCommands
{
public:
    explicit ApplicationCommands(KorvanaApplication& application);

    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) const;
    /** False for a command that is not the application's. */
    bool perform(juce::CommandID id);

    /** A global hotkey (see HotKeyRegistry): 1 switches the actions off and on, 2 to
        7 change the left and then the right hand's mode. */
    void hotKeyPressed(int id);
    /** `korvana --action NAME`: what the hotkey of that name does, or "demo". */
    void performAction(const juce::String& name);

private:
    KorvanaApplication& application;

    JUCE_DECLARE_NON_COPYABLE(ApplicationCommands)
};

} // namespace korvana
