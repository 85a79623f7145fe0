/*
 * Tests the library's sound files. XML patch, bank and library exports read back through
 * SoundFileReader and import byte for byte. Standard MIDI File exports read back too, and, when
 * played in real time into the synth simulator, they fill its slots or set its sound. A table of
 * bad files must each be refused with a message naming the fault, with the library file and its
 * backups unchanged. The last tests check LibraryImport's placement rules and replacement
 * questions, and SoundSearch's text search, groups of identical sounds and similarity ranking, all
 * on a fresh factory library in a scratch folder each fixture makes and deletes.
 */
#include "device/PeltoProtocol.h"
#include "presets/LibraryImport.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/PatchMidiFile.h"
#include "presets/PresetTransfer.h"
#include "presets/SoundFileReader.h"
#include "presets/SoundSearch.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/ProgramSide.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace
{
using PatchParameters::patchParameterList;

juce::String text (const juce::MemoryBlock& block) { return block.toString(); }

// The block holds the string's UTF-8 bytes with no terminator, so the reader gets the text length
// in bytes.
juce::MemoryBlock bytesOf (const juce::String& s) { return { s.toRawUTF8(), s.getNumBytesAsUTF8() }; }

// Used to compare the library file, or a backup, byte for byte before and after a change.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

struct SoundFilesFixture : ::testing::Test
{
    // The manager is destroyed before its folder is deleted.
    ~SoundFilesFixture() override
    {
        library.reset();
        folder.deleteRecursively();
    }

    static void noNotice (const juce::String&, const juce::String&) {}

    std::unique_ptr<LocalPatchManager> open (const juce::File& where)
    {
        return std::make_unique<LocalPatchManager> (where, noNotice);
    }

    // Asks the open manager, so the path follows any reopening of library.
    juce::File libraryFile() const { return library->getFile(); }

    // fallback is the name the reader uses when the file carries none; the recorded-dump test
    // passes "MY SYNTH DUMP" and gets it back as the bank name.
    SoundFileImport read (const juce::String& s, const juce::String& fallback = "FILE")
    {
        const auto block = bytesOf (s);
        return SoundFileReader::read (block.getData(), block.getSize(), fallback);
    }

    SoundFileImport read (const juce::MemoryBlock& block, const juce::String& fallback = "FILE")
    {
        return SoundFileReader::read (block.getData(), block.getSize(), fallback);
    }

    // Builds the bank in the reader's shape: the bank name, then patchesPerBank entries of name
    // and values in slot order.
    BankContent bankOf (int bank) const
    {
        BankContent content { library->getBankName (bank), {} };
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
            content.patches.push_back ({ library->getPatchName (bank, p), library->getPatchValues (bank, p) });
        return content;
    }

    // folder is declared before library, so it exists when open(folder) runs in library's
    // initializer.
    juce::File folder { testing_support::makeScratchFolder ("pelto-sound-files-test") };
    std::unique_ptr<LocalPatchManager> library = open (folder);
};

//==============================================================================
// Our own files: what leaves comes back byte for byte.

TEST_F (SoundFilesFixture, APatchFileComesBackByteForByteWhereverItIsImported)
{
    const auto exported = PatchFile::exportPatch (*library, 0, 0); // FAT SAW BASS, no cc:86 in the factory set
    EXPECT_TRUE (exported.contains ("<patch name=\"FAT SAW BASS\""));
    EXPECT_TRUE (exported.contains ("cc:86=\"0\""));

    const auto sounds = read (exported);
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::patch) << sounds.getProblem();
    EXPECT_EQ (sounds.getPatch().name, "FAT SAW BASS");
    EXPECT_EQ (sounds.getPatch().values, library->getPatchValues (0, 0));

    // Importing into 7/5 must touch only that slot; its neighbours keep INIT.
    ASSERT_TRUE (library->importPatch (7, 5, sounds.getPatch()));
    EXPECT_EQ (PatchFile::exportPatch (*library, 7, 5), exported);
    EXPECT_EQ (library->getPatchName (7, 4), "INIT");
    EXPECT_EQ (library->getPatchName (7, 6), "INIT");
}

TEST_F (SoundFilesFixture, ABankFileComesBackByteForByteAndTheHistoryNamesTheImport)
{
    const auto exported = PatchFile::exportBank (*library, 1);
    const auto sounds = read (exported);
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::bank) << sounds.getProblem();
    EXPECT_EQ (sounds.getBank().name, "PADS + KEYS");
    ASSERT_EQ (sounds.getBank().patches.size(), 16u);

    // Taken before the import so it can be compared with the backup the import makes.
    const auto before = fileBytes (libraryFile());
    ASSERT_TRUE (library->importBank (3, sounds.getBank()));
    EXPECT_EQ (PatchFile::exportBank (*library, 3), exported);

    // The library as it was is the newest backup, and the history says what replaced it.
    const auto history = library->getHistory();
    ASSERT_FALSE (history.empty());
    EXPECT_EQ (history.front().change, "IMPORT INTO BANK 3 PADS + KEYS");
    EXPECT_EQ (fileBytes (history.front().backup), before);

    // What is on disk is what is shown.
    library = open (folder);
    EXPECT_EQ (PatchFile::exportBank (*library, 3), exported);
}

