#pragma once

#include "gestures/GestureProcessor.h"

#include <cmath>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace korvana::test
{

/** One call a processor received: begin ('B'), a pair ('P') or end ('E'). */
struct ProcessorCall
{
    char kind;
    GestureCode code = 0;
    float value = 0.0f;

    bool operator==(const ProcessorCall& other) const
    {
        // NaN values compare equal to each other so that tables can name them.
        const bool sameValue =
            value == other.value || (std::isnan(value) && std::isnan(other.value));
        return kind == other.kind && code == other.code && sameValue;
    }
};

inline ProcessorCall begin()
{
    return {'B'};
}
inline ProcessorCall pair(GestureCode code, float value)
{
    return {'P', code, value};
}
inline ProcessorCall end()
{
    return {'E'};
}

inline std::ostream& operator<<(std::ostream& os, const ProcessorCall& call)
{
    if (call.kind != 'P')
        return os << call.kind;
    return os << "(0x" << std::hex << call.code << std::dec << ", " << call.value << ")";
}

/** A processor that records every call it receives, from any thread. */
class RecordingProcessor : public GestureProcessor
{
public:
    void beginGesture() override { record(begin()); }
    void processGesture(GestureCode code, float value) override { record(pair(code, value)); }
    void endGesture() override { record(end()); }

    std::vector<ProcessorCall> calls() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return recorded;
    }

    /** Only the pairs, without the begin and end calls. */
    std::vector<ProcessorCall> pairs() const
    {
        std::vector<ProcessorCall> result;
        for (const auto& call : calls())
            if (call.kind == 'P')
                result.push_back(call);
        return result;
    }

private:
    void record(const ProcessorCall& call)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        recorded.push_back(call);
    }

    mutable std::mutex mutex;
    std::vector<ProcessorCall> recorded;
};

} // namespace korvana::test
