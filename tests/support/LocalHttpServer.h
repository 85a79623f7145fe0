#pragma once

#include "PeltoCoreHeaders.h"

namespace testing_support
{
// A web server on 127.0.0.1 for tests (support/http_test_server.py, run with
// python3 on a free port). It serves the files written into its own scratch
// folder and misbehaves on the paths it is told to; see the script for the
// behaviours. Stopped and its folder removed when this object goes.
class LocalHttpServer final
{
public:
    LocalHttpServer();
    ~LocalHttpServer();

    bool isRunning() const { return port > 0; }
    int getPort() const { return port; }

    // Ends the server: its address refuses every connection from now on, as a server that is down.
    void stop();

    // "http://127.0.0.1:<port>/" + path.
    juce::String url (const juce::String& path = {}) const;

    // Writes a file the server serves at "/" + path.
    void writeFile (const juce::String& path, const void* data, size_t size);
    void writeFile (const juce::String& path, const juce::String& text);

    // Makes the server answer requests for "/" + path in another way: "404",
    // "html", "empty", "truncate", "redirect:<url>", "stall", "stall-body"; an
    // empty behaviour restores the plain file.
    void setBehaviour (const juce::String& path, const juce::String& behaviour);

    // The paths requested so far, oldest first.
    juce::StringArray requestedPaths() const;

private:
    juce::File root;
    juce::ChildProcess process;
    int port = 0;
    juce::StringPairArray behaviours;

    JUCE_DECLARE_NON_COPYABLE (LocalHttpServer)
};
} // namespace testing_support
