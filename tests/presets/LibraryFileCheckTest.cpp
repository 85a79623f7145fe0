#include "presets/LibraryFileCheck.h"
#include "console/ConsoleLog.h"
#include "console/LoggerComponent.h"
#include "presets/LocalPatchManager.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

juce::String problemIn (const std::string& bytes) { return LibraryFileCheck::findProblem (bytes.data(), bytes.size()); }
} // namespace

TEST (LibraryFileCheckTest, RefusesWhatTheXmlParserCannotTakeAndNothingOurWriterWrites)
{
    struct Row
    {
        std::string bytes;
        bool refused;
        const char* what;
    };
    const Row rows[] = {
        { declaration + "<localPatches><bank_0 name=\"A\"/></localPatches>\n", false, "our writer's shape" },
        { "<localPatches/>", false, "no declaration" },
        { "\xEF\xBB\xBF" + declaration + "<localPatches/>", false, "a byte order mark" },
        { declaration + "<a name=\"K\xC3\xA4nguru \xE2\x82\xAC \xF0\x9F\x8E\xB9\"/>", false,
          "two, three and four bytes" },
        { declaration + "<a name=\"&lt;?x?&gt;\"/>", false, "an escaped \"<?\" in a name" },
        { "<localPatches><?x?>b</localPatches>", true, "a processing instruction before text: XmlDocument loops" },
        { "<c<?\xFF?>", true, "0xFF in a processing instruction: XmlDocument reads past its end" },
        { declaration + "<a><?pi?></a>", true, "a processing instruction after the declaration" },
        { declaration + "<?xml-stylesheet href=\"x\"?><a/>", true, "a second declaration-like instruction" },
        { "<?xml version=\"1.0\"", true, "an unclosed declaration" },
        { declaration + "<a name=\"\xFF\"/>", true, "0xFF" },
        { declaration + "<a name=\"\xC3\"/>", true, "a lead byte without its continuation" },
        { declaration + "<a name=\"\xC0\x80\"/>", true, "an overlong NUL" },
        { declaration + "<a name=\"\xE0\x80\xBC\"/>", true, "an overlong '<'" },
        { declaration + "<a name=\"\xED\xA0\x80\"/>", true, "a surrogate" },
        { declaration + "<a name=\"\xF4\x90\x80\x80\"/>", true, "above U+10FFFF" },
        { declaration + "<a name=\"\x80\"/>", true, "a continuation byte alone" },
        { declaration + "<a/>\xE2\x82", true, "cut off inside a character" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (problemIn (row.bytes).isNotEmpty(), row.refused) << row.what << ": " << problemIn (row.bytes);
}

namespace
{
struct RefusedFileFixture : ::testing::Test
{
    RefusedFileFixture() { ConsoleLog::setTarget (&console); }
    ~RefusedFileFixture() override
    {
        ConsoleLog::setTarget (nullptr);
        folder.deleteRecursively();
    }

    juce::File libraryFile() const { return folder.getChildFile ("PeltoApp/localSynthPatches.xml"); }

    juce::String log()
    {
        console.flushPending();
        return console.getText();
    }

    juce::File folder { testing_support::makeScratchFolder ("pelto-library-check") };
    LoggerComponent console;
    std::vector<juce::String> notices;
};
} // namespace

// Both files once made the program hang or read past a buffer at every start.
TEST_F (RefusedFileFixture, FilesTheParserCannotTakeAreKeptAndRebuiltLikeAnyBrokenLibrary)
{
    for (const std::string& bytes : { std::string ("<localPatches><?x?>b</localPatches>"), std::string ("<c<?\xFF?>") })
    {
        SCOPED_TRACE (bytes);
        folder.deleteRecursively();
        notices.clear();
        libraryFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (libraryFile().replaceWithData (bytes.data(), bytes.size()));

        auto library = std::make_unique<LocalPatchManager> (
            folder, [this] (const juce::String& title, const juce::String&) { notices.push_back (title); });

        EXPECT_TRUE (log().contains ("ERROR: localPatchFile is not plain UTF-8 XML, byte "));
        EXPECT_TRUE (log().contains ("XML CONTENTS ERROR: rebuilding file..."));
        EXPECT_EQ (library->getPatchName (31, 15), "EMPTY");
        juce::MemoryBlock kept;
        ASSERT_TRUE (library->getKeptCopy().loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (bytes.data(), bytes.size())) << "kept byte for byte";
        library->timerCallback();
        EXPECT_EQ (notices, std::vector<juce::String> { LocalPatchManager::errorDialogTitle });

        library.reset();
        auto again = std::make_unique<LocalPatchManager> (folder, [] (const juce::String&, const juce::String&) {});
        EXPECT_FALSE (again->isErrorDialogPending()) << "the rebuilt file loads at the next start";
    }
}