TEST_F (SoundFilesFixture, ALibraryFileComesBackAsTheSameLibraryFile)
{
    // Index i holds 127 - i, so values run 127, 126, 125 and on.
    PatchContent odd { "ODD ONE", {} };
    for (size_t i = 0; i < odd.values.size(); ++i)
        odd.values[i] = (juce::uint16) (127 - i);
    ASSERT_TRUE (library->importPatch (31, 15, odd));
    // A bank name with <, >, & and quotes must survive export escaping and import unescaping.
    library->setBankName (30, "MY <BANK> & \"QUOTES\"");

    const auto exported = PatchFile::exportLibrary (*library);
    const auto sounds = read (exported);
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::library) << sounds.getProblem();
    ASSERT_EQ (sounds.getLibrary().size(), 32u);

    const auto elsewhere = folder.getChildFile ("elsewhere");
    auto other = open (elsewhere);
    ASSERT_TRUE (other->importLibrary (sounds.getLibrary()));
    EXPECT_EQ (PatchFile::exportLibrary (*other), exported);
    // Our library file is the library's own file shape: the imported library's file is the exported one.
    EXPECT_EQ (text (fileBytes (other->getFile())), exported);
    EXPECT_EQ (other->getPatchName (31, 15), "ODD ONE");
    EXPECT_EQ (other->getBankName (30), "MY <BANK> & \"QUOTES\"");
}

TEST_F (SoundFilesFixture, TheLibraryFileItselfImportsWithItsSeventeenthFactoryPatchIgnored)
{
    // A user's own localSynthPatches.xml from another machine: the factory set's third bank has 17 patches.
    const auto sounds = SoundFileReader::read (libraryFile());
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::library) << sounds.getProblem();
    // Of the 17 patches in the file's third bank, only 16 are read.
    EXPECT_EQ (sounds.getLibrary()[2].patches.size(), 16u);
    EXPECT_EQ (sounds.getLibrary()[0].patches[0].name, "FAT SAW BASS");
}

TEST_F (SoundFilesFixture, ValuesAreReadAsDecimalNumbersWithLeadingZerosAndBlanks)
{
    auto patch = PatchFile::exportPatch (*library, 0, 0);
    // cc:16 gains a blank and three leading zeros, and cc:18 one leading zero. Both must still
    // read as the same values.
    patch = patch.replace ("cc:16=\"", "cc:16=\" 000").replace ("cc:18=\"", "cc:18=\"0");
    const auto sounds = read (patch);
    ASSERT_TRUE (sounds.isUsable()) << sounds.getProblem();
    EXPECT_EQ (sounds.getPatch().values, library->getPatchValues (0, 0));

    // Many leading zeros do not hide 128, which is refused as out of range.
    EXPECT_TRUE (
        read (patch.replace ("cc:30=\"", "cc:30=\"0000000000000128")).getProblem().contains ("outside 0..127"));
}

TEST_F (SoundFilesFixture, NamesTheFileCannotCarryLeaveAsQuestionMarksSoOurFilesAlwaysImport)
{
    // Each character the file cannot carry comes back as '?', and the file still reads as a usable
    // patch.
    library->setPatchName (4, 2, juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4SS\tONE")));
    const auto sounds = read (PatchFile::exportPatch (*library, 4, 2));
    ASSERT_TRUE (sounds.isUsable()) << sounds.getProblem();
    EXPECT_EQ (sounds.getPatch().name, "B?SS?ONE");
}

//==============================================================================
// Standard MIDI Files.

TEST_F (SoundFilesFixture, APatchMidiFileHoldsTheControlChangesInLibraryOrderThenTheEndMessage)
{
    const auto file = PatchMidiFile::exportPatch (*library, 2, 6);
    ASSERT_EQ (file.getNumTracks(), 1);
    std::vector<juce::MidiMessage> sent;
    juce::String trackName;
    // Only the track-name meta event is kept, as the name; other meta events are skipped, and
    // everything else counts as sent.
    for (const auto* event : *file.getTrack (0))
    {
        if (event->message.isTrackNameEvent())
            trackName = event->message.getTextFromTextMetaEvent();
        else if (!event->message.isMetaEvent())
            sent.push_back (event->message);
    }

    EXPECT_EQ (trackName, library->getPatchName (2, 6));
    // 33 messages: the 32 Control Changes, one per patchParameterList entry in that order on
    // channel 1, then the end message.
    ASSERT_EQ (sent.size(), 33u);
    const auto values = library->getPatchValues (2, 6);
    for (size_t i = 0; i < 32; ++i)
    {
        EXPECT_TRUE (sent[i].isControllerOfType (patchParameterList[i])) << i;
        EXPECT_EQ (sent[i].getChannel(), 1);
        EXPECT_EQ (sent[i].getControllerValue(), (int)values[i]);
    }
    // Compared as raw bytes, so the last message must equal PeltoProtocol::soundChosen() exactly.
    EXPECT_EQ (juce::MemoryBlock (sent[32].getRawData(), (size_t)sent[32].getRawDataSize()),
               juce::MemoryBlock (PeltoProtocol::soundChosen().getRawData(),
                                  (size_t)PeltoProtocol::soundChosen().getRawDataSize()));

    // toBytes then read closes the loop: the file reads back as this patch with both name and
    // values.
    const auto sounds = read (PatchMidiFile::toBytes (file));
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::patch) << sounds.getProblem();
    EXPECT_EQ (sounds.getPatch(), (PatchContent { library->getPatchName (2, 6), values }));
}

