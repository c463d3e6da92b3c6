#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace korvana
{

/** Decides whether the settings file is one the program reads, before JUCE's
    PropertiesFile is given it.

    The program writes its settings as JUCE's XML properties file: a PROPERTIES
    root with one VALUE element per key. Anything else is refused unread by JUCE,
    which would otherwise try it as its binary or compressed format (trusting the
    counts and sizes inside), expand entities the file declares without limit, and
    store each key with a search through all keys before it (a quadratic load: a
    file of some megabytes keeps the program from starting for minutes). So a file
    that is not a regular file, is larger than maxFileBytes, holds more than
    maxEntries values, is not well-formed UTF-8 XML with that root, or declares
    anything, is refused; the caller sets it aside like any unreadable file. */
class SettingsFileReader
{
public:
    /** Real settings files hold some dozens of values in a few kilobytes. */
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;
    static constexpr int maxEntries = 1000;
    static constexpr int maxNesting = 16;

    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    /** Reads the file; false (and nothing in entries) when it is refused. Values
        that are XML (the key mappings) come back as their single-line text, as JUCE
        reads them. */
    static bool read(const juce::File& file, Entries& entries);

    /** The same for the bytes of a file. */
    static bool read(const void* data, std::size_t size, Entries& entries);
};

} // namespace korvana
