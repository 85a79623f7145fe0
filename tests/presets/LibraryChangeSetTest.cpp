/*
 * Checks LocalPatchManager's change sets, opened by beginBankReceive or beginChangeSet. Each set
 * gathers the changes made while it is open into one backup, taken before its first change, and
 * one history entry. A set ends through end() or when its handle is destroyed. The fixture opens a
 * manager on a scratch folder and stores patches as a synth's receive would. The tests interleave
 * sets on different banks, end them in either order, let one outlive the library, and try imports
 * into a bank being received, which both LibraryImport and the library itself refuse.
 */
#include "presets/LibraryImport.h"
#include "presets/LocalPatchManager.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

// Change sets belong to whoever began them: two synths receiving banks at once
// each keep one backup and one history entry, and one's end never ends the other's.

namespace
{
struct ChangeSetFixture : ::testing::Test
{
    ~ChangeSetFixture() override { folder.deleteRecursively(); }

    // The library file as the manager keeps it inside its folder, read raw so the tests can
    // compare bytes.
    juce::File libraryFile() const { return folder.getChildFile ("PeltoApp/localSynthPatches.xml"); }

    juce::MemoryBlock fileBytes() const
    {
        juce::MemoryBlock bytes;
        libraryFile().loadFileAsData (bytes);
        return bytes;
    }

    // History change texts in the order getHistory gives them; the tests expect the latest first.
    juce::StringArray historyTexts() const
    {
        juce::StringArray texts;
        for (const auto& entry : library->getHistory())
            texts.add (entry.change);
        return texts;
    }

    // Stores patches from `from` up to but not including `to`, each with default values and a name
    // carrying its index, as a received bank arrives patch by patch.
    static void receive (LocalPatchManager& library, int bank, int from, int to)
    {
        for (int p = from; p < to; ++p)
            library.storePatch (bank, p, LocalPatchManager::PatchValues {}, "RECEIVED " + juce::String (p));
    }

    juce::File folder { testing_support::makeScratchFolder ("pelto-change-set-test") };
    std::unique_ptr<LocalPatchManager> library { std::make_unique<LocalPatchManager> (folder) };
};
} // namespace

TEST_F (ChangeSetFixture, TheEndOfOneSetDoesNotEndAnother)
{
    // The sets are held as handles, and releasing one ends its set.
    auto first = library->beginBankReceive (3);
    auto second = library->beginBankReceive (5);
    receive (*library, 3, 0, 8);
    receive (*library, 5, 0, 8);

    first.reset(); // the first synth's receive ends; the second goes on
    receive (*library, 5, 8, 16);
    second->end();

    // Two backups, although the sets overlapped and ended out of order.
    EXPECT_EQ (library->getBackups().size(), 2) << "one backup per set, whatever their order";
    // The set ended last comes first.
    EXPECT_EQ (historyTexts(), juce::StringArray ({ "BANK RECEIVE INTO 5 BANK 5", "BANK RECEIVE INTO 3 BANK 3" }));

    // With no set open on bank 5 any more, setBankName takes a backup of its own.
    library->setBankName (5, "AFTER");
    EXPECT_EQ (library->getBackups().size(), 3) << "after its end, a change of the bank keeps its own backup";
}

TEST_F (ChangeSetFixture, ChangesToOtherBanksKeepTheirOwnBackupWhileASetIsOpen)
{
    const auto set = library->beginBankReceive (3);
    receive (*library, 3, 0, 4);
    // This save to bank 9, made while bank 3's set is open, becomes its own entry and is not
    // folded into the set.
    library->storePatch (9, 2, LocalPatchManager::PatchValues {}, "MINE");
    receive (*library, 3, 4, 16);

    // The receive's entry is already listed while its set is still open.
    EXPECT_EQ (historyTexts(), juce::StringArray ({ "SAVE 9/2 MINE", "BANK RECEIVE INTO 3 BANK 3" }));
}

TEST_F (ChangeSetFixture, ASetBacksUpTheLibraryAsItWasBeforeItsFirstChange)
{
    const auto before = fileBytes();
    const auto set = library->beginChangeSet (12, "SORTING");
    EXPECT_TRUE (library->getBackups().isEmpty()) << "a set that changes nothing keeps nothing";
    // The first change takes the backup, of the file as read just before the set began.
    library->setPatchName (12, 0, "A");
    library->setPatchName (12, 1, "B");
    library->setBankName (12, "SORTED");

    ASSERT_EQ (library->getBackups().size(), 1);
    juce::MemoryBlock backup;
    ASSERT_TRUE (library->getBackups()[0].loadFileAsData (backup));
    EXPECT_EQ (backup, before);
    // Three changes, one entry named by the set's label.
    EXPECT_EQ (historyTexts(), juce::StringArray ({ "SORTING" }));
}

