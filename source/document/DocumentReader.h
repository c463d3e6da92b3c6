#pragma once

#include "document/DocumentConfig.h"
#include "document/GestureConfig.h"

#include <juce_core/juce_core.h>

namespace korvana
{

class KorvanaDocument;

/** Reads a configuration document file into a document, upgrading old files.
    Reading is lenient about the contents (unknown attributes and elements are ignored,
    numbers that are not numbers read as 0, broken pictures are dropped) but refuses a
    file that is not a document at all, so that a later save cannot overwrite it. */
class DocumentReader
{
public:
    /** Reads the file's sibling with the .kvn extension into the document. On failure
        the document is untouched and the result carries a translated message. */
    static juce::Result read(const juce::File& file, KorvanaDocument& document);

    /** Larger files are refused unread: real documents, pictures included, stay far
        below this (a full-size picture takes some hundred kilobytes), and reading
        the largest allowed file holds the window for well under a second. */
    static constexpr juce::int64 maxDocumentBytes = 8 * 1024 * 1024;

    /** Reads the bytes of a document file; the file only names it in messages. Bytes
        that are not well-formed UTF-8 are refused: JUCE's text handling trusts the
        lengths that UTF-8 lead bytes announce. */
    static juce::Result readBytes(const void* data, std::size_t size, const juce::File& file,
                                  KorvanaDocument& document);

    /** Reads document text; the file only names it in messages. */
    static juce::Result readText(const juce::String& text, const juce::File& file,
                                 KorvanaDocument& document);

    /** Files before 1.5 stored two media actions the other way round. */
    static bool isLegacyVersion(const juce::String& version);

    /** The settings held by a "game" element (all defaults for null). */
    static DocumentConfig readSettings(const juce::XmlElement* game);

    /** One "gesture" element, with retired kinds and old codes upgraded. */
    static GestureConfig readGesture(const juce::XmlElement& gesture, bool legacy);

    /** Moves the mode-less openness and incline codes into steering mode. */
    static GestureCode upgradeGestureCode(GestureCode code);

    /** The leading decimal integer of an attribute ("12abc" is 12, "x" is 0), or the
        fallback when the attribute is missing. Values beyond 32 bits wrap, so that the
        unsigned numbers some files hold keep their bit pattern. */
    static int readInt(const juce::XmlElement& element, const char* name, int fallback);

    /** Deepest element nesting a document may have; ours use five levels. */
    static constexpr int maxNesting = 64;

    /** True when the text's elements nest deeper than maxNesting (the XML parser
        recurses once per level, so such text is refused before parsing). */
    static bool nestsTooDeep(const juce::String& text);
};

} // namespace korvana
