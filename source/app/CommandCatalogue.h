#pragma once

#include "app/CommandIds.h"

namespace korvana
{

/** The fixed part of every command: its translated name and description, its
    category and its default keys (Ctrl is the command key here). Enabled and ticked
    states are the application's. */
struct CommandCatalogue
{
    /** Every command, in registration order. */
    static juce::Array<juce::CommandID> getAllCommands();

    /** Fills name, description, category and default keys; false for unknown ids,
        which leave the info untouched. categories: the translated "File", "Edit",
        "View", "Help". The config repository's host name completes its menu text. */
    static bool describe(juce::CommandID id, juce::ApplicationCommandInfo& info,
                         const juce::StringArray& categories,
                         const juce::String& configRepositoryHost);
};

} // namespace korvana
