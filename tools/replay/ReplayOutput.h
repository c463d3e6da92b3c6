#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <mutex>
#include <ostream>
#include <string>

namespace korvana
{

/** Where korvana-replay writes its JSON lines; called from the controller's and
    the gesture handler's threads, so every line is written whole under a lock.
    Counts every item, printed or not, for the summary. */
class ReplayOutput
{
public:
    enum Kind
    {
        gestures,
        events,
        input,
        numKinds
    };

    ReplayOutput(std::ostream& stream, int printBits);

    bool wants(Kind kind) const noexcept { return (printBits & (1 << kind)) != 0; }
    /** Counts the item and prints it when wanted. */
    void item(Kind kind, const std::string& json);
    void count(Kind kind) noexcept { ++counts[static_cast<std::size_t>(kind)]; }
    long getCount(Kind kind) const noexcept { return counts[static_cast<std::size_t>(kind)]; }

    /** Numbers as JSON: whole values with one decimal (10.0), others as needed. */
    static std::string number(double value);
    /** A string as a JSON string literal. */
    static std::string quote(const juce::String& text);

private:
    std::ostream& stream;
    const int printBits;
    std::mutex lock;
    std::array<std::atomic<long>, numKinds> counts{};
};

} // namespace korvana
