#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana::CommandIds
{

// The high half groups them: 1 application, 2 file, 3 edit, 4 view, 5 help.
enum : juce::CommandID
{
    about = 0x10001,
    preferences = 0x10002,

    newDocument = 0x20001,
    open = 0x20002,
    save = 0x20003,
    saveAs = 0x20004,
    documentSettings = 0x20005,
    disableActions = 0x20006,
    switchActions = 0x20007,
    launchAtLogin = 0x20008,
    openLastDocumentAtLaunch = 0x20009,
    exit = 0x20010,
    newFromTemplate = 0x20011,

    undo = 0x30001,
    redo = 0x30002,
    reconnectInput = 0x30003,

    showConfigurationWindow = 0x40001,
    showNotificationHud = 0x40002,
    showGestureHighlights = 0x40004,
    resetInformationDialogs = 0x40005,

    help = 0x50001,
    releaseNotes = 0x50003,
    configRepository = 0x50004,
    tutorialVideos = 0x50005,
    website = 0x50006,
    reportIssue = 0x50007,
    upgrade = 0x50008,
    simplerVersion = 0x50009,
    tryWithoutController = 0x50010
};

/** Item ids of the "Open Recent" submenu: firstRecentFile + the list index. */
constexpr int firstRecentFile = 200;
constexpr int lastRecentFile = 299;

} // namespace korvana::CommandIds
