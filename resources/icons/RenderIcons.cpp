// Renders Korvana's icon (resources/icons/korvana.svg, built into the program) into
// the PNG sizes of the desktop's hicolor icon theme:
//     korvana-render-icons OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/SIZExSIZE/apps/korvana.png for each size.

#include "editors/KorvanaIcon.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc < 3)
    {
        std::cerr << "usage: korvana-render-icons OUTPUT_FOLDER SIZE...\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File output(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));

    for (int i = 2; i < argc; ++i)
    {
        const int size = juce::String(argv[i]).getIntValue();
        const auto image = korvana::KorvanaIcon::render(size);
        const auto file = output.getChildFile(juce::String(size) + "x" + juce::String(size))
                              .getChildFile("apps/korvana.png");
        juce::PNGImageFormat png;
        if (!image.isValid() || !file.getParentDirectory().createDirectory() ||
            !file.deleteFile())
            return 1;
        juce::FileOutputStream stream(file);
        if (!stream.openedOk() || !png.writeImageToStream(image, stream))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
