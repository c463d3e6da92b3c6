/*
 * Lists each tuning value with its name and member pointer, so a tool can read or set any value by
 * name on a RecogniserTuning object.
 */
#include "tracking/leap/RecogniserTuning.h"

namespace Leap
{

const RecogniserTuning::Field RecogniserTuning::fields[] = {
    {"palmReach", &RecogniserTuning::palmReach},
    {"swipeStraightness", &RecogniserTuning::swipeStraightness},
    {"swipeRest", &RecogniserTuning::swipeRest},
    {"swipeHeading", &RecogniserTuning::swipeHeading},
    {"dropoutGrace", &RecogniserTuning::dropoutGrace},
    {"tapFlickSpeed", &RecogniserTuning::tapFlickSpeed},
    {"tapReturn", &RecogniserTuning::tapReturn},
    {"tapLanding", &RecogniserTuning::tapLanding},
    {"circleResidual", &RecogniserTuning::circleResidual},
    {"circleFlatness", &RecogniserTuning::circleFlatness},
    {"circleTurnRate", &RecogniserTuning::circleTurnRate},
    {"circleEvenness", &RecogniserTuning::circleEvenness},
};
// Derived from the array itself, so adding an entry to fields updates the count; here twelve.
const int RecogniserTuning::fieldCount = static_cast<int>(sizeof(fields) / sizeof(fields[0]));

} // namespace Leap