TEST_F (SoundFilesFixture, ABankMidiFileReadsBackAsTheBankWithTheNamesTheSynthWouldStore)
{
    // A 26-character name, which deviceName cuts to the 16 characters "A NAME LONGER TH".
    library->setPatchName (0, 3, "A NAME LONGER THAN SIXTEEN");
    const auto sounds = read (PatchMidiFile::toBytes (PatchMidiFile::exportBank (*library, 0)));
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::bank) << sounds.getProblem();

    auto expected = bankOf (0);
    // The MIDI bank carries names as the synth would store them, so the expected names go through
    // deviceName too.
    for (auto& patch : expected.patches)
        patch.name = PresetTransfer::deviceName (patch.name);
    EXPECT_EQ (sounds.getBank().name, expected.name);
    EXPECT_EQ (sounds.getBank().patches, expected.patches);
    EXPECT_EQ (sounds.getBank().patches[3].name, "A NAME LONGER TH");
}

// Plays a Standard MIDI File to the synth as a sequencer would: every message
// but the meta events, each at its own time. The file's times are divided by
// `faster`, so a bank made for a synth that takes up to three seconds a slot
// plays in a few seconds to a synth made as much faster.
void play (const juce::MidiFile& source, ProgramSide& cable, double faster)
{
    // A copy, because convertTimestampTicksToSeconds changes the file it is called on.
    auto file = source;
    file.convertTimestampTicksToSeconds();
    juce::MidiMessageSequence all;
    for (int t = 0; t < file.getNumTracks(); ++t)
        all.addSequence (*file.getTrack (t), 0);
    all.sort();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (const auto* event : all)
    {
        if (event->message.isMetaEvent())
            continue;
        // Seconds become milliseconds divided by faster. For example, an event at 3 s with faster
        // 25 is due 120 ms after start.
        const auto due = start + event->message.getTimeStamp() * 1000.0 / faster;
        // Sleeps in 1 ms steps, so each message goes out at or just after its due time.
        while (juce::Time::getMillisecondCounterHiRes() < due)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        cable.send (event->message);
    }
}

// The simulator and the program side share the virtual ports, so what cable sends reaches synth,
// and the synth's replies show in cable.received().
struct SynthFixture : SoundFilesFixture
{
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth { ports };
    ProgramSide cable { ports };
};

TEST_F (SynthFixture, ABankMidiFilePlayedAtItsOwnPaceIntoASlowSynthFillsItsSixteenSlots)
{
    // Within the file's slot spacing, as it is made faster, whatever the synth answers takes its time.
    constexpr double faster = 25.0;
    auto slow = PeltoSynthSimulator::Misbehaviour {};
    // slotSpacingMs / 25 / 2.5 is slotSpacingMs / 62.5, under half of the scaled slot spacing
    // slotSpacingMs / 25, truncated to whole milliseconds.
    slow.replyDelayMs = (int)(PatchMidiFile::slotSpacingMs / faster / 2.5);
    synth.setMisbehaviour (slow);

    play (PatchMidiFile::exportBank (*library, 1), cable, faster);
    // Slots are read only once the simulator has worked through everything sent.
    ASSERT_TRUE (synth.waitUntilIdle (10000));

    for (int s = 0; s < 16; ++s)
    {
        const auto slot = synth.getSlot (s);
        EXPECT_EQ (slot.name, PresetTransfer::deviceName (library->getPatchName (1, s))) << s;
        const auto values = library->getPatchValues (1, s);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ (slot.values[i], (int)values[i]) << "slot " << s << ", value " << i;
    }
}

