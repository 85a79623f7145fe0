// The data folder cannot be written (read-only, or a disk that takes nothing):
// the library still opens, every failed write is logged, and the file on disk
// stays as it was.
#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"
#include "presets/LocalPatchManager.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
#include <sys/stat.h>

namespace
{
// Sends ConsoleLog to the console component for the test's life. Teardown detaches it and gives
// the owner write access back before deleting the scratch folder, because deleteRecursively could
// not empty a 0555 folder.
struct ReadOnlyFolder : ::testing::Test
{
    ReadOnlyFolder() { ConsoleLog::setTarget (&console); }
    ~ReadOnlyFolder() override
    {
        ConsoleLog::setTarget (nullptr);
        chmod (appFolder().getFullPathName().toRawUTF8(), 0755);
        folder.deleteRecursively();
    }

    juce::File appFolder() const { return folder.getChildFile ("PeltoApp"); }
    juce::File libraryFile() const { return appFolder().getChildFile ("localSynthPatches.xml"); }

    // The folder becomes read-only. Root writes through permissions, so there
    // every write is made to fail instead (the same for the library: nothing lands).
    std::unique_ptr<testing_support::FileSizeLimit> makeReadOnly()
    {
        // The probe tells the two cases apart. If creating a file still fails after chmod 0555,
        // permissions are enough and an empty pointer is returned. If it succeeds, a FileSizeLimit
        // of 0 is returned instead, and the caller must keep it alive for as long as writes should
        // fail.
        appFolder().createDirectory();
        chmod (appFolder().getFullPathName().toRawUTF8(), 0555);
        const auto probe = appFolder().getChildFile ("probe");
        if (!probe.create().wasOk())
            return {};
        probe.deleteFile();
        return std::make_unique<testing_support::FileSizeLimit> (0);
    }

    // Each call builds a new manager on the scratch folder. The text of each notice is collected
    // in notices.
    std::unique_ptr<LocalPatchManager> open()
    {
        return std::make_unique<LocalPatchManager> (folder, [this] (const juce::String&, const juce::String& text)
                                                    { notices.add (text); });
    }

    bool logged (const juce::String& text)
    {
        // Messages still pending would not be in getText() yet.
        console.flushPending();
        return console.getText().contains (text);
    }

    juce::File folder { testing_support::makeScratchFolder ("pelto-read-only") };
    LoggerComponent console;
    juce::StringArray notices;
};
} // namespace

TEST_F (ReadOnlyFolder, AGoodLibraryOpensAndChangesThatCannotBeSavedAreLogged)
{
    // With the folder still writable, this opening creates the library file, so before holds a
    // good library.
    open().reset(); // first start writes the library
    const auto before = libraryFile().loadFileAsString();
    ASSERT_TRUE (before.isNotEmpty());

    {
        // readOnly lives to the end of this block, so opening and the failed save both happen
        // while writes are blocked.
        const auto readOnly = makeReadOnly();
        auto library = open();
        EXPECT_TRUE (logged ("XML contents good."));
        library->setPatchName (3, 4, "NOT SAVED");
        EXPECT_TRUE (logged ("Saving patches to disk failed"));
        EXPECT_EQ (library->getPatchName (3, 4), "NOT SAVED") << "usable in memory";
    }
    // After the block the file is unchanged, and the library is the only file in the folder, so no
    // backup or partial file stayed.
    EXPECT_EQ (libraryFile().loadFileAsString(), before);
    EXPECT_EQ (appFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "nothing left behind";
}

TEST_F (ReadOnlyFolder, AFirstStartBuildsTheLibraryInMemory)
{
    const auto readOnly = makeReadOnly();
    auto library = open();
    EXPECT_TRUE (logged ("Local patch file creation failed." + libraryFile().getFullPathName()));
    // Bank 31 has its default name although no file was written.
    EXPECT_EQ (library->getBankName (31), "BANK 31");
    EXPECT_FALSE (libraryFile().exists());
}

TEST_F (ReadOnlyFolder, ABrokenLibraryIsLeftAsItWasAndTheUserIsTold)
{
    appFolder().createDirectory();
    // A root element with no banks, which the test expects to be read as a broken library of EMPTY
    // patches.
    ASSERT_TRUE (libraryFile().replaceWithText ("<localPatches/>"));
    {
        const auto readOnly = makeReadOnly();
        auto library = open();
        EXPECT_TRUE (logged ("Could not keep a copy of the previous patch file, so it is left as it was"));
        EXPECT_EQ (library->getPatchName (0, 0), "EMPTY") << "usable in memory";
        // The notice is checked only after timerCallback is run by hand.
        library->timerCallback();
        ASSERT_EQ (notices.size(), 1);
        EXPECT_TRUE (notices[0].endsWith (libraryFile().getFullPathName()));
    }
    EXPECT_EQ (libraryFile().loadFileAsString(), "<localPatches/>");
}
#endif
