// Every text the program passes through translate must be in the Korean table.
// The texts are found in the source the way translators' tools find them: the
// string literal given straight to TRANS, translate or NEEDS_TRANS (the marker
// for texts kept in tables and translated where they are shown), or to the
// helpers that translate what they are given: withProduct, which also fills in
// the product's name, and the panels' PanelStyle calls.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <regex>
#include <set>
#include <string>

namespace korvana
{
namespace
{

/** The text of a run of adjacent C++ string literals, escapes resolved. */
std::string literalText(const std::string& literals)
{
    std::string text;
    bool inside = false;
    for (size_t i = 0; i < literals.size(); ++i)
    {
        const char c = literals[i];
        if (!inside)
        {
            inside = c == '"';
            continue;
        }
        if (c == '"')
            inside = false;
        else if (c == '\\' && i + 1 < literals.size())
        {
            const char next = literals[++i];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        }
        else
            text += c;
    }
    return text;
}

struct FoundText
{
    std::string text, where;
};

std::vector<FoundText> translatedTextsIn(const juce::File& folder)
{
    // The literal must be the whole argument: "a" + b is not a text of its own.
    static const std::regex direct(
        R"re(\b(?:TRANS|translate|NEEDS_TRANS|withProduct)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    static const std::regex panel(
        R"re(\bPanelStyle::(?:group|label|toggle|button)\s*\([^,()]+,[^,()]+,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");

    std::vector<FoundText> found;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*.cpp;*.h"))
    {
        const auto file = entry.getFile();
        const auto source = file.loadFileAsString().toStdString();
        for (const auto* pattern : {&direct, &panel})
            for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end;
                 ++it)
                found.push_back(
                    {literalText((*it)[1].str()), file.getRelativePathFrom(folder).toStdString()});
    }
    return found;
}

TEST(TranslationTableTest, TheKoreanTableHasEveryTranslatedTextOfTheSource)
{
    const juce::File sourceFolder(KORVANA_SOURCE_DIR);
    const juce::LocalisedStrings korean(
        juce::File(KORVANA_TRANSLATIONS_DIR).getChildFile("korvana_trans_ko.txt"), false);
    const auto& table = korean.getMappings();

    const auto texts = translatedTextsIn(sourceFolder);
    // A scan that finds nearly nothing has stopped looking, not succeeded.
    ASSERT_GT(texts.size(), 300u);

    std::set<std::string> missing;
    for (const auto& found : texts)
        if (!found.text.empty() && !table.containsKey(juce::String::fromUTF8(found.text.c_str())))
            missing.insert(found.where + ": \"" + found.text + "\"");
    std::string report;
    for (const auto& line : missing)
        report += line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts lack a Korean translation:\n"
                                 << report;
}

TEST(TranslationTableTest, TheTableHoldsNoTextTwice)
{
    const auto lines = juce::StringArray::fromLines(juce::File(KORVANA_TRANSLATIONS_DIR)
                                                        .getChildFile("korvana_trans_ko.txt")
                                                        .loadFileAsString());
    std::set<juce::String> keys;
    for (const auto& line : lines)
        if (line.startsWith("\""))
        {
            const auto key = line.upToFirstOccurrenceOf("\" = \"", false, false);
            EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        }
}

} // namespace
} // namespace korvana