TEST_F (SynthFixture, APatchMidiFilePlayedAtItsOwnTimingGivesTheSynthTheSound)
{
    // faster 1.0 plays the file at its own timing.
    play (PatchMidiFile::exportPatch (*library, 0, 8), cable, 1.0);
    ASSERT_TRUE (synth.waitUntilIdle());
    const auto values = library->getPatchValues (0, 8);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ (synth.getControllerValue (patchParameterList[i]), (int)values[i]) << i;
}

TEST_F (SynthFixture, ARecordedDumpOfTheSynthImportsAsItsBank)
{
    // What a sequencer records while it steps the synth through its slots: dumps and names, on a track of their own.
    for (int p = 0; p < 16; ++p)
        cable.send (PeltoProtocol::withChannel (PeltoProtocol::programChange (p), 1));
    ASSERT_TRUE (cable.waitForCount (32));

    juce::MidiMessageSequence recorded;
    int time = 0;
    for (auto message : cable.received())
    {
        // Timestamps 7, 14, 21 and on, in ticks of the 96 per quarter note set below, so each
        // message has its own time.
        message.setTimeStamp (time += 7);
        recorded.addEvent (message);
    }
    // The recording goes on the second track, after a track holding only a tempo event, and the
    // file is written as format 1.
    juce::MidiMessageSequence tempo;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000));
    juce::MidiFile file;
    file.setTicksPerQuarterNote (96);
    file.addTrack (tempo);
    file.addTrack (recorded);
    juce::MemoryOutputStream out;
    file.writeTo (out, 1);

    // The file carries no bank name, so the fallback "MY SYNTH DUMP" becomes the bank's name.
    const auto sounds = read (out.getMemoryBlock(), "MY SYNTH DUMP");
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::bank) << sounds.getProblem();
    EXPECT_EQ (sounds.getBank().name, "MY SYNTH DUMP");
    for (int s = 0; s < 16; ++s)
    {
        const auto slot = synth.getSlot (s);
        const auto& patch = sounds.getBank().patches[(size_t)s];
        EXPECT_EQ (patch.name, slot.name);
        for (size_t i = 0; i < patch.values.size(); ++i)
            EXPECT_EQ ((int)patch.values[i], slot.values[i]) << "slot " << s << ", value " << i;
    }

    ASSERT_TRUE (library->importBank (9, sounds.getBank()));
    // Slot 15's name from the simulator reaches the library through the import.
    EXPECT_EQ (library->getPatchName (9, 15), "SIM PATCH 16");
}

//==============================================================================
// Files that are refused: a message naming the fault, and the library as it was.

// Bank 0 of the library as exported, each event passed through `change`
// (nothing: the event is left out), as a file that went wrong somewhere else would be.
juce::MemoryBlock
exportedBankWith (LocalPatchManager& library,
                  const std::function<std::optional<juce::MidiMessage> (const juce::MidiMessage&)>& change)
{
    // Only track 0 of the export is copied. An event for which change returns nothing is dropped,
    // and the rest go in as returned, in a new file of 500 ticks per quarter note.
    const auto file = PatchMidiFile::exportBank (library, 0);
    juce::MidiMessageSequence track;
    for (const auto* event : *file.getTrack (0))
        if (auto changed = change (event->message))
            track.addEvent (*changed);
    juce::MidiFile result;
    result.setTicksPerQuarterNote (500);
    result.addTrack (track);
    return PatchMidiFile::toBytes (result);
}

// Messages one tick apart in the given order, on one track of a format 0 file.
juce::MemoryBlock midiFileOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiMessageSequence track;
    double time = 0;
    for (auto message : messages)
    {
        message.setTimeStamp (time++);
        track.addEvent (message);
    }
    juce::MidiFile file;
    file.setTicksPerQuarterNote (500);
    file.addTrack (track);
    juce::MemoryOutputStream out;
    file.writeTo (out, 0);
    return out.getMemoryBlock();
}

juce::MidiMessage cc (int controller, int value) { return PeltoProtocol::controlChange (controller, value); }

// what names the case in the trace, make builds its bytes from the library, and message is a part
// the reader's problem text must contain.
struct BadFile
{
    const char* what;
    std::function<juce::MemoryBlock (LocalPatchManager&)> make;
    const char* message;
};

// Only the first match changes. In an exported bank that is the bank's own name="", which is why
// the control-character case expects "the name of the bank".
juce::String withAttribute (juce::String xml, const juce::String& from, const juce::String& to)
{
    return xml.replaceFirstOccurrenceOf (from, to);
}

