#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace testing_support
{
// While one lives, JUCE assertions raised in the named JUCE source file are
// expected and do not fail the test: for the few tests that hand JUCE on purpose
// what it warns about (a message cut short, as a faulty driver might deliver).
class ExpectedJuceAssertions final
{
public:
    explicit ExpectedJuceAssertions (const char* juceSourceFile) { expectedFile.store (juceSourceFile); }
    ~ExpectedJuceAssertions() { expectedFile.store (nullptr); }

    static bool isExpected (const juce::String& assertionMessage)
    {
        const auto* file = expectedFile.load();
        return file != nullptr && assertionMessage.contains (file);
    }

private:
    static inline std::atomic<const char*> expectedFile { nullptr };
};
} // namespace testing_support
