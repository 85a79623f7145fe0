/*
 * Feeds byte strings to UntrustedXmlReader and to LocalPatchManager's loading of the library file.
 * Table tests list documents the reader accepts and ones it refuses, and check that a refusal's
 * text gives a line and column. Other tests check that an accepted tree keeps order, attributes,
 * decoded entities and CDATA, and that the reader can be reused after a refusal. The fixture sends
 * ConsoleLog to a LoggerComponent and collects dialog titles. With these, the last test checks
 * that a refused library file is logged, kept byte for byte, replaced by a rebuilt library and
 * reported once, and that the rebuilt file loads at the next start.
 */
#include "common/UntrustedXmlReader.h"
#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"
#include "presets/LocalPatchManager.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the library file's reader takes and refuses. Every file the program reads
// from outside goes through UntrustedXmlReader, and a refused library file is a
// broken one: kept, rebuilt, the user told.
namespace
{
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

std::string repeated (const std::string& piece, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

// A self-naming entity once sent JUCE's own parser into endless recursion, as
// did elements nested some 27,000 deep (fewer than 10,000 under AddressSanitizer).
const std::string selfNamingEntity = "<!DOCTYPE a[<!ENTITY x &&x;>]><a>&x;";
// 30000 opening tags and no closing ones.
const std::string deepNesting = repeated ("<a>", 30000);

const std::string billionLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
                                  "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                                  "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
                                  "<lolz>&lol3;</lolz>";

// Empty when the reader returns a tree; otherwise the reader's error, which must not be empty.
juce::String errorFor (const std::string& bytes)
{
    UntrustedXmlReader reader;
    auto element = reader.read (bytes.data(), bytes.size());
    if (element != nullptr)
        return {};
    EXPECT_TRUE (reader.getLastError().isNotEmpty()) << "a refusal always says why";
    return reader.getLastError();
}
} // namespace

TEST (LibraryFileCheckTest, TheReaderTakesWhatOurWriterWritesAndRefusesHostileAndBrokenFiles)
{
    struct Row
    {
        std::string bytes;
        bool refused;
        const char* what;
    };
    // Accepted rows come first, then the refused ones.
    const Row rows[] = {
        { declaration + "<localPatches><bank_0 name=\"A\"/></localPatches>\n", false, "our writer's shape" },
        { "<localPatches/>", false, "no declaration" },
        { "\xEF\xBB\xBF" + declaration + "<localPatches/>", false, "a byte order mark" },
        { declaration + "<a name=\"K\xC3\xA4nguru \xE2\x82\xAC \xF0\x9F\x8E\xB9\"/>", false,
          "two, three and four bytes" },
        { declaration + "<a name=\"&lt;?x?&gt;&amp;&quot;&apos;&#x41;&#66;\"/>", false,
          "the predefined entities and character references" },
        { declaration + "<a cc:16=\"1\" cc:18=\"2\"/>", false, "names with a colon and no namespace declaration" },
        { declaration + "<a><!-- a comment --><?pi?><b/></a>", false, "comments and processing instructions" },
        { "<localPatches><?x?>b</localPatches>", false, "a processing instruction before text (hung XmlDocument)" },
        { declaration + "<?xml-stylesheet href=\"x\"?><a/>", false, "a stylesheet instruction" },
        { declaration + repeated ("<a>", 64) + repeated ("</a>", 64), false, "nested as deep as allowed" },

        { selfNamingEntity, true, "a DOCTYPE with an entity that names itself" },
        { deepNesting, true, "elements nested 30,000 deep" },
        { deepNesting + repeated ("</a>", 30000), true, "elements nested 30,000 deep and closed" },
        { declaration + repeated ("<a>", 65) + repeated ("</a>", 65), true, "one level deeper than allowed" },
        { billionLaughs, true, "nested entities that expand a thousandfold" },
        { "<!DOCTYPE a SYSTEM \"/etc/passwd\"><a/>", true, "a DOCTYPE naming another file" },
        { "<!DOCTYPE a><a/>", true, "a DOCTYPE of nothing but a name" },
        { "<a>&x;</a>", true, "an undeclared entity" },
        { "<c<?\xFF?>", true, "0xFF in a processing instruction (XmlDocument read past its end)" },
        { "<?xml version=\"1.0\"", true, "an unclosed declaration" },
        { declaration + "<a name=\"\xFF\"/>", true, "0xFF" },
        { declaration + "<a name=\"\xC3\"/>", true, "a lead byte without its continuation" },
        { declaration + "<a name=\"\xC0\x80\"/>", true, "an overlong NUL" },
        { declaration + "<a name=\"\xE0\x80\xBC\"/>", true, "an overlong '<'" },
        { declaration + "<a name=\"\xED\xA0\x80\"/>", true, "a surrogate" },
        { declaration + "<a name=\"\xF4\x90\x80\x80\"/>", true, "above U+10FFFF" },
        { declaration + "<a name=\"\x80\"/>", true, "a continuation byte alone" },
        { declaration + "<a/>\xE2\x82", true, "cut off inside a character" },
        { "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a name=\"\xE4\"/>", true, "Latin-1 bytes" },
        { declaration + "<a name=\"x\" name=\"y\"/>", true, "an attribute twice" },
        { declaration + "<a/><b/>", true, "two root elements" },
        { "", true, "nothing" },
        { declaration, true, "a declaration only" },
        { "<a>", true, "unclosed" },
    };
    // errorFor runs a second time only to show the error in a failure message.
    for (const auto& row : rows)
        EXPECT_EQ (errorFor (row.bytes).isNotEmpty(), row.refused) << row.what << ": " << errorFor (row.bytes);
}

TEST (LibraryFileCheckTest, ARefusalSaysWhatIsWrongAndOnWhichLine)
{
    const struct
    {
        std::string bytes;
        const char* expected;
    } rows[] = {
        { selfNamingEntity, "line 1, column 12: a DOCTYPE is not accepted" },
        { declaration + "<a>\n<b>\n" + repeated ("<c>", 70),
          "line 5, column 187: elements are nested deeper than 64 levels" },
        { declaration + "<localPatches>\n  <bank_0 name=\"A\">\n</localPatches>", "line 5, column 3: mismatched tag" },
        { "<a>&x;</a>", "line 1, column 4: undefined entity" },
        { "", "line 1, column 1: no element found" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (errorFor (row.bytes), row.expected);
}

TEST (LibraryFileCheckTest, TheTreeIsTheDocumentInOrderWithAttributesTextAndEntitiesAsWritten)
{
    // An attribute with a colon and an escaped value, text mixing an entity with CDATA, an empty
    // element, and 2000 siblings.
    const std::string text = declaration +
                             "<lib>\n  <b n=\"1\" cc:16=\"&lt;7&gt;\">hello &amp; <![CDATA[<raw>]]></b>\n" +
                             "  <c/>\n  <d>" + repeated ("<p/>", 2000) + "</d>\n</lib>\n";
    UntrustedXmlReader reader;
    auto root = reader.read (text.data(), text.size());
    ASSERT_NE (root, nullptr) << reader.getLastError();
    EXPECT_EQ (reader.getLastError(), "");

    EXPECT_EQ (root->getTagName(), "lib");
    ASSERT_EQ (root->getNumChildElements(), 3) << "whitespace between elements is layout";
    auto* b = root->getChildElement (0);
    // Attributes keep their written order.
    EXPECT_EQ (b->getAttributeName (0), "n");
    EXPECT_EQ (b->getAttributeName (1), "cc:16");
    EXPECT_EQ (b->getStringAttribute ("cc:16"), "<7>");
    // The entity is decoded and the CDATA is kept as plain text, joined to the text before it.
    EXPECT_EQ (b->getAllSubText(), "hello & <raw>");
    EXPECT_EQ (root->getChildElement (1)->getTagName(), "c");

    auto* d = root->getChildElement (2);
    ASSERT_EQ (d->getNumChildElements(), 2000);
    EXPECT_EQ (d->getChildElement (0)->getTagName(), "p");

    // The same reader reads again after a refusal, and forgets the refusal.
    EXPECT_EQ (reader.read (selfNamingEntity.data(), selfNamingEntity.size()), nullptr);
    EXPECT_NE (reader.read (text.data(), text.size()), nullptr);
    EXPECT_EQ (reader.getLastError(), "");
}

TEST (LibraryFileCheckTest, AnElementWithTooManyAttributesIsRefused)
{
    // Builds an element with count empty attributes named x0, x1 and so on.
    auto attributes = [] (int count)
    {
        std::string element = "<a";
        for (int i = 0; i < count; ++i)
            element += " x" + std::to_string (i) + "=\"\"";
        return element + "/>";
    };
    // Exactly defaultMaxAttributes passes; one more is refused, with the limit named in the
    // message.
    EXPECT_EQ (errorFor (attributes (UntrustedXmlReader::defaultMaxAttributes)), "");
    EXPECT_TRUE (
        errorFor (attributes (UntrustedXmlReader::defaultMaxAttributes + 1)).contains ("more than 1024 attributes"));
}

namespace
{
struct RefusedFileFixture : ::testing::Test
{
    // Console output goes into a component the test can read. The destructor detaches it before
    // the members, the component among them, are destroyed.
    RefusedFileFixture() { ConsoleLog::setTarget (&console); }
    ~RefusedFileFixture() override
    {
        ConsoleLog::setTarget (nullptr);
        folder.deleteRecursively();
    }

    juce::File libraryFile() const { return folder.getChildFile ("PeltoApp/localSynthPatches.xml"); }

    // Flushes first, so everything logged so far is in the text, and returns only what came after
    // logStart.
    juce::String log()
    {
        console.flushPending();
        return console.getText().substring (logStart);
    }

    void clearLog()
    {
        console.flushPending();
        logStart = console.getText().length();
    }

    juce::File folder { testing_support::makeScratchFolder ("pelto-library-check") };
    LoggerComponent console;
    int logStart = 0;
    // The titles the library's notice callback was called with.
    std::vector<juce::String> notices;
};
} // namespace

// Each of these files once made the program crash, hang or read past a buffer at every start.
TEST_F (RefusedFileFixture, HostileFilesAreKeptAndRebuiltLikeAnyBrokenLibrary)
{
    // Line and column point at the first offending place: for deepNesting, the 65th <a> starts at
    // column 3 × 64 + 1 = 193.
    const struct
    {
        std::string bytes;
        const char* reason;
    } rows[] = {
        { selfNamingEntity, "line 1, column 12: a DOCTYPE is not accepted" },
        { deepNesting, "line 1, column 193: elements are nested deeper than 64 levels" },
        { billionLaughs, "line 2, column 16: a DOCTYPE is not accepted" },
        { "<c<?\xFF?>", "line 1, column 3: not well-formed (invalid token)" },
        { declaration + "<a name=\"\xC0\x80\"/>", "line 3, column 10: not well-formed (invalid token)" },
    };
    for (const auto& row : rows)
    {
        // Only the first 60 bytes are traced, so the 30000-tag row stays readable.
        SCOPED_TRACE (row.bytes.substr (0, 60));
        // Each row starts from an empty folder, so a file kept or rebuilt by the previous row is
        // gone.
        folder.deleteRecursively();
        notices.clear();
        clearLog();
        libraryFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (libraryFile().replaceWithData (row.bytes.data(), row.bytes.size()));

        auto library = std::make_unique<LocalPatchManager> (
            folder, [this] (const juce::String& title, const juce::String&) { notices.push_back (title); });

        // The log must carry the reader's own reason, line and column included.
        EXPECT_TRUE (log().contains (juce::String ("ERROR: XML from localPatchFile was null: ") + row.reason)) << log();
        EXPECT_TRUE (log().contains ("XML CONTENTS ERROR: rebuilding file..."));
        // Patch 15 of bank 31 reads EMPTY, as the rebuilt library holds.
        EXPECT_EQ (library->getPatchName (31, 15), "EMPTY");
        juce::MemoryBlock kept;
        ASSERT_TRUE (library->getKeptCopy().loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (row.bytes.data(), row.bytes.size())) << "kept byte for byte";
        // The dialog is raised from the timer, not during loading; calling the timer directly must
        // give exactly one notice, with the error title.
        library->timerCallback();
        EXPECT_EQ (notices, std::vector<juce::String> { LocalPatchManager::errorDialogTitle });

        // The library is destroyed before a second manager opens the same folder, which must load
        // the rebuilt file with no dialog pending.
        library.reset();
        auto again = std::make_unique<LocalPatchManager> (folder, [] (const juce::String&, const juce::String&) {});
        EXPECT_FALSE (again->isErrorDialogPending()) << "the rebuilt file loads at the next start";
    }
}
