/*
 * Creates each requested picture as a new MoveLikeComponent built from that picture number.
 */
#include "editors/MoveLikePictureFactory.h"

#include "editors/MoveLikeComponent.h"

namespace korvana
{

std::unique_ptr<juce::Component> MoveLikePictureFactory::createPicture(int picture)
{
    return std::make_unique<MoveLikeComponent>(picture);
}

} // namespace korvana
