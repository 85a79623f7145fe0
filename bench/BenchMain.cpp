#include "gui/PeltoJuceHeaders.h"

#include <benchmark/benchmark.h>

// JUCE's message manager exists for benchmarks that drive the device path.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