TEST_F (ChangeSetFixture, EndingTwiceOrAfterTheLibraryWentIsHarmless)
{
    auto set = library->beginBankReceive (1);
    set->end();
    EXPECT_FALSE (set->isOpen());
    // Ending again does nothing, and the bank is free afterwards.
    set->end();
    EXPECT_TRUE (library->whyBankIsBusy (1).isEmpty());

    auto orphan = library->beginBankReceive (2);
    // Destroying the library closes the set it left open; releasing the handle afterwards must
    // still be harmless.
    library.reset();
    EXPECT_FALSE (orphan->isOpen());
    orphan.reset();
}

TEST_F (ChangeSetFixture, AnImportIntoABankBeingReceivedIsRefusedAndChangesNothing)
{
    const auto set = library->beginBankReceive (7);
    // While bank 7 is being received, the whole library counts as busy too, but bank 8 does not.
    EXPECT_EQ (library->whyBankIsBusy (7), "BANK 7 IS BEING RECEIVED FROM A SYNTH");
    EXPECT_EQ (library->whyBankIsBusy (-1), "BANK 7 IS BEING RECEIVED FROM A SYNTH") << "the whole library";
    EXPECT_TRUE (library->whyBankIsBusy (8).isEmpty());

    const auto before = fileBytes();
    const auto backupsBefore = library->getBackups().size();
    const PatchContent patch { "DROPPED", {} };
    const BankContent bank { "DROPPED BANK", std::vector<PatchContent> (16, patch) };

    struct Case
    {
        const char* what;
        SoundFileImport sounds;
        LibraryImport::Place place;
    };
    const Case cases[] {
        { "a patch onto a row", SoundFileImport::ofPatch (patch), { 7, 3 } },
        { "a bank onto the bank", SoundFileImport::ofBank (bank), { 7, -1 } },
        { "a library", SoundFileImport::ofLibrary (std::vector<BankContent> (32, bank)), { -1, -1 } },
        { "a library's bank onto the bank", SoundFileImport::ofLibrary (std::vector<BankContent> (32, bank)), { 7, 0 } }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LibraryImport import (*library, c.sounds, c.place, "dropped.xml");
        EXPECT_FALSE (import.isPossible());
        EXPECT_EQ (import.getProblem(), "BANK 7 IS BEING RECEIVED FROM A SYNTH");
        import.takeBank (0);
        // Even after takeBank (0) picks one of the library's banks, apply refuses.
        EXPECT_FALSE (import.apply());
    }
    // importPatch, importBank and importLibrary refuse on their own, so a caller that skips
    // LibraryImport changes nothing either.
    EXPECT_FALSE (library->importPatch (7, 3, patch)) << "the library refuses it itself too";
    EXPECT_FALSE (library->importBank (7, bank));
    EXPECT_FALSE (library->importLibrary (std::vector<BankContent> (32, bank)));

    EXPECT_EQ (fileBytes(), before);
    EXPECT_EQ (library->getBackups().size(), backupsBefore);
    EXPECT_NE (library->getPatchName (7, 3), "DROPPED");

    LibraryImport elsewhere (*library, SoundFileImport::ofPatch (patch), { 8, 3 }, "dropped.xml");
    EXPECT_TRUE (elsewhere.apply()) << "another bank takes it";
    EXPECT_EQ (library->getPatchName (8, 3), "DROPPED");
}

TEST_F (ChangeSetFixture, AnImportAskedBeforeTheReceiveBeganIsRefusedWhenApplied)
{
    LibraryImport import (*library, SoundFileImport::ofPatch ({ "DROPPED", {} }), { 7, 3 }, "dropped.xml");
    ASSERT_TRUE (import.isPossible());

    const auto before = fileBytes();
    {
        const auto set = library->beginBankReceive (7); // while the question was open
        // The import was possible when it was made; apply checks again, refuses now that the
        // receive has begun, and updates its problem.
        EXPECT_FALSE (import.apply());
        EXPECT_EQ (import.getProblem(), "BANK 7 IS BEING RECEIVED FROM A SYNTH");
        EXPECT_EQ (fileBytes(), before);
    }

    // The set ended with its scope, so a new import into bank 7 goes through.
    LibraryImport again (*library, SoundFileImport::ofPatch ({ "DROPPED", {} }), { 7, 3 }, "dropped.xml");
    EXPECT_TRUE (again.apply()) << "once the receive ended";
}
