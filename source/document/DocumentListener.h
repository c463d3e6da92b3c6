#pragma once

namespace korvana
{

class KorvanaDocument;

/** Learns about the document's life and every change of its bindings or settings.
    All calls arrive on the message thread; the most recently added listener first. */
class DocumentListener
{
public:
    virtual ~DocumentListener() = default;

    /** This listener has just been attached to the document. */
    virtual void documentOpened(KorvanaDocument*) {}

    /** The bindings or the settings may have changed; re-read what you need.
        Also called right after documentOpened. */
    virtual void documentChanged(KorvanaDocument*) {}

    /** The document is about to be replaced and destroyed. */
    virtual void documentClosing(KorvanaDocument*) {}
};

} // namespace korvana
