#include "tracking/leap/Vector.h"

#include <algorithm>

namespace Leap
{

float Vector::angleTo(const Vector& other) const noexcept
{
    const float denominator = magnitude() * other.magnitude();
    if (!(denominator > 0.0f))
        return 0.0f;

    // Rounding can push the cosine just outside [-1, 1], where acos gives NaN.
    const float cosine = std::clamp(dot(other) / denominator, -1.0f, 1.0f);
    return std::acos(cosine);
}

} // namespace Leap
