/*
 * Tests SynthBackupStore on its own in a scratch folder, then the backup sequences that a synth's
 * presets and the roster run against simulated synths. The Store fixture checks names by time,
 * pruning to keptPerSynth, newest-first listing, how damaged and incomplete files are marked, and
 * that any identity maps to one folder under the root. The Backups fixture adds simulators and
 * waits until each is identified. It then drives sends, restores, receives and backups, pumping
 * messages with settle or settleUntil and moving a ManualClock on to force answer timeouts. Its
 * static helpers read the simulator's 16 slots back, so a test can compare what the synth holds
 * with a bank or with a stored backup.
 */
#include "SimulatedSynths.h"
#include "common/ManualClock.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include "backup/SynthBackupStore.h"
#include "presets/BankReceiveTransfer.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/SoundFileReader.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/SynthRoster.h"

#include <gtest/gtest.h>

#include <optional>

// Backups of a synth's 16 slots, without a window: the store on disk, and the
// sequences that take a backup before anything overwrites the synth's slots,
// against simulated synths on virtual ports.

namespace
{
using Reason = SynthBackupStore::Reason;
// The controller that the receive test edits. After each receive, both the simulator and the model
// must still hold the edited value.
constexpr int cutoff = 34;

// Builds a 16-slot bank whose patch names are the prefix and the slot number. Its values depend on
// the seed, so banks built from different seeds differ, and the same seed always rebuilds an equal
// bank.
BankContent makeBank (const juce::String& prefix, int seed)
{
    BankContent bank;
    bank.name = prefix;
    for (int slot = 0; slot < 16; ++slot)
    {
        PatchContent patch;
        patch.name = prefix + " " + juce::String (slot);
        for (size_t i = 0; i < patch.values.size(); ++i)
            patch.values[i] = (juce::uint16) ((seed + slot * 7 + (int)i * 3) % 128);
        bank.patches.push_back (patch);
    }
    return bank;
}

// Gives a fixed local time on one day. juce::Time takes a zero-based month, so the 11 passed here
// shows as month 12 in file names and captions.
juce::Time at (int hour, int minute, int second) { return juce::Time (2026, 11, 14, hour, minute, second, 0, true); }

//==============================================================================
// The store alone.

struct Store : ::testing::Test
{
    // The scratch folder, and everything the store wrote under it, is deleted with the fixture.
    ~Store() override { folder.deleteRecursively(); }

