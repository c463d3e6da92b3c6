#pragma once

#include "actions/HandModeControl.h"

namespace korvana
{

class LeapHandler;

/** Reaches the hand trackers' owner for the executor's switchMode and reposition
    actions. */
class LeapHandlerModeControl : public HandModeControl
{
public:
    explicit LeapHandlerModeControl(LeapHandler& handlerToUse)
        : handler(handlerToUse)
    {
    }

    void toggleMode(int hand) override;
    void setRepositioning(int hand, bool repositioning) override;

private:
    LeapHandler& handler;
};

} // namespace korvana
