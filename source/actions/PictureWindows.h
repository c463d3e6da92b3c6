#pragma once

#include "actions/PictureFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace korvana
{

/** The picture windows of the picture mode: each is put at a random place on the
    main display and fades out, and a faded one is removed. Message thread; the
    executor calls it under its window lock. */
class PictureWindows
{
public:
    /** factory may be null: then no picture is ever shown. */
    explicit PictureWindows(std::unique_ptr<PictureFactory> factory);
    ~PictureWindows();

    bool canShow() const noexcept { return factory != nullptr; }

    /** Opens picture 1 or 2 at a random place within area and starts its fade.
        False when the factory made no window. */
    bool show(int picture, juce::Rectangle<int> area, juce::Random& random);

    /** Removes the windows that have faded out. */
    void removeFinished();

    int size() const noexcept { return static_cast<int>(pictures.size()); }

    /** Stops every fade and closes every window. */
    void closeAll();

private:
    std::unique_ptr<PictureFactory> factory;
    std::vector<std::unique_ptr<juce::Component>> pictures;

    JUCE_DECLARE_NON_COPYABLE(PictureWindows)
};

} // namespace korvana
