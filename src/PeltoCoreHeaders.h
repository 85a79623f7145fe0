#pragma once

// The JUCE modules the window-free core may use; precompiled once per target.
// The core's include path reaches no other module, so a GUI header here fails the build.
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
