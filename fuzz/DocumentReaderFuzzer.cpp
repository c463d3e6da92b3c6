// Feeds arbitrary bytes to the document reader as the text of a .kvn file, and writes
// whatever it loaded back out, as a save after opening such a file would.

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/KorvanaDocument.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
/** Remembers nothing and shows nothing. */
class SilentHost final : public korvana::DocumentHost
{
public:
    juce::File getLastDocumentOpened() override { return {}; }
    void setLastDocumentOpened(const juce::File&) override {}
    void commandStatusChanged() override {}
    void showWarning(const juce::String&, const juce::String&) override {}
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Kept for the whole run; the undo manager posts change messages to it.
    static const juce::ScopedJuceInitialiser_GUI juce;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentHost host;
    {
        korvana::KorvanaDocument document("untitled", &host);
        if (korvana::DocumentReader::readBytes(data, size, juce::File("/fuzz/input.kvn"), document)
                .wasOk())
        {
            const auto xml = korvana::DocumentWriter::createXml(document.getDocumentConfig(),
                                                                document.getGestureConfigs());
            (void)xml->toString();
        }
    }
    // Deliver the change messages of the document that just went away.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    return 0;
}