    juce::File folder = testing_support::makeScratchFolder ("pelto-backup-store");
    // The store's root is a child of the scratch folder, and folderFor gives each identity its own
    // folder beneath it.
    SynthBackupStore store { folder.getChildFile ("Backups") };
    const juce::String identity { "Pelto Synth In 1|0001" };
};

TEST_F (Store, NamesByTimeKeepsTheNewestFiftyAndListsNewestFirst)
{
    juce::File first, second;
    // Both saves are stamped with the same second, and the store must not let the second overwrite
    // the first.
    ASSERT_TRUE (store.save (identity, makeBank ("A", 1), Reason::beforeBankSend, true, &first, at (22, 50, 1)));
    ASSERT_TRUE (store.save (identity, makeBank ("B", 2), Reason::onDemand, true, &second, at (22, 50, 1)));
    // The name carries the saved time down to the second, with the month shown one above the index
    // given to at().
    EXPECT_EQ (first.getFileName(), "backup-2026-12-14_22-50-01.xml");
    EXPECT_NE (first, second) << "two in the same second are both kept";
    EXPECT_EQ (first.getParentDirectory(), store.folderFor (identity));

    auto listed = store.list (identity);
    ASSERT_EQ (listed.size(), 2u);
    // Both saves carry the same time, yet the later save is listed first.
    EXPECT_EQ (listed[0].file, second) << "newest first";
    // The caption joins the time with the reason, so beforeBankSend reads as BEFORE BANK SEND.
    EXPECT_EQ (listed[1].caption(), "SYNTH BACKUP 2026-12-14 22:50:01 BEFORE BANK SEND");
    EXPECT_TRUE (listed[1].isRestorable());

    // An ordinary bank reader takes a backup as the bank it is.
    const auto read = SoundFileReader::read (first);
    // The backup file is in a format the general sound-file reader accepts, and its patches equal
    // the bank that was saved.
    ASSERT_EQ (read.getKind(), SoundFileImport::Kind::bank) << read.getProblem();
    EXPECT_EQ (read.getBank().patches, makeBank ("A", 1).patches);

    // Makes keptPerSynth + 3 more saves, one a second from 23:00:00, since n / 60 stays 0 below
    // 60. The checks below hold with keptPerSynth at 50: that is 53 saves on top of the two at
    // 22:50, 55 in all. The five oldest go: both 22:50 files, then n = 0, 1 and 2.
    for (int n = 0; n < SynthBackupStore::keptPerSynth + 3; ++n)
        ASSERT_TRUE (
            store.save (identity, makeBank ("C", n), Reason::onDemand, true, nullptr, at (23, n / 60, n % 60)));
    listed = store.list (identity);
    ASSERT_EQ ((int)listed.size(), SynthBackupStore::keptPerSynth);
    // The newest is n = 52, the last save of the loop.
    EXPECT_EQ (listed.front().time, at (23, 0, 52));
    EXPECT_EQ (listed.back().time, at (23, 0, 3)) << "the oldest went, the two of 22:50 first";
    // The first backup was among the five pruned, so its file is deleted from disk, not only left
    // out of the list.
    EXPECT_FALSE (first.exists());
    // An identity that was never saved to lists nothing.
    EXPECT_TRUE (store.list ("another synth").empty());
}

TEST_F (Store, DamagedAndIncompleteBackupsAreListedButNeverRestored)
{
    juce::File good, incomplete;
    // A complete backup. Its text is the base that the damaged copies below are made from.
    ASSERT_TRUE (store.save (identity, makeBank ("GOOD", 3), Reason::onDemand, true, &good, at (10, 0, 0)));
    auto part = makeBank ("PART", 4);
    part.patches.resize (5);
    // Only five slots, with complete passed as false: the store keeps this save but marks it
    // incomplete.
    ASSERT_TRUE (store.save (identity, part, Reason::beforeFirmwareUpdate, false, &incomplete, at (10, 0, 1)));

    const auto dir = store.folderFor (identity);
    const auto text = good.loadFileAsString();
    struct Case
    {
        const char* what;
        const char* fileName;
        juce::String content;
    };
    // Five files are written straight into the identity's folder. They follow the backup naming at
    // seconds 02 to 06, so they sort newer than the two real saves. The out-of-range case puts a 9
    // in front of one attribute's value in the good text. The plain bank file is a readable bank
    // but was not written by the store.
    const Case damaged[] {
        { "cut short", "backup-2026-12-14_10-00-02.xml", text.substring (0, text.length() / 2) },
        { "not XML", "backup-2026-12-14_10-00-03.xml", "\x01\x02 garbage" },
        { "a plain bank file", "backup-2026-12-14_10-00-04.xml", PatchFile::exportBank (makeBank ("PLAIN", 5)) },
        { "a value out of range", "backup-2026-12-14_10-00-05.xml", text.replace ("cc:16=\"", "cc:16=\"9") },
        { "empty", "backup-2026-12-14_10-00-06.xml", "" },
    };
    for (const auto& c : damaged)
        ASSERT_TRUE (dir.getChildFile (c.fileName).replaceWithText (c.content)) << c.what;
    // A file that does not follow the backup naming is not listed at all.
    dir.getChildFile ("notes.txt").replaceWithText ("not a backup at all");

    const auto listed = store.list (identity);
    // Seven entries: the five damaged files, the incomplete save and the good one.
    ASSERT_EQ (listed.size(), 2u + std::size (damaged)) << "other files are not listed";
    for (size_t i = 0; i < std::size (damaged); ++i)
    {
        // Newest first puts damaged[4], at second 06, at index 0, so damaged[i] sits at index 4 -
        // i.
        const auto& entry = listed[std::size (damaged) - 1 - i];
        SCOPED_TRACE (damaged[i].what);
        EXPECT_TRUE (entry.damaged);
        EXPECT_FALSE (entry.isRestorable());
        EXPECT_TRUE (entry.caption().endsWith (" DAMAGED")) << entry.caption();
        // load refuses each damaged file too, not only the listing.
        EXPECT_FALSE (SynthBackupStore::load (entry.file).isUsable());
    }

    // Index 5 is the incomplete save at 10:00:01. The good one at 10:00:00 comes last.
    const auto& partial = listed[std::size (damaged)];
    EXPECT_EQ (partial.file, incomplete);
    // Incomplete is not the same as damaged. The file parses but lacks slots, so it is listed
    // without DAMAGED and is still not restorable.
    EXPECT_FALSE (partial.damaged);
    EXPECT_FALSE (partial.isRestorable());
    EXPECT_EQ (partial.caption(), "SYNTH BACKUP 2026-12-14 10:00:01 BEFORE FIRMWARE UPDATE INCOMPLETE");
    // load reports the reason instead of returning a bank.
    EXPECT_TRUE (SynthBackupStore::load (incomplete).getProblem().contains ("incomplete"));
    // The general reader still opens the same file as a bank.
    EXPECT_EQ (SoundFileReader::read (incomplete).getKind(), SoundFileImport::Kind::bank) << "still a bank file";

    const auto loaded = SynthBackupStore::load (good);
    ASSERT_EQ (loaded.getKind(), SoundFileImport::Kind::bank);
    EXPECT_EQ (loaded.getBank().patches, makeBank ("GOOD", 3).patches);
}

// An identity comes from a device: whatever it holds, its folder is one plain child of the store's.
TEST_F (Store, AnyIdentityGetsOneSafeFolderOfItsOwn)
{
    // Identities a device could report: climbing and absolute paths, a drive letter, separators
    // and wildcards, control characters, non-ASCII text, 500 characters, the empty string, lone
    // dots and a tilde.
    const juce::String identities[] {
        "../../etc",
        "/absolute/path",
        "..",
        ".",
        "",
        "a/b\\c:d*e?f",
        juce::String::repeatedString ("x", 500),
        "C:\\Windows",
        "name\nwith\tcontrols",
        juce::CharPointer_UTF8 ("synth \xc3\xa9\xe2\x82\xac"),
        "~",
    };
    std::set<juce::String> names;
    for (const auto& identity : identities)
    {
        SCOPED_TRACE (identity.substring (0, 40).toStdString());
        const auto folderName = SynthBackupStore::folderNameFor (identity);
        // The folder name keeps only ASCII letters, digits, '-' and '_', up to 60 characters. With
        // no dots or separators it cannot climb out, and folderFor's parent is the root itself.
        EXPECT_TRUE (folderName.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"));
        EXPECT_LE (folderName.length(), 60);
        EXPECT_EQ (store.folderFor (identity).getParentDirectory(), store.getRootFolder());
        names.insert (folderName);

        juce::File written;
        // Each identity gets exactly one backup here. A list of one therefore also shows that no
        // two identities share a folder.
        ASSERT_TRUE (store.save (identity, makeBank ("ID", 6), Reason::onDemand, true, &written));
        EXPECT_TRUE (written.isAChildOf (store.getRootFolder()));
        EXPECT_EQ (store.list (identity).size(), 1u);
        EXPECT_TRUE (store.list (identity).front().isRestorable());
    }
    // Eleven identities must give eleven names, even where their cleaned characters coincide, as
    // "a/b" and "a_b" show below.
    EXPECT_EQ (names.size(), std::size (identities)) << "identities that clean alike still differ";
    EXPECT_NE (SynthBackupStore::folderNameFor ("a/b"), SynthBackupStore::folderNameFor ("a_b"));
}

#if JUCE_LINUX || JUCE_MAC
TEST_F (Store, AFullFolderIsAClearMessageAndLeavesNoFile)
{
    // The folder is writable before the limit is set, so the failure below comes from the write
    // itself.
    ASSERT_TRUE (store.checkWritable (identity));
    juce::Result saved = juce::Result::ok();
    {
        // The limit holds only inside this block. The save made under it fails, and the checks
        // after the block run without the limit.
        const testing_support::FileSizeLimit full (0);
        saved = store.save (identity, makeBank ("FULL", 7), Reason::beforeBankSend, true);
    }
    ASSERT_TRUE (saved.failed());
    EXPECT_TRUE (saved.getErrorMessage().contains ("COULD NOT BE WRITTEN")) << saved.getErrorMessage();
    EXPECT_TRUE (store.list (identity).empty()) << "no half file is listed";
    // The identity's folder holds no file at all, so the failed write left nothing behind.
    EXPECT_EQ (store.folderFor (identity).getNumberOfChildFiles (juce::File::findFiles), 0);

    // A store whose root is a file cannot even make its folder.
    const auto blocker = folder.getChildFile ("blocker");
    blocker.replaceWithText ("x");
    SynthBackupStore blocked (blocker);
    // checkWritable words this case as CANNOT BE WRITTEN, unlike the COULD NOT BE WRITTEN of a
    // failed save.
    EXPECT_TRUE (blocked.checkWritable (identity).getErrorMessage().contains ("CANNOT BE WRITTEN"));
    EXPECT_TRUE (blocked.save (identity, makeBank ("X", 8), Reason::onDemand, true).failed());
}
#endif

//==============================================================================
// The sequences against simulated synths.

struct Backups : SimulatedSynths
{
    Backups()
        : SimulatedSynths ("pelto-synth-backups", 2)
    {
    }

    // Forwards to the base, with no answer latency unless one is given.
    PeltoSynthSimulator& addSynth (int number, int latencyMs = 0)
    {
        return SimulatedSynths::addSynth (number, latencyMs);
    }

    // Forwards to the base with a default timeout of 20000 ms.
    bool settleUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        return SimulatedSynths::settleUntil (condition, timeoutMs);
    }

    // The base's backups store, under the name the tests use. A synth's backups land here unless
    // another store is given, as in the last test.
    SynthBackupStore& store = backups;

    // As the window starts: the synth identified, its sound reported, its names fetched.
    ConnectedSynth& identified (PeltoSynthSimulator& sim)
    {
        // Runs the manager's timer step at once instead of waiting for its timer.
        roster.getManager().timerCallback();
        settleUntil (
            [&]
            {
                // Waits on the last roster entry until it is identified, bound, has its full name
                // list and has no transfer running.
                auto* synth = roster.size() > 0 ? roster.getSynth (roster.size() - 1) : nullptr;
                return synth != nullptr && synth->hasBeenIdentified() && synth->isBound() &&
                       synth->getPresets().isNameListComplete() && !synth->getPresets().isTransferRunning();
            });
        // Returns the roster entry whose port name is the simulator's input port, not simply the
        // last entry. If none matches, the thrown error stops the test.
        for (int i = 0; i < roster.size(); ++i)
            if (roster.getSynth (i)->getPortName() == sim.getPortNames().input)
                return *roster.getSynth (i);
        throw std::logic_error ("the synth was not identified");
    }

    // Copies the simulator's 16 slots in order, as a snapshot to compare with later.
    static std::vector<PeltoSynthSimulator::Slot> slotsOf (const PeltoSynthSimulator& sim)
    {
        std::vector<PeltoSynthSimulator::Slot> slots;
        for (int i = 0; i < 16; ++i)
            slots.push_back (sim.getSlot (i));
        return slots;
    }

    // Equal when every slot has the same name and values, and both lists have the same length.
    static bool sameSlots (const std::vector<PeltoSynthSimulator::Slot>& a,
                           const std::vector<PeltoSynthSimulator::Slot>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name || a[i].values != b[i].values)
                return false;
        return a.size() == b.size();
    }

