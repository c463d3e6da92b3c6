#pragma once

namespace korvana::test
{

/** A bare X server without a window manager lacks the window-type atoms that JUCE
    expects to exist once another atom it uses does; JUCE then hands the server an
    invalid atom when it puts an undecorated window on the desktop. Creating the
    atoms first (as any window manager would) avoids that. JUCE looks them up when
    its message manager starts, so the test program does this first thing in
    main(). The connection used stays open for the whole run: an X server without
    clients resets, forgetting the atoms. Does nothing without a display. */
void prepareTestDisplay();

/** Whether prepareTestDisplay found an X display. */
bool hasTestDisplay();

} // namespace korvana::test
