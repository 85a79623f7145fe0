#pragma once

#include "model/SynthModel.h"

#include <vector>

namespace model_test
{
using Bytes = std::vector<int>;

// Stands in for the device link: keeps the bytes of every message the model sends.
struct RecordingLink final : SynthModel::Link
{
    void sendToSynth (const juce::MidiMessage& message) override
    {
        sent.emplace_back (message.getRawData(), message.getRawData() + message.getRawDataSize());
    }
    std::vector<Bytes> sent;
};

// A Control Change as the model sends it: channel nibble 0.
inline Bytes cc (int controller, int value) { return { 0xB0, controller, value }; }
} // namespace model_test
