#include "gui/app/SingleInstance.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::pumpUntil;

// The lock that keeps a second instance from running is the system's, held per
// process (tests/app/second_start_test.sh starts a real second one); here one
// instance listens and this process speaks to it as a second start would.
namespace
{
struct SingleInstanceTest : ::testing::Test
{
    juce::File folder = testing_support::makeScratchFolder ("pelto-single-instance");
    juce::String name = "PeltoAppTest-" + juce::Uuid().toString();
    juce::StringArray heard;

    std::unique_ptr<SingleInstance> start()
    {
        return std::make_unique<SingleInstance> (
            name, [this] (const juce::String& line) { heard.add (line); }, folder);
    }

    juce::File pipeFile() const { return folder.getChildFile (name + ".pipe"); }

    // Writes raw bytes into the running instance's pipe, as a stranger to our messages would.
    void writeRaw (const void* data, size_t size) const
    {
        const int handle = ::open (pipeFile().getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE (handle, 0);
        EXPECT_EQ (::write (handle, data, size), (ssize_t)size);
        ::close (handle);
    }

    ~SingleInstanceTest() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F (SingleInstanceTest, LaterStartsReachTheRunningInstanceInOrder)
{
    auto running = start();
    ASSERT_TRUE (running->isTheOnlyOne());
    EXPECT_EQ (running->getPipeFile(), pipeFile());

    // The last is longer than the pipe takes in one piece.
    const auto longLine = juce::String::repeatedString ("--demo ", 2000);
    const juce::StringArray lines { "--demo 2", "", juce::String::fromUTF8 (u8"--open \u00e4\u00e9.xml"), longLine };
    for (const auto& line : lines)
        EXPECT_TRUE (SingleInstance::sendCommandLine (pipeFile(), line));
    ASSERT_TRUE (pumpUntil ([this] { return heard.size() == 4; }));
    EXPECT_EQ (heard, lines);
}

TEST_F (SingleInstanceTest, TheNextInstanceTakesOverAfterTheFirstEnds)
{
    auto first = start();
    ASSERT_TRUE (first->isTheOnlyOne());
    first.reset();
    EXPECT_FALSE (pipeFile().exists());

    // Something left where the pipe goes (by a crash, or a stray file) is replaced.
    pipeFile().replaceWithText ("left behind");
    auto next = start();
    ASSERT_TRUE (next->isTheOnlyOne());
    EXPECT_TRUE (SingleInstance::sendCommandLine (pipeFile(), "again"));
    EXPECT_TRUE (pumpUntil ([this] { return heard.contains ("again"); }));
}

TEST_F (SingleInstanceTest, ASecondStartThatCannotBeHeardSaysSo)
{
    EXPECT_FALSE (SingleInstance::sendCommandLine (pipeFile(), "nobody")); // no pipe: gives up after its time-out

    ASSERT_EQ (mkfifo (pipeFile().getFullPathName().toRawUTF8(), 0600), 0); // a pipe nobody reads
    EXPECT_FALSE (SingleInstance::sendCommandLine (pipeFile(), "nobody"));
    pipeFile().deleteFile();

    pipeFile().replaceWithText ("not a pipe");
    EXPECT_FALSE (SingleInstance::sendCommandLine (pipeFile(), "nobody"));
    EXPECT_EQ (pipeFile().loadFileAsString(), "not a pipe");
}

TEST_F (SingleInstanceTest, BytesThatAreNotOurMessagesAreDropped)
{
    auto running = start();
    ASSERT_TRUE (running->isTheOnlyOne());

    const char wrongMagic[] = "GET / HTTP/1.0\r\n\r\n";
    writeRaw (wrongMagic, sizeof (wrongMagic) - 1);
    juce::MemoryOutputStream tooLong;
    tooLong.writeInt (0x50454c54);
    tooLong.writeInt ((int)SingleInstance::maxMessageBytes + 1);
    writeRaw (tooLong.getData(), tooLong.getDataSize());
    // Each is read and thrown away before the next start speaks.
    juce::Thread::sleep (200);

    EXPECT_TRUE (SingleInstance::sendCommandLine (pipeFile(), "after the noise"));
    ASSERT_TRUE (pumpUntil ([this] { return heard.contains ("after the noise"); }));
    EXPECT_EQ (heard, juce::StringArray ("after the noise"));
}
