#include "app/SettingsFileReader.h"

#include "document/XmlTextCheck.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana
{

bool SettingsFileReader::read(const juce::File& file, Entries& entries)
{
    entries.clear();

    // Opened without waiting on a pipe; only a regular file of sane size is read.
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;

    bool readable = false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxFileBytes)
    {
        std::string bytes(std::size_t(info.st_size) + 1, '\0');
        std::size_t total = 0;
        for (;;)
        {
            const auto n = ::read(fd, bytes.data() + total, bytes.size() - total);
            if (n <= 0)
                break;
            total += std::size_t(n);
            if (total == bytes.size())
                break; // grew while being read: more than was there
        }
        readable = total <= std::size_t(info.st_size) && read(bytes.data(), total, entries);
    }
    ::close(fd);
    return readable;
}

namespace
{
/** Whether an element somewhere below holds text followed by an element. None of
    our values does; JUCE's one-line writer, which turns a value's element back
    into text, writes a null line ending after such text and crashes. */
bool hasMixedContent(const juce::XmlElement& element)
{
    bool afterText = false;
    for (const auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
        {
            afterText = true;
            continue;
        }
        if (afterText || hasMixedContent(*child))
            return true;
    }
    return false;
}
} // namespace

bool SettingsFileReader::read(const void* data, std::size_t size, Entries& entries)
{
    entries.clear();
    if (size > std::size_t(maxFileBytes))
        return false;

    auto* bytes = static_cast<const char*>(data);
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
    {
        bytes += 3;
        size -= 3;
    }
    if (std::memchr(bytes, 0, size) != nullptr ||
        !juce::CharPointer_UTF8::isValidString(bytes, int(size)))
        return false;

    const auto text = juce::String::fromUTF8(bytes, int(size));
    // XML text from its first character: JUCE's binary formats start otherwise.
    XmlTextCheck::Limits limits;
    limits.maxNesting = maxNesting;
    if (!text.trimStart().startsWithChar('<') ||
        XmlTextCheck::check(text, limits) != XmlTextCheck::Verdict::fine ||
        XmlTextCheck::hasLaterInstruction(text))
        return false;

    juce::XmlDocument parser(text);
    const auto root = parser.getDocumentElementIfTagMatches("PROPERTIES");
    if (root == nullptr)
        return false;

    int count = 0;
    for ([[maybe_unused]] const auto* value : root->getChildWithTagNameIterator("VALUE"))
        if (++count > maxEntries)
            return false;

    entries.reserve(std::size_t(count));
    for (const auto* value : root->getChildWithTagNameIterator("VALUE"))
    {
        const auto name = value->getStringAttribute("name");
        if (name.isEmpty())
            continue;
        const auto* child = value->getFirstChildElement();
        if (child != nullptr && hasMixedContent(*value))
            return false;
        entries.emplace_back(
            name, child != nullptr
                      ? child->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())
                      : value->getStringAttribute("val"));
    }
    return true;
}

} // namespace korvana