    // True when each of the 16 slots holds the bank's patch: the name as deviceName turns it for
    // the synth, and every value compared as an int.
    static bool holds (const PeltoSynthSimulator& sim, const BankContent& bank)
    {
        for (int i = 0; i < 16; ++i)
        {
            const auto slot = sim.getSlot (i);
            if (slot.name != PresetTransfer::deviceName (bank.patches[(size_t)i].name))
                return false;
            for (size_t p = 0; p < slot.values.size(); ++p)
                if (slot.values[p] != (int)bank.patches[(size_t)i].values[p])
                    return false;
        }
        return true;
    }

    // Counts only the patch writes among the messages the simulator received, recognised by
    // command and first payload byte. clearReceived resets the tally.
    static int patchWritesReceived (const PeltoSynthSimulator& sim)
    {
        int count = 0;
        for (const auto& m : sim.getReceived())
            if (const auto parsed = PeltoProtocol::parse (m); parsed && parsed->command == PeltoProtocol::patchWrite &&
                                                              parsed->payloadByte (0) == PeltoProtocol::patchWriteCode)
                ++count;
        return count;
    }
};

// Captures the end of a send or restore. ok stays empty until the callback runs, so tests wait on
// ok.has_value().
struct SendResult
{
    std::optional<bool> ok;
    juce::String message;
    SynthPresets::SendDone callback()
    {
        // The callback captures this, so the SendResult must outlive the operation it is given to.
        return [this] (bool success, const juce::String& text)
        {
            // A second call fails the test.
            EXPECT_FALSE (ok.has_value()) << "one end only";
            ok = success;
            message = text;
        };
    }
};

