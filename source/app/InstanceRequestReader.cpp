#include "app/InstanceRequestReader.h"

#include <algorithm>
#include <cstring>

namespace korvana
{

InstanceRequestReader::State InstanceRequestReader::add(const char* data, std::size_t size)
{
    if (state != State::reading)
        return state;

    if (size > maxRequestBytes - text.size())
        return state = State::refused;

    // The greeting is checked as far as it has come, so that a stranger is turned
    // away at its first wrong byte.
    const auto greetingLength = std::strlen(greeting);
    const auto checkedBefore = std::min(text.size(), greetingLength);
    text.append(data, size);
    const auto checkNow = std::min(text.size(), greetingLength);
    if (text.compare(checkedBefore, checkNow - checkedBefore, greeting + checkedBefore,
                     checkNow - checkedBefore) != 0)
        return state = State::refused;
    return state;
}

InstanceRequestReader::State InstanceRequestReader::finish()
{
    if (state == State::reading)
        state = text.size() >= std::strlen(greeting) ? State::complete : State::refused;
    return state;
}

std::string InstanceRequestReader::getRequest() const
{
    const auto greetingLength = std::strlen(greeting);
    return text.size() > greetingLength ? text.substr(greetingLength) : std::string();
}

} // namespace korvana