TEST_F (SoundFilesFixture, BadFilesAreRefusedWithWhatIsWrongAndTheLibraryStaysAsItWas)
{
    const std::vector<BadFile> table {
        { "empty", [] (auto&) { return juce::MemoryBlock(); }, "the file is empty" },
        { "not XML", [] (auto&) { return bytesOf ("hello, this is a text file"); },
          "not a patch, bank or library file, or cut short" },
        { "XML but not ours", [] (auto&) { return bytesOf ("<html><body/></html>"); },
          "not a patch, bank or library file (its root element is <html>)" },
        { "a bank cut short",
          [] (auto& l)
          {
              const auto bank = PatchFile::exportBank (l, 0);
              // Half the characters cut the XML inside its elements.
              return bytesOf (bank.substring (0, bank.length() / 2));
          },
          "or cut short" },
        { "a value above 127",
          [] (auto& l) { return bytesOf (withAttribute (PatchFile::exportPatch (l, 0, 0), "cc:34=\"", "cc:34=\"2")); },
          "of cc:34 in the patch is outside 0..127" },
        { "a negative value",
          [] (auto& l) { return bytesOf (withAttribute (PatchFile::exportPatch (l, 0, 0), "cc:16=\"", "cc:16=\"-")); },
          "of cc:16 in the patch is not a number 0..127" },
        { "a value that is no number",
          [] (auto& l) { return bytesOf (withAttribute (PatchFile::exportPatch (l, 0, 0), "cc:42=\"", "cc:42=\"x")); },
          "of cc:42 in the patch is not a number 0..127" },
        { "a name outside ASCII",
          [] (auto& l)
          {
              return bytesOf (withAttribute (PatchFile::exportPatch (l, 0, 0), "name=\"",
                                             juce::String (juce::CharPointer_UTF8 ("name=\"\xc3\xa9"))));
          },
          "the name of the patch holds the character 0xE9, outside printable ASCII" },
        { "a bank name with a control character",
          [] (auto& l) { return bytesOf (withAttribute (PatchFile::exportBank (l, 0), "name=\"", "name=\"&#127;")); },
          "the name of the bank holds the character 0x7F" },
        { "a patch without a name",
          [] (auto& l) { return bytesOf (withAttribute (PatchFile::exportPatch (l, 0, 0), "name=\"", "title=\"")); },
          "the patch has no name" },
        { "a bank of 15 patches",
          [] (auto& l)
          {
              auto bank = juce::parseXML (PatchFile::exportBank (l, 0));
              // Removing child 15 of 16 leaves 15 patches.
              bank->removeChildElement (bank->getChildElement (15), true);
              return bytesOf (bank->toString());
          },
          "the bank holds 15 patches, not 16" },
        { "a bank of 17 patches",
          [] (auto& l)
          {
              auto bank = juce::parseXML (PatchFile::exportBank (l, 0));
              // A copy of the first patch appended makes 17.
              bank->addChildElement (new juce::XmlElement (*bank->getChildElement (0)));
              return bytesOf (bank->toString());
          },
          "the bank holds 17 patches, not 16" },
        { "a library of 31 banks",
          [] (auto& l)
          {
              auto all = juce::parseXML (PatchFile::exportLibrary (l));
              // Removing child 31 of 32 leaves 31 banks.
              all->removeChildElement (all->getChildElement (31), true);
              return bytesOf (all->toString());
          },
          "the library holds 31 banks, not 32" },
        { "a library with a bad value deep inside",
          [] (auto& l)
          {
              // The first INIT patch_9 in the export is, by the expected text, patch 9 of bank 3;
              // 999 is prefixed to its cc:16 value.
              return bytesOf (withAttribute (PatchFile::exportLibrary (l), "<patch_9 name=\"INIT\" cc:16=\"",
                                             "<patch_9 name=\"INIT\" cc:16=\"999"));
          },
          "of cc:16 in patch 9 of bank 3 is" },
        { "an entity bomb",
          [] (auto&)
          { return bytesOf ("<!DOCTYPE p [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><patch name=\"&b;\"/>"); },
          "DOCTYPE" },
        { "over 1 MB",
          [] (auto& l)
          {
              auto xml = PatchFile::exportPatch (l, 0, 0);
              // 70000 copies of the 16-character comment add 1,120,000 bytes to the patch.
              return bytesOf (xml + juce::String::repeatedString ("<!-- padding -->", 70000));
          },
          "the file is over 1 MB" },
        { "a MIDI file of notes only",
          [] (auto&) { return midiFileOf ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8)100) }); },
          "no usable messages" },
        { "a MIDI file with 2 of the 32 Control Changes",
          [] (auto&) {
              // Only 2 of the 32 Control Changes of a patch.
              return midiFileOf ({ cc (16, 3), cc (34, 9) });
          },
          "holds 2 of the 32 Control Changes of a patch" },
        { "a MIDI file whose patch write comes before the sound",
          [] (auto&) {
              // A patch write after only cc:16, before the rest of the sound.
              return midiFileOf ({ cc (16, 3), PeltoProtocol::patchWriteMessage (0, "TOO EARLY") });
          },
          "the patch write of slot 0 comes before Control Change 18" },
        { "a MIDI bank missing slot 15",
          [] (auto& l)
          {
              return exportedBankWith (l,
                                       [] (const juce::MidiMessage& m) -> std::optional<juce::MidiMessage>
                                       {
                                           // Drops each protocol message whose second payload byte
                                           // is 15, which the expected text reads as slot 15.
                                           const auto parsed = PeltoProtocol::parse (m);
                                           if (parsed && parsed->payloadByte (1) == 15)
                                               return std::nullopt;
                                           return m;
                                       });
          },
          "holds 15 of the 16 patches of a bank (missing: slot 15)" },
        { "a MIDI dump cut short",
          [] (auto&) {
              // A dump of four bytes, which the expected text reads as slot 0 and 3 of 32 values.
              return midiFileOf ({ PeltoProtocol::synthMessage (PeltoProtocol::patchDump, { 0, 1, 2, 3 }) });
          },
          "the patch dump of slot 0 is cut short (3 of 32 values)" },
        { "a MIDI dump of slot 20",
          [] (auto&) {
              // 33 bytes of 20, read as slot 20 with 32 values.
              return midiFileOf (
                  { PeltoProtocol::synthMessage (PeltoProtocol::patchDump, std::vector<juce::uint8> (33, 20)) });
          },
          "a patch dump names slot 20, outside 0..15" },
        { "a MIDI name with a control character",
          [] (auto& l)
          {
              return exportedBankWith (l,
                                       [] (const juce::MidiMessage& m) -> std::optional<juce::MidiMessage>
                                       {
                                           if (m.isTrackNameEvent())
                                           {
                                               // A text event of type 3 named "BELL" with a control
                                               // character at the end, kept at the old event's
                                               // time.
                                               auto renamed = juce::MidiMessage::textMetaEvent (3, "BELL\x07");
                                               renamed.setTimeStamp (m.getTimeStamp());
                                               return renamed;
                                           }
                                           return m;
                                       });
          },
          "the name of the track holds the character 0x7" },
        { "a MIDI track with a data byte before any status",
          [] (auto&)
          {
              const juce::uint8 bytes[] { 'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    1,
                                          0xF4, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0x22, 0x40, 0 };
              return juce::MemoryBlock (bytes, sizeof (bytes));
          },
          "track 0 of the Standard MIDI File holds a data byte without a status byte" },
        { "a MIDI System Exclusive message with a status byte inside",
          [] (auto&)
          {
              const juce::uint8 bytes[] { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0,    0, 0,    1,    1,    0xF4, 'M',
                                          'T', 'r', 'k', 0,   0, 0, 7, 0, 0xF0, 4, 0x00, 0x90, 0x10, 0xF7 };
              return juce::MemoryBlock (bytes, sizeof (bytes));
          },
          "holds a System Exclusive message that is not whole" },
        { "a MIDI file with bytes after its last track",
          [] (auto& l)
          {
              auto bytes = PatchMidiFile::toBytes (PatchMidiFile::exportPatch (l, 0, 0));
              // Four bytes after a complete file.
              bytes.append ("junk", 4);
              return bytes;
          },
          "has bytes after its last track" },
        { "a MIDI file cut short",
          [] (auto& l)
          {
              auto bytes = PatchMidiFile::toBytes (PatchMidiFile::exportBank (l, 0));
              // Keeps the first third of the bytes.
              bytes.setSize (bytes.getSize() / 3);
              return bytes;
          },
          "the Standard MIDI File is cut short" },
    };

    // Taken once before the loop. After every case the file and the backup count must still match,
    // so no case may have saved anything.
    const auto libraryBefore = fileBytes (libraryFile());
    const auto backupsBefore = library->getBackups().size();

    for (const auto& bad : table)
    {
        SCOPED_TRACE (bad.what);
        const auto bytes = bad.make (*library);
        const auto sounds = read (bytes);
        EXPECT_FALSE (sounds.isUsable());
        EXPECT_TRUE (sounds.getProblem().contains (bad.message)) << sounds.getProblem();

        // Target {3, 4} is patch 4 of bank 3. An unusable read must make the import impossible and
        // apply() return false.
        LibraryImport import (*library, sounds, { 3, 4 }, "bad.file");
        EXPECT_FALSE (import.isPossible());
        EXPECT_FALSE (import.apply());
        EXPECT_EQ (fileBytes (libraryFile()), libraryBefore);
        EXPECT_EQ (library->getBackups().size(), backupsBefore);
    }
}

