#pragma once

#include "presets/SoundFileImport.h"

#include <juce_core/juce_core.h>

// Reads any file of sounds a user may bring: our XML files (patch, bank,
// library) and Standard MIDI Files, told apart by their first bytes, not by
// their names. Never reads more than SoundFileImport::maxFileSize.
class SoundFileReader final
{
public:
    static SoundFileImport read (const juce::File& file);
    static SoundFileImport read (const void* data, size_t size, const juce::String& fallbackName);
};
