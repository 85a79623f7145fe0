/*
 * Reads a sound file from disk within the size limit, turns each way that reading can fail into a
 * refusal message, and hands the bytes to the format reader chosen by their first four bytes.
 */
#include "presets/SoundFileReader.h"

#include "common/BoundedFileReader.h"

#include "presets/PatchFile.h"
#include "presets/PatchMidiFile.h"

SoundFileImport SoundFileReader::read (const juce::File& file)
{
    auto contents = BoundedFileReader::read (file, SoundFileImport::maxFileSize);
    switch (contents.outcome)
    {
        case BoundedFileReader::Outcome::read:
            break;
        case BoundedFileReader::Outcome::missing:
            return SoundFileImport::refuse ("there is no file " + file.getFullPathName());
        case BoundedFileReader::Outcome::notAFile:
            return SoundFileImport::refuse ("it is not a file but a folder, a device or a pipe");
        case BoundedFileReader::Outcome::tooBig:
            return SoundFileImport::refuse ("the file is over 1 MB, too big for a patch, bank or library file");
        case BoundedFileReader::Outcome::unreadable:
            return SoundFileImport::refuse ("the file cannot be read");
    }
    // The file name without its extension goes along as the fallback name, which only the MIDI
    // reader is given.
    return read (contents.data.getData(), contents.data.getSize(), file.getFileNameWithoutExtension());
}

SoundFileImport SoundFileReader::read (const void* data, size_t size, const juce::String& fallbackName)
{
    if (size == 0)
        return SoundFileImport::refuse ("the file is empty");
    // Checked again here for callers that pass bytes which did not come through the file read.
    if ((juce::int64)size > SoundFileImport::maxFileSize)
        return SoundFileImport::refuse ("the file is over 1 MB, too big for a patch, bank or library file");

    // Only "MThd" at the start picks the MIDI reader; any other content, however short, goes to
    // PatchFile.
    if (size >= 4 && std::memcmp (data, "MThd", 4) == 0)
        return PatchMidiFile::read (data, size, fallbackName);
    return PatchFile::read (data, size);
}
