#pragma once

#include <string>

namespace simdjson::dom
{
class element;
}

namespace korvana
{

/** Writes recorded frames of the classic tracking service as the WebSocket bridge
    of the current service sends them, for korvana-replay --serve --dialect bridge,
    the dialect score, tests and benchmarks:
    - keys currentFrameRate, devices (always empty), hands, id, pointables and
      timestamp; no gestures, no interaction box, no motion factors (r, s, t);
    - hands without stabilised position, sphere and motion factors, with arm,
      wrist, elbow, palm width, grab angle and pinch distance (estimated from the
      hand where the recording has none) and a confidence of 1;
    - pointables with all five joints and the four bones' bases (estimated along
      the finger where the recording has no joints), tip equal to btip, id hand
      id x 10 + finger type, without tip velocity, stabilised tip, time visible,
      tool and touch data; and the bridge's wrong length (a bone's width) and
      width (a tenth of the sum of the bones' widths);
    - every number that is no id, type or timestamp printed as C's %f prints it,
      and ": " after each key. */
class BridgeFrameWriter
{
public:
    /** The bridge's first message. */
    static std::string versionMessage();

    /** The frame in the bridge's form; empty when frame is not a frame object. */
    static std::string write(const simdjson::dom::element& frame);
    /** The same from a frame's JSON text. */
    static std::string write(const std::string& frameJson);
};

} // namespace korvana
