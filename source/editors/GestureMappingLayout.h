#pragma once

#include "document/DocumentConfig.h"
#include "gestures/GestureCode.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvana
{

/** Where everything of the gesture mapping editor sits, as tables for the left
    hand. Each hand panel has a finger column and a hand column; the right panel is
    the left one mirrored: its hand column lies 327 pixels and its finger column 935
    pixels further right, so both finger columns are on the outer edges. Codes are
    the left hand's; the right hand's code is one greater. */
struct GestureMappingLayout
{
    // The panels' outlines end at 1272 x 712; an 8 pixel margin all round.
    static constexpr int editorWidth = 1280;
    static constexpr int editorHeight = 720;

    static constexpr int fingerColumnShift = 935;
    static constexpr int handColumnShift = 327;

    enum class Column
    {
        finger,
        hand
    };

    /** Header x, row-label x and button x of a column, left hand. */
    static constexpr int headerX(Column c) noexcept { return c == Column::finger ? 28 : 336; }
    static constexpr int rowLabelX(Column c) noexcept { return c == Column::finger ? 92 : 392; }
    static constexpr int buttonX(Column c) noexcept { return c == Column::finger ? 180 : 480; }

    static constexpr int headerWidth = 64;
    static constexpr int rowLabelWidth = 88;
    static constexpr int buttonWidth = 136;
    static constexpr int rowLabelHeight = 24;
    static constexpr int buttonHeight = 22;
    static constexpr int barWidth = 224;
    static constexpr int barHeight = 22;

    /** An x of the left hand moved to the given hand (1 left, 2 right). */
    static constexpr int forHand(int x, Column c, int hand) noexcept
    {
        return hand == 2 ? x + (c == Column::finger ? fingerColumnShift : handColumnShift) : x;
    }

    /** A code of the left hand moved to the given hand. */
    static constexpr GestureCode forHand(GestureCode leftCode, int hand) noexcept
    {
        return hand == 2 ? leftCode + 1 : leftCode;
    }

    struct Header
    {
        const char* text;
        Column column;
        int y;
    };

    /** One gesture row: its label, and its action button at y (the label one
        pixel higher). */
    struct ActionRow
    {
        const char* text;
        Column column;
        int y;
        GestureCode code;
        /** Its highlight goes out by itself after the last event. */
        bool autoRelease;
    };

    using IntGetter = int (DocumentConfig::*)() const noexcept;
    using IntSetter = DocumentConfig (DocumentConfig::*)(int) const;
    using BoolGetter = bool (DocumentConfig::*)() const noexcept;
    using BoolSetter = DocumentConfig (DocumentConfig::*)(bool) const;

    struct IntField
    {
        IntGetter get;
        IntSetter set;
    };

    struct BoolField
    {
        BoolGetter get;
        BoolSetter set;
    };

    /** A "Speed/Rest" row: the label at (x, y), the speed slider at x + 85 and the
        rest slider at x + 154, both one pixel higher. Fields per hand (0 left,
        1 right). */
    struct SliderRow
    {
        Column column;
        int x, y;
        IntField speed[2];
        IntField rest[2];
        int speedDefault, restDefault;
    };

    /** The "Mouse" and "Gamepad" toggles of one movement axis. */
    struct ToggleRow
    {
        int y;
        int radioGroup[2];
        BoolField moveLikeGamepad[2];
    };

    static constexpr int speedRestLabelWidth = 225;
    static constexpr int speedRestLabelHeight = 26;
    static constexpr int speedSliderOffset = 85;
    static constexpr int restSliderOffset = 154;
    static constexpr int sliderWidth = 68;
    static constexpr int sliderHeight = 30;

    static constexpr int mouseToggleX = 445, mouseToggleWidth = 72;
    static constexpr int gamepadToggleX = 528, gamepadToggleWidth = 88;
    static constexpr int toggleHeight = 22;

    static const std::vector<Header>& headers();
    static const std::vector<ActionRow>& actionRows();
    static const std::vector<SliderRow>& sliderRows();
    static const std::vector<ToggleRow>& toggleRows();

    /** The headers that light up while that many fingers are seen: the code's
        bar is behind the header (left hand). */
    struct FingerHeaderBar
    {
        GestureCode code;
        juce::Rectangle<int> bounds;
    };
    static const std::vector<FingerHeaderBar>& fingerHeaderBars();

    /** The "Like" label before the first pair of toggles. */
    static constexpr int likeLabelY = 99;
    static constexpr int likeLabelWidth = 64;

    /** The two panels (outline bounds and the dark fill behind each). */
    static juce::Rectangle<int> panelBounds(int hand) noexcept
    {
        return hand == 2 ? juce::Rectangle<int>(644, 52, 628, 660)
                         : juce::Rectangle<int>(8, 52, 628, 660);
    }
    static juce::Rectangle<float> panelFill(int hand) noexcept
    {
        return hand == 2 ? juce::Rectangle<float>(646.0f, 60.0f, 624.0f, 650.0f)
                         : juce::Rectangle<float>(10.0f, 60.0f, 624.0f, 650.0f);
    }

    /** Mode labels, stabilizing label and hand picture of each hand. */
    static juce::Rectangle<int> modeLabelBounds(int hand, bool trigger) noexcept;
    static juce::Rectangle<int> stabilizingBounds(int hand) noexcept
    {
        return hand == 2 ? juce::Rectangle<int>(863, 69, 192, 24)
                         : juce::Rectangle<int>(224, 69, 192, 24);
    }
    static juce::Rectangle<int> handPictureBounds(int hand) noexcept
    {
        return hand == 2 ? juce::Rectangle<int>(952, 297, 56, 56)
                         : juce::Rectangle<int>(328, 298, 56, 56);
    }

    static juce::Rectangle<int> titleBounds() noexcept { return {40, 8, 1200, 48}; }
};

} // namespace korvana
