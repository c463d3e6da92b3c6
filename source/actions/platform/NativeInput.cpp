/*
 * Turns gesture-level requests into EventPoster calls: keys, caps lock, modifiers, media and
 * system keys, buttons, double clicks, scrolls and pointer moves. Each button's state lives in
 * buttonHeld and pressPosition, indexed 0 left, 1 right, 2 middle. A press that is not a hold
 * gesture records its location, which pins later moves and the release to that spot; a
 * hold-gesture press records noPosition, so moves while it is down are posted as drags. The
 * default constructor takes the system platform from createSystemInputPlatform.
 */
#include "actions/platform/NativeInput.h"

#include "actions/platform/X11InputPlatform.h"

namespace korvana
{
namespace
{
// Marks a button with no recorded press position.
const juce::Point<int> noPosition{-1, -1};

// Indexed by button number, so the order must stay left, right, middle.
constexpr int downTypes[] = {EventPoster::leftMouseDown, EventPoster::rightMouseDown,
                             EventPoster::otherMouseDown};
constexpr int upTypes[] = {EventPoster::leftMouseUp, EventPoster::rightMouseUp,
                           EventPoster::otherMouseUp};
constexpr int dragTypes[] = {EventPoster::leftMouseDragged, EventPoster::rightMouseDragged,
                             EventPoster::otherMouseDragged};

// System key number handled by toggling the desktop instead of posting a key; its release posts
// nothing.
constexpr int showDesktopOverview = 102;

/** The display that contains the point, or else the one whose centre is nearest. */
juce::Rectangle<int> displayFor(const juce::Array<juce::Rectangle<int>>& areas,
                                juce::Point<int> point)
{
    // A containing display wins; otherwise the nearest centre: with areas (0,0,1920,1080) and
    // (1920,0,1280,1024), point (3500,500) is about 2540 from the first centre and 940 from the
    // second, so the second is chosen. No areas gives an empty rectangle.
    for (const auto& area : areas)
        if (area.contains(point))
            return area;

    juce::Rectangle<int> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& area : areas)
    {
        const auto distance = area.getCentre().toDouble().getDistanceFrom(point.toDouble());
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = area;
        }
    }
    return best;
}
} // namespace

NativeInput::NativeInput()
    : NativeInput(createSystemInputPlatform())
{
}

NativeInput::NativeInput(std::unique_ptr<InputPlatform> platform)
    : poster(std::move(platform))
{
    // Every button starts with no press position.
    pressPosition.fill(noPosition);
}

NativeInput::~NativeInput() = default; // the poster releases whatever is still held

void NativeInput::keyDown(int nativeCode, int modifiers)
{
    // Modifiers travel with the press only; the release posts none.
    poster.postKey(nativeCode, true, modifiers);
}

void NativeInput::keyUp(int nativeCode)
{
    poster.postKey(nativeCode, false, 0);
}

void NativeInput::capsLockDown(int modifiers)
{
    poster.postKey(poster.getCapsLockKeyCode(), true, modifiers);
}

void NativeInput::capsLockUp()
{
    poster.postKey(poster.getCapsLockKeyCode(), false, 0);
}

void NativeInput::modifiersDown(int modifiers)
{
    // Only the keyboard bits reach the poster; other bits of modifiers are dropped.
    poster.postModifierKeys(modifiers & EventPoster::keyboardModifierMask, true);
}

void NativeInput::modifiersUp(int modifiers)
{
    poster.postModifierKeys(modifiers & EventPoster::keyboardModifierMask, false);
}

int NativeInput::mediaKeyType(int index)
{
    // Maps a media index to a system-defined key type; -1 posts nothing and an unknown index falls
    // back to play.
    switch (index)
    {
    case 0:
        return 16; // play
    case 1:
        return -1; // stop has no key of its own
    case 2:
        return 20; // rewind
    case 3:
        return 19; // fast
    case 4:
        return 7; // mute
    case 5:
        return 1; // sound down
    case 6:
        return 0; // sound up
    default:
        return 16;
    }
}

void NativeInput::mediaKeyDown(int index)
{
    const auto type = mediaKeyType(index);
    if (type >= 0)
        poster.postSystemDefinedKey(type, true);
}

void NativeInput::mediaKeyUp(int index)
{
    const auto type = mediaKeyType(index);
    if (type >= 0)
        poster.postSystemDefinedKey(type, false);
}

void NativeInput::systemKeyDown(int number)
{
    // Numbers 0 to 99 are passed through as system-defined key types.
    if (number >= 0 && number <= 99)
        poster.postSystemDefinedKey(number, true);
    else if (number == showDesktopOverview)
        poster.toggleShowDesktop();
    // The other overviews (100, 101, 103, 104) have no X11 equivalent.
}

