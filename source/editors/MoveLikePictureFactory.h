#pragma once

#include "actions/PictureFactory.h"

namespace korvana
{

/** Makes the executor's picture windows: a MoveLikeComponent with the picture asked
    for. The application hands one to SystemEvents. */
class MoveLikePictureFactory : public PictureFactory
{
public:
    std::unique_ptr<juce::Component> createPicture(int picture) override;
};

} // namespace korvana
