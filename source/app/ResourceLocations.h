#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Where the files installed with the program are found at run time: the help
    pages (English and Korean), the release notes and the Korean translation table.

    An installed program finds them in share/korvana beside its bin folder
    (PREFIX/bin/korvana and PREFIX/share/korvana); a program run from its build
    tree uses the source tree's resources folder. Both hold the same layout:
    help/index.html, help/ko/index.html, help/release_notes.html and
    translations/korvana_trans_ko.txt. */
class ResourceLocations
{
public:
    /** The interface languages, numbered as the application numbers them. */
    enum Language
    {
        english = 0,
        korean = 1
    };

    /** The resources of the running program. */
    ResourceLocations();

    /** The resources in a given folder. */
    explicit ResourceLocations(juce::File folder);

    /** The resource folder for an executable: share/korvana beside its bin folder
        when that holds the help index, otherwise the source tree's resources
        folder when that exists, otherwise an empty File. */
    static juce::File findFolder(const juce::File& executable);

    /** The folder (an empty File when none was found). */
    const juce::File& getFolder() const { return folder; }

    /** The help index page and the release notes of the language; the English page
        when the language's own page is missing. */
    juce::File getHelpIndex(int language) const;
    juce::File getReleaseNotes(int language) const;
    juce::File getKoreanTranslation() const;

    /** The folder of the ready-made profiles (the .kvn files in templates/): in the resource
        folder when installed; in the build tree, where they are made, for a
        program run from there. */
    juce::File getTemplatesFolder() const;
    /** The folder of the recorded hand motion the demo plays: demo/ when
        installed; the test recordings' folder for a program run from the build
        tree. */
    juce::File getDemoFolder() const;

    /** The pages as addresses for the help browser. */
    juce::URL getHelpIndexUrl(int language, const juce::String& fragment = {}) const;
    juce::URL getReleaseNotesUrl(int language) const;

    /** A file: URL for a local file: every byte of the path but the unreserved
        characters and "/" percent-encoded (so "#", "%", "?" and spaces stay part of
        the path), and an optional fragment (the part after "#"), encoded alike. */
    static juce::URL toFileUrl(const juce::File& file, const juce::String& fragment = {});

    /** The text of toFileUrl. */
    static juce::String toFileUrlString(const juce::File& file, const juce::String& fragment = {});

private:
    /** A page of the help folder in the language's subfolder, if it is there. */
    juce::File getHelpPage(const juce::String& name, int language) const;

    juce::File folder;
};

} // namespace korvana