TEST_F (SoundFilesFixture, AFileGoesOnlyWhereItFitsAndTheQuestionSaysWhatIsReplaced)
{
    const auto patch = read (PatchFile::exportPatch (*library, 0, 0));
    const auto bank = read (PatchFile::exportBank (*library, 2));
    const auto all = read (PatchFile::exportLibrary (*library));

    // {5, -1} names bank 5 with no row, and a patch is refused there.
    LibraryImport patchOnBank (*library, patch, { 5, -1 }, "bass.xml");
    EXPECT_FALSE (patchOnBank.isPossible());
    EXPECT_TRUE (patchOnBank.getProblem().contains ("onto a row"));

    LibraryImport patchOnRow (*library, patch, { 5, 2 }, "bass.xml");
    ASSERT_TRUE (patchOnRow.isPossible());
    EXPECT_EQ (patchOnRow.describeReplacement(), "REPLACE PATCH 5/2 INIT WITH FAT SAW BASS FROM bass.xml?");

    // A bank dropped on a row goes into the row's bank.
    LibraryImport bankOnRow (*library, bank, { 6, 9 }, "plucks.xml");
    ASSERT_TRUE (bankOnRow.isPossible());
    // The row is dropped: patch -1 means the bank file replaces all of bank 6.
    EXPECT_EQ (bankOnRow.getTarget().patch, -1);
    EXPECT_EQ (bankOnRow.describeReplacement(),
               "REPLACE BANK 6 BANK 6 AND ITS 16 PATCHES WITH PLUCKS + FX FROM plucks.xml?");

    // An empty target gives a bank file nowhere to go.
    LibraryImport bankNowhere (*library, bank, {}, "plucks.xml");
    EXPECT_FALSE (bankNowhere.isPossible());

    // With no target, a library file replaces all 32 banks, and no bank is chosen.
    LibraryImport wholeLibrary (*library, all, {}, "all.xml");
    ASSERT_TRUE (wholeLibrary.isPossible());
    EXPECT_FALSE (wholeLibrary.choosesBank());
    EXPECT_EQ (wholeLibrary.describeReplacement(),
               "REPLACE THE WHOLE LIBRARY (ALL 32 BANKS) WITH THE LIBRARY FROM all.xml?");

    // A library put on a bank gives it one of its banks, once chosen.
    LibraryImport oneBank (*library, all, { 9, 3 }, "all.xml");
    // On a target, a library file must first be narrowed to one of its banks; each choice is
    // "index name".
    ASSERT_TRUE (oneBank.choosesBank());
    EXPECT_EQ (oneBank.getBankChoices().size(), 32);
    EXPECT_EQ (oneBank.getBankChoices()[2], "2 PLUCKS + FX");
    EXPECT_FALSE (oneBank.apply()) << "not before a bank is chosen";
    // Indices run 0 to 31, so 32 is refused.
    EXPECT_FALSE (oneBank.takeBank (32));
    ASSERT_TRUE (oneBank.takeBank (2));
    EXPECT_EQ (oneBank.describeReplacement(),
               "REPLACE BANK 9 BANK 9 AND ITS 16 PATCHES WITH PLUCKS + FX FROM all.xml?");
    ASSERT_TRUE (oneBank.apply());
    EXPECT_EQ (library->getBankName (9), "PLUCKS + FX");
    EXPECT_EQ (PatchFile::exportBank (*library, 9), PatchFile::exportBank (*library, 2));

    // bankOnRow was built before oneBank applied, and it still writes the bank read from
    // plucks.xml into bank 6.
    ASSERT_TRUE (bankOnRow.apply());
    EXPECT_EQ (library->getBankName (6), "PLUCKS + FX");
    EXPECT_EQ (library->getPatchName (6, 15), library->getPatchName (2, 15));
}

