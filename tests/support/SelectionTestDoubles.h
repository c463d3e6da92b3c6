/*
 * Doubles for the action selection interfaces: a callback that logs each choice as one line of
 * text, a key reader that returns a fixed keycode and counts its calls, and a small panel that
 * owns an ActionKeyPressDetector. The panel hands itself and the reader to the detector, listens
 * for keys on its capture button through the detector, and answers the ActionSelector queries from
 * its public fields, which tests set directly. Clicking the capture button starts a capture, and
 * resetSelection puts the button text back.
 */
#pragma once

// Test doubles around the action selection interfaces.

#include "actions/platform/NativeKeyReader.h"
#include "editors/ActionKeyPressDetector.h"
#include "editors/ActionSelectionCallback.h"
#include "editors/ActionSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace korvana::test
{

/** Records every choice as one line of text, and the last of each kind. */
class RecordingSelectionCallback : public ActionSelectionCallback
{
public:
    void actionSelected(int kind, juce::ModifierKeys modifiers,
                        const juce::String& description) override
    {
        // Logged as "action <kind> <raw modifier flags> '<description>'"; for example, kind 3 with
        // shift held logs "action 3 1 'text'", since JUCE's shift flag is 1.
        record("action " + juce::String(kind) + " " + juce::String(modifiers.getRawFlags()) + " '" +
               description + "'");
    }
    void keyPressSelected(const CapturedKey& key, juce::ModifierKeys modifiers,
                          const juce::String& description) override
    {
        // Only key, file and description choices also keep their argument in a last... field;
        // action and system choices exist only in calls.
        lastKey = key;
        record("key " + juce::String(key.getKeyCode()) + " " +
               juce::String(modifiers.getRawFlags()) + " '" + description + "'");
    }
    void systemKeySelected(int code, const juce::String& description) override
    {
        record("system " + juce::String(code) + " '" + description + "'");
    }
    void fileSelected(const juce::String& path, const juce::String& description) override
    {
        lastPath = path;
        record("file '" + path + "' '" + description + "'");
    }
    void descriptionSelected(const GestureConfig& configuration,
                             const juce::String& description) override
    {
        lastConfiguration = configuration;
        record("description " + juce::String((int)configuration.action) + " '" + description + "'");
    }

    void record(const juce::String& line)
    {
        // The line is appended before onCall runs, so a hook that reads calls already sees the new
        // entry.
        calls.push_back(line.toStdString());
        if (onCall)
            onCall();
    }

    std::vector<std::string> calls;
    CapturedKey lastKey;
    juce::String lastPath;
    GestureConfig lastConfiguration;
    std::function<void()> onCall;
};

/** A reader that hands out a fixed keycode and counts what is asked of it. */
class FakeKeyReader : public NativeKeyReader
{
public:
    // readers is a count, not a flag: two starts and one stop still leave isReading true.
    void startReading() override { ++readers; }
    void stopReading() override { --readers; }
    bool isReading() const override { return readers > 0; }
    void forgetEarlierKeys() override { ++forgets; }
    CapturedKey complete(const juce::KeyPress& key) override
    {
        ++completions;
        // Pairs whatever JUCE key is given with the keycode the test set, 0 unless changed.
        return {key, keycode};
    }

    int readers = 0;
    int forgets = 0;
    int completions = 0;
    std::uint32_t keycode = 0;
};

/** The smallest key capture panel: a capture button, a description and a modifier
    choice. */
class KeyCapturePanel : public juce::Component, public ActionSelector
{
public:
    // Uses the platform's default reader; the other constructor lets a test pass a FakeKeyReader.
    explicit KeyCapturePanel(ActionSelectionCallback& c)
        : KeyCapturePanel(c, NativeKeyReader::getDefault())
    {
    }
    // Members are built in declaration order, so detector is constructed, holding *this, before
    // keyButton and otherButton exist.
    KeyCapturePanel(ActionSelectionCallback& c, NativeKeyReader& reader)
        : callback(c)
        , detector(*this, reader)
    {
        // The listener is removed in the destructor body, while both keyButton and detector still
        // exist.
        keyButton.addKeyListener(&detector);
        keyButton.onClick = [this]
        {
            // The button keeps this text until resetSelection restores "Key Press...".
            keyButton.setButtonText("... waiting for keys");
            detector.beginCapture();
        };
        addAndMakeVisible(keyButton);
        addAndMakeVisible(otherButton);
        keyButton.setBounds(10, 10, 120, 24);
        otherButton.setBounds(140, 10, 50, 24);
        setWantsKeyboardFocus(true);
        setSize(200, 50);
    }
    ~KeyCapturePanel() override { keyButton.removeKeyListener(&detector); }

    // Only the capture button counts as the key target; otherButton never does.
    bool isKeyPressTarget(juce::Component* c) override { return c == &keyButton; }
    ActionSelectionCallback* getCallback() override { return &callback; }
    void resetSelection() override
    {
        ++resets;
        keyButton.setButtonText("Key Press...");
    }
    juce::ModifierKeys getModifiers() override { return modifiers; }
    juce::String getDescription() override { return description; }

    ActionSelectionCallback& callback;
    ActionKeyPressDetector detector;
    juce::TextButton keyButton{"Key Press..."};
    juce::TextButton otherButton{"other"};
    juce::ModifierKeys modifiers;
    juce::String description;
    // Counts resetSelection calls, so a test can see whether a selection was reset.
    int resets = 0;
};

} // namespace korvana::test
