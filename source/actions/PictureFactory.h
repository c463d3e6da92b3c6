#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvana
{

/** Makes the picture windows of the picture mode (picture 1 or 2). The executor
    places, shows, fades and deletes them on the message thread. */
class PictureFactory
{
public:
    virtual ~PictureFactory() = default;

    virtual std::unique_ptr<juce::Component> createPicture(int picture) = 0;
};

} // namespace korvana
