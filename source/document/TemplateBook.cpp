/*
 * Builds the four ready-made profiles in code. Each builder fills an Entry with its file name,
 * English texts marked by NEEDS_TRANS, picture, settings and a list of bindings, and entries()
 * returns the four in a fixed order. Bindings are made by key (a key press given both as a JUCE
 * key code and as an X key code) or by action (any other ActionKind). Swipe bindings are built
 * with gesture code 0, and add copies each one onto every code that swipes computes for a
 * direction and a hand.
 */
#include "document/TemplateBook.h"

namespace korvana
{
namespace
{
// X key codes of the standard (evdev) keyboard layout.
enum XKey : std::uint32_t
{
    xEscape = 9,
    xTab = 23,
    xW = 25,
    xT = 28,
    xB = 56,
    xSpace = 65,
    xF5 = 71,
    xUp = 111,
    xPageUp = 112,
    xLeft = 113,
    xRight = 114,
    xDown = 116,
    xPageDown = 117
};

constexpr int left = 1, right = 2; // the hand field of a gesture code

// A keyPress binding that carries both the JUCE key code and the X key code of the same key, with
// the given modifier flags.
GestureConfig key(GestureCode code, int keyCode, std::uint32_t xKey, int modifiers,
                  const char* description)
{
    return GestureConfig(code, ActionKind::keyPress, juce::ModifierKeys(modifiers), keyCode, xKey,
                         {}, description);
}

// A binding of any other kind, with no modifiers and X key 0. keyCode stays -1 unless the action
// needs a value, as the system-key bindings pass a SystemKey.
GestureConfig action(GestureCode code, ActionKind kind, const char* description, int keyCode = -1)
{
    return GestureConfig(code, kind, juce::ModifierKeys(), keyCode, 0, {}, description);
}

/** Swipes of every finger count in one direction (up 0x10, down 0x20, left 0x30,
    right 0x40) of one hand. */
std::vector<GestureCode> swipes(int direction, int hand)
{
    // Three codes that differ only in the top hex digit: swipes(0x30, 2) gives 0x1732, 0x2732 and
    // 0x3732, so the hand becomes the last digit.
    return {0x1701 + direction + hand - 1, 0x2701 + direction + hand - 1,
            0x3701 + direction + hand - 1};
}

// Each code gets its own copy with the gesture code replaced, so the 0 passed to key or action is
// never stored.
void add(std::vector<GestureConfig>& bindings, const std::vector<GestureCode>& codes,
         const GestureConfig& binding)
{
    for (const auto code : codes)
    {
        auto copy = binding;
        copy.gestureCode = code;
        bindings.push_back(copy);
    }
}

TemplateBook::Entry slideShow()
{
    // Aggregate order is fileName, name, description, picture, settings, bindings; the bindings
    // start empty and are filled below.
    TemplateBook::Entry e{"slide-show.kvn",
                          NEEDS_TRANS("Slide Show"),
                          NEEDS_TRANS("Give a presentation by hand: swipe to the left for the "
                                      "next slide and to the right for the previous one, draw a "
                                      "circle to start or end the show, swipe down with two "
                                      "fingers to blank the screen."),
                          TemplateBook::Picture::slideShow,
                          DocumentConfig(),
                          {}};
    auto& b = e.bindings;
    // Both hands get the same swipes: 2 directions by 3 codes by 2 hands make 12 bindings, plus
    // the 3 single ones below.
    for (const int hand : {left, right})
    {
        // A swipe to the left sends the Right arrow, which matches the description's "left for the
        // next slide".
        add(b, swipes(0x30, hand),
            key(0, juce::KeyPress::rightKey, xRight, 0, NEEDS_TRANS("Next slide")));
        add(b, swipes(0x40, hand),
            key(0, juce::KeyPress::leftKey, xLeft, 0, NEEDS_TRANS("Previous slide")));
    }
    b.push_back(key(0x2722, 'B', xB, 0, NEEDS_TRANS("Blank screen")));
    b.push_back(key(0x1842, juce::KeyPress::F5Key, xF5, 0, NEEDS_TRANS("Start the show")));
    b.push_back(key(0x1832, juce::KeyPress::escapeKey, xEscape, 0, NEEDS_TRANS("End the show")));
    return e;
}

TemplateBook::Entry mediaPlayer()
{
    TemplateBook::Entry e{"media-player.kvn",
                          NEEDS_TRANS("Media Player"),
                          NEEDS_TRANS("Music and video in any player: close the right hand to "
                                      "play or pause, swipe for the next or previous track, draw "
                                      "circles to turn the volume up or down, swipe down with "
                                      "two fingers to mute."),
                          TemplateBook::Picture::mediaPlayer,
                          DocumentConfig(),
                          {}};
    auto& b = e.bindings;
    // The push_back bindings each use one fixed code. Only the swipes fan out through add, and
    // here only on the right hand.
    b.push_back(action(0x10422, ActionKind::mediaPlay, NEEDS_TRANS("Play or pause")));
    // systemKey actions take their key in the keyCode argument, here a SystemKey value.
    add(b, swipes(0x30, right),
        action(0, ActionKind::systemKey, NEEDS_TRANS("Next track"), SystemKey::mediaNext));
    add(b, swipes(0x40, right),
        action(0, ActionKind::systemKey, NEEDS_TRANS("Previous track"), SystemKey::mediaPrevious));
    b.push_back(action(0x1842, ActionKind::volumeLouder, NEEDS_TRANS("Louder")));
    b.push_back(action(0x1832, ActionKind::volumeQuieter, NEEDS_TRANS("Quieter")));
    b.push_back(action(0x2722, ActionKind::volumeMute, NEEDS_TRANS("Mute")));
    return e;
}

TemplateBook::Entry webBrowsing()
{
    TemplateBook::Entry e{"web-browsing.kvn",
                          NEEDS_TRANS("Web Browsing"),
                          NEEDS_TRANS("Browse with both hands: the right hand swipes back and "
                                      "forward and, with two fingers, between tabs; a circle "
                                      "opens a tab. The left hand scrolls the page: raise or "
                                      "lower it, move it left or right."),
                          TemplateBook::Picture::webBrowsing,
                          DocumentConfig().withLeftDefaultToTriggerMode(false),
                          {}};
    auto& b = e.bindings;
    // Short names for the ModifierFlag bits; combined with |, they give several modifiers at once,
    // as ctrl | shift does for the previous tab.
    constexpr int alt = ModifierFlag::option, ctrl = ModifierFlag::control,
                  shift = ModifierFlag::shift;
    b.push_back(key(0x1742, juce::KeyPress::leftKey, xLeft, alt, NEEDS_TRANS("Back")));
    b.push_back(key(0x1732, juce::KeyPress::rightKey, xRight, alt, NEEDS_TRANS("Forward")));
    b.push_back(key(0x2732, juce::KeyPress::tabKey, xTab, ctrl, NEEDS_TRANS("Next tab")));
    b.push_back(
        key(0x2742, juce::KeyPress::tabKey, xTab, ctrl | shift, NEEDS_TRANS("Previous tab")));
    b.push_back(key(0x1842, 'T', xT, ctrl, NEEDS_TRANS("New tab")));
    b.push_back(key(0x3722, 'W', xW, ctrl, NEEDS_TRANS("Close tab")));
    b.push_back(key(0x3712, juce::KeyPress::pageUpKey, xPageUp, 0, NEEDS_TRANS("Page up")));
    b.push_back(key(0x2722, juce::KeyPress::pageDownKey, xPageDown, 0, NEEDS_TRANS("Page down")));
    // The four scroll bindings have no key, and their codes end in 1, the left hand, as the
    // description says.
    b.push_back(action(0x311, ActionKind::scrollUp, NEEDS_TRANS("Scroll up")));
    b.push_back(action(0x321, ActionKind::scrollDown, NEEDS_TRANS("Scroll down")));
    b.push_back(action(0x331, ActionKind::scrollLeft, NEEDS_TRANS("Scroll left")));
    b.push_back(action(0x341, ActionKind::scrollRight, NEEDS_TRANS("Scroll right")));
    return e;
}

TemplateBook::Entry racingGame()
{
    TemplateBook::Entry e{"racing-game.kvn",
                          NEEDS_TRANS("Racing Game"),
                          NEEDS_TRANS("Drive with the right hand held like a wheel: tilt it to "
                                      "steer, tip it forward to accelerate and back to brake. "
                                      "Close the left hand for the handbrake. Games that take "
                                      "the arrow keys work with it."),
                          TemplateBook::Picture::racingGame,
                          DocumentConfig().withRightDefaultToTriggerMode(false),
                          {}};
    auto& b = e.bindings;
    // The right hand's inclination in steering mode: inward is a turn to the left.
    b.push_back(key(0x30542, juce::KeyPress::leftKey, xLeft, 0, NEEDS_TRANS("Steer left")));
    b.push_back(key(0x30522, juce::KeyPress::rightKey, xRight, 0, NEEDS_TRANS("Steer right")));
    b.push_back(key(0x30552, juce::KeyPress::upKey, xUp, 0, NEEDS_TRANS("Accelerate")));
    b.push_back(key(0x30532, juce::KeyPress::downKey, xDown, 0, NEEDS_TRANS("Brake")));
    b.push_back(key(0x10421, juce::KeyPress::spaceKey, xSpace, 0, NEEDS_TRANS("Handbrake")));
    return e;
}
} // namespace

std::vector<TemplateBook::Entry> TemplateBook::entries()
{
    // Each call builds the entries anew, in this order; nothing is cached.
    return {slideShow(), mediaPlayer(), webBrowsing(), racingGame()};
}

} // namespace korvana
