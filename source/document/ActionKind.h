#pragma once

namespace korvana
{

/** What a binding does. Files store these numbers, so the values never change.
    A value outside this list can be held (it comes from a file) and means no action. */
enum class ActionKind : int
{
    none = 0,
    keyPress = 1,
    capsLock = 2,
    legacyShift = 3,   // old files only: converted to modifiersOnly on reading
    legacyControl = 4, // old files only
    legacyOption = 5,  // old files only
    legacyCommand = 6, // old files only
    leftClick = 7,
    centerClick = 8,
    rightClick = 9,
    doubleClick = 10,
    mouseMoveUp = 11,
    mouseMoveDown = 12,
    mouseMoveLeft = 13,
    mouseMoveRight = 14,
    scrollUp = 15,
    scrollDown = 16,
    scrollLeft = 17,
    scrollRight = 18,
    reposition = 19,
    mediaPlay = 20,
    mediaStop = 21,
    mediaRewind = 22,
    mediaFastForward = 23,
    volumeMute = 24,
    volumeQuieter = 25,
    volumeLouder = 26,
    modifiersOnly = 27,
    switchMode = 28,
    systemKey = 29,
    launchFile = 30,
    sleepWake = 31,
    systemLock = 32,
    systemSleep = 33,
    systemLogout = 34,
    systemRestart = 35,
    systemHalt = 36
};

/** Numbers of the system keys a systemKey binding holds in its keyCode. Values below
    100 are the auxiliary media and brightness key numbers that documents have always
    stored; 100 to 104 are our own desktop overview actions. */
namespace SystemKey
{
enum : int
{
    brightnessUp = 2,
    brightnessDown = 3,
    videoMirror = 15,
    mediaNext = 17,
    mediaPrevious = 18,
    illuminationUp = 21,
    illuminationDown = 22,
    illuminationToggle = 23,
    applicationWindows = 100,
    showDashboard = 101,
    showDesktop = 102,
    showLaunchpad = 103,
    missionControl = 104
};
}

/** The keyboard modifier bits of a stored flag word. These are the document's own
    bits on every platform: JUCE's commandModifier is the control bit on Linux, so it
    must not be used where the file's command bit is meant. On Linux the command bit
    stands for the Super (logo) key. */
namespace ModifierFlag
{
enum : int
{
    shift = 1,
    control = 2,
    option = 4,
    command = 8,
    keyboardMask = 15
};
}

} // namespace korvana
