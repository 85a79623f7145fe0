#include <gtest/gtest.h>

#include "PeltoCoreHeaders.h"
#include "support/ExpectedJuceAssertions.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
void setVariable (const char* name, const char* value)
{
#if JUCE_WINDOWS
    _putenv_s (name, value);
#else
    setenv (name, value, 1);
#endif
}

// Before anything reads them: no test may reach the user's real library file,
// nor any server but one of its own on 127.0.0.1 (port 9 answers nothing).
void isolateFromTheUsersMachine()
{
    setVariable ("HOME", PELTO_TEST_HOME);
    setVariable ("XDG_CONFIG_HOME", PELTO_TEST_HOME "/.config");
    setVariable ("PELTO_FIRMWARE_URL", "http://127.0.0.1:9/firmware/");
    setVariable ("PELTO_APP_VERSION_URL", "http://127.0.0.1:9/windowsPeltoApp/");
    setVariable ("PELTO_DOWNLOAD_PAGE_URL", "https://127.0.0.1:9/downloads#peltoapp");
    setVariable ("PELTO_SUPPORT_EMAIL", "support@example.invalid");
}

// JUCE reports each of its assertions to the current logger where assertions are
// logged (the sanitizer build): each one fails the test that hit it, and one
// after the tests (JUCE's leak detector at exit) fails the program.
std::atomic<bool> testsFinished { false };

class AssertionsFailTests final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        juce::Logger::outputDebugString (message);
        if (!message.startsWith ("JUCE Assertion failure") ||
            testing_support::ExpectedJuceAssertions::isExpected (message))
            return;
        if (testsFinished)
        {
            std::fprintf (stderr, "A JUCE assertion after the tests ended (leaked objects?)\n");
            std::_Exit (1);
        }
        ADD_FAILURE() << message;
    }
};
} // namespace

// Every test program runs with JUCE's GUI side initialised (message manager,
// fonts, images) but never opens a window or a real MIDI port.
int main (int argc, char** argv)
{
    isolateFromTheUsersMachine();
    juce::Logger::setCurrentLogger (new AssertionsFailTests()); // kept until the process ends
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    testsFinished = true;
    return result;
}
