#include "presets/SoundFileReader.h"

#include "presets/PatchFile.h"
#include "presets/PatchMidiFile.h"

SoundFileImport SoundFileReader::read (const juce::File& file)
{
    if (!file.existsAsFile())
        return SoundFileImport::refuse ("there is no file " + file.getFullPathName());
    if (file.getSize() > SoundFileImport::maxFileSize)
        return SoundFileImport::refuse ("the file is over 1 MB, too big for a patch, bank or library file");

    juce::MemoryBlock contents;
    if (!file.loadFileAsData (contents))
        return SoundFileImport::refuse ("the file cannot be read");
    return read (contents.getData(), contents.getSize(), file.getFileNameWithoutExtension());
}

SoundFileImport SoundFileReader::read (const void* data, size_t size, const juce::String& fallbackName)
{
    if (size == 0)
        return SoundFileImport::refuse ("the file is empty");
    if ((juce::int64)size > SoundFileImport::maxFileSize)
        return SoundFileImport::refuse ("the file is over 1 MB, too big for a patch, bank or library file");

    if (size >= 4 && std::memcmp (data, "MThd", 4) == 0)
        return PatchMidiFile::read (data, size, fallbackName);
    return PatchFile::read (data, size);
}
