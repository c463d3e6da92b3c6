#include "actions/platform/NativeKeyReader.h"

#include "actions/platform/X11KeyReader.h"

namespace korvana
{

namespace
{
/** Without an X display: keys stay as JUCE reports them. */
class NoNativeKeyReader : public NativeKeyReader
{
public:
    void startReading() override { ++readers; }
    void stopReading() override { readers = juce::jmax(0, readers - 1); }
    bool isReading() const override { return readers > 0; }
    void forgetEarlierKeys() override {}
    CapturedKey complete(const juce::KeyPress& key) override { return {key, 0}; }

private:
    int readers = 0;
};

/** The process's reader, deleted when JUCE shuts down (before the display goes). */
class DefaultNativeKeyReader : public juce::DeletedAtShutdown
{
public:
    DefaultNativeKeyReader()
    {
        reader = X11KeyReader::open();
        if (reader == nullptr)
            reader = std::make_unique<NoNativeKeyReader>();
    }
    ~DefaultNativeKeyReader() override { clearSingletonInstance(); }

    std::unique_ptr<NativeKeyReader> reader;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(DefaultNativeKeyReader)
};

JUCE_IMPLEMENT_SINGLETON(DefaultNativeKeyReader)
} // namespace

NativeKeyReader& NativeKeyReader::getDefault()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return *DefaultNativeKeyReader::getInstance()->reader;
}

} // namespace korvana
