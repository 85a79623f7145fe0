/*
 * Builds sound files byte by byte and checks that SoundFileReader with LibraryImport either
 * refuses each hostile one with its stated problem or imports it with the name cut to
 * SoundName::maxLength. The files are Standard MIDI Files made of chosen events, or the program's
 * own XML exports with a name swapped in. One table of HostileFile rows drives the main test: each
 * row's make function writes its file into a scratch folder, and the loop reads it, imports it at
 * the row's place and compares the result. Other tests check running status across a System
 * Exclusive message, and that every export of the factory, largest and edge-name libraries reads
 * back unchanged.
 */
#include "common/SoundName.h"
#include "device/PeltoProtocol.h"
#include "presets/LibraryImport.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/PatchMidiFile.h"
#include "presets/PresetTransfer.h"
#include "presets/SoundFileReader.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#if JUCE_LINUX || JUCE_MAC
#include <sys/stat.h>
#endif

// Files made to hurt, as a stranger could send them: each is refused with what
// is wrong, or imported with its name cut to the rule, and a refused one leaves
// the library as it was. That they are quick is the benchmark's business
// (bench/SoundFileBench.cpp).
namespace
{
using Bytes = std::vector<juce::uint8>;

// Reads the whole file into memory, so a test can compare the library file byte for byte before
// and after an import.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// The string's UTF-8 bytes without a terminating zero, the form in which exports are written to
// disk or handed to SoundFileReader.
juce::MemoryBlock bytesOf (const juce::String& s) { return { s.toRawUTF8(), s.getNumBytesAsUTF8() }; }

// Encodes n as a MIDI variable-length quantity: seven bits per byte, most significant group first,
// the high bit set on every byte but the last. For n = 200 the first byte is 0x48; n then becomes
// 1 and 0x81 goes in front, giving 81 48. For n = 0 the result is the single byte 00.
Bytes number (size_t n)
{
    Bytes b { (juce::uint8) (n & 0x7F) };
    // Each further group of seven bits goes in front with the continuation bit set, so the byte
    // built first stays last.
    while ((n >>= 7) != 0)
        b.insert (b.begin(), (juce::uint8) ((n & 0x7F) | 0x80));
    return b;
}

void append (Bytes& to, const Bytes& more) { to.insert (to.end(), more.begin(), more.end()); }

// Writes the low `bytes` bytes of value, most significant first, as the chunk lengths of a MIDI
// file need; value 6 with 4 bytes gives 00 00 00 06.
void appendBigEndian (Bytes& to, size_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        to.push_back ((juce::uint8) (value >> (8 * i)));
}

// A Standard MIDI File of one track made of the given events (delta times
// included), an End of Track added; the header chunk as long as asked.
juce::MemoryBlock smf (const Bytes& events, size_t headerSize = 6)
{
    // The End of Track meta event goes after the caller's events, so every track built here is
    // closed whatever it carries.
    Bytes track = events;
    append (track, { 0x00, 0xFF, 0x2F, 0x00 });
    Bytes file { 'M', 'T', 'h', 'd' };
    // The header chunk's declared length; when headerSize is above 6, a reader must skip the extra
    // bytes by this length.
    appendBigEndian (file, headerSize, 4);
    // The six standard header bytes: format 0, one track, and the two-byte time division.
    append (file, { 0, 0, 0, 1, 0x01, 0xF4 });
    // Pads the header with zero bytes up to the declared length, so a 10-byte header carries 4
    // bytes a reader has to skip.
    file.resize (file.size() + headerSize - 6, 0);
    append (file, { 'M', 'T', 'r', 'k' });
    // The track length counts the events and the End of Track, which is why the track is finished
    // before its size is written.
    appendBigEndian (file, track.size(), 4);
    append (file, track);
    return { file.data(), file.size() };
}

// The 32 Control Changes of a sound, each at delta 0, value i.
Bytes soundEvents()
{
    Bytes events;
    // Each event is delta 0, status 0xB0 (Control Change on the first channel), the parameter's
    // controller number, and the index as value, so each value shows which parameter it belongs
    // to.
    for (size_t i = 0; i < PatchParameters::patchParameterList.size(); ++i)
        append (events, { 0x00, 0xB0, (juce::uint8)PatchParameters::patchParameterList[i], (juce::uint8)i });
    return events;
}

// A meta event at delta 0: FF, its type, the text's UTF-8 byte count as a variable-length
// quantity, then those bytes. Type 3 is the track name, which the tests use for a patch's name.
Bytes metaEvent (juce::uint8 type, const juce::String& text)
{
    Bytes event { 0x00, 0xFF, type };
    append (event, number (text.getNumBytesAsUTF8()));
    append (event, Bytes (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8()));
    return event;
}

// A message of ours as a file carries it: F0, length, data, F7.
Bytes sysExEvent (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    Bytes event { 0x00, 0xF0 };
    // The length and the data are every raw byte after the first, which the F0 written above
    // stands in for.
    append (event, number ((size_t)message.getRawDataSize() - 1));
    append (event, Bytes (raw + 1, raw + message.getRawDataSize()));
    return event;
}

// A bank as a sequencer could have recorded it: each slot's sound and its patch write.
Bytes bankEvents (const std::function<juce::String (int)>& nameOf)
{
    Bytes events;
    for (int slot = 0; slot < PeltoProtocol::slotCount; ++slot)
    {
        // Each slot's sound comes before its patch write, so the write names the sound just
        // played.
        append (events, soundEvents());
        // Built by hand: the program's own patch write cuts a name to the synth's 16 characters.
        std::vector<juce::uint8> write { PeltoProtocol::patchWriteCode, (juce::uint8)slot };
        const auto name = nameOf (slot);
        // The raw UTF-8 name goes in uncut, so slot 0 can carry all 300 000 characters.
        write.insert (write.end(), name.toRawUTF8(), name.toRawUTF8() + name.getNumBytesAsUTF8());
        append (events, sysExEvent (PeltoProtocol::synthMessage (PeltoProtocol::patchWrite, write)));
    }
    return events;
}

const juce::String hugeName = juce::String::repeatedString ("LONG NAME ", 30000); // 300 000 characters
// The name any import of hugeName should leave: its first SoundName::maxLength characters.
const juce::String cutName = hugeName.substring (0, SoundName::maxLength);

// One hostile case. make builds the file in the given folder, using the library when it exports
// from it. place is where the file is dropped. For an imported case, name reads back what landed
// and expectedName is what it must equal. Refused rows leave name empty, and the loop never calls
// it for them.
struct HostileFile
{
    const char* what;
    std::function<juce::File (const juce::File& folder, LocalPatchManager&)> make;
    LibraryImport::Place place;
    const char* refusal;                                   // nullptr: imported
    std::function<juce::String (LocalPatchManager&)> name; // the name that was imported
    juce::String expectedName;
};

juce::File written (const juce::File& folder, const juce::String& fileName, const juce::MemoryBlock& bytes)
{
    const auto file = folder.getChildFile (fileName);
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

struct HostileFiles : ::testing::Test
{
    ~HostileFiles() override
    {
        // The manager is destroyed first, so it does not outlive the folder it works in.
        library.reset();
        folder.deleteRecursively();
        files.deleteRecursively();
    }

    // Two separate folders: the library's own, whose file and backups the tests compare, and one
    // for the hostile files, so writing those never touches the library's folder.
    juce::File folder { testing_support::makeScratchFolder ("pelto-hostile-library") };
    juce::File files { testing_support::makeScratchFolder ("pelto-hostile-files") };
    // The notice callback ignores dialogs; the tests judge an import by the library's file,
    // backups and names instead.
    std::unique_ptr<LocalPatchManager> library =
        std::make_unique<LocalPatchManager> (folder, [] (const juce::String&, const juce::String&) {});
};

TEST_F (HostileFiles, AreRefusedWithWhatIsWrongOrImportedWithTheirNamesCut)
{
    // patchName reads patch 4 of bank 3, where the patch rows are dropped. bankName reads bank 3's
    // name. firstSlotName reads patch 0 of bank 3, and is used for the MIDI bank and dump rows,
    // whose slot 0 holds the long name.
    const auto patchName = [] (LocalPatchManager& l) { return l.getPatchName (3, 4); };
    const auto bankName = [] (LocalPatchManager& l) { return l.getBankName (3); };
    const auto firstSlotName = [] (LocalPatchManager& l) { return l.getPatchName (3, 0); };

    const std::vector<HostileFile> table
    {
        { "a patch file whose name is 300 000 characters",
          [] (auto& f, auto& l) {
              // Exports factory patch 0 of bank 0 and swaps its name FAT SAW BASS, the name the
              // exactly-1 MB row expects back, for the 300 000 characters.
              return written (f, "long.xml",
                              bytesOf (PatchFile::exportPatch (l, 0, 0).replace ("FAT SAW BASS", hugeName)));
          },
          { 3, 4 },
          nullptr,
          patchName,
          cutName },
            { "a bank file whose name is 300 000 characters",
              [] (auto& f, auto& l)
              {
                  // A known bank name is set first so the replacement can find it; replacing the
                  // quoted form touches only the attribute value.
                  l.setBankName (0, "BANKNAME");
                  return written (
                      f, "long-bank.xml",
                      bytesOf (PatchFile::exportBank (l, 0).replace ("\"BANKNAME\"", "\"" + hugeName + "\"")));
              },
              { 3, -1 },
              nullptr,
              bankName,
              cutName },
            { "a library file whose first bank's name is 300 000 characters",
              [] (auto& f, auto& l)
              {
                  // The same edit on the whole library. Dropped at {-1, -1}, the result is checked
                  // on bank 0, the bank renamed.
                  l.setBankName (0, "BANKNAME");
                  return written (
                      f, "long-library.xml",
                      bytesOf (PatchFile::exportLibrary (l).replace ("\"BANKNAME\"", "\"" + hugeName + "\"")));
              },
              { -1, -1 },
              nullptr,
              [] (LocalPatchManager& l) { return l.getBankName (0); },
              cutName },
            { "a MIDI patch whose track name is 300 000 characters",
              [] (auto& f, auto&)
              {
                  // The track name meta event comes first, so the reader has the patch name before
                  // the sound.
                  auto events = metaEvent (3, hugeName);
                  append (events, soundEvents());
                  return written (f, "long.mid", smf (events));
              },
              { 3, 4 },
              nullptr,
              patchName,
              cutName },
            { "a MIDI bank whose patch write carries a name of 300 000 characters",
              [] (auto& f, auto&) {
                  // Only slot 0 carries the huge name and every other slot is SHORT, so only slot
                  // 0's name needs cutting.
                  return written (f, "long-bank.mid",
                                  smf (bankEvents ([] (int s) { return s == 0 ? hugeName : "SHORT"; })));
              },
              { 3, 4 },
              nullptr,
              firstSlotName,
              cutName },
            { "a recorded dump whose patch name message is 300 000 characters",
              [] (auto& f, auto&)
              {
                  Bytes events;
                  for (int slot = 0; slot < PeltoProtocol::slotCount; ++slot)
                  {
                      // One patch dump per slot: the slot byte, then one byte per parameter, all
                      // set to 9. A separate patch name message for the same slot follows.
                      std::vector<juce::uint8> dump { (juce::uint8)slot };
                      dump.resize (1 + PatchParameters::patchParameterList.size(), 9);
                      append (events, sysExEvent (PeltoProtocol::synthMessage (PeltoProtocol::patchDump, dump)));
                      std::vector<juce::uint8> name { (juce::uint8)slot };
                      // Only slot 0's name message is huge.
                      const auto text = slot == 0 ? hugeName : juce::String ("DUMPED");
                      name.insert (name.end(), text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
                      append (events, sysExEvent (PeltoProtocol::synthMessage (PeltoProtocol::patchName, name)));
                  }
                  return written (f, "dump.mid", smf (events));
              },
              { 3, 4 },
              nullptr,
              firstSlotName,
              cutName },
            { "a MIDI file with a header chunk of 10 bytes, as the format allows",
              [] (auto& f, auto&)
              {
                  auto events = metaEvent (3, "LONG HEADER");
                  append (events, soundEvents());
                  // smf (events, 10) declares a 10-byte header and pads 4 zero bytes after the six
                  // standard ones.
                  return written (f, "header.mid", smf (events, 10));
              },
              { 3, 4 },
              nullptr,
              patchName,
              "LONG HEADER" },
            { "a MIDI file whose System Exclusive length runs past its F7",
              [] (auto& f, auto&)
              {
                  // The length takes in the F7 and a Control Change after it that a reader
                  // going by the F7 would take as part of the sound.
                  auto events = soundEvents();
                  // Traced: F0, length 06, then the six bytes 7D 01 F7 B0 22 7F. The first F7 lies
                  // inside the declared length, and the last F7 lies after it.
                  append (events, { 0x00, 0xF0, 0x06, 0x7D, 0x01, 0xF7, 0xB0, 0x22, 0x7F, 0xF7 });
                  return written (f, "sysex-long.mid", smf (events));
              },
              { 3, 4 },
              "holds a System Exclusive message whose length disagrees with where its end (F7) is" },
            { "a MIDI file whose System Exclusive F7 lies past its length",
              [] (auto& f, auto&)
              {
                  auto events = soundEvents();
                  // Length 02 covers only 7D 01; the bytes 22 7F and the F7 lie beyond it, where
                  // the next event's delta time should start.
                  append (events, { 0x00, 0xF0, 0x02, 0x7D, 0x01, 0x22, 0x7F, 0xF7 });
                  return written (f, "sysex-short.mid", smf (events));
              },
              { 3, 4 },
              "holds a System Exclusive message whose length disagrees with where its end (F7) is" },
            { "a MIDI file whose running status goes on after a System Exclusive message",
              [] (auto& f, auto&)
              {
                  auto events = soundEvents();
                  // The System Exclusive ends at F7, and then an event at delta 00 begins with the
                  // data byte 22. A System Exclusive message cancels running status in a MIDI
                  // file, so no status applies to that byte.
                  append (events, { 0x00, 0xF0, 0x02, 0x7D, 0xF7, 0x00, 0x22, 0x7F });
                  return written (f, "running.mid", smf (events));
              },
              { 3, 4 },
              "holds a data byte without a status byte" },
            { "a file of 1 MB and 1 byte",
              [] (auto& f, auto& l)
              {
                  auto xml = PatchFile::exportPatch (l, 0, 0);
                  // Spaces pad the export to maxFileSize + 1 characters, one past the limit.
                  xml += juce::String::repeatedString (" ", (int)(SoundFileImport::maxFileSize + 1 - xml.length()));
                  return written (f, "big.xml", bytesOf (xml));
              },
              { 3, 4 },
              "the file is over 1 MB" },
            { "a patch file of exactly 1 MB",
              [] (auto& f, auto& l)
              {
                  auto xml = PatchFile::exportPatch (l, 0, 0);
                  // Padded to exactly maxFileSize characters and still accepted, so the limit
                  // refuses only what is over it.
                  xml += juce::String::repeatedString (" ", (int)(SoundFileImport::maxFileSize - xml.length()));
                  return written (f, "full.xml", bytesOf (xml));
              },
              { 3, 4 },
              nullptr,
              patchName,
              "FAT SAW BASS" },
            { "a folder",
              [] (auto& f, auto&)
              {
                  // A directory with an .xml name, so the refusal must rest on what it is, not on
                  // its extension.
                  const auto dir = f.getChildFile ("folder.xml");
                  dir.createDirectory();
                  return dir;
              },
              { 3, 4 },
              "it is not a file but a folder, a device or a pipe" },
#if JUCE_LINUX || JUCE_MAC
            { "a pipe nobody writes to",
              [] (auto& f, auto&)
              {
                  // A named pipe with no writer. Opening it for reading would wait for a writer,
                  // so the reader has to refuse it by its type.
                  const auto fifo = f.getChildFile ("pipe.mid");
                  ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
                  return fifo;
              },
              { 3, 4 },
              "it is not a file but a folder, a device or a pipe" },
            { "/dev/zero",
              [] (auto&, auto&) { return juce::File ("/dev/zero"); },
              { 3, 4 },
              "it is not a file but a folder, a device or a pipe" },
#endif
            { "a file that is not there",
              [] (auto& f, auto&) { return f.getChildFile ("gone.xml"); },
              { 3, 4 },
              "there is no file" },
    };

    for (const auto& hostile : table)
    {
        SCOPED_TRACE (hostile.what);
        // The library file and the backup count before the import, which a refused file must leave
        // as they were.
        const auto libraryBefore = fileBytes (library->getFile());
        const auto backupsBefore = library->getBackups().size();

        const auto file = hostile.make (files, *library);
        LibraryImport import (*library, SoundFileReader::read (file), hostile.place, file.getFileName());

        if (hostile.refusal != nullptr)
        {
            // A refused import must say why, with the row's text inside its problem, and apply
            // must fail as well.
            EXPECT_FALSE (import.isPossible());
            EXPECT_TRUE (import.getProblem().contains (hostile.refusal)) << import.getProblem();
            EXPECT_FALSE (import.apply());
            EXPECT_EQ (fileBytes (library->getFile()), libraryBefore);
            EXPECT_EQ (library->getBackups().size(), backupsBefore);
            continue;
        }

        // ASSERT stops the test at the first row that cannot be imported, since its name check
        // would mean nothing.
        ASSERT_TRUE (import.isPossible()) << import.getProblem();
        EXPECT_TRUE (import.apply());
        EXPECT_EQ (hostile.name (*library), hostile.expectedName);
    }
}

TEST_F (HostileFiles, TheValuesImportedAreTheValuesTheFileHolds)
{
    // Running status carries the sound's Control Changes; an unrelated
    // System Exclusive message in between changes nothing.
    Bytes events { 0x00, 0xB0, (juce::uint8)PatchParameters::patchParameterList[0], 0 };
    // After the first event, each Control Change leaves out its status byte and relies on running
    // status 0xB0. The values are i + 1, so parameter 5 gets 6, while parameter 0 keeps 0.
    for (size_t i = 1; i < PatchParameters::patchParameterList.size(); ++i)
        append (events, { 0x00, (juce::uint8)PatchParameters::patchParameterList[i], (juce::uint8) (i + 1) });
    // This System Exclusive is well formed: length 03 covers 7D 22 F7.
    append (events, { 0x00, 0xF0, 0x03, 0x7D, 0x22, 0xF7 });
    const auto bytes = smf (events);

    // The file has no track name, so the patch must take the name passed to read, RUNNING.
    const auto sounds = SoundFileReader::read (bytes.getData(), bytes.getSize(), "RUNNING");
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::patch) << sounds.getProblem();
    EXPECT_EQ (sounds.getPatch().name, "RUNNING");
    for (size_t i = 0; i < sounds.getPatch().values.size(); ++i)
        EXPECT_EQ (sounds.getPatch().values[i], i == 0 ? 0 : i + 1) << i;
}
//==============================================================================
// Whatever the library holds, what the program writes its own import takes back.

std::vector<BankContent> libraryOfNames (const std::function<juce::String (int bank, int patch)>& nameOf,
                                         juce::uint16 value)
{
    // Builds every bank and patch of a library. Bank names come from nameOf (b, -1) and patch
    // names from nameOf (b, p), and every parameter value is set to value.
    std::vector<BankContent> banks;
    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
    {
        BankContent bank { nameOf (b, -1), {} };
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        {
            PatchContent patch { nameOf (b, p), {} };
            patch.values.fill (value);
            bank.patches.push_back (patch);
        }
        banks.push_back (bank);
    }
    return banks;
}

juce::String repeated (const juce::String& s, int times) { return juce::String::repeatedString (s, times); }

// Names at each edge the exports must carry: empty, lower case, the synth's 16 characters and one
// more, SoundName::maxLength and one more, a tab, multi-byte UTF-8, XML's special characters,
// surrounding spaces, a lone question mark, and maxLength quotes.
const juce::StringArray edgeNames { "",
                                    "error",
                                    repeated ("A", 16),
                                    repeated ("B", 17),
                                    repeated ("C", SoundName::maxLength),
                                    repeated ("D", SoundName::maxLength + 1),
                                    "TAB\tHERE",
                                    juce::String (juce::CharPointer_UTF8 ("CAF\xc3\x89 \xf0\x9f\x8e\xb9")),
                                    "<&\"'>",
                                    " SPACES AROUND ",
                                    "?",
                                    repeated ("\"", SoundName::maxLength) };

// For each bank, exports it as XML and as MIDI and reads both back, then does the same for each
// patch alone, comparing names and values with the library. At the end, the whole library's XML
// export must fit the import limit, read back as a library, and apply.
void expectEveryExportImports (LocalPatchManager& library)
{
    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
    {
        SCOPED_TRACE ("bank " + juce::String (b));
        // A name read back must equal what printableName makes of the stored one.
        const auto bankName = SoundFileImport::printableName (library.getBankName (b));

        const auto xmlBank = bytesOf (PatchFile::exportBank (library, b));
        const auto bank = SoundFileReader::read (xmlBank.getData(), xmlBank.getSize(), "FILE");
        ASSERT_EQ (bank.getKind(), SoundFileImport::Kind::bank) << bank.getProblem();
        EXPECT_EQ (bank.getBank().name, bankName);

        const auto midiBank = PatchMidiFile::toBytes (PatchMidiFile::exportBank (library, b));
        const auto played = SoundFileReader::read (midiBank.getData(), midiBank.getSize(), "FILE");
        ASSERT_EQ (played.getKind(), SoundFileImport::Kind::bank) << played.getProblem();
        EXPECT_EQ (played.getBank().name, bankName);

        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        {
            SCOPED_TRACE ("patch " + juce::String (p));
            const auto name = library.getPatchName (b, p);
            const auto values = library.getPatchValues (b, p);
            EXPECT_EQ (bank.getBank().patches[(size_t)p],
                       (PatchContent { SoundFileImport::printableName (name), values }));
            // Patches in a MIDI bank travel as device names, so PresetTransfer::deviceName of the
            // stored name is what comes back. A single MIDI patch, checked below, keeps
            // printableName.
            EXPECT_EQ (played.getBank().patches[(size_t)p],
                       (PatchContent { PresetTransfer::deviceName (name), values }));

            const auto xmlPatch = bytesOf (PatchFile::exportPatch (library, b, p));
            const auto patch = SoundFileReader::read (xmlPatch.getData(), xmlPatch.getSize(), "FILE");
            ASSERT_EQ (patch.getKind(), SoundFileImport::Kind::patch) << patch.getProblem();
            EXPECT_EQ (patch.getPatch(), (PatchContent { SoundFileImport::printableName (name), values }));

            const auto midiPatch = PatchMidiFile::toBytes (PatchMidiFile::exportPatch (library, b, p));
            const auto sound = SoundFileReader::read (midiPatch.getData(), midiPatch.getSize(), "FILE");
            ASSERT_EQ (sound.getKind(), SoundFileImport::Kind::patch) << sound.getProblem();
            EXPECT_EQ (sound.getPatch(), (PatchContent { SoundFileImport::printableName (name), values }));
        }
    }

    const auto all = bytesOf (PatchFile::exportLibrary (library));
    // The limit an import applies must admit the program's own largest export.
    EXPECT_LE ((juce::int64)all.getSize(), SoundFileImport::maxFileSize);
    const auto sounds = SoundFileReader::read (all.getData(), all.getSize(), "FILE");
    ASSERT_EQ (sounds.getKind(), SoundFileImport::Kind::library) << sounds.getProblem();
    // With an empty place the whole library read back is applied over the same manager.
    LibraryImport import (library, sounds, {}, "all.xml");
    ASSERT_TRUE (import.apply());
}

TEST_F (HostileFiles, EveryExportOfTheFactoryLibraryImports) { expectEveryExportImports (*library); }

TEST_F (HostileFiles, EveryExportOfTheLargestLibraryImportsAndTheLibraryFileLoads)
{
    // Every name at the bound and made of a character the file must escape, every value three digits.
    ASSERT_TRUE (library->importLibrary (libraryOfNames ([] (int, int) { return repeated ("\"", 40); }, 127)));
    // 40 quote characters were given, and the stored name is SoundName::maxLength of them.
    EXPECT_EQ (library->getPatchName (31, 15), repeated ("\"", SoundName::maxLength));
    // The file must be at most half the import limit.
    EXPECT_LE (library->getFile().getSize() * 2, SoundFileImport::maxFileSize)
        << "the largest library stays well below what an import accepts";
    expectEveryExportImports (*library);

    const auto kept = library->getFile().getSize();
    // A new manager on the same folder must load the file as written, with no error dialog pending
    // and no rebuild changing its size.
    library = std::make_unique<LocalPatchManager> (folder, [] (const juce::String&, const juce::String&) {});
    EXPECT_FALSE (library->isErrorDialogPending());
    EXPECT_EQ (library->getFile().getSize(), kept);
}

TEST_F (HostileFiles, EveryExportOfEdgeNamesImports)
{
    // Index (b * 17 + p + 1) % 12 spreads the 12 edge names across banks and patches. Bank names
    // use p = -1, so bank 0 is named by index 0, the empty name.
    ASSERT_TRUE (library->importLibrary (
        libraryOfNames ([] (int b, int p) { return edgeNames[(b * 17 + p + 1) % edgeNames.size()]; }, 0)));
    // Patch 0 of bank 0 takes index 1, "error", which is stored in capitals.
    EXPECT_EQ (library->getPatchName (0, 0), "ERROR");
    // Patch 4 takes index 5, maxLength + 1 D's, which is stored cut to maxLength.
    EXPECT_EQ (library->getPatchName (0, 4), repeated ("D", SoundName::maxLength));
    // Patch 5 takes index 6, and the tab is stored as a question mark.
    EXPECT_EQ (library->getPatchName (0, 5), "TAB?HERE");
    expectEveryExportImports (*library);
}
} // namespace
