/*
 * Finds the resource folder once, at construction, and builds every resource path from it. Help
 * pages fall back from the Korean subfolder to the English page. An empty folder makes the help
 * and translation getters return an empty File. The templates and demo folders fall back to
 * folders fixed at build time. The URL helpers turn a resolved file into a file: address,
 * percent-encoding the path and an optional fragment byte by byte.
 */
#include "app/ResourceLocations.h"

namespace korvana
{
namespace
{
// The help index is the only marker checked: a folder without help/index.html counts as no
// resource folder, whatever else it holds.
bool holdsResources(const juce::File& folder)
{
    return folder.getChildFile("help/index.html").existsAsFile();
}

// Works on the UTF-8 bytes, so a non-ASCII character becomes one escape per byte. A space becomes
// %20 and "#" becomes %23. keepSlashes lets "/" through for paths, while a fragment's slashes are
// escaped.
juce::String percentEncode(const juce::String& text, bool keepSlashes)
{
    static const char* const hex = "0123456789ABCDEF";
    juce::String encoded;
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = (unsigned char)*p;
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~' || (keepSlashes && byte == '/');
        if (unreserved)
        {
            encoded += (char)byte;
        }
        else
        {
            encoded += '%';
            // High nibble first, then low nibble: the byte 0xC3 gives "C" then "3".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return encoded;
}
} // namespace

ResourceLocations::ResourceLocations()
    : folder(findFolder(juce::File::getSpecialLocation(juce::File::currentExecutableFile)))
{
}

ResourceLocations::ResourceLocations(juce::File folderToUse)
    : folder(std::move(folderToUse))
{
}

juce::File ResourceLocations::findFolder(const juce::File& executable)
{
    // For /usr/bin/korvana this gives /usr/share/korvana: the parent is bin, and share is its
    // sibling.
    const auto installed =
        executable.getParentDirectory().getSiblingFile("share").getChildFile("korvana");
    if (holdsResources(installed))
        return installed;

#ifdef KORVANA_SOURCE_RESOURCES_DIR
    // Only compiled in when the build defines the source resources path, and tried after the
    // installed folder, so an installed copy is preferred.
    const juce::File sourceTree(KORVANA_SOURCE_RESOURCES_DIR);
    if (holdsResources(sourceTree))
        return sourceTree;
#endif
    return {};
}

juce::File ResourceLocations::getHelpIndex(int language) const
{
    return getHelpPage("index.html", language);
}

juce::File ResourceLocations::getReleaseNotes(int language) const
{
    return getHelpPage("release_notes.html", language);
}

juce::File ResourceLocations::getHelpPage(const juce::String& name, int language) const
{
    // No resource folder gives an empty File rather than a child of an empty folder.
    if (folder == juce::File())
        return {};
    const auto koreanPage = folder.getChildFile("help/ko/" + name);
    // A language other than korean, or a missing Korean page, falls back to the English page,
    // which is returned without checking that it exists.
    if (language == korean && koreanPage.existsAsFile())
        return koreanPage;
    return folder.getChildFile("help/" + name);
}

juce::File ResourceLocations::getKoreanTranslation() const
{
    return folder == juce::File() ? juce::File()
                                  : folder.getChildFile("translations/korvana_trans_ko.txt");
}

juce::File ResourceLocations::getTemplatesFolder() const
{
    // Unlike the help pages, templates and demo fall back to a build-time folder, which is
    // returned whether or not it exists.
    if (folder != juce::File() && folder.getChildFile("templates").isDirectory())
        return folder.getChildFile("templates");
#ifdef KORVANA_BUILD_TEMPLATES_DIR
    return juce::File(KORVANA_BUILD_TEMPLATES_DIR);
#else
    return {};
#endif
}

juce::File ResourceLocations::getDemoFolder() const
{
    if (folder != juce::File() && folder.getChildFile("demo").isDirectory())
        return folder.getChildFile("demo");
#ifdef KORVANA_SOURCE_RECORDINGS_DIR
    return juce::File(KORVANA_SOURCE_RECORDINGS_DIR);
#else
    return {};
#endif
}

juce::URL ResourceLocations::getHelpIndexUrl(int language, const juce::String& fragment) const
{
    return toFileUrl(getHelpIndex(language), fragment);
}

juce::URL ResourceLocations::getReleaseNotesUrl(int language) const
{
    return toFileUrl(getReleaseNotes(language));
}

juce::String ResourceLocations::toFileUrlString(const juce::File& file,
                                                const juce::String& fragment)
{
    // An empty File gives an empty string, so toFileUrl then builds its URL from empty text.
    if (file == juce::File())
        return {};
    auto url = "file://" + percentEncode(file.getFullPathName(), true);
    if (fragment.isNotEmpty())
        url << "#" << percentEncode(fragment, false);
    return url;
}

juce::URL ResourceLocations::toFileUrl(const juce::File& file, const juce::String& fragment)
{
    return juce::URL(toFileUrlString(file, fragment));
}

} // namespace korvana