// A bank send keeps what the synth held before it overwrites it, and a restore
// puts that back byte for byte, itself after a backup of its own.
TEST_F (Backups, ASendIsBackedUpFirstAndARestorePutsTheSlotsBackByteForByte)
{
    // Synth number 1, answering with 5 ms latency.
    auto& sim = addSynth (1, 5);
    auto& synth = identified (sim);
    auto& presets = synth.getPresets();
    // Taken before the send, to compare with the backup and with the slots after the restore.
    const auto original = slotsOf (sim);

    SendResult sent;
    const auto bank = makeBank ("NEW", 11);
    presets.sendBankContent (bank, "a test bank", sent.callback());
    // The backup starts within the send call itself, before any slot is written.
    EXPECT_TRUE (presets.isBackupJobBusy());
    ASSERT_TRUE (settleUntil ([&] { return sent.ok.has_value(); }));
    EXPECT_TRUE (*sent.ok) << sent.message;
    EXPECT_TRUE (holds (sim, bank));

    auto listed = presets.listBackups();
    ASSERT_EQ (listed.size(), 1u);
    // The single backup records why it was taken.
    EXPECT_EQ (listed[0].reason, Reason::beforeBankSend);
    EXPECT_TRUE (listed[0].isRestorable());
    // The backup holds the slots as they were before the send: the original names and values, not
    // the new bank.
    const auto kept = SynthBackupStore::load (listed[0].file);
    ASSERT_EQ (kept.getKind(), SoundFileImport::Kind::bank);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (kept.getBank().patches[(size_t)i].name, original[(size_t)i].name) << i;
        for (size_t p = 0; p < original[(size_t)i].values.size(); ++p)
            EXPECT_EQ ((int)kept.getBank().patches[(size_t)i].values[p], original[(size_t)i].values[p]) << i;
    }

    SendResult restored;
    // The restore sends the backup's bank back, after taking a backup of its own.
    presets.restoreBackup (listed[0].file, restored.callback());
    ASSERT_TRUE (settleUntil ([&] { return restored.ok.has_value(); }));
    EXPECT_TRUE (*restored.ok) << restored.message;
    // All 16 slots match the names and values from before the send.
    EXPECT_TRUE (sameSlots (slotsOf (sim), original));
    listed = presets.listBackups();
    ASSERT_EQ (listed.size(), 2u);
    // The newest backup is the one taken before the restore.
    EXPECT_EQ (listed[0].reason, Reason::beforeRestore);
    // The synth now holds the original slots, which is not what that newest backup holds.
    EXPECT_TRUE (holds (sim, SynthBackupStore::load (listed[0].file).getBank()) == false)
        << "the backup before the restore holds the bank that was sent";
    // That backup holds the sent bank, with slot 3 named as it was sent.
    EXPECT_EQ (SynthBackupStore::load (listed[0].file).getBank().patches[3].name, bank.patches[3].name);
}

