/*
 * Reads a document file into a KorvanaDocument through three gates taken in order. read checks the
 * file system entry and its size, readBytes checks that the bytes are NUL-free UTF-8, and readText
 * screens the text with XmlTextCheck before JUCE parses it. Only after the last refusal point does
 * readText reset the gestures and set the settings, so a refused file leaves the document as it
 * was. Values pass through readInt, readSettings and readGesture, which fall back to defaults and
 * translate retired or legacy encodings into current ones. A file written on another system still
 * loads, after a warning.
 */
#include "document/DocumentReader.h"

#include "document/DocumentPicture.h"
#include "document/DocumentWriter.h"
#include "document/KorvanaDocument.h"
#include "document/XmlTextCheck.h"

#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace korvana
{
namespace
{
// Shared refusal for anything that is not a document: a non-regular file, bad bytes, screened-out
// text, a parse failure or a missing leap element.
juce::Result notADocument(const juce::File& file)
{
    return juce::Result::fail(
        juce::translate("The file '{filename}' is not a {product} configuration.")
            .replace("{filename}", file.getFileName())
            .replace("{product}", "Korvana"));
}

// Goes through the document's host when it has one, so the application decides how to show the
// warning; otherwise it falls back to the static box, which shows nothing when there is no
// display.
void warnAboutOtherSystem(KorvanaDocument& document, const juce::File& file, const juce::String& os)
{
    const auto title = juce::translate("File For Different Operating System");
    const auto message =
        juce::translate("The file '{filename}' was created on {os}. Since {product} "
                        "configurations are tied to the operating system, many of the "
                        "actions in this file will not work.")
            .replace("{filename}", file.getFileName())
            .replace("{os}", os)
            .replace("{product}", "Korvana");

    if (auto* host = document.getHost())
        host->showWarning(title, message);
    else
        DocumentHost::showWarningBox(title, message);
}

// Returns a null image when the element is missing, its first child is not text, or the text is
// empty; a picture that fails to decode is also null, so a bad picture never refuses the document.
juce::Image readPicture(const juce::XmlElement& game)
{
    const auto* element = game.getChildByName("backgroundImage");
    if (element == nullptr)
        return {};
    const auto* text = element->getFirstChildElement();
    if (text == nullptr || !text->isTextElement() || text->getText().isEmpty())
        return {};
    return DocumentPicture::decode(text->getText());
}
} // namespace

int DocumentReader::readInt(const juce::XmlElement& element, const char* name, int fallback)
{
    // Not getIntAttribute: JUCE negates the parsed value as a signed int, which
    // overflows for "-2147483648", a value that the writer itself produces.
    if (!element.hasAttribute(name))
        return fallback;

    const auto text = element.getStringAttribute(name);
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // Trace for "-2147483648": magnitude becomes 2147483648u, 0u minus that is 2147483648u again,
    // and the cast yields INT_MIN; "4294967295" gives -1. Unsigned arithmetic wraps mod 2^32, so
    // long digit runs cannot overflow. Parsing stops at the first non-digit, so "+5" and an empty
    // attribute read as 0.
    std::uint32_t magnitude = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        magnitude = magnitude * 10u + std::uint32_t(c - '0');
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return static_cast<int>(bits);
}

bool DocumentReader::isLegacyVersion(const juce::String& version)
{
    juce::StringArray pieces;
    pieces.addTokens(version, ".", {});
    // Only a three-part version counts. "1.4.9" and the reader's "1.0.0" default are legacy, while
    // "1.5.6", the current formatVersion, and "2.0.0" are not.
    return pieces.size() == 3 && pieces[0].getIntValue() < 2 && pieces[1].getIntValue() < 5;
}

GestureCode DocumentReader::upgradeGestureCode(GestureCode code)
{
    // Each listed code gains the SteeringMode bit; any other code is returned unchanged.
    switch (code)
    {
    case 0x411:
    case 0x412:
    case 0x421:
    case 0x422:
    case 0x511:
    case 0x512:
    case 0x521:
    case 0x522:
    case 0x531:
    case 0x532:
        return code | GestureMode::SteeringMode;
    default:
        return code;
    }
}

DocumentConfig DocumentReader::readSettings(const juce::XmlElement* game)
{
    // A default DocumentConfig is both the result for a missing game element and the source of
    // every fallback, so an attribute absent from the file keeps its default value.
    const DocumentConfig d;
    if (game == nullptr)
        return d;

    const auto& g = *game;
    // Integers go through readInt, so wrapped unsigned values and INT_MIN written by the writer
    // survive the round trip. The constructor arguments below are positional, so their order must
    // follow DocumentConfig's constructor.
    const auto i = [&g](const char* key, int fallback) { return readInt(g, key, fallback); };
    const auto b = [&g](const char* key, bool fallback)
    { return g.getBoolAttribute(key, fallback); };

    // clang-format off
    return DocumentConfig(
        readPicture(g),
        b("leftDefaultToTriggerMode", d.getLeftDefaultToTriggerMode()),
        b("rightDefaultToTriggerMode", d.getRightDefaultToTriggerMode()),
        b("leftTrackFrontMostFinger", d.getLeftTrackFrontMostFinger()),
        b("rightTrackFrontMostFinger", d.getRightTrackFrontMostFinger()),
        i("fingersForOpen", d.getFingersForOpen()),
        g.getStringAttribute("name", d.getName()),
        i("leftXaxisSpeed", d.getLeftXaxisSpeed()), i("leftXaxisRest", d.getLeftXaxisRest()),
        i("leftYaxisSpeed", d.getLeftYaxisSpeed()), i("leftYaxisRest", d.getLeftYaxisRest()),
        i("leftZaxisSpeed", d.getLeftZaxisSpeed()), i("leftZaxisRest", d.getLeftZaxisRest()),
        i("rightXaxisSpeed", d.getRightXaxisSpeed()), i("rightXaxisRest", d.getRightXaxisRest()),
        i("rightYaxisSpeed", d.getRightYaxisSpeed()), i("rightYaxisRest", d.getRightYaxisRest()),
        i("rightZaxisSpeed", d.getRightZaxisSpeed()), i("rightZaxisRest", d.getRightZaxisRest()),
        b("leftXaxisMoveLikeGamepad", d.getLeftXaxisMoveLikeGamepad()),
        b("rightXaxisMoveLikeGamepad", d.getRightXaxisMoveLikeGamepad()),
        b("leftYaxisMoveLikeGamepad", d.getLeftYaxisMoveLikeGamepad()),
        b("rightYaxisMoveLikeGamepad", d.getRightYaxisMoveLikeGamepad()),
        b("leftZaxisMoveLikeGamepad", d.getLeftZaxisMoveLikeGamepad()),
        b("rightZaxisMoveLikeGamepad", d.getRightZaxisMoveLikeGamepad()),
        i("leftTriggerInclinePitchSpeed", d.getLeftTriggerInclinePitchSpeed()),
        i("leftTriggerInclinePitchRest", d.getLeftTriggerInclinePitchRest()),
        i("leftTriggerInclineRollSpeed", d.getLeftTriggerInclineRollSpeed()),
        i("leftTriggerInclineRollRest", d.getLeftTriggerInclineRollRest()),
        i("leftSteeringInclinePitchSpeed", d.getLeftSteeringInclinePitchSpeed()),
        i("leftSteeringInclinePitchRest", d.getLeftSteeringInclinePitchRest()),
        i("leftSteeringInclineRollSpeed", d.getLeftSteeringInclineRollSpeed()),
        i("leftSteeringInclineRollRest", d.getLeftSteeringInclineRollRest()),
        i("rightTriggerInclinePitchSpeed", d.getRightTriggerInclinePitchSpeed()),
        i("rightTriggerInclinePitchRest", d.getRightTriggerInclinePitchRest()),
        i("rightTriggerInclineRollSpeed", d.getRightTriggerInclineRollSpeed()),
        i("rightTriggerInclineRollRest", d.getRightTriggerInclineRollRest()),
        i("rightSteeringInclinePitchSpeed", d.getRightSteeringInclinePitchSpeed()),
        i("rightSteeringInclinePitchRest", d.getRightSteeringInclinePitchRest()),
        i("rightSteeringInclineRollSpeed", d.getRightSteeringInclineRollSpeed()),
        i("rightSteeringInclineRollRest", d.getRightSteeringInclineRollRest()));
    // clang-format on
}

GestureConfig DocumentReader::readGesture(const juce::XmlElement& gesture, bool legacy)
{
    GestureConfig config;
    // When absent, type and action read as 0 and the key code as -1.
    config.gestureCode = upgradeGestureCode(readInt(gesture, "type", 0));
    int action = readInt(gesture, "action", 0);
    int keyCode = readInt(gesture, "keyCode", -1);
    int modifiers = readInt(gesture, "modifierFlags", 0);
    // A stored -1, which readInt also yields for "4294967295", means no modifiers.
    if (modifiers == -1)
        modifiers = 0;

    // Indexed by the action's offset from legacyShift, so this order must match the order of the
    // four retired kinds in ActionKind: legacyShift maps to shift, and the third retired kind maps
    // to option.
    static constexpr int retiredModifiers[] = {ModifierFlag::shift, ModifierFlag::control,
                                               ModifierFlag::option, ModifierFlag::command};
    // A retired single-modifier action becomes modifiersOnly with that one flag, replacing
    // whatever modifierFlags the element stored.
    if (action >= static_cast<int>(ActionKind::legacyShift) &&
        action <= static_cast<int>(ActionKind::legacyCommand))
    {
        modifiers = retiredModifiers[action - static_cast<int>(ActionKind::legacyShift)];
        action = static_cast<int>(ActionKind::modifiersOnly);
    }

    // Legacy files swap these encodings in both directions. The else-if chain matters: a value
    // converted by one branch is not seen by the next, so each pair is swapped once instead of
    // being converted back.
    if (legacy)
    {
        const int systemKey = static_cast<int>(ActionKind::systemKey);
        if (action == static_cast<int>(ActionKind::mediaRewind))
        {
            action = systemKey;
            keyCode = SystemKey::mediaPrevious;
        }
        else if (action == static_cast<int>(ActionKind::mediaFastForward))
        {
            action = systemKey;
            keyCode = SystemKey::mediaNext;
        }
        else if (action == systemKey && keyCode == 20)
        {
            action = static_cast<int>(ActionKind::mediaRewind);
            keyCode = -1;
        }
        else if (action == systemKey && keyCode == 19)
        {
            action = static_cast<int>(ActionKind::mediaFastForward);
            keyCode = -1;
        }
    }

    // The action integer is cast as stored; a value matching no entry in the text tables displays
    // as "...".
    config.action = static_cast<ActionKind>(action);
    config.keyCode = keyCode;
    config.modifierFlags = juce::ModifierKeys(modifiers);
    // The writer stores nativeCode as a signed int, so readInt's wrapping restores the full
    // unsigned value; 0x80000000 travels as "-2147483648".
    config.nativeCode = static_cast<std::uint32_t>(readInt(gesture, "nativeCode", 0));
    // A missing path or description reads as an empty string.
    config.path = gesture.getStringAttribute("path");
    config.description = gesture.getStringAttribute("description");
    return config;
}

bool DocumentReader::nestsTooDeep(const juce::String& text)
{
    // Only the too-deep verdict counts here; text refused by XmlTextCheck for another reason
    // returns false.
    XmlTextCheck::Limits limits;
    limits.maxNesting = maxNesting;
    return XmlTextCheck::check(text, limits) == XmlTextCheck::Verdict::tooDeep;
}

juce::Result DocumentReader::read(const juce::File& file, KorvanaDocument& document)
{
    // The extension is replaced, not checked, so "foo.xml" reads "foo.kvn".
    const auto source = file.withFileExtension(DocumentWriter::fileExtension);
    struct stat info
    {
    };
    // One stat call yields both the entry type and the size tested below.
    if (::stat(source.getFullPathName().toRawUTF8(), &info) != 0)
        return juce::Result::fail(juce::translate("The file '{filename}' does not exist.")
                                      .replace("{filename}", source.getFileName()));
    // Folders, devices and pipes are no documents, and reading them could block or
    // never end; nor is anything larger than any real document read into memory.
    if (!S_ISREG(info.st_mode))
        return notADocument(source);
    if (info.st_size > maxDocumentBytes)
        return juce::Result::fail(
            juce::translate("The file '{filename}' is too large to be a {product} configuration.")
                .replace("{filename}", source.getFileName())
                .replace("{product}", "Korvana"));

    juce::MemoryBlock bytes;
    juce::FileInputStream in(source);
    // Reading up to one byte past the limit and comparing with the size from stat refuses a file
    // that changed length after stat: a grown file yields more bytes, a shrunk one fewer.
    if (in.failedToOpen() ||
        in.readIntoMemoryBlock(bytes, maxDocumentBytes + 1) != std::size_t(info.st_size))
        return juce::Result::fail(juce::translate("The file '{filename}' could not be read.")
                                      .replace("{filename}", source.getFileName()));
    // From here on, messages name the .kvn path rather than the file passed in.
    return readBytes(bytes.getData(), bytes.getSize(), source, document);
}

juce::Result DocumentReader::readBytes(const void* data, std::size_t size, const juce::File& file,
                                       KorvanaDocument& document)
{
    auto* text = static_cast<const char*>(data);
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3; // byte order mark
        size -= 3;
    }
    // JUCE's UTF-8 check stops at the first NUL byte, and no document holds one.
    if (size > std::size_t(std::numeric_limits<int>::max()) ||
        std::memchr(text, 0, size) != nullptr ||
        !juce::CharPointer_UTF8::isValidString(text, int(size)))
        return notADocument(file);
    return readText(juce::String::fromUTF8(text, int(size)), file, document);
}