TEST_F (SoundFilesFixture, AnImportThatCannotBeSavedLeavesTheLibraryAsItWas)
{
    const auto bank = read (PatchFile::exportBank (*library, 0));
    const auto before = PatchFile::exportLibrary (*library);
    const auto bytesBefore = fileBytes (libraryFile());

    {
        // A disk that takes nothing: neither the backup nor the new file lands.
        const testing_support::FileSizeLimit full (0);
        // The failed import also leaves the library in memory as it was, as the export compare
        // below shows.
        EXPECT_FALSE (library->importBank (4, bank.getBank()));
    }
    EXPECT_EQ (PatchFile::exportLibrary (*library), before);
    EXPECT_EQ (fileBytes (libraryFile()), bytesBefore);
}

//==============================================================================
// Finding a sound in the factory library.

struct Query
{
    // count is the total number of matches. first is checked only as far as it goes.
    const char* query;
    int count;
    std::vector<std::pair<int, int>> first; // the first places found, in library order
};

TEST_F (SoundFilesFixture, SearchFindsPatchesByTheirNameOrTheirBanksInAnyCase)
{
    const std::vector<Query> table {
        { "bass", 16, { { 0, 0 }, { 0, 1 } } },      // the bank "BASS + LEAD" and every patch in it
        { "LEAD", 16, { { 0, 0 } } },                // a bank name alone also lists its patches
        { "pad", 16, { { 1, 0 } } },                 // "PADS + KEYS"
        { "organ", 1, { { 1, 9 } } },                // one patch of another bank
        { "  Bell ", 1, { { 2, 1 } } },              // blanks round the query do not count
        { "zap", 1, { { 2, 10 } } },                 // LASER ZAP
        { "e-pi", 1, { { 1, 8 } } },                 // E-PIANO
        { "bank 3", 48, { { 3, 0 } } },              // BANK 3, BANK 30, BANK 31
        { "init", 29 * 16, { { 3, 0 }, { 3, 1 } } }, // every empty slot of the fresh library
        { "+", 48, { { 0, 0 } } },                   // the three factory bank names
        { "", 0, {} },
        { "   ", 0, {} },
        { "no such sound", 0, {} },
    };

    // One search object serves every row. Each row is matched against the library as the fixture
    // opened it.
    SoundSearch search (*library);
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.query);
        const auto found = search.find (row.query);
        EXPECT_EQ ((int)found.size(), row.count);
        // Stops at the shorter list; if fewer were found, the count check has already failed.
        for (size_t i = 0; i < row.first.size() && i < found.size(); ++i)
        {
            EXPECT_EQ (found[i].bank, row.first[i].first);
            EXPECT_EQ (found[i].patch, row.first[i].second);
        }
        // Each match carries the library's current name for its place.
        for (const auto& match : found)
            EXPECT_EQ (match.patchName, library->getPatchName (match.bank, match.patch));
    }
}

