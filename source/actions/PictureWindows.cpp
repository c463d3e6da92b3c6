/*
 * Makes picture windows through the optional factory and owns them in a vector. Each one is put on
 * the desktop at a random spot inside the given area and starts fading to zero alpha.
 * removeFinished later drops every window whose alpha has reached zero, and closeAll cancels the
 * running fades before deleting all windows.
 */
#include "actions/PictureWindows.h"

#include <algorithm>

namespace korvana
{

namespace
{
// Fade length in milliseconds; alpha goes from its current value to 0 over this time.
constexpr int pictureFadeMs = 1000;
} // namespace

PictureWindows::PictureWindows(std::unique_ptr<PictureFactory> factoryToUse)
    : factory(std::move(factoryToUse))
{
}

PictureWindows::~PictureWindows() = default;

bool PictureWindows::show(int picture, juce::Rectangle<int> area, juce::Random& random)
{
    if (factory == nullptr)
        return false;

    auto window = factory->createPicture(picture);
    if (window == nullptr)
        return false;

    auto* component = window.get();
    pictures.push_back(std::move(window));
    component->addToDesktop(0);

    // The factory fixes the window's size, and the free space around it bounds the random offset.
    // Example: a 1920-wide area and a 400-wide picture give x in 0..1519, and a picture wider than
    // the area starts at 0.
    const int freeWidth = area.getWidth() - component->getWidth();
    const int freeHeight = area.getHeight() - component->getHeight();
    const int x = freeWidth > 0 ? random.nextInt(freeWidth) : 0;
    const int y = freeHeight > 0 ? random.nextInt(freeHeight) : 0;
    component->setTopLeftPosition(x, y);
    component->setVisible(true);

    // Keeps the bounds and animates only the alpha down to 0; removeFinished relies on that alpha
    // reaching zero.
    juce::Desktop::getInstance().getAnimator().animateComponent(
        component, component->getBounds(), 0.0f, pictureFadeMs, false, 1.0, 1.0);
    return true;
}

void PictureWindows::removeFinished()
{
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [](const std::unique_ptr<juce::Component>& picture)
                                  { return picture->getAlpha() <= 0.0f; }),
                   pictures.end());
}

void PictureWindows::closeAll()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Each fade is cancelled before the vector is cleared, so the animator is not left holding
    // components that are about to be deleted.
    for (auto& picture : pictures)
        animator.cancelAnimation(picture.get(), false);
    pictures.clear();
}

} // namespace korvana