// A backup that fails sends nothing, and the send waits for the user's choice.
TEST_F (Backups, AFailedBackupSendsNothingUntilTheUserChooses)
{
    // goOn picks the user's choice, and fullFolder picks the cause of the failure.
    struct Case
    {
        const char* what;
        bool goOn;
        bool fullFolder; // the backup cannot be written, rather than the synth not answering
    };
    // Every cause meets every choice. The cases run in turn on one synth, and each puts the slots
    // back at its end.
    const Case cases[] {
        { "no answer, cancelled", false, false },
        { "no answer, sent without a backup", true, false },
        { "full folder, cancelled", false, true },
        { "full folder, sent without a backup", true, true },
    };

    auto& sim = addSynth (1);
    auto& synth = identified (sim);
    auto& presets = synth.getPresets();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The state before this case, with the backup count, so that only backups from this case
        // are judged.
        const auto before = slotsOf (sim);
        const auto backupsBefore = presets.listBackups().size();
        // Clears the received messages so patch writes are counted for this case alone.
        sim.clearReceived();
        SendResult sent;
        const auto bank = makeBank ("FAIL", 20);
        {
            // Only the no-answer cases use the manual clock and a silent synth, while the
            // full-folder cases set the size limit instead. Both end with the block.
            std::optional<ManualClock> clock;
            std::unique_ptr<testing_support::FileSizeLimit> full;
            if (c.fullFolder)
                full = std::make_unique<testing_support::FileSizeLimit> (0);
            else
            {
                clock.emplace();
                PeltoSynthSimulator::Misbehaviour silent;
                silent.silent = true;
                sim.setMisbehaviour (silent);
            }

            presets.sendBankContent (bank, "a test bank", sent.callback());
            settle();
            if (clock)
                clock->advance (synth.getAnswerTimeoutMs());
            // The send stops at the choice, not at a result.
            ASSERT_TRUE (settleUntil ([&] { return presets.isWaitingForBackupChoice(); }));
        }
        // The synth answers again, ready for the put-back at the end of the case.
        sim.setMisbehaviour ({});
        EXPECT_FALSE (sent.ok.has_value()) << "the send waits for the choice";
        // The failure text starts and ends with fixed words, and the browser shows that same text
        // as the transfer status.
        EXPECT_TRUE (presets.getBackupFailure().startsWith ("SYNTH BACKUP FAILED: ")) << presets.getBackupFailure();
        EXPECT_TRUE (presets.getBackupFailure().endsWith (" - BANK NOT SENT")) << presets.getBackupFailure();
        EXPECT_EQ (presets.getBrowser().getTransferStatus(), presets.getBackupFailure());
        // No patch write reached the synth: nothing is sent while the choice is open.
        EXPECT_EQ (patchWritesReceived (sim), 0);
        EXPECT_EQ (presets.listBackups().size(), backupsBefore) << "nothing kept of a backup with no slot";

        // Going on sends the bank and ends ok. Cancelling ends the send not ok and leaves the
        // slots as they were.
        if (c.goOn)
            presets.goOnWithoutBackup();
        else
            presets.cancelAfterFailedBackup();
        // Waits for both the result and the end of the transfer, so the put-back does not start
        // while a transfer runs.
        ASSERT_TRUE (settleUntil ([&] { return sent.ok.has_value() && !presets.isTransferRunning(); }));
        EXPECT_EQ (*sent.ok, c.goOn) << sent.message;
        EXPECT_FALSE (presets.isWaitingForBackupChoice());
        // Neither choice leaves the backup job busy.
        EXPECT_FALSE (presets.isBackupJobBusy());
        if (c.goOn)
            EXPECT_TRUE (holds (sim, bank));
        else
            EXPECT_TRUE (sameSlots (slotsOf (sim), before));

        // Put the synth back for the next case, without a backup.
        SendResult back;
        // Rebuilds a bank from the slots read off the simulator, with values cast back to 16 bits.
        BankContent previous;
        for (const auto& slot : before)
        {
            PatchContent patch;
            patch.name = slot.name;
            for (size_t p = 0; p < slot.values.size(); ++p)
                patch.values[p] = (juce::uint16)slot.values[p];
            previous.patches.push_back (patch);
        }
        presets.sendBankContent (previous, "the slots before", back.callback(), true);
        ASSERT_TRUE (settleUntil ([&] { return back.ok.has_value(); }));
        // What the synth says after a bank write must not reach the next case's backup.
        settle();
    }
}