TEST_F (SoundFilesFixture, SearchListsTheSameSoundUnderOtherNamesAndPlaces)
{
    SoundSearch search (*library);
    auto groups = search.findIdentical();
    // The factory sounds are all different; the 464 INIT slots are one sound.
    ASSERT_EQ (groups.size(), 1u);
    EXPECT_EQ (groups[0].size(), 29u * 16u);

    // Two copies of 0/0's values at new places make a group of three with 0/0 and take two slots
    // out of the INIT group.
    library->storePatch (12, 4, library->getPatchValues (0, 0), "MY OWN BASS");
    library->storePatch (20, 0, library->getPatchValues (0, 0), "FAT SAW BASS");
    groups = search.findIdentical();
    ASSERT_EQ (groups.size(), 2u);
    ASSERT_EQ (groups[0].size(), 3u);
    // Here the bass group, first at 0/0, comes before the INIT group, first at 3/0, and its
    // members are in library order.
    EXPECT_EQ (groups[0][0].patchName, "FAT SAW BASS");
    EXPECT_EQ ((std::pair { groups[0][1].bank, groups[0][1].patch }), (std::pair { 12, 4 }));
    EXPECT_EQ (groups[0][1].patchName, "MY OWN BASS");
    EXPECT_EQ ((std::pair { groups[0][2].bank, groups[0][2].patch }), (std::pair { 20, 0 }));
    // 464 - 2 = 462 INIT slots are left.
    EXPECT_EQ (groups[1].size(), 29u * 16u - 2u);
}
} // namespace

namespace
{
TEST_F (SoundFilesFixture, SimilarListsTheClosestSoundsFirstWithTheirPercentage)
{
    SoundSearch search (*library);
    const auto bass = library->getPatchValues (0, 1); // FAT SAW BASS
    auto nearlyBass = bass;
    // XOR 1 flips the lowest bit of the filter cutoff value, so it moves by one step.
    nearlyBass[(size_t)PatchParameters::positionOf (SynthCC::filterCutoff)] ^= 1; // one step off
    library->storePatch (12, 4, nearlyBass, "MY OWN BASS");
    library->storePatch (20, 0, bass, "THE SAME BASS");

    // Five results, with bank 0 patch 1 left out, as the loop below checks.
    const auto found = search.findSimilar (bass, 5, 0, 1);
    ASSERT_EQ (found.size(), 5u);
    EXPECT_EQ ((std::pair { found[0].match.bank, found[0].match.patch }), (std::pair { 20, 0 }));
    // Equal values score 100. One step off in one parameter scores 99.
    EXPECT_EQ (found[0].percent, 100);
    EXPECT_EQ (found[0].match.patchName, "THE SAME BASS");
    EXPECT_EQ ((std::pair { found[1].match.bank, found[1].match.patch }), (std::pair { 12, 4 }));
    EXPECT_EQ (found[1].percent, 99);
    // Results come with distance never decreasing.
    for (size_t i = 1; i < found.size(); ++i)
    {
        EXPECT_LE (found[i - 1].distance, found[i].distance);
        EXPECT_FALSE (found[i].match.bank == 0 && found[i].match.patch == 1) << "the sound's own place is left out";
    }

    // Without a place to leave out, the sound finds itself; equal distances keep library order.
    const auto all = search.findSimilar (bass, 512);
    ASSERT_EQ (all.size(), 512u);
    EXPECT_EQ ((std::pair { all[0].match.bank, all[0].match.patch }), (std::pair { 0, 1 }));
    EXPECT_EQ ((std::pair { all[1].match.bank, all[1].match.patch }), (std::pair { 20, 0 }));
}
} // namespace
