#include "tracking/leap/GestureRecogniser.h"

namespace Leap
{

struct GestureRecogniser::Track
{
};

struct GestureRecogniser::Storage
{
};

GestureRecogniser::GestureRecogniser(Config c)
    : config(std::move(c))
    , storage(std::make_unique<Storage>())
{
}

GestureRecogniser::~GestureRecogniser() = default;

void GestureRecogniser::process(FrameData&) {}

void GestureRecogniser::reset() {}

GestureRecogniser::Track* GestureRecogniser::trackFor(std::int32_t, std::int64_t)
{
    return nullptr;
}

} // namespace Leap
