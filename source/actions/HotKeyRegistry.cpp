#include "actions/HotKeyRegistry.h"

namespace korvana
{

struct HotKeyRegistry::Connection
{
};

juce::String getHotKeyName(int)
{
    return {};
}
juce::String getHotKeyPreferenceKey(int)
{
    return {};
}
juce::String StoredHotKey::toString() const
{
    return {};
}
std::optional<StoredHotKey> StoredHotKey::parse(const juce::String&)
{
    return {};
}

HotKeyRegistry::HotKeyRegistry(HotKeyListener& l, const char*)
    : listener(l)
{
}
HotKeyRegistry::~HotKeyRegistry() = default;
void HotKeyRegistry::installHandler() {}
void HotKeyRegistry::registerHotKey(int, int, int) {}
void HotKeyRegistry::unregisterHotKey(int) {}
void HotKeyRegistry::loadHotKey(int, const juce::String&) {}
void HotKeyRegistry::loadHotKeys(const juce::PropertySet&) {}
bool HotKeyRegistry::isGrabbed(int) const
{
    return false;
}
bool HotKeyRegistry::isRegistered(int) const
{
    return false;
}
bool HotKeyRegistry::hasDisplay() const
{
    return false;
}
void HotKeyRegistry::handleMessage(const juce::Message&) {}
void HotKeyRegistry::deliver(int, int) {}

} // namespace korvana
