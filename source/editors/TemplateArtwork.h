#pragma once

#include "document/TemplateBook.h"

#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** The background pictures of the ready-made profiles, drawn from shapes: a
    presentation screen, a player with its controls, a browser window, a road
    under a steering wheel. Dark and calm, since the editor's rows lie on top. */
struct TemplateArtwork
{
    static juce::Image draw(TemplateBook::Picture picture, int width = 1280, int height = 720);
};

} // namespace korvana