// A receive leaves the synth on the slot it had and playing the sound it played,
// edits included, and the history gains no step.
TEST_F (Backups, AReceiveLeavesTheSynthOnItsSlotAndSound)
{
    // Three receives run in turn on one synth, and each must leave it where it started.
    enum class Receive
    {
        backup,
        libraryBank,
        backupCancelled // Ctrl+C on the command line, a few slots in
    };
    const std::pair<const char*, Receive> cases[] { { "backup", Receive::backup },
                                                    { "library bank receive", Receive::libraryBank },
                                                    { "backup cancelled part way", Receive::backupCancelled } };

    auto& sim = addSynth (1, 5);
    auto& synth = identified (sim);
    auto& presets = synth.getPresets();
    // Chooses slot 6 from the synth's own list, then waits until the model follows.
    presets.getBrowser().chooseFromList (PresetBrowser::List::pelto, 6, sim.getSlot (6).name);
    ASSERT_TRUE (settleUntil ([&] { return synth.getModel().getPatchSlot() == 6; }));
    // An edit to the model, so the sound played now differs from what slot 6 holds.
    synth.getModel().set (cutoff, 3, SynthModel::fromProgram); // an edit the slot does not hold
    settle();

    for (const auto& [what, receive] : cases)
    {
        SCOPED_TRACE (what);
        // Recorded before each receive: the sound and the undo text, both of which must be the
        // same afterwards.
        const auto sound = sim.getSound();
        const auto undo = synth.getHistory().getUndoDescription();
        // Each case must start from slot 6 with the edited value, which the previous case's checks
        // leave in place.
        ASSERT_EQ (sim.getPatchNumber(), 6);
        ASSERT_EQ (sim.getControllerValue (cutoff), 3);

        if (receive == Receive::backup)
        {
            std::optional<SynthPresets::BackupOutcome> outcome;
            // An on-demand backup of all 16 slots. The outcome names the backup in its message.
            presets.backUp (Reason::onDemand, [&] (const SynthPresets::BackupOutcome& o) { outcome = o; });
            ASSERT_TRUE (settleUntil ([&] { return outcome.has_value(); }));
            EXPECT_TRUE (outcome->ok) << outcome->message;
            EXPECT_TRUE (outcome->message.startsWith ("SYNTH BACKED UP: SYNTH BACKUP ")) << outcome->message;
            EXPECT_TRUE (outcome->file.existsAsFile());
        }
        else if (receive == Receive::backupCancelled)
        {
            std::optional<SynthPresets::BackupOutcome> outcome;
            presets.backUp (Reason::onDemand, [&] (const SynthPresets::BackupOutcome& o) { outcome = o; });
            // Cancelled just as slot 6, the one to give back, is asked for: its answer,
            // still to come, must not be taken for the give-back's.
            sim.setAnswerLatencyMs (40);
            // Pumps the manager's messages one by one until slot 5 is done, so the cancel lands
            // while slot 6 is being asked for.
            ASSERT_TRUE (testing_support::pumpUntil (
                [&]
                {
                    roster.getManager().handlePendingMessages();
                    return presets.getTransfer() != nullptr && presets.getTransfer()->getLastSlotDone() >= 5;
                },
                10000));
            ASSERT_EQ (presets.getTransfer()->getLastSlotDone(), 5);
            // Cancels the running transfer. The backup ends not ok and is kept as incomplete.
            presets.cancelRunning ("stopped by the user");
            // Returns to the short latency for the rest of the test.
            sim.setAnswerLatencyMs (5);
            ASSERT_TRUE (settleUntil ([&] { return outcome.has_value(); }));
            EXPECT_FALSE (outcome->ok);
            EXPECT_TRUE (outcome->message.endsWith ("(KEPT AS INCOMPLETE)")) << outcome->message;
            EXPECT_FALSE (presets.isBackupJobBusy());
        }
        else
        {
            // Library bank 3 receives the synth's bank through the browser, as a user would: show
            // the bank, enter move mode, arm the receive and save.
            auto& browser = presets.getBrowser();
            browser.showBank (3);
            browser.enterMoveMode();
            browser.armBankReceive();
            browser.save();
            ASSERT_TRUE (settleUntil ([&] { return !presets.isTransferRunning(); }));
            EXPECT_EQ (presets.getTransfer()->getState(), PresetTransfer::State::done);
            // The library's last patch name in bank 3 matches slot 15 of the synth.
            EXPECT_EQ (library.getPatchName (3, 15), sim.getSlot (15).name);
        }
        // Lets any messages that follow the receive run before the checks.
        settle();
        EXPECT_EQ (sim.getPatchNumber(), 6) << "the slot chosen again";
        EXPECT_EQ (sim.getSound(), sound) << "and the sound played again";
        // The model too is back on slot 6, with the edit.
        EXPECT_EQ (synth.getModel().getPatchSlot(), 6);
        EXPECT_EQ (synth.getModel().get (cutoff), 3);
        EXPECT_EQ (synth.getHistory().getUndoDescription(), undo) << "no step of its own";
    }
}

