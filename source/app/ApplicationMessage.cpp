/*
 * Builds the messages posted to the application. One constructor carries a kind, a number and
 * text; the other carries a replacement document, with parameter zero and empty text.
 */
#include "app/ApplicationMessage.h"

#include "document/KorvanaDocument.h"

namespace korvana
{

ApplicationMessage::ApplicationMessage(int kindToSend, juce::int64 parameterToSend,
                                       juce::String textToSend)
    : kind(kindToSend)
    , parameter(parameterToSend)
    , text(std::move(textToSend))
{
}

ApplicationMessage::ApplicationMessage(std::unique_ptr<KorvanaDocument> newDocument)
    : kind(replaceDocument)
    , parameter(0)
    , document(std::move(newDocument))
{
}

ApplicationMessage::~ApplicationMessage() = default;

} // namespace korvana