void NativeInput::systemKeyUp(int number)
{
    if (number >= 0 && number <= 99)
        poster.postSystemDefinedKey(number, false);
}

int NativeInput::runSystemAction(int index)
{
    return poster.runSystemAction(index);
}

void NativeInput::pressButton(int button, int modifiers, bool holdGesture)
{
    if (!isValidButton(button))
        return;

    const auto b = (size_t)button;
    const auto location = poster.currentPointerLocation().toInt();
    // Updated even when the button is already held, so a repeat press re-pins or unpins it.
    pressPosition[b] = holdGesture ? noPosition : location;

    // A press of a button already held posts nothing more.
    if (buttonHeld[b])
        return;

    // Modifier keys go down before the button; releaseButton lifts them after the button comes up.
    poster.incrementClickNumber();
    poster.postModifierKeys(modifiers, true);
    poster.postMouse(downTypes[b], location.x, location.y, button, 0, 0, modifiers);
    buttonHeld[b] = true;
}

void NativeInput::releaseButton(int button, int modifiers)
{
    if (!isValidButton(button))
        return;

    const auto b = (size_t)button;
    auto location = poster.currentPointerLocation().toInt();
    // The release goes to the pinned spot when there is one: pressed at (100,200) and now at
    // (140,230), the up event is at (100,200).
    if (pressPosition[b] != noPosition)
        location = pressPosition[b];
    pressPosition[b] = noPosition;

    // Releasing a button that is not held clears its position and posts nothing.
    if (!buttonHeld[b])
        return;

    poster.postMouse(upTypes[b], location.x, location.y, button, 0, 0, modifiers);
    poster.postModifierKeys(modifiers, false);
    buttonHeld[b] = false;
}

void NativeInput::doubleClick(int modifiers)
{
    // No double click while the left button is held down.
    if (buttonHeld[0])
        return;

    poster.incrementClickNumber();
    poster.postModifierKeys(modifiers, true);
    poster.postDoubleClick(modifiers);
    poster.postModifierKeys(modifiers, false);
}

void NativeInput::scroll(int modifiers, int vertical, int horizontal)
{
    poster.postModifierKeys(modifiers, true);
    poster.postScroll(modifiers, vertical, horizontal);
    poster.postModifierKeys(modifiers, false);
}

void NativeInput::movePointer(int deltaX, int deltaY)
{
    int type = EventPoster::mouseMoved;
    int button = 0;
    // The first held, unpinned button in the order left, right, middle makes the move a drag of
    // that button.
    for (size_t b = 0; b < 3; ++b)
    {
        if (buttonHeld[b] && pressPosition[b] == noPosition)
        {
            type = dragTypes[b];
            button = (int)b;
            break;
        }
    }

    juce::Point<int> target;
    bool pinned = false;

    // Any held, pinned button overrides: the pointer is posted at the press position with zero
    // delta, so steering cannot move it while pressed.
    for (size_t b = 0; b < 3 && !pinned; ++b)
    {
        if (buttonHeld[b] && pressPosition[b] != noPosition)
        {
            target = pressPosition[b];
            deltaX = deltaY = 0;
            pinned = true;
        }
    }

    if (!pinned)
    {
        // Steering moves the pointer every frame; where the platform can move it by
        // the delta, the window system keeps it on the displays and nobody has to
        // ask where it is.
        if (poster.postRelativeMotion(deltaX, deltaY,
                                      type == EventPoster::mouseMoved ? -1 : button))
            return;

        // Absolute fallback: (1900,500) plus (40,0) gives (1940,500), which on a single 1920-wide
        // display is clamped to x 1919.
        const auto location = poster.currentPointerLocation();
        target = {(int)(location.x + deltaX), (int)(location.y + deltaY)};

        const auto area = displayFor(poster.getDisplayAreas(), target);
        if (!area.isEmpty())
        {
            target.x = juce::jlimit(area.getX(), area.getRight() - 1, target.x);
            target.y = juce::jlimit(area.getY(), area.getBottom() - 1, target.y);
        }
    }

    // Posted with no modifiers, whether a move or a drag.
    poster.postMouse(type, target.x, target.y, button, deltaX, deltaY, 0);
}

void NativeInput::makeWindowTopmost(void* nativeView)
{
    poster.makeWindowTopmost(nativeView);
}

bool NativeInput::isButtonHeld(int button) const
{
    // An invalid button reads as not held.
    return isValidButton(button) && buttonHeld[(size_t)button];
}

juce::Point<int> NativeInput::getPressPosition(int button) const
{
    return isValidButton(button) ? pressPosition[(size_t)button] : noPosition;
}

} // namespace korvana
