#include "actions/platform/RecordingInputPlatform.h"

namespace korvana
{

juce::String RecordingInputPlatform::Event::toString() const
{
    const auto point = [](juce::Point<int> p)
    { return juce::String(p.x) + "," + juce::String(p.y); };
    const juce::String state = down ? "down" : "up";

    switch (kind)
    {
    case Kind::key:
        return "key " + juce::String(code) + " " + state;
    case Kind::button:
        return "button " + juce::String(code) + " " + state + " " + point(position);
    case Kind::motion:
        return "motion " + point(position) +
               (code >= 0 ? " drag " + juce::String(code) : juce::String()) + " delta " +
               point(delta);
    case Kind::scroll:
        return "scroll v " + juce::String(delta.y) + " h " + juce::String(delta.x);
    case Kind::systemKey:
        return "systemKey " + juce::String(code) + " " + state;
    case Kind::showDesktop:
        return "showDesktop";
    case Kind::command:
        return "command " + arguments.joinIntoString(" ");
    case Kind::topmost:
        return "topmost";
    }
    return {};
}

bool RecordingInputPlatform::Event::operator==(const Event& other) const
{
    return kind == other.kind && code == other.code && down == other.down &&
           position == other.position && delta == other.delta && arguments == other.arguments;
}

RecordingInputPlatform::RecordingInputPlatform()
{
    displays.add({0, 0, 1920, 1080});
}

std::vector<RecordingInputPlatform::Event> RecordingInputPlatform::getEvents() const
{
    const std::lock_guard<std::mutex> guard(mutex);
    return events;
}

juce::StringArray RecordingInputPlatform::describe() const
{
    juce::StringArray result;
    for (const auto& event : getEvents())
        result.add(event.toString());
    return result;
}

void RecordingInputPlatform::clear()
{
    const std::lock_guard<std::mutex> guard(mutex);
    events.clear();
}

void RecordingInputPlatform::setPointerPosition(juce::Point<double> position)
{
    const std::lock_guard<std::mutex> guard(mutex);
    pointer = position;
}

void RecordingInputPlatform::setDisplayAreas(const juce::Array<juce::Rectangle<int>>& areas)
{
    const std::lock_guard<std::mutex> guard(mutex);
    displays = areas;
}

void RecordingInputPlatform::setPhysicalModifiers(int modifierBits)
{
    const std::lock_guard<std::mutex> guard(mutex);
    physicalModifiers = modifierBits;
}

void RecordingInputPlatform::setCommandResult(int exitCode)
{
    const std::lock_guard<std::mutex> guard(mutex);
    commandResult = exitCode;
}

juce::Point<double> RecordingInputPlatform::getPointerPosition()
{
    const std::lock_guard<std::mutex> guard(mutex);
    return pointer;
}

juce::Array<juce::Rectangle<int>> RecordingInputPlatform::getDisplayAreas()
{
    const std::lock_guard<std::mutex> guard(mutex);
    return displays;
}

int RecordingInputPlatform::getPhysicalModifiers()
{
    const std::lock_guard<std::mutex> guard(mutex);
    return physicalModifiers;
}

int RecordingInputPlatform::getModifierKeyCode(int modifierBit)
{
    switch (modifierBit)
    {
    case ModifierBit::shift:
        return shiftKeyCode;
    case ModifierBit::control:
        return controlKeyCode;
    case ModifierBit::alt:
        return altKeyCode;
    case ModifierBit::command:
        return superKeyCode;
    default:
        return 0;
    }
}

int RecordingInputPlatform::getCapsLockKeyCode()
{
    return capsLockKeyCode;
}

void RecordingInputPlatform::postKey(int nativeCode, bool down)
{
    Event event;
    event.kind = Event::Kind::key;
    event.code = nativeCode;
    event.down = down;
    record(event);
}

void RecordingInputPlatform::postButton(int button, bool down, juce::Point<int> position)
{
    Event event;
    event.kind = Event::Kind::button;
    event.code = button;
    event.down = down;
    event.position = position;
    record(event);
}

void RecordingInputPlatform::postMotion(juce::Point<int> position, juce::Point<int> delta,
                                        int dragButton)
{
    Event event;
    event.kind = Event::Kind::motion;
    event.code = dragButton;
    event.position = position;
    event.delta = delta;
    {
        const std::lock_guard<std::mutex> guard(mutex);
        pointer = position.toDouble();
    }
    record(event);
}

void RecordingInputPlatform::postScroll(int verticalPixels, int horizontalPixels)
{
    Event event;
    event.kind = Event::Kind::scroll;
    event.delta = {horizontalPixels, verticalPixels};
    record(event);
}

void RecordingInputPlatform::postSystemDefinedKey(int keyType, bool down)
{
    Event event;
    event.kind = Event::Kind::systemKey;
    event.code = keyType;
    event.down = down;
    record(event);
}

void RecordingInputPlatform::toggleShowDesktop()
{
    Event event;
    event.kind = Event::Kind::showDesktop;
    record(event);
}

int RecordingInputPlatform::runCommand(const juce::StringArray& arguments)
{
    Event event;
    event.kind = Event::Kind::command;
    event.arguments = arguments;
    record(event);
    const std::lock_guard<std::mutex> guard(mutex);
    return commandResult;
}

void RecordingInputPlatform::makeWindowTopmost(void*)
{
    Event event;
    event.kind = Event::Kind::topmost;
    record(event);
}

void RecordingInputPlatform::record(Event event)
{
    const std::lock_guard<std::mutex> guard(mutex);
    events.push_back(std::move(event));
}

} // namespace korvana