// The synth stops answering, or goes, part way through a backup: the slots that
// came are kept marked incomplete, never offered for restore, and the caller hears once.
TEST_F (Backups, ABackupCutShortIsKeptIncompleteAndNeverRestored)
{
    // Two faults after a few slots: the synth goes silent, or its ports go.
    enum class Fault
    {
        timeOut,
        unplugged
    };
    const std::pair<const char*, Fault> cases[] { { "no answer after slot 3", Fault::timeOut },
                                                  { "unplugged after slot 3", Fault::unplugged } };

    for (const auto& [what, fault] : cases)
    {
        SCOPED_TRACE (what);
        // A new simulator for each case, numbered after those already added, with 30 ms latency so
        // the transfer can be stopped part way. Its own identity keeps each case's backups apart.
        auto& sim = addSynth ((int)sims.size() + 1, 30);
        auto& synth = identified (sim);
        const auto identity = synth.getIdentity();
        // Counts the outcome callbacks; exactly one is expected.
        int ends = 0;
        SynthPresets::BackupOutcome outcome;
        {
            ManualClock clock;
            PeltoSynthSimulator::Misbehaviour faults;
            faults.disappearAfterMessages = -1;
            if (fault == Fault::unplugged)
                faults.vanishAtProgramChange = 5; // slots 0..3 come, the fifth Program Change loses it
            sim.setMisbehaviour (faults);

            synth.getPresets().backUp (Reason::onDemand,
                                       [&] (const SynthPresets::BackupOutcome& o)
                                       {
                                           ++ends;
                                           outcome = o;
                                       });
            if (fault == Fault::timeOut)
            {
                // Step by step, so that it goes silent a few slots in.
                ASSERT_TRUE (testing_support::pumpUntil (
                    [&]
                    {
                        roster.getManager().handlePendingMessages();
                        // Stops pumping once slot 3 is done, so the silence begins part way.
                        return synth.getPresets().getTransfer()->getLastSlotDone() >= 3;
                    },
                    10000));
                PeltoSynthSimulator::Misbehaviour silent;
                silent.silent = true;
                // From here on the simulator answers nothing.
                sim.setMisbehaviour (silent);
                settle();
                // The backup has not finished all 16 slots, so what follows tests a backup that
                // was cut short.
                ASSERT_LT (synth.getPresets().getTransfer()->getLastSlotDone(), 15);
                // Passing the answer timeout ends the transfer with the slots that came.
                clock.advance (synth.getAnswerTimeoutMs());
            }
            else
            {
                // Waits until the simulator has unplugged itself, then runs the manager's timer
                // step so the roster can act on it.
                ASSERT_TRUE (settleUntil ([&] { return !sim.isPlugged(); }));
                roster.getManager().timerCallback();
            }
            // Waits inside the block, while the clock is still in use.
            ASSERT_TRUE (settleUntil ([&] { return ends > 0; }));
        }
        settle();
        // After more settling, the callback has still run only once.
        EXPECT_EQ (ends, 1);
        EXPECT_FALSE (outcome.ok);
        EXPECT_TRUE (outcome.message.startsWith ("SYNTH BACKUP FAILED: ")) << outcome.message;
        EXPECT_TRUE (outcome.message.endsWith ("(KEPT AS INCOMPLETE)")) << outcome.message;

        // One backup: incomplete, listed but not restorable, with a caption that ends with the
        // reason and INCOMPLETE.
        const auto listed = store.list (identity);
        ASSERT_EQ (listed.size(), 1u);
        EXPECT_FALSE (listed[0].complete);
        EXPECT_FALSE (listed[0].isRestorable());
        EXPECT_TRUE (listed[0].caption().endsWith ("ON DEMAND INCOMPLETE"));

        if (fault == Fault::timeOut)
        {
            sim.setMisbehaviour ({});
            SendResult restored;
            synth.getPresets().restoreBackup (listed[0].file, restored.callback());
            // There is no settle between the call and this check: the refusal comes from within
            // restoreBackup, before anything is sent.
            ASSERT_TRUE (restored.ok.has_value()) << "refused at once";
            EXPECT_FALSE (*restored.ok);
            EXPECT_TRUE (restored.message.startsWith ("NOT RESTORED: THE BACKUP IS INCOMPLETE")) << restored.message;
            EXPECT_FALSE (synth.getPresets().isBackupJobBusy());
        }
        else
        {
            // After unplugging, the roster no longer holds a synth with that identity.
            EXPECT_EQ (roster.findByIdentity (identity), nullptr) << "its object went";
        }
    }
}

