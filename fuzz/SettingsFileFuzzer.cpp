// Feeds arbitrary bytes to the settings reader as the content of Korvana.settings,
// loads what it accepts as the program does and puts the numeric preferences in
// range; checks that every one of them is then a plain number within its range.

#include "app/PreferenceRanges.h"
#include "app/SettingsFileReader.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvana::SettingsFileReader::Entries entries;
    if (!korvana::SettingsFileReader::read(data, size, entries))
        return 0;
    if (entries.size() > std::size_t(korvana::SettingsFileReader::maxEntries))
        __builtin_trap();

    juce::PropertySet settings;
    for (const auto& [key, value] : entries)
        settings.setValue(key, value);
    korvana::PreferenceRanges::apply(settings);

    for (const auto* range = korvana::PreferenceRanges::begin();
         range != korvana::PreferenceRanges::end(); ++range)
    {
        if (!settings.containsKey(range->key))
            continue;
        const auto text = settings.getValue(range->key);
        const double value = text.getDoubleValue();
        if (!korvana::PreferenceRanges::isPlainNumber(text) || !std::isfinite(value) ||
            value < range->minimum || value > range->maximum)
            __builtin_trap();
    }

    if (auto xml = settings.createXml("PROPERTIES"))
        (void)xml->toString();
    return 0;
}
