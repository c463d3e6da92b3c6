#pragma once

// Picture files for the tests, made on the spot: PNG and JPEG through JUCE, GIF by a
// small encoder of our own (JUCE writes none).

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvana::test
{

inline juce::Image makeGradientPicture(int width, int height)
{
    juce::Image picture(juce::Image::RGB, width, height, true);
    juce::Graphics g(picture);
    g.setGradientFill(juce::ColourGradient(juce::Colours::orange, 0, 0, juce::Colours::teal,
                                           float(width), float(height), false));
    g.fillAll();
    return picture;
}

inline juce::MemoryBlock encodePicture(juce::ImageFileFormat&& format, const juce::Image& picture)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream(picture, out);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock makePng(int width, int height)
{
    return encodePicture(juce::PNGImageFormat(), makeGradientPicture(width, height));
}

inline juce::MemoryBlock makeJpeg(int width, int height)
{
    return encodePicture(juce::JPEGImageFormat(), makeGradientPicture(width, height));
}

/** A GIF of 128 greys in diagonal stripes. Every pixel is written as its own 8-bit
    LZW code, with a clear code often enough that the code size never grows. */
inline juce::MemoryBlock makeGif(int width, int height)
{
    std::vector<juce::uint8> bytes{'G', 'I', 'F', '8', '9', 'a'};
    auto add16 = [&bytes](int value)
    {
        bytes.push_back(juce::uint8(value & 0xff));
        bytes.push_back(juce::uint8((value >> 8) & 0xff));
    };
    add16(width);
    add16(height);
    bytes.insert(bytes.end(), {0xf6, 0, 0}); // global table of 128 colours
    for (int i = 0; i < 128; ++i)
        bytes.insert(bytes.end(), {juce::uint8(i * 2), juce::uint8(i * 2), juce::uint8(i * 2)});

    bytes.push_back(',');
    add16(0);
    add16(0);
    add16(width);
    add16(height);
    bytes.push_back(0);

    constexpr juce::uint8 clearCode = 128, endCode = 129;
    std::vector<juce::uint8> codes{clearCode};
    int sinceClear = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (++sinceClear == 100)
            {
                codes.push_back(clearCode);
                sinceClear = 1;
            }
            codes.push_back(juce::uint8((x + y) % 128));
        }
    codes.push_back(endCode);

    bytes.push_back(7); // LZW minimum code size: codes start 8 bits wide
    for (size_t i = 0; i < codes.size(); i += 255)
    {
        const auto n = std::min<size_t>(255, codes.size() - i);
        bytes.push_back(juce::uint8(n));
        bytes.insert(bytes.end(), codes.begin() + long(i), codes.begin() + long(i + n));
    }
    bytes.push_back(0);
    bytes.push_back(';');
    return juce::MemoryBlock(bytes.data(), bytes.size());
}

/** The first half of the bytes. */
inline juce::MemoryBlock truncated(const juce::MemoryBlock& block)
{
    return juce::MemoryBlock(block.getData(), block.getSize() / 2);
}

} // namespace korvana::test