// Every identified synth is backed up at once (before a firmware update, say),
// each on its own ports, and the caller hears once with one result a synth.
TEST_F (Backups, EverySynthIsBackedUpAtOnce)
{
    // Two simulators, each with 10 ms latency, both identified before the roster-wide backup.
    auto& a = addSynth (1, 10);
    auto& b = addSynth (2, 10);
    identified (a);
    identified (b);
    ASSERT_EQ (roster.size(), 2);

    std::optional<std::vector<SynthRoster::BackupResult>> results;
    // A second store under its own folder, passed to backUpAll in place of the fixture's store.
    SynthBackupStore elsewhere (folder.getChildFile ("Elsewhere"));
    // One callback, carrying one result for each synth.
    roster.backUpAll (
        Reason::beforeFirmwareUpdate, [&] (const auto& r) { results = r; }, &elsewhere);
    ASSERT_TRUE (settleUntil ([&] { return results.has_value(); }));
    ASSERT_EQ (results->size(), 2u);
    for (const auto& result : *results)
    {
        EXPECT_TRUE (result.outcome.ok) << result.outcome.message;
        // Each file lies in the given store and records the given reason.
        EXPECT_TRUE (result.outcome.file.isAChildOf (elsewhere.getRootFolder()));
        ASSERT_EQ (elsewhere.list (result.identity).size(), 1u);
        EXPECT_EQ (elsewhere.list (result.identity)[0].reason, Reason::beforeFirmwareUpdate);
    }
    // The two synths' backups go to different folders.
    EXPECT_NE ((*results)[0].outcome.file.getParentDirectory(), (*results)[1].outcome.file.getParentDirectory());
    EXPECT_TRUE (store.list ((*results)[0].identity).empty()) << "the store given, not the synth's own";
}
} // namespace
