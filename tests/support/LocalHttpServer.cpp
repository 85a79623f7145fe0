/*
 * Runs a python3 web server over a new scratch folder and talks to it only through files there:
 * files written into the folder are served, a .behaviours file sets how chosen paths misbehave,
 * and a .requests file is read back for the paths requested. The port comes from the child's first
 * line of output. It stays 0 if the process cannot start or ends before writing a line, so
 * isRunning is then false and url holds port 0.
 */
#include "support/LocalHttpServer.h"

#include "support/ScratchFolder.h"

namespace testing_support
{
LocalHttpServer::LocalHttpServer()
    : root (makeScratchFolder ("pelto-http-test"))
{
    const auto script = juce::File (PELTO_SOURCE_DIR).getChildFile ("tests/support/http_test_server.py");
    if (!process.start (juce::StringArray { "python3", script.getFullPathName(), root.getFullPathName() },
                        juce::ChildProcess::wantStdOut))
        return;

    // The first line of output is the port; the process ending first means it failed.
    juce::String line;
    char c = 0;
    // Reads one byte at a time up to the newline; a read that returns anything but 1 means the
    // process has closed its output.
    while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
        line += c;
    port = line.trim().getIntValue();
}

LocalHttpServer::~LocalHttpServer()
{
    if (process.isRunning())
        process.kill();
    root.deleteRecursively();
}

void LocalHttpServer::stop()
{
    if (process.isRunning())
        process.kill();
    // Waits up to five seconds for the process to end, so stop does not return while it may still
    // answer.
    process.waitForProcessToFinish (5000);
}

juce::String LocalHttpServer::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + "/" + path;
}

void LocalHttpServer::writeFile (const juce::String& path, const void* data, size_t size)
{
    const auto file = root.getChildFile (path);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}

void LocalHttpServer::writeFile (const juce::String& path, const juce::String& text)
{
    writeFile (path, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void LocalHttpServer::setBehaviour (const juce::String& path, const juce::String& behaviour)
{
    // Rewrites the whole file from every stored entry each time and leaves out empty ones, so an
    // empty behaviour drops that path's line.
    behaviours.set ("/" + path, behaviour);
    juce::String lines;
    for (const auto& key : behaviours.getAllKeys())
        if (behaviours[key].isNotEmpty())
            lines << key << " " << behaviours[key] << "\n";
    root.getChildFile (".behaviours").replaceWithText (lines);
}

juce::StringArray LocalHttpServer::requestedPaths() const
{
    juce::StringArray lines;
    lines.addLines (root.getChildFile (".requests").loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
} // namespace testing_support
