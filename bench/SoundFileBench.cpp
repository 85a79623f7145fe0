#include "device/PeltoProtocol.h"
#include "gui/PeltoJuceHeaders.h"
#include "presets/LibraryImport.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/SoundFileReader.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

// Importing a sound file of the largest size accepted (1 MB), from the disk into
// the library, as the PRESET page does on the message thread: the file read, the
// import checked and saved with its backup. Each hostile shape (a name as long as
// the file allows, in every place a name can be; a megabyte of messages) must
// stay well under 100 ms. The baseline is an ordinary patch file of a few
// hundred bytes: the difference is what the size of a file costs.
namespace
{
using Bytes = std::vector<juce::uint8>;

constexpr size_t fileLimit = (size_t)SoundFileImport::maxFileSize;

juce::File scratchFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("pelto-sound-file-bench-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

void append (Bytes& to, const Bytes& more) { to.insert (to.end(), more.begin(), more.end()); }

Bytes number (size_t n)
{
    Bytes b { (juce::uint8) (n & 0x7F) };
    while ((n >>= 7) != 0)
        b.insert (b.begin(), (juce::uint8) ((n & 0x7F) | 0x80));
    return b;
}

void appendBigEndian (Bytes& to, size_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        to.push_back ((juce::uint8) (value >> (8 * i)));
}

Bytes smf (const std::vector<Bytes>& tracks)
{
    Bytes file { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 };
    appendBigEndian (file, tracks.size(), 2);
    append (file, { 0x01, 0xF4 });
    for (auto track : tracks)
    {
        append (track, { 0x00, 0xFF, 0x2F, 0x00 });
        append (file, { 'M', 'T', 'r', 'k' });
        appendBigEndian (file, track.size(), 4);
        append (file, track);
    }
    return file;
}

Bytes soundEvents()
{
    Bytes events;
    for (size_t i = 0; i < PatchParameters::patchParameterList.size(); ++i)
        append (events, { 0x00, 0xB0, (juce::uint8)PatchParameters::patchParameterList[i], (juce::uint8)i });
    return events;
}

Bytes sysExEvent (juce::uint8 command, Bytes payload)
{
    const auto message = PeltoProtocol::synthMessage (command, payload);
    Bytes event { 0x00, 0xF0 };
    append (event, number ((size_t)message.getRawDataSize() - 1));
    append (event, Bytes (message.getRawData() + 1, message.getRawData() + message.getRawDataSize()));
    return event;
}

// What is left of the limit for a name in a file whose other bytes number `used`.
size_t nameRoom (size_t used) { return fileLimit - used - 16; }

struct Shape
{
    LibraryImport::Place place;
    std::function<juce::MemoryBlock (LocalPatchManager&)> make;
};

juce::MemoryBlock block (const Bytes& b) { return { b.data(), b.size() }; }
juce::MemoryBlock block (const juce::String& s) { return { s.toRawUTF8(), s.getNumBytesAsUTF8() }; }

juce::MemoryBlock xmlWithLongName (const juce::String& xml, const juce::String& name)
{
    const auto room = nameRoom ((size_t)xml.getNumBytesAsUTF8());
    return block (xml.replaceFirstOccurrenceOf (name, juce::String::repeatedString ("N", (int)room)));
}

juce::MemoryBlock midiPatchWithLongName()
{
    auto sound = soundEvents();
    Bytes events { 0x00, 0xFF, 0x03 };
    const auto room = nameRoom (sound.size() + 40);
    append (events, number (room));
    events.resize (events.size() + room, 'N');
    append (events, sound);
    return block (smf ({ events }));
}

juce::MemoryBlock midiBankWithLongPatchWriteName()
{
    Bytes events;
    for (int slot = 0; slot < PeltoProtocol::slotCount; ++slot)
    {
        append (events, soundEvents());
        append (events, sysExEvent (PeltoProtocol::patchWrite,
                                    { PeltoProtocol::patchWriteCode, (juce::uint8)slot, 'S', 'H', 'O', 'R', 'T' }));
    }
    append (events, soundEvents());
    const auto room = nameRoom (events.size() + 60);
    Bytes name { PeltoProtocol::patchWriteCode, 0 };
    name.resize (name.size() + room, 'N');
    append (events, sysExEvent (PeltoProtocol::patchWrite, name));
    return block (smf ({ events }));
}

// Two tracks of Control Changes under running status, a third of a million
// events to put in time order; the sound comes last.
juce::MemoryBlock midiMegabyteOfMessages()
{
    std::vector<Bytes> tracks (2);
    const size_t perTrack = (fileLimit - 400) / 2;
    for (auto& track : tracks)
    {
        track = { 0x00, 0xB0, 0x07, 0x00 };
        while (track.size() + 3 < perTrack)
            append (track, { 0x01, 0x07, 0x40 });
    }
    append (tracks[1], soundEvents());
    return block (smf (tracks));
}

juce::MemoryBlock libraryWithLongBankName (LocalPatchManager& library)
{
    library.setBankName (7, "BANKNAME");
    return xmlWithLongName (PatchFile::exportLibrary (library), "BANKNAME");
}

// A scratch library, and the shape's file on disk beside it.
struct Stage
{
    explicit Stage (const Shape& shape)
    {
        bytes = shape.make (*library);
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }
    ~Stage()
    {
        library.reset();
        folder.deleteRecursively();
    }

    juce::File folder = scratchFolder();
    std::unique_ptr<LocalPatchManager> library = std::make_unique<LocalPatchManager> (
        folder.getChildFile ("data"), [] (const juce::String&, const juce::String&) {});
    juce::MemoryBlock bytes;
    juce::File file = folder.getChildFile ("sound.file");
};

// The whole import as the page runs it: the file read and checked, then saved into the library.
void importFile (benchmark::State& state, const Shape& shape)
{
    Stage stage (shape);
    if (stage.bytes.getSize() > fileLimit)
        return state.SkipWithError ("the file is over the limit");

    for (auto _ : state)
    {
        LibraryImport import (*stage.library, SoundFileReader::read (stage.file), shape.place,
                              stage.file.getFileName());
        if (!import.apply())
            return state.SkipWithError (("not imported: " + import.getProblem()).toRawUTF8());
    }
    state.counters["file_bytes"] = (double)stage.bytes.getSize();
}

// Only the reading and checking: the part whose cost follows the file's size.
void readFile (benchmark::State& state, const Shape& shape)
{
    Stage stage (shape);
    for (auto _ : state)
        if (!SoundFileReader::read (stage.file).isUsable())
            return state.SkipWithError ("refused");
    state.counters["file_bytes"] = (double)stage.bytes.getSize();
}

const Shape baseline { { 3, 4 }, [] (LocalPatchManager& l) { return block (PatchFile::exportPatch (l, 0, 0)); } };
const Shape xmlPatch { { 3, 4 }, [] (LocalPatchManager& l) {
                          return xmlWithLongName (PatchFile::exportPatch (l, 0, 0), "FAT SAW BASS");
                      } };
const Shape xmlLibrary { {}, libraryWithLongBankName };
const Shape midiPatch { { 3, 4 }, [] (LocalPatchManager&) { return midiPatchWithLongName(); } };
const Shape midiBank { { 3, -1 }, [] (LocalPatchManager&) { return midiBankWithLongPatchWriteName(); } };
const Shape midiMessages { { 3, 4 }, [] (LocalPatchManager&) { return midiMegabyteOfMessages(); } };
} // namespace

BENCHMARK_CAPTURE (importFile, baseline_small_patch_file, baseline)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (importFile, patch_xml_1MB_name, xmlPatch)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (importFile, library_xml_1MB_bank_name, xmlLibrary)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (importFile, patch_midi_1MB_track_name, midiPatch)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (importFile, bank_midi_1MB_patch_write_name, midiBank)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (importFile, patch_midi_1MB_of_messages, midiMessages)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readFile, baseline_small_patch_file, baseline)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readFile, patch_xml_1MB_name, xmlPatch)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readFile, library_xml_1MB_bank_name, xmlLibrary)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readFile, patch_midi_1MB_track_name, midiPatch)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readFile, bank_midi_1MB_patch_write_name, midiBank)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readFile, patch_midi_1MB_of_messages, midiMessages)->Unit (benchmark::kMillisecond)->UseRealTime();
