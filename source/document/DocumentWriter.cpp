/*
 * Builds the XML tree of a document and saves it. createXml assembles a korvana root stamped with
 * formatVersion and the system name, a leap element holding the game settings and picture, and one
 * gesture element per binding. write serialises that tree to the .kvn sibling. The attribute names
 * here are the ones DocumentReader looks up, so renaming one on either side makes the value read
 * back as its default. The two helpers in the anonymous namespace copy values without checking
 * them.
 */
#include "document/DocumentWriter.h"

#include "document/DocumentPicture.h"

namespace korvana
{
namespace
{
// Attributes are looked up by name when reading, so the order here only shapes the file's text; a
// setting left out here comes back as its default after a save and reload.
void writeSettings(juce::XmlElement& game, const DocumentConfig& c)
{
    game.setAttribute("name", c.getName());
    game.setAttribute("fingersForOpen", c.getFingersForOpen());
    game.setAttribute("leftDefaultToTriggerMode", c.getLeftDefaultToTriggerMode());
    game.setAttribute("leftTrackFrontMostFinger", c.getLeftTrackFrontMostFinger());
    game.setAttribute("leftXaxisMoveLikeGamepad", c.getLeftXaxisMoveLikeGamepad());
    game.setAttribute("leftXaxisSpeed", c.getLeftXaxisSpeed());
    game.setAttribute("leftXaxisRest", c.getLeftXaxisRest());
    game.setAttribute("leftYaxisMoveLikeGamepad", c.getLeftYaxisMoveLikeGamepad());
    game.setAttribute("leftYaxisSpeed", c.getLeftYaxisSpeed());
    game.setAttribute("leftYaxisRest", c.getLeftYaxisRest());
    game.setAttribute("leftZaxisMoveLikeGamepad", c.getLeftZaxisMoveLikeGamepad());
    game.setAttribute("leftZaxisSpeed", c.getLeftZaxisSpeed());
    game.setAttribute("leftZaxisRest", c.getLeftZaxisRest());
    game.setAttribute("rightDefaultToTriggerMode", c.getRightDefaultToTriggerMode());
    game.setAttribute("rightTrackFrontMostFinger", c.getRightTrackFrontMostFinger());
    game.setAttribute("rightXaxisMoveLikeGamepad", c.getRightXaxisMoveLikeGamepad());
    game.setAttribute("rightXaxisSpeed", c.getRightXaxisSpeed());
    game.setAttribute("rightXaxisRest", c.getRightXaxisRest());
    game.setAttribute("rightYaxisMoveLikeGamepad", c.getRightYaxisMoveLikeGamepad());
    game.setAttribute("rightYaxisSpeed", c.getRightYaxisSpeed());
    game.setAttribute("rightYaxisRest", c.getRightYaxisRest());
    game.setAttribute("rightZaxisMoveLikeGamepad", c.getRightZaxisMoveLikeGamepad());
    game.setAttribute("rightZaxisSpeed", c.getRightZaxisSpeed());
    game.setAttribute("rightZaxisRest", c.getRightZaxisRest());
    game.setAttribute("leftTriggerInclinePitchSpeed", c.getLeftTriggerInclinePitchSpeed());
    game.setAttribute("leftTriggerInclinePitchRest", c.getLeftTriggerInclinePitchRest());
    game.setAttribute("leftTriggerInclineRollSpeed", c.getLeftTriggerInclineRollSpeed());
    game.setAttribute("leftTriggerInclineRollRest", c.getLeftTriggerInclineRollRest());
    game.setAttribute("leftSteeringInclinePitchSpeed", c.getLeftSteeringInclinePitchSpeed());
    game.setAttribute("leftSteeringInclinePitchRest", c.getLeftSteeringInclinePitchRest());
    game.setAttribute("leftSteeringInclineRollSpeed", c.getLeftSteeringInclineRollSpeed());
    game.setAttribute("leftSteeringInclineRollRest", c.getLeftSteeringInclineRollRest());
    game.setAttribute("rightTriggerInclinePitchSpeed", c.getRightTriggerInclinePitchSpeed());
    game.setAttribute("rightTriggerInclinePitchRest", c.getRightTriggerInclinePitchRest());
    game.setAttribute("rightTriggerInclineRollSpeed", c.getRightTriggerInclineRollSpeed());
    game.setAttribute("rightTriggerInclineRollRest", c.getRightTriggerInclineRollRest());
    game.setAttribute("rightSteeringInclinePitchSpeed", c.getRightSteeringInclinePitchSpeed());
    game.setAttribute("rightSteeringInclinePitchRest", c.getRightSteeringInclinePitchRest());
    game.setAttribute("rightSteeringInclineRollSpeed", c.getRightSteeringInclineRollSpeed());
    game.setAttribute("rightSteeringInclineRollRest", c.getRightSteeringInclineRollRest());
}

// Keys, modifiers, native code and path are written even for an unbound gesture; only the two text
// attributes are blanked when the action is none.
void writeBinding(juce::XmlElement& gesture, const GestureConfig& config)
{
    const bool bound = config.action != ActionKind::none;
    gesture.setAttribute("type", config.gestureCode);
    gesture.setAttribute("action", static_cast<int>(config.action));
    gesture.setAttribute("keyCode", config.keyCode);
    // Raw flags are written as an int; the reader treats a stored -1 as no modifiers.
    gesture.setAttribute("modifierFlags", config.modifierFlags.getRawFlags());
    // The cast keeps the bit pattern, so values of 0x80000000 and above appear negative in the
    // file, and readInt turns them back.
    gesture.setAttribute("nativeCode", static_cast<int>(config.nativeCode));
    gesture.setAttribute("path", config.path);
    // readGesture does not read rawText back. The words are translated, so this attribute depends
    // on the interface language at save time.
    gesture.setAttribute("rawText", bound ? config.getRawText() : juce::String());
    gesture.setAttribute("description", bound ? config.description : juce::String());
}
} // namespace

// Chosen at compile time: any platform that is neither macOS nor Windows reports linux.
juce::String DocumentWriter::getSystemName()
{
#if JUCE_MAC
    return "macosx";
#elif JUCE_WINDOWS
    return "windows";
#else
    return "linux";
#endif
}

std::unique_ptr<juce::XmlElement>
DocumentWriter::createXml(const DocumentConfig& settings,
                          const std::map<GestureCode, GestureConfig>& bindings)
{
    // The reader looks only for the leap child under the root; version drives its legacy upgrade
    // and os its cross-system warning.
    auto root = std::make_unique<juce::XmlElement>("korvana");
    root->setAttribute("version", formatVersion);
    root->setAttribute("os", getSystemName());
    auto* leap = root->createNewChildElement("leap");
    auto* game = leap->createNewChildElement("game");

    // The picture element is added only for a valid image. If encoding fails, it stays empty,
    // which readPicture treats as no picture.
    if (settings.getBackgroundImage().isValid())
    {
        auto* picture = game->createNewChildElement("backgroundImage");
        const auto text = DocumentPicture::encode(settings.getBackgroundImage());
        if (text.isNotEmpty())
            picture->addTextElement(text);
    }

    // Settings are attributes of game and the picture is its child, so writing them after the
    // child does not change what is read.
    writeSettings(*game, settings);

    auto* gestures = leap->createNewChildElement("gestures");
    // std::map iterates in ascending GestureCode order, so the same bindings always produce the
    // same file; the map key itself is not written, only each config's own gestureCode.
    for (const auto& entry : bindings)
        writeBinding(*gestures->createNewChildElement("gesture"), entry.second);

    // Ownership of the tree passes to the caller.
    return root;
}

juce::Result DocumentWriter::write(const DocumentConfig& settings,
                                   const std::map<GestureCode, GestureConfig>& bindings,
                                   const juce::File& file)
{
    const auto target = file.withFileExtension(fileExtension);
    const auto xml = createXml(settings, bindings);

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    // No DTD is written, the declaration names UTF-8 to match what readBytes accepts, and long
    // attribute lists are wrapped at 60 columns.
    format.lineWrapLength = 60;

    // The failure message names the full path of the .kvn target rather than the file passed in.
    if (!xml->writeTo(target, format))
        return juce::Result::fail(juce::translate("The file '{filename}' could not be written.")
                                      .replace("{filename}", target.getFullPathName()));
    return juce::Result::ok();
}

} // namespace korvana
