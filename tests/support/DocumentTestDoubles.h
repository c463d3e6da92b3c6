#pragma once

#include "document/DocumentHost.h"
#include "document/DocumentListener.h"
#include "document/KorvanaDocument.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace korvana::test
{

/** Stands in for the application: a recent-files list, a count of command state
    announcements and the warnings it was asked to show. */
class DocumentRecordingHost : public DocumentHost
{
public:
    juce::File getLastDocumentOpened() override
    {
        return recentFiles.isEmpty() ? juce::File() : recentFiles.getFirst();
    }
    void setLastDocumentOpened(const juce::File& file) override
    {
        recentFiles.removeAllInstancesOf(file);
        recentFiles.insert(0, file);
    }
    void commandStatusChanged() override { ++commandStatusChanges; }
    void showWarning(const juce::String& title, const juce::String& message) override
    {
        warnings.push_back({title, message});
    }

    struct Warning
    {
        juce::String title;
        juce::String message;
    };

    juce::Array<juce::File> recentFiles;
    int commandStatusChanges = 0;
    std::vector<Warning> warnings;
};

/** Appends "<name> opened|changed|closing" to a shared log for every call. */
class DocumentRecordingListener : public DocumentListener
{
public:
    DocumentRecordingListener(std::string name_, std::vector<std::string>& log_)
        : name(std::move(name_))
        , log(log_)
    {
    }

    void documentOpened(KorvanaDocument* d) override { record("opened", d); }
    void documentChanged(KorvanaDocument* d) override { record("changed", d); }
    void documentClosing(KorvanaDocument* d) override { record("closing", d); }

    KorvanaDocument* lastDocument = nullptr;

private:
    void record(const char* what, KorvanaDocument* d)
    {
        lastDocument = d;
        log.push_back(name + " " + what);
    }

    std::string name;
    std::vector<std::string>& log;
};

/** A fresh folder under the system's temporary folder, deleted afterwards. */
class DocumentTempFolder
{
public:
    DocumentTempFolder()
        // A name of its own: test programs run side by side (ctest -j) must not
        // share, and then delete, each other's folder.
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("korvana-doc-test-" + juce::Uuid().toDashedString()))
    {
        folder.createDirectory();
    }
    ~DocumentTempFolder() { folder.deleteRecursively(); }

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }

    const juce::File folder;
};

} // namespace korvana::test
