#pragma once

#include "document/DocumentConfig.h"
#include "document/GestureConfig.h"

#include <vector>

namespace korvana
{

/** The ready-made profiles that come with the program, as the tool that writes
    their files (korvana-make-templates) builds them: a file name, an English name
    and description (translated where they are shown), the bindings, each with a
    short description of what it does, the per-document settings they need, and
    which picture goes behind them. Keys are bound by their X key code on the
    standard keyboard layout. */
struct TemplateBook
{
    enum class Picture
    {
        slideShow,
        mediaPlayer,
        webBrowsing,
        racingGame
    };

    struct Entry
    {
        const char* fileName; ///< without folder, with the .kvn extension
        const char* name;
        const char* description;
        Picture picture;
        DocumentConfig settings; ///< without name and picture
        std::vector<GestureConfig> bindings;
    };

    static std::vector<Entry> entries();
};

} // namespace korvana