juce::Result DocumentReader::readText(const juce::String& text, const juce::File& file,
                                      KorvanaDocument& document)
{
    // Nothing a document declares is expanded (our files declare nothing), nesting
    // is bounded (the parser recurses once per level), and so are the names the
    // parser pools: no document can hold the message thread for long.
    XmlTextCheck::Limits limits;
    limits.maxNesting = maxNesting;
    // Any verdict other than fine refuses the file, including the too-deep case that nestsTooDeep
    // reports on its own.
    if (XmlTextCheck::check(text, limits) != XmlTextCheck::Verdict::fine)
        return notADocument(file);

    // Our files hold one processing instruction, the XML declaration at the start. JUCE's
    // parser can loop without end over further ones placed inside elements.
    if (XmlTextCheck::hasLaterInstruction(text))
        return notADocument(file);

    // Parsed from text, so that no external entity can pull in other files.
    juce::XmlDocument parser(text);
    // A parse error yields a null root, which is refused like a document without a leap element;
    // the root's own tag name is not checked.
    const auto root = parser.getDocumentElement();
    const auto* leap = root != nullptr ? root->getChildByName("leap") : nullptr;
    if (leap == nullptr)
        return notADocument(file);

    // A file without a version counts as 1.0.0, and therefore as legacy.
    const auto version = root->getStringAttribute("version", "1.0.0");
    const auto os = root->getStringAttribute("os");
    // A missing os attribute reads as empty, which matches no system name, so such files also get
    // the warning.
    if (os != DocumentWriter::getSystemName())
        warnAboutOtherSystem(document, file, os);

    document.resetGestureConfigs();
    // The settings come from the game element, or are all defaults when it is missing.
    document.setDocumentConfig(readSettings(leap->getChildByName("game")), false);

    // Without a gestures element, the document keeps only what resetGestureConfigs left.
    if (const auto* gestures = leap->getChildByName("gestures"))
    {
        // Computed once, since the version belongs to the whole file.
        const bool legacy = isLegacyVersion(version);
        // Gesture elements are applied in file order; children with other tags are skipped.
        for (const auto* gesture : gestures->getChildWithTagNameIterator("gesture"))
            document.setGestureConfig(readGesture(*gesture, legacy), false);
    }
    return juce::Result::ok();
}

} // namespace korvana
