#pragma once

namespace korvana
{

/** Turns pixel wheel motion into whole wheel clicks. X has no pixel scrolling, so
    every pixelsPerClick pixels make one click of buttons 4-7; what is left over is
    carried to the next call, per axis and with its sign, so slow scrolling is not lost. */
class WheelClickAccumulator
{
public:
    /** The fixed wheel step: one click scrolls about three lines of 16 pixels in most
        toolkits, and 48 pixels per click keeps pixel amounts close to that. */
    static constexpr int defaultPixelsPerClick = 48;

    explicit WheelClickAccumulator(int pixelsPerClick = defaultPixelsPerClick);

    struct Clicks
    {
        int vertical = 0;   // signed like the pixels: + down, - up
        int horizontal = 0; // + right, - left
    };

    Clicks add(int verticalPixels, int horizontalPixels);

    int getPixelsPerClick() const noexcept { return pixelsPerClick; }

private:
    static int take(long long& remainder, int pixels, int perClick);

    int pixelsPerClick;
    long long verticalRemainder = 0;
    long long horizontalRemainder = 0;
};

} // namespace korvana
