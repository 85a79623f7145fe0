#pragma once

// What the SETTINGS page may set of a synth's exchanges for a slow MIDI
// interface: the pause between the messages sent and the answer time-out.
class SynthTransferTiming
{
public:
    virtual ~SynthTransferTiming() = default;
    virtual int getPauseMs() const = 0;
    virtual int getAnswerTimeoutMs() const = 0;
    // Out-of-range values are brought into range (pause 0..500 ms, time-out 1..30 s).
    virtual void setTransferTiming (int pauseMs, int answerTimeoutMs) = 0;
};
