/*
 * Exercises LocalPatchManager against a scratch folder. A fixture sends ConsoleLog into a
 * LoggerComponent, so tests can search what was logged, and collects every notice passed to the
 * manager's presenter callback. Most tests build a library in memory with makeLibrary, write it as
 * the library file and open a manager. They then check what it loaded, logged, wrote or kept on
 * disk, and which notice its timer delivers. Cases cover the first start from the embedded factory
 * set, rebuilding broken or unreadable files, the name and value rules, out-of-range writes,
 * failed saves under a file size limit, rotating backups, and the change history with restore.
 */
#include "presets/LocalPatchManager.h"
#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"
#include "model/SynthParameterMap.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
#include <sys/stat.h>
#endif

#include <climits>
#include <functional>
#include <set>
#include <vector>

namespace
{
using PatchParameters::patchParameterList;

// One title/text pair as the manager handed it to the presenter that open() installs; tests count
// these and compare their text.
struct Notice
{
    juce::String title, text;
};

// A library in memory of the given size, every name and value present.
std::unique_ptr<juce::XmlElement> makeLibrary (int banks = 32, int patches = 16)
{
    // The root, bank and patch tags follow the same positional naming the factory set test
    // expects, so a generated library has the shape the manager accepts unless a test changes it.
    auto root = std::make_unique<juce::XmlElement> ("localPatches");
    for (int b = 0; b < banks; ++b)
    {
        auto* bank = root->createNewChildElement ("bank_" + juce::String (b));
        bank->setAttribute ("name", "MY BANK " + juce::String (b));
        for (int p = 0; p < patches; ++p)
        {
            auto* patch = bank->createNewChildElement ("patch_" + juce::String (p));
            // Names of the form "SOUND b.p" let later tests prove a patch was read from the
            // expected position, e.g. bank 3 patch 4 reads "SOUND 3.4".
            patch->setAttribute ("name", "SOUND " + juce::String (b) + "." + juce::String (p));
            // One cc: attribute per entry of patchParameterList, in list order; the value (b + p +
            // i) % 128 stays within 0..127, e.g. bank 2, patch 3, parameter index 4 gives 9.
            for (int i = 0; i < PatchParameters::count; ++i)
                patch->setAttribute ("cc:" + juce::String (patchParameterList[(size_t)i]), (b + p + i) % 128);
        }
    }
    return root;
}

// Returns the generated library as text, with the XML declaration that the DOCTYPE case below cuts
// off, after applying an optional edit to its root so a broken or odd variant can be built from a
// good one.
juce::String libraryText (std::function<void (juce::XmlElement&)> change = {}, int banks = 32, int patches = 16)
{
    auto root = makeLibrary (banks, patches);
    // An empty std::function means the library is returned unchanged.
    if (change)
        change (*root);
    return root->toString();
}

// Runs xmllint (libxml2), a parser that is not ours, on the file.
::testing::AssertionResult isWellFormedXml (const juce::File& file)
{
    // xmllint exits with 0 only when the document is well-formed; --noout suppresses the echoed
    // tree and --nonet keeps it from fetching anything, so its output holds only the errors.
    juce::ChildProcess process;
    if (!process.start (juce::StringArray { "xmllint", "--noout", "--nonet", file.getFullPathName() }))
        return ::testing::AssertionFailure() << "xmllint could not be started (package libxml2-utils)";
    // Output is read before waiting so the failure message can quote the first 2000 characters of
    // what xmllint reported.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    if (process.getExitCode() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xmllint rejects " << file.getFullPathName() << ":\n"
                                         << output.substring (0, 2000);
}

// Each test gets a fresh scratch folder, created in the constructor and deleted in the destructor,
// and a console that log() and logged() search.
struct LibraryFixture : ::testing::Test
{
    LibraryFixture()
    {
        folder.createDirectory();
        ConsoleLog::setTarget (&console);
    }

    ~LibraryFixture() override
    {
        // The log target is cleared in the destructor body, before the console member is
        // destroyed, so no later message is sent to a destroyed LoggerComponent.
        ConsoleLog::setTarget (nullptr);
        folder.deleteRecursively();
    }

    // The manager reads or creates its file while it is constructed, which is why tests check the
    // disk right after open(); several managers may be open at once, and each reads the disk on
    // its own.
    std::unique_ptr<LocalPatchManager> open()
    {
        return std::make_unique<LocalPatchManager> (folder,
                                                    [this] (const juce::String& title, const juce::String& text) {
                                                        notices.push_back ({ title, text });
                                                    });
    }

    // The manager keeps its file in a PeltoApp subfolder of the folder it is given, as the first
    // test confirms through getFile().
    juce::File libraryFile() const { return folder.getChildFile ("PeltoApp/localSynthPatches.xml"); }

    void writeLibrary (const juce::String& text)
    {
        // The subfolder must exist before writing, because many cases delete the whole scratch
        // folder first.
        libraryFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (libraryFile().replaceWithText (text, false, false, nullptr));
    }

    // Every file in the library's folder but the backups that saves keep and their history.
    juce::Array<juce::File> filesBesideLibrary() const
    {
        // Only plain files directly in the library's folder are listed, not subfolders or deeper
        // files.
        auto files = libraryFile().getParentDirectory().findChildFiles (juce::File::findFiles, false);
        // Backups and the history index are removed from the list, so the count shows only the
        // library itself plus any kept broken copy or leftover temporary file.
        files.removeIf ([] (const juce::File& f)
                        { return f.getFileName().contains (".backup-") || f.getFileName().endsWith (".history.txt"); });
        return files;
    }

    std::unique_ptr<juce::XmlElement> parseLibraryFile() const { return juce::parseXML (libraryFile()); }

    // What was logged since the last clearLog().
    juce::String log()
    {
        // Pending messages are flushed first, because the console may not have appended them to
        // its text yet.
        console.flushPending();
        return console.getText().substring (logStart);
    }

    void clearLog()
    {
        console.flushPending();
        // Later log() calls return only text past this offset, so each check sees only messages
        // logged since this call.
        logStart = console.getText().length();
    }

    // A substring match anywhere in the log since the last clearLog().
    bool logged (const juce::String& text) { return log().contains (text); }

    juce::File folder { testing_support::makeScratchFolder ("pelto-library-test") };
    LoggerComponent console;
    // Zero until the first clearLog(), so log() returns everything logged since the fixture
    // started.
    int logStart = 0;
    std::vector<Notice> notices;
};

// Checks that every bank from firstBank to the last is named "BANK n" and holds patches named
// "INIT" that carry the initial patch values. The values are converted element by element to
// uint16 so they compare directly with PatchValues.
void expectInitBanksFrom (const LocalPatchManager& library, int firstBank)
{
    LocalPatchManager::PatchValues initial {};
    for (size_t i = 0; i < initial.size(); ++i)
        initial[i] = (juce::uint16)PatchParameters::initialPatchValues[i];

    for (int b = firstBank; b < LocalPatchManager::numBanks; ++b)
    {
        EXPECT_EQ (library.getBankName (b), "BANK " + juce::String (b));
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        {
            EXPECT_EQ (library.getPatchName (b, p), "INIT");
            EXPECT_EQ (library.getPatchValues (b, p), initial) << "bank " << b << " patch " << p;
        }
    }
}

// The rebuilt library: 32 banks "BANK n" of 16 "EMPTY" patches that carry no values.
void expectRebuiltLibrary (const LocalPatchManager& library, const juce::XmlElement& onDisk)
{
    // ASSERT_EQ stops the helper before indexing children when the on-disk file has the wrong
    // number of banks.
    ASSERT_EQ (onDisk.getNumChildElements(), 32);
    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
    {
        EXPECT_EQ (library.getBankName (b), "BANK " + juce::String (b));
        auto* bank = onDisk.getChildElement (b);
        EXPECT_EQ (bank->getTagName(), "bank_" + juce::String (b));
        ASSERT_EQ (bank->getNumChildElements(), 16);
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        {
            EXPECT_EQ (library.getPatchName (b, p), "EMPTY");
            EXPECT_EQ (library.getPatchValues (b, p), LocalPatchManager::PatchValues {});
            // A rebuilt patch is written with only its name attribute, yet it reads back as
            // all-zero values, as the check above confirms.
            EXPECT_EQ (bank->getChildElement (p)->getNumAttributes(), 1) << "only the name";
        }
    }
}
} // namespace

// With no file present, the manager must write one: banks 0-2 copy the embedded factory set and
// the remaining banks are INIT banks.
TEST_F (LibraryFixture, FirstStartBuildsTheLibraryFromTheFactorySetAndInitBanks)
{
    auto library = open();

    ASSERT_TRUE (libraryFile().existsAsFile());
    EXPECT_EQ (library->getFile(), libraryFile());
    EXPECT_TRUE (isWellFormedXml (libraryFile()));
    EXPECT_TRUE (libraryFile().loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // The factory set is parsed straight from the embedded resource so the library can be compared
    // with its source.
    auto factory = juce::parseXML (
        juce::String::fromUTF8 (BinaryData::factorySynthPatches_xml, BinaryData::factorySynthPatches_xmlSize));
    ASSERT_NE (factory, nullptr);
    for (int b = 0; b < 3; ++b)
    {
        auto* bank = factory->getChildElement (b);
        EXPECT_EQ (library->getBankName (b), bank->getStringAttribute ("name"));
        for (int p = 0; p < 16; ++p)
        {
            auto* patch = bank->getChildElement (p);
            EXPECT_EQ (library->getPatchName (b, p), patch->getStringAttribute ("name"));
            const auto values = library->getPatchValues (b, p);
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ (values[i], patch->getIntAttribute ("cc:" + juce::String (patchParameterList[i])));
            EXPECT_EQ (values[(size_t)PatchParameters::positionOf (86)], 0) << "the factory set has no CC 86";
        }
    }
    // Factory bank 2 holds 17 patches (see the FactorySet test), but a bank only ever exposes 16.
    EXPECT_EQ (library->getPatchNames (2).size(), 16) << "the 17th factory patch is never shown";
    expectInitBanksFrom (*library, 3);

    // The four messages must appear in this order: the banner, the missing-file notice, the
    // created path, and then a rule line after them.
    const auto shown = log();
    const auto banner = shown.indexOf ("[LocalPatchManager]");
    const auto noFile = shown.indexOf ("No patch XML file found, creating a new one...");
    const auto created = shown.indexOf ("Local patch file created at: " + library->getFile().getFullPathName());
    const auto rule = shown.lastIndexOf ("------------------------------");
    EXPECT_TRUE (banner >= 0 && banner < noFile && noFile < created && created < rule) << shown;
    EXPECT_FALSE (library->isErrorDialogPending());
    EXPECT_TRUE (notices.empty());
}

// The manager's initial values must equal PatchParameters::initialPatchValues entry for entry,
// with two values spot-checked by CC number.
TEST_F (LibraryFixture, InitialPatchValuesAreTheInitSoundInListOrder)
{
    auto library = open();
    const auto& initial = library->getInitialPatchValues();
    for (size_t i = 0; i < initial.size(); ++i)
        EXPECT_EQ (initial[i], PatchParameters::initialPatchValues[i]);
    EXPECT_EQ (initial[(size_t)PatchParameters::positionOf (34)], 127) << "cutoff open";
    EXPECT_EQ (initial[(size_t)PatchParameters::positionOf (40)], 66);
}

// Checks the embedded resource on its own, without a manager: 3 banks of 16, 16 and 17 patches,
// tags numbered by position, short unique upper-case names, and only decimal values up to 127.
TEST (FactorySet, HoldsThreeBanksOfNamedPatchesInTheStoredOrderWithoutCC86)
{
    auto factory = juce::parseXML (
        juce::String::fromUTF8 (BinaryData::factorySynthPatches_xml, BinaryData::factorySynthPatches_xmlSize));
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getTagName(), "localPatches");
    ASSERT_EQ (factory->getNumChildElements(), 3);

    juce::StringArray expectedAttributes { "name" };
    // The expected list keeps patchParameterList order without CC 86; StringArray equality
    // compares order as well as content.
    for (auto cc : patchParameterList)
        if (cc != 86)
            expectedAttributes.add ("cc:" + juce::String (cc));

    const int expectedPatches[] = { 16, 16, 17 };
    for (int b = 0; b < 3; ++b)
    {
        auto* bank = factory->getChildElement (b);
        EXPECT_EQ (bank->getTagName(), "bank_" + juce::String (b));
        EXPECT_TRUE (bank->getStringAttribute ("name").isNotEmpty());
        ASSERT_EQ (bank->getNumChildElements(), expectedPatches[b]);

        std::set<juce::String> names;
        for (int p = 0; p < bank->getNumChildElements(); ++p)
        {
            auto* patch = bank->getChildElement (p);
            const auto name = patch->getStringAttribute ("name");
            SCOPED_TRACE (name.toStdString());
            EXPECT_EQ (patch->getTagName(), "patch_" + juce::String (p));
            EXPECT_TRUE (name.isNotEmpty() && name.length() <= 16) << "the synth holds 16 characters";
            EXPECT_EQ (name, name.toUpperCase());
            // set::insert reports second == false for a duplicate, which fails the check for a
            // repeated name in the same bank.
            EXPECT_TRUE (names.insert (name).second) << "names differ within a bank";

            juce::StringArray attributes;
            for (int a = 0; a < patch->getNumAttributes(); ++a)
                attributes.add (patch->getAttributeName (a));
            EXPECT_EQ (attributes, expectedAttributes);

            // Index 0 is skipped because it is the name; the attribute list check above has
            // already confirmed that name comes first.
            for (int a = 1; a < patch->getNumAttributes(); ++a)
            {
                const auto text = patch->getAttributeValue (a);
                EXPECT_TRUE (text.containsOnly ("0123456789") && text.getIntValue() <= 127) << text;
            }
            // Values a control would change on arrival are kept to the ones it holds.
            const auto octave = patch->getIntAttribute ("cc:40");
            EXPECT_TRUE (octave % 22 == 0 || octave == 127) << octave;
            EXPECT_TRUE (patch->getIntAttribute ("cc:32") == 0 || patch->getIntAttribute ("cc:32") == 127);
            EXPECT_EQ (patch->getIntAttribute ("cc:42") % 16, 0);
        }
    }
}

// The first manager is scoped so it is destroyed before the second one loads the file it saved.
TEST_F (LibraryFixture, ALaterStartLoadsTheFileWithItsChanges)
{
    {
        auto library = open();
        // Raw bytes with an explicit length use the byte overload of storePatch; values are 100 -
        // i, so index 31 holds 69, as checked after reloading.
        juce::uint8 values[32];
        for (int i = 0; i < 32; ++i)
            values[i] = (juce::uint8) (100 - i);
        library->storePatch (7, 3, values, 32, "STORED");
        library->setBankName (7, "RENAMED BANK");
        library->setPatchName (0, 1, "RENAMED PATCH");
        EXPECT_TRUE (logged ("Patches successfully saved to disk"));
    }
    // The log is cleared so the checks below see only what the second manager logged.
    clearLog();

    auto library = open();
    EXPECT_TRUE (logged ("Found existing local patch file at: " + libraryFile().getFullPathName()));
    EXPECT_TRUE (logged ("Checking XML contents..."));
    EXPECT_TRUE (logged ("XML contents good."));
    EXPECT_EQ (library->getBankName (7), "RENAMED BANK");
    EXPECT_EQ (library->getPatchName (7, 3), "STORED");
    EXPECT_EQ (library->getPatchName (0, 1), "RENAMED PATCH");
    EXPECT_EQ (library->getPatchValues (7, 3)[31], 69);
    EXPECT_FALSE (library->isErrorDialogPending());
    // Backups and the history index are filtered out, so a count of 1 means no broken copy or
    // temporary file was made.
    EXPECT_EQ (filesBesideLibrary().size(), 1) << "nothing kept, nothing left over";
}

// A label for SCOPED_TRACE with the full file text; the shape test below reuses it for libraries
// that must load.
struct BrokenLibrary
{
    const char* what;
    juce::String text;
};

// For each case: write the broken text, open, and expect a 32x16 "EMPTY" library on disk, the old
// bytes kept in a sibling file, a notice held back until the timer fires and shown once, and a
// next start that loads cleanly.
TEST_F (LibraryFixture, ABrokenLibraryIsKeptBesideItAndRebuilt)
{
    // A good library serves as the base for the truncated and DOCTYPE cases.
    const auto good = libraryText();
    const std::vector<BrokenLibrary> cases {
        { "not XML", "this is not a patch library" },
        { "empty file", "" },
        { "cut off mid-way", good.substring (0, good.length() / 2) },
        { "another document", "<?xml version=\"1.0\"?>\n<html><body><p>hello</p></body></html>" },
        { "no banks", "<localPatches/>" },
        { "31 banks", libraryText ({}, 31) },
        { "33 banks", libraryText ({}, 33) },
        { "a bank of 15 patches", libraryText (
                                      [] (auto& root)
                                      {
                                          // Removing child 15 leaves bank 9 with 15 patches, one
                                          // short of a full bank.
                                          auto* bank = root.getChildElement (9);
                                          bank->removeChildElement (bank->getChildElement (15), true);
                                      }) },
        { "a bank without a name",
          libraryText ([] (auto& root) { root.getChildElement (31)->removeAttribute ("name"); }) },
        { "a patch without a name",
          libraryText ([] (auto& root) { root.getChildElement (4)->getChildElement (15)->removeAttribute ("name"); }) },
        { "a bank named error",
          libraryText ([] (auto& root) { root.getChildElement (0)->setAttribute ("name", "error"); }) },
        { "a patch named error",
          libraryText ([] (auto& root)
                       { root.getChildElement (2)->getChildElement (0)->setAttribute ("name", "error"); }) },
        // Both once crashed the program at every start, before the rebuild could run.
        { "a DOCTYPE with an entity that names itself", "<!DOCTYPE a[<!ENTITY x &&x;>]><a>&x;" },
        { "elements nested 30,000 deep", juce::String::repeatedString ("<a>", 30000) },
        { "a good library behind a DOCTYPE",
          "<!DOCTYPE localPatches [<!ENTITY n \"NAME\">]>\n" + good.fromFirstOccurrenceOf ("?>", false, false) },
        { "a good library with an element nested too deep inside",
          libraryText (
              [] (auto& root)
              {
                  // Apart from the deep chain of elements under the first patch of bank 0, the
                  // library is complete, yet it must still be rebuilt.
                  auto* inner = root.getChildElement (0)->getChildElement (0);
                  for (int level = 0; level < 70; ++level)
                      inner = inner->createNewChildElement ("deeper");
              }) },
    };

    for (const auto& broken : cases)
    {
        SCOPED_TRACE (broken.what);
        // Each case starts from nothing, so kept copies, notices and log text from earlier cases
        // cannot satisfy its checks.
        folder.deleteRecursively();
        notices.clear();
        clearLog();
        writeLibrary (broken.text);

        auto library = open();

        EXPECT_TRUE (logged ("XML CONTENTS ERROR: rebuilding file..."));
        EXPECT_TRUE (logged ("Successfully reset XML patch file"));
        auto onDisk = parseLibraryFile();
        ASSERT_NE (onDisk, nullptr);
        EXPECT_EQ (onDisk->getTagName(), "localPatches");
        expectRebuiltLibrary (*library, *onDisk);
        EXPECT_TRUE (isWellFormedXml (libraryFile()));

        // getKeptCopy names the file the broken text was moved to.
        const auto kept = library->getKeptCopy();
        ASSERT_TRUE (kept.existsAsFile());
        EXPECT_EQ (kept.getParentDirectory(), libraryFile().getParentDirectory());
        EXPECT_TRUE (kept.getFileName().startsWith ("localSynthPatches.broken-")) << kept.getFileName();
        EXPECT_EQ (kept.getFileExtension(), ".xml");
        EXPECT_EQ (kept.loadFileAsString(), broken.text) << "kept byte for byte";
        EXPECT_TRUE (logged (kept.getFullPathName()));

        // After open the dialog is pending and the timer is running, but nothing has been shown;
        // calling timerCallback directly delivers the notice without running a message loop.
        EXPECT_TRUE (library->isErrorDialogPending());
        EXPECT_TRUE (library->isTimerRunning());
        EXPECT_TRUE (notices.empty()) << "the notice waits for the timer";
        library->timerCallback();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_EQ (notices[0].title, "Local Patch File Error");
        // The text is the standard error text, then a line naming the kept copy's full path.
        EXPECT_EQ (notices[0].text, "An error was encountered in the local patch data - Your local patch file has been "
                                    "reinitialised\nPlease contact support if this message reoccurs.\n"
                                    "The previous file was kept as: " +
                                        kept.getFullPathName());
        EXPECT_FALSE (library->isErrorDialogPending());
        EXPECT_FALSE (library->isTimerRunning());
        // A second tick adds nothing, because the first cleared the pending flag and stopped the
        // timer.
        library->timerCallback();
        EXPECT_EQ (notices.size(), 1u) << "shown once";

        // The rebuilt file is a good library for the next start.
        library.reset();
        clearLog();
        auto again = open();
        EXPECT_TRUE (logged ("XML contents good."));
        EXPECT_FALSE (again->isErrorDialogPending());
        EXPECT_EQ (filesBesideLibrary().size(), 2) << "the library and the one kept copy";
    }
}

// Each case makes an entry at the library's path that the manager must move aside without reading
// it whole: a file one byte over maxFileSize, a directory, and on POSIX a FIFO, where opening it
// to read would block with no writer.
TEST_F (LibraryFixture, AFileThatCannotBeReadWholeIsMovedAsideUnreadAndTheLibraryRebuilt)
{
    struct Unreadable
    {
        const char* what;
        std::function<void (const juce::File&)> make;
    };
    const std::vector<Unreadable> cases
    {
        { "a file over the limit",
          [] (const juce::File& f)
          {
              // Sparse: the size is what counts, not the bytes.
              juce::FileOutputStream out (f);
              // Writing one byte at offset maxFileSize makes the file maxFileSize + 1 bytes, just
              // over the limit.
              ASSERT_TRUE (out.setPosition (LocalPatchManager::maxFileSize));
              out.writeByte ('x');
          } },
            { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); } },
#if JUCE_LINUX || JUCE_MAC
            { "a pipe nobody writes to",
              [] (const juce::File& f) { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } },
#endif
    };

    for (const auto& unreadable : cases)
    {
        SCOPED_TRACE (unreadable.what);
        folder.deleteRecursively();
        // The PeltoApp subfolder is recreated after the folder is cleared, so make() can create
        // its entry in it.
        libraryFile().getParentDirectory().createDirectory();
        notices.clear();
        clearLog();
        unreadable.make (libraryFile());
        // Kind and size are recorded before open moves the entry away; the kept copy must match
        // both, so a directory stays a directory.
        const bool wasAFile = libraryFile().existsAsFile();
        const auto size = libraryFile().getSize();

        auto library = open();
        // The log must name the library path after "and is not read: "; on failure the full log is
        // printed.
        EXPECT_TRUE (logged ("and is not read: " + libraryFile().getFullPathName())) << log();
        auto onDisk = parseLibraryFile();
        ASSERT_NE (onDisk, nullptr);
        expectRebuiltLibrary (*library, *onDisk);

        const auto kept = library->getKeptCopy();
        ASSERT_TRUE (kept.exists());
        EXPECT_TRUE (kept.getFileName().startsWith ("localSynthPatches.broken-")) << kept.getFileName();
        EXPECT_EQ (kept.existsAsFile(), wasAFile);
        EXPECT_EQ (kept.getSize(), size);

        // The notice ends with the kept copy's path, as it does for broken text.
        library->timerCallback();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_TRUE (notices[0].text.endsWith ("The previous file was kept as: " + kept.getFullPathName()));
    }
}

// A name too long is cut to 32 characters and a newline becomes '?' while the file still loads as
// good; neighbouring names are read unchanged.
TEST_F (LibraryFixture, NamesInTheFileAreKeptByTheNameRule)
{
    // 50,000 repeats of a 10-character piece: 500,000 characters.
    const auto huge = juce::String::repeatedString ("VERY LONG ", 50000);
    writeLibrary (libraryText (
        [&huge] (auto& root)
        {
            root.getChildElement (5)->setAttribute ("name", huge);
            root.getChildElement (6)->getChildElement (7)->setAttribute ("name", "TWO\nLINES");
        }));

    auto library = open();
    EXPECT_TRUE (logged ("XML contents good."));
    EXPECT_EQ (library->getBankName (5), huge.substring (0, 32));
    EXPECT_EQ (library->getPatchName (6, 7), "TWO?LINES");
    EXPECT_EQ (library->getPatchName (6, 8), "SOUND 6.8");

    // Any later save rewrites the whole file; staying under 300,000 bytes shows the
    // 500,000-character name was written back cut to 32.
    library->setPatchName (0, 0, "ANY CHANGE");
    EXPECT_LT (libraryFile().getSize(), 300000) << "the next save writes the names as kept";
}

// An unterminated document does not parse, so the log gives the parse error after a fixed prefix,
// a copy is kept, and even the last slot reads "EMPTY".
TEST_F (LibraryFixture, AFileThatDoesNotParseLogsTheParseError)
{
    writeLibrary ("<localPatches><bank_0 name=\"A\">");
    auto library = open();
    EXPECT_TRUE (logged ("ERROR: XML from localPatchFile was null: ")) << log();
    EXPECT_TRUE (library->getKeptCopy().existsAsFile());
    EXPECT_EQ (library->getPatchName (31, 15), "EMPTY");
}

// Runs the real message loop: the rebuild notice must arrive within 5 s but no sooner than 900 ms
// after open, and no second notice may follow in the next 1.2 s.
TEST_F (LibraryFixture, TheRebuildNoticeAppearsAboutOneSecondAfterStart)
{
    writeLibrary ("<localPatches/>");
    const auto start = juce::Time::getMillisecondCounter();
    auto library = open();

    ASSERT_TRUE (testing_support::pumpUntil ([this] { return !notices.empty(); }, 5000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 900u);
    EXPECT_EQ (notices[0].title, LocalPatchManager::errorDialogTitle);
    testing_support::pumpFor (1200);
    EXPECT_EQ (notices.size(), 1u);
}

// The check is on shape alone: extra patches, other tag names, extra attributes and missing values
// still load, leave the file byte for byte as written, keep no copy, and are read by position.
TEST_F (LibraryFixture, FilesOfTheRightShapePassWhateverTheirTagsAndExtras)
{
    const std::vector<BrokenLibrary> cases {
        { "a bank of 17 patches",
          libraryText (
              [] (auto& root)
              { root.getChildElement (5)->createNewChildElement ("patch_16")->setAttribute ("name", "HIDDEN"); }) },
        { "other tags", libraryText (
                            [] (auto& root)
                            {
                                root.setTagName ("library");
                                for (auto* bank : root.getChildIterator())
                                {
                                    bank->setTagName ("b");
                                    for (auto* patch : bank->getChildIterator())
                                        patch->setTagName ("p");
                                }
                            }) },
        { "extra attributes and no values", libraryText (
                                                [] (auto& root)
                                                {
                                                    auto* patch = root.getChildElement (1)->getChildElement (2);
                                                    patch->removeAllAttributes();
                                                    // The name attribute is present but empty, which
                                                    // passes; removing it, as in the broken cases,
                                                    // forces a rebuild.
                                                    patch->setAttribute ("name", "");
                                                    patch->setAttribute ("colour", "red");
                                                }) },
    };

    for (const auto& good : cases)
    {
        SCOPED_TRACE (good.what);
        folder.deleteRecursively();
        clearLog();
        writeLibrary (good.text);

        auto library = open();
        EXPECT_TRUE (logged ("XML contents good."));
        EXPECT_FALSE (library->isErrorDialogPending());
        // A default juce::File means no copy was kept.
        EXPECT_EQ (library->getKeptCopy(), juce::File());
        EXPECT_EQ (libraryFile().loadFileAsString(), good.text) << "left as it was";
        EXPECT_EQ (library->getPatchName (3, 4), "SOUND 3.4") << "read by position";
    }

    // The 17th patch stays in the file through later saves and is never shown.
    folder.deleteRecursively();
    writeLibrary (cases[0].text);
    auto library = open();
    library->setBankName (5, "FIVE");
    auto onDisk = parseLibraryFile();
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (onDisk->getChildElement (5)->getNumChildElements(), 17);
    EXPECT_FALSE (library->getPatchNames (5).contains ("HIDDEN"));
}

// The slot is replaced in place with its tag kept, a name attribute first, then 32 cc: attributes
// in list order; values are i * 3 + 1, so index 10 stores "31". Neighbouring slots must not
// change.
TEST_F (LibraryFixture, StorePatchWritesTheNameAndAll32ValuesInListOrder)
{
    auto library = open();
    const auto cc86 = (size_t)PatchParameters::positionOf (86);
    // The factory patch lacks CC 86, so that value reads 0 before the store.
    EXPECT_EQ (library->getPatchValues (0, 5)[cc86], 0);
    const auto neighbourName = library->getPatchName (0, 4);
    const auto neighbourValues = library->getPatchValues (0, 6);

    LocalPatchManager::PatchValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::uint16) (i * 3 + 1);
    library->storePatch (0, 5, values, "NEW SOUND");

    auto onDisk = parseLibraryFile();
    ASSERT_NE (onDisk, nullptr);
    auto* bank = onDisk->getChildElement (0);
    auto* patch = bank->getChildElement (5);
    EXPECT_EQ (patch->getTagName(), "patch_5") << "replaced in place";
    ASSERT_EQ (patch->getNumAttributes(), 33);
    EXPECT_EQ (patch->getAttributeName (0), "name");
    EXPECT_EQ (patch->getAttributeValue (0), "NEW SOUND");
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (patch->getAttributeName (i + 1), "cc:" + juce::String (patchParameterList[(size_t)i]));
        EXPECT_EQ (patch->getAttributeValue (i + 1), juce::String (i * 3 + 1));
    }
    EXPECT_EQ (library->getPatchValues (0, 5), values);
    // The CC 86 position p now holds 3p + 1, taken from the values given.
    EXPECT_EQ ((int)library->getPatchValues (0, 5)[cc86], (int)(3 * cc86 + 1)) << "now carries CC 86";
    EXPECT_EQ (bank->getNumChildElements(), 16);
    EXPECT_EQ (library->getPatchName (0, 4), neighbourName);
    EXPECT_EQ (library->getPatchValues (0, 6), neighbourValues);
    EXPECT_TRUE (isWellFormedXml (libraryFile()));

    // Fewer values than 32: the rest are stored as 0; more: the extra ones are ignored.
    const juce::uint16 thirtyOne[31] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                         9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
    // With 31 values, the last list position gets 0 in memory and "0" in the file.
    library->storePatch (10, 15, thirtyOne, 31, "SHORT");
    EXPECT_EQ (library->getPatchValues (10, 15)[31], 0) << "CC 42";
    EXPECT_EQ (library->getPatchValues (10, 15)[30], 9);
    EXPECT_EQ (parseLibraryFile()->getChildElement (10)->getChildElement (15)->getStringAttribute ("cc:42"), "0");

    juce::uint8 dump[40];
    for (int i = 0; i < 40; ++i)
        dump[i] = (juce::uint8)i;
    // With 40 bytes, only the first 32 are used: index 31 holds 31, and the patch still has
    // exactly 33 attributes.
    library->storePatch (10, 0, dump, 40, "User Patch");
    EXPECT_EQ (library->getPatchValues (10, 0)[31], 31);
    EXPECT_EQ (parseLibraryFile()->getChildElement (10)->getChildElement (0)->getNumAttributes(), 33);
}

// Bank 6 is retagged so tags no longer match positions; storing to patch 2 must replace the third
// child, the one every reader takes for slot 2, whatever its tag.
TEST_F (LibraryFixture, StorePatchReplacesThePthChildThatEveryReaderUsesWhateverItsTag)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::XmlElement&)> retag; // on bank 6
    };
    const std::vector<Case> cases {
        { "tags of another name",
          [] (auto& bank)
          {
              for (auto* p : bank.getChildIterator())
                  p->setTagName ("p");
          } },
        { "tags in another order",
          [] (auto& bank)
          {
              for (int p = 0; p < 16; ++p)
                  bank.getChildElement (p)->setTagName ("patch_" + juce::String (15 - p));
          } },
    };
    for (const auto& c : cases)
    {
        // Each case rewrites the whole library file before opening, so the second case does not
        // inherit the first case's store.
        writeLibrary (libraryText ([&] (auto& root) { c.retag (*root.getChildElement (6)); }));
        auto library = open();
        const auto neighbour = library->getPatchName (6, 13);

        LocalPatchManager::PatchValues values {};
        values.fill (9);
        library->storePatch (6, 2, values, "FOUND");
        EXPECT_EQ (library->getPatchName (6, 2), "FOUND") << c.what;
        EXPECT_EQ (library->getPatchValues (6, 2), values) << c.what;
        EXPECT_EQ (library->getPatchName (6, 13), neighbour) << c.what;

        // A second manager reads the disk; the stored child now carries the tag for its position,
        // "patch_2", even where it was "patch_13" before.
        const auto reread = open();
        EXPECT_EQ (reread->getPatchName (6, 2), "FOUND") << c.what << ": on disk at the same place";
        EXPECT_EQ (parseLibraryFile()->getChildElement (6)->getChildElement (2)->getTagName(), "patch_2") << c.what;
    }
}

// Each text goes to the parameter at the same list position: leading blanks and '+' are accepted,
// parsing stops at the first non-digit, so "12abc" reads 12 and "0x1F" reads 0, and results are
// limited to 0..127, so "300" reads 127.
TEST_F (LibraryFixture, ValuesAreReadWithTheRulesOfAtoi)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const std::vector<Case> cases { { "42", 42 },
                                    { "  17", 17 },
                                    { "+5", 5 },
                                    { "12abc", 12 },
                                    { "abc", 0 },
                                    { "", 0 },
                                    { "7.9", 7 },
                                    { "0x1F", 0 },
                                    { "-0", 0 },
                                    { "127 ", 127 },
                                    { "\t64", 64 },
                                    // Not MIDI data: read within 0..127, so never sent as a broken byte.
                                    { "300", 127 },
                                    { "-5", 0 },
                                    { "128", 127 },
                                    { "99999999999", 127 } };
    writeLibrary (libraryText (
        [&] (auto& root)
        {
            auto* patch = root.getChildElement (12)->getChildElement (3);
            for (size_t i = 0; i < cases.size(); ++i)
                patch->setAttribute ("cc:" + juce::String (patchParameterList[i]), cases[i].text);
            // cc:42 is the last list position, index 31, which must then read 0.
            patch->removeAttribute ("cc:42");
        }));

    auto library = open();
    ASSERT_TRUE (logged ("XML contents good."));
    const auto values = library->getPatchValues (12, 3);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (values[i], cases[i].expected) << '"' << cases[i].text << '"';
    EXPECT_EQ (values[31], 0) << "a missing value reads 0";
}

// Out-of-range positions never fail a read: names return "NAME ERROR", a whole bank returns 16 of
// them, and values return all zeros.
TEST_F (LibraryFixture, NamesThatCannotBeFoundReadNameError)
{
    auto library = open();
    EXPECT_EQ (library->getBankName (32), "NAME ERROR");
    EXPECT_EQ (library->getBankName (-1), "NAME ERROR");
    EXPECT_EQ (library->getPatchName (0, 16), "NAME ERROR");
    EXPECT_EQ (library->getPatchName (40, 0), "NAME ERROR");
    // An immediately invoked lambda builds the expected list of 16 "NAME ERROR" entries.
    EXPECT_EQ (library->getPatchNames (99), juce::StringArray (
                                                []
                                                {
                                                    juce::StringArray names;
                                                    for (int i = 0; i < 16; ++i)
                                                        names.add ("NAME ERROR");
                                                    return names;
                                                }()));
    EXPECT_EQ (library->getPatchValues (0, 99), LocalPatchManager::PatchValues {});
}

TEST_F (LibraryFixture, NamesFromTheDeviceKeepTheFileWellFormedAndLoadBack)
{
    // Written as it came, a control character would make the file unreadable to any
    // conforming XML parser.
    {
        // A control character written to an attribute as-is makes xmllint reject the file, which
        // shows why names are cleaned before saving.
        juce::XmlElement raw ("localPatches");
        raw.setAttribute ("name", juce::String::charToString (1));
        const auto rawFile = folder.getChildFile ("raw.xml");
        ASSERT_TRUE (raw.writeTo (rawFile));
        EXPECT_FALSE (isWellFormedXml (rawFile));
        rawFile.deleteFile();
    }

    struct Case
    {
        juce::String given, stored;
    };
    // Builds a String from code points, so control characters, noncharacters and one beyond the
    // Basic Multilingual Plane can be used as input.
    const auto chars = [] (std::initializer_list<juce::juce_wchar> list)
    {
        juce::String s;
        for (auto c : list)
            s += c;
        return s;
    };
    // C0 and C1 controls, DEL, tab, line breaks and U+FFFE/U+FFFF each become '?'; other Unicode
    // and XML special characters are kept; "error" is upper-cased; long names are cut to 32
    // characters.
    const std::vector<Case> cases {
        { chars ({ 'A', 1, 'B' }), "A?B" },
        { chars ({ 0x1f, 'X', 0x0b, 0x0c, 0x1b }), "?X???" },
        // Names are one line of printable characters: a list row or a history line shows them.
        { chars ({ 'T', 9, 'A', 0x0a, 'B', 0x0d }), "T?A?B?" },
        { chars ({ 'D', 0x7f, 0x85 }), "D??" },
        { chars ({ 'U', 0xfffe, 0xffff }), "U??" },
        { chars ({ 0xe9, 0x263a, 0x1f3b9 }), chars ({ 0xe9, 0x263a, 0x1f3b9 }) },
        { "<&\"'>", "<&\"'>" },
        { "error", "ERROR" },
        { "", "" },
        { juce::String::repeatedString ("0123456789", 30000),
          juce::String::repeatedString ("0123456789", 4).substring (0, 32) },
    };

    {
        // Case i goes to bank 20, patch i, so the ten cases fill patches 0-9.
        auto library = open();
        for (size_t i = 0; i < cases.size(); ++i)
            library->setPatchName (20, (int)i, cases[i].given);
        // storePatch and setBankName apply the same rule as setPatchName, as the checks after
        // reopening show.
        library->storePatch (21, 0, LocalPatchManager::PatchValues {}, chars ({ 'P', 2, 'Q' }));
        library->setBankName (22, chars ({ 'B', 3 }));
        // Stored as "ERROR", so the reopened file avoids the "error" name that the broken cases
        // treat as a rebuild.
        library->setBankName (23, "error");

        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ (library->getPatchName (20, (int)i), cases[i].stored) << i;
        EXPECT_TRUE (isWellFormedXml (libraryFile()));
    }

    clearLog();
    // Reopening must find the file good with no dialog and read back every cleaned name unchanged.
    auto library = open();
    EXPECT_TRUE (logged ("XML contents good.")) << log();
    EXPECT_FALSE (library->isErrorDialogPending());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (library->getPatchName (20, (int)i), cases[i].stored) << i;
    EXPECT_EQ (library->getPatchName (21, 0), "P?Q");
    EXPECT_EQ (library->getBankName (22), "B?");
    EXPECT_EQ (library->getBankName (23), "ERROR");
}

// Every write path, given a bad position, must log the position, skip saving, and leave both the
// file and the loaded names untouched, including at INT_MIN and INT_MAX.
TEST_F (LibraryFixture, WritesToPositionsOutOfRangeAreLoggedAndIgnored)
{
    auto library = open();
    const auto before = libraryFile().loadFileAsString();
    const auto firstNames = library->getPatchNames (0);
    const LocalPatchManager::PatchValues values {};

    const std::vector<std::pair<int, int>> positions { { -1, 0 },  { 32, 0 },      { 0, -1 },           { 0, 16 },
                                                       { 31, 17 }, { 1000, 1000 }, { INT_MIN, INT_MAX } };
    for (auto [bank, patch] : positions)
    {
        SCOPED_TRACE (juce::String (bank) + ", " + juce::String (patch));
        clearLog();
        library->storePatch (bank, patch, values, "NOWHERE");
        // The pointer-and-length overload must reject the same positions as the PatchValues
        // overload.
        library->storePatch (bank, patch, values.data(), 32, "NOWHERE");
        library->setPatchName (bank, patch, "NOWHERE");
        EXPECT_TRUE (logged ("Patch position out of range (bank " + juce::String (bank) + ", patch " +
                             juce::String (patch) + ")"));
        EXPECT_FALSE (logged ("saved to disk"));
    }
    // setBankName takes only a bank, so its message is matched up to the bank number.
    for (int bank : { -1, 32, INT_MAX })
    {
        clearLog();
        library->setBankName (bank, "NOWHERE");
        EXPECT_TRUE (logged ("Patch position out of range (bank " + juce::String (bank)));
    }

    EXPECT_EQ (libraryFile().loadFileAsString(), before);
    EXPECT_EQ (library->getPatchNames (0), firstNames);
    EXPECT_EQ (library->getBankName (31), "BANK 31");
}

TEST_F (LibraryFixture, WithoutAPresenterTheNoticeIsLogged)
{
    // logNotice is static and writes "title: text" to the log, used when there is no presenter.
    LocalPatchManager::logNotice ("Local Patch File Error", "the file was rebuilt");
    console.flushPending();
    EXPECT_TRUE (console.getText().contains ("Local Patch File Error: the file was rebuilt"));
}

#if JUCE_LINUX || JUCE_MAC
// A 1000-byte file size limit, far below the size of a full library, makes the save fail; the
// change stays in memory, the old file is untouched, and no temporary file is left.
TEST_F (LibraryFixture, AFailedSaveIsLoggedAndKeepsThePreviousFile)
{
    auto library = open();
    const auto before = libraryFile().loadFileAsString();
    bool saved = true;
    {
        testing_support::FileSizeLimit limit (1000);
        library->setBankName (5, "NOT ON DISK");
        // The limit holds only inside this block; saveToDisk reports the failure by returning
        // false.
        saved = library->saveToDisk();
    }

    EXPECT_FALSE (saved);
    EXPECT_TRUE (logged ("Saving patches to disk failed"));
    EXPECT_FALSE (logged ("Patches successfully saved to disk"));
    EXPECT_EQ (library->getBankName (5), "NOT ON DISK") << "the change stays in memory";
    EXPECT_EQ (libraryFile().loadFileAsString(), before) << "the previous file intact";
    EXPECT_EQ (filesBesideLibrary().size(), 1) << "no temporary file left behind";

    // With the limit lifted, a plain save succeeds and a new manager reads the changed name.
    EXPECT_TRUE (library->saveToDisk()) << "the next save writes it";
    EXPECT_EQ (open()->getBankName (5), "NOT ON DISK");
}

// If the first write fails, no file may remain, since an empty one would be read as broken next
// time; the INIT banks stay in memory and the next start creates the file.
TEST_F (LibraryFixture, AFailedFirstWriteLeavesNoFileAndKeepsTheLibraryInMemory)
{
    std::unique_ptr<LocalPatchManager> library;
    {
        testing_support::FileSizeLimit limit (1000);
        library = open();
    }
    // The failure message is followed directly by the library path.
    EXPECT_TRUE (logged ("Local patch file creation failed." + libraryFile().getFullPathName()));
    EXPECT_FALSE (libraryFile().exists()) << "no empty file that would read as broken";
    EXPECT_EQ (library->getBankName (3), "BANK 3");

    library.reset();
    clearLog();
    library = open();
    EXPECT_TRUE (logged ("Local patch file created at: "));
    EXPECT_FALSE (library->isErrorDialogPending());
}

// The broken text is 14 × 200 = 2800 bytes, so under the 1000-byte limit no copy can be written;
// the original must stay as it was while the library is rebuilt in memory only.
TEST_F (LibraryFixture, ABrokenFileThatCannotBeKeptIsNeverOverwritten)
{
    const auto broken = juce::String::repeatedString ("not a library ", 200);
    writeLibrary (broken);
    std::unique_ptr<LocalPatchManager> library;
    {
        testing_support::FileSizeLimit limit (1000);
        library = open();
    }

    EXPECT_EQ (library->getKeptCopy(), juce::File());
    EXPECT_EQ (libraryFile().loadFileAsString(), broken);
    EXPECT_EQ (filesBesideLibrary().size(), 1);
    EXPECT_EQ (library->getPatchName (0, 0), "EMPTY") << "rebuilt in memory";
    EXPECT_FALSE (logged ("Successfully reset XML patch file"));

    library->timerCallback();
    ASSERT_EQ (notices.size(), 1u);
    // With no kept copy, the notice still starts with the standard text but ends with the
    // library's own path.
    EXPECT_TRUE (notices[0].text.startsWith (LocalPatchManager::errorDialogText + "\n"));
    EXPECT_TRUE (notices[0].text.endsWith (libraryFile().getFullPathName())) << notices[0].text;

    // Even once writing works again, this run leaves the file alone.
    library->setPatchName (0, 0, "CHANGED");
    EXPECT_TRUE (logged ("Saving patches to disk failed"));
    EXPECT_EQ (libraryFile().loadFileAsString(), broken);

    // The next start keeps it and rebuilds.
    library.reset();
    // A new manager retries: it keeps the same bytes as a copy and writes a full 32-bank library.
    library = open();
    EXPECT_EQ (library->getKeptCopy().loadFileAsString(), broken);
    EXPECT_EQ (parseLibraryFile()->getNumChildElements(), 32);
}
#endif

//==============================================================================
// Backups

TEST_F (LibraryFixture, EveryReplacingSaveKeepsThePreviousFileAsABackupTheLastTenOfThem)
{
    // Backups are taken only when a save replaces an existing file; getBackups lists them oldest
    // first and trims the list to backupsKept, logging each removal.
    auto library = open();
    EXPECT_TRUE (library->getBackups().isEmpty()) << "creating the library replaces nothing";

    const auto original = libraryFile().loadFileAsString();
    library->setBankName (4, "FIRST CHANGE");
    ASSERT_EQ (library->getBackups().size(), 1);
    const auto first = library->getBackups()[0];
    EXPECT_EQ (first.getParentDirectory(), libraryFile().getParentDirectory()) << "beside the library";
    EXPECT_TRUE (first.getFileName().startsWith ("localSynthPatches.backup-20"));
    EXPECT_TRUE (first.getFileName().endsWith (".xml"));
    EXPECT_EQ (first.loadFileAsString(), original) << "the file as it was before the change";
    EXPECT_TRUE (logged ("Kept a backup of the patch file at: " + first.getFullPathName()));

    const auto afterFirst = libraryFile().loadFileAsString();
    library->setPatchName (4, 2, "SECOND CHANGE");
    library->storePatch (4, 3, LocalPatchManager::PatchValues {}, "THIRD CHANGE");
    const auto backups = library->getBackups();
    ASSERT_EQ (backups.size(), 3);
    EXPECT_EQ (backups[1].loadFileAsString(), afterFirst) << "oldest first";

    // Twelve more renames make fifteen replacing saves in all, so the oldest backups are dropped.
    for (int i = 0; i < 12; ++i)
        library->setBankName (5, "CHANGE " + juce::String (i));
    const auto kept = library->getBackups();
    EXPECT_EQ (kept.size(), LocalPatchManager::backupsKept);
    EXPECT_FALSE (first.exists()) << "the oldest is dropped";
    EXPECT_TRUE (logged ("Removed the oldest patch file backup: " + first.getFullPathName()));
    // The last rename wrote "CHANGE 11", so the newest backup holds the file before it, with
    // "CHANGE 10".
    EXPECT_TRUE (juce::parseXML (kept.getLast())->getChildElement (5)->getStringAttribute ("name") == "CHANGE 10")
        << "the newest backup holds the file before the last change";

    // Restoring is copying a backup over the library file.
    ASSERT_TRUE (first.getParentDirectory().exists());
    // Every backup after the first save already holds "FIRST CHANGE" in bank 4, so copying the
    // oldest kept one back brings that name back.
    ASSERT_TRUE (kept[0].copyFileTo (libraryFile()));
    EXPECT_TRUE (open()->getBankName (4) == "FIRST CHANGE");
}

// While the object returned by beginBankReceive lives, all of its saves share one backup of the
// file as it was before the set began.
TEST_F (LibraryFixture, AChangeSetKeepsOneBackupForAllItsSaves)
{
    auto library = open();
    const auto before = libraryFile().loadFileAsString();

    {
        // The set object ends at the closing brace; the saves below it each make a backup again.
        const auto set = library->beginBankReceive (9);
        for (int p = 0; p < 16; ++p)
            library->storePatch (9, p, LocalPatchManager::PatchValues {}, "RECEIVED " + juce::String (p));
    }

    ASSERT_EQ (library->getBackups().size(), 1);
    EXPECT_EQ (library->getBackups()[0].loadFileAsString(), before);

    library->setBankName (9, "AFTER");
    EXPECT_EQ (library->getBackups().size(), 2) << "saves after the set keep their own again";
}

//==============================================================================
// History

TEST_F (LibraryFixture, EachKindOfChangeIsListedAndRestoredByteForByte)
{
    // A generated library is written first so names are "MY BANK n" and "SOUND b.p"; the received
    // bank's entry shows the bank's existing name, since receiving patches does not rename it.
    writeLibrary (libraryText());
    auto library = open();
    struct Case
    {
        const char* what;
        std::function<void (LocalPatchManager&)> change;
        juce::String listed;
    };
    const Case cases[] {
        // Places are counted as the page, its menus and its questions show them: banks 0-31, patches 0-15.
        { "a SAVE over a patch", [] (auto& l) { l.storePatch (2, 4, LocalPatchManager::PatchValues {}, "NEW SOUND"); },
          "SAVE 2/4 NEW SOUND" },
        { "a SAVE into the first slot of the first bank",
          [] (auto& l) { l.storePatch (0, 0, LocalPatchManager::PatchValues {}, "FIRST"); }, "SAVE 0/0 FIRST" },
        { "a MOVE (SAVE/MOVE onto another slot)",
          [] (auto& l) { l.storePatch (31, 15, l.getPatchValues (0, 9), l.getPatchName (0, 9)); },
          "SAVE 31/15 SOUND 0.9" },
        { "a patch RENAME", [] (auto& l) { l.setPatchName (0, 9, "RENAMED"); }, "RENAME 0/9 RENAMED" },
        { "a bank RENAME", [] (auto& l) { l.setBankName (7, "RENAMED BANK"); }, "RENAME BANK 7 RENAMED BANK" },
        { "an IMPORT of a patch",
          [] (auto& l) {
              // PatchContent and BankContent are given a name and empty content; the library
              // import takes 32 default banks.
              l.importPatch (0, 9, PatchContent { "IMPORTED", {} });
          },
          "IMPORT INTO 0/9 IMPORTED" },
        { "an IMPORT of a bank",
          [] (auto& l) {
              l.importBank (4, BankContent { "IMPORTED BANK", {} });
          },
          "IMPORT INTO BANK 4 IMPORTED BANK" },
        { "an IMPORT of a library", [] (auto& l) { l.importLibrary (std::vector<BankContent> (32)); },
          "IMPORT LIBRARY" },
        { "a bank received",
          [] (auto& l)
          {
              const auto set = l.beginBankReceive (6);
              for (int p = 0; p < 16; ++p)
                  l.storePatch (6, p, LocalPatchManager::PatchValues {}, "RECEIVED " + juce::String (p));
          },
          "BANK RECEIVE INTO 6 MY BANK 6" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock before;
        ASSERT_TRUE (libraryFile().loadFileAsData (before));
        c.change (*library);

        auto history = library->getHistory();
        ASSERT_FALSE (history.empty());
        // The newest entry comes first, with a label that names the kind, place and new name, a
        // backup that loads, and a time within 60 seconds of now.
        const auto entry = history.front();
        EXPECT_EQ (entry.change, c.listed);
        EXPECT_FALSE (entry.damaged);
        EXPECT_LT (std::abs ((entry.time - juce::Time::getCurrentTime()).inSeconds()), 60.0);

        juce::MemoryBlock changed;
        ASSERT_TRUE (libraryFile().loadFileAsData (changed));
        // Restoring the entry's backup must make the file identical, byte for byte, to the bytes
        // read before the change.
        ASSERT_TRUE (library->restore (entry));
        juce::MemoryBlock after;
        ASSERT_TRUE (libraryFile().loadFileAsData (after));
        EXPECT_EQ (after, before) << "the file as it was, byte for byte";

        // The restore is listed itself, and restoring it brings the change back.
        history = library->getHistory();
        // After restore the list holds [restore, change]; restoring the restore gives [restore,
        // restore, change], so index 2 below is the original change, whose backup holds the file
        // before it.
        ASSERT_TRUE (history.front().change.startsWith ("RESTORE "));
        ASSERT_TRUE (library->restore (history.front()));
        juce::MemoryBlock again;
        ASSERT_TRUE (libraryFile().loadFileAsData (again));
        EXPECT_EQ (again, changed);
        ASSERT_TRUE (library->restore (library->getHistory()[2])); // back before the change, for the next case
    }
    // A fresh manager loads the same patch 0/0 name as the one in memory after all the restores.
    EXPECT_EQ (open()->getPatchName (0, 0), library->getPatchName (0, 0)) << "what is restored is what loads";
}

// The newest backup is replaced with unterminated XML, so its entry is flagged damaged while the
// older one is not.
TEST_F (LibraryFixture, ADamagedBackupIsListedButNeverRestored)
{
    auto library = open();
    library->setBankName (1, "ONE");
    library->setBankName (1, "TWO");
    auto history = library->getHistory();
    // Two renames give two entries; history[0] is the newer, whose backup holds the file with
    // "ONE".
    ASSERT_EQ (history.size(), 2u);
    ASSERT_TRUE (history[0].backup.replaceWithText ("<localPatches><bank_0"));

    history = library->getHistory();
    EXPECT_TRUE (history[0].damaged);
    EXPECT_FALSE (history[1].damaged);
    const auto current = libraryFile().loadFileAsString();
    // The restore is refused and logged with the backup's path, the library file stays as it is,
    // and no new entry is added.
    EXPECT_FALSE (library->restore (history[0]));
    EXPECT_EQ (libraryFile().loadFileAsString(), current);
    EXPECT_TRUE (
        logged ("Not restored: the backup " + history[0].backup.getFullPathName() + " does not load as a library"));
    EXPECT_EQ (library->getHistory().size(), 2u) << "a refused restore keeps no backup";
}

// The index is a text file beside the library, one "backup name<TAB>change" line per entry. The
// added lines are a path climbing out of the folder, control bytes, an empty file name and a
// missing backup, and none of them may be listed.
TEST_F (LibraryFixture, AHistoryIndexOfAnyContentListsOnlyBackupsBesideTheLibrary)
{
    auto library = open();
    library->setBankName (1, "ONE");
    const auto index = libraryFile().getSiblingFile ("localSynthPatches.history.txt");
    ASSERT_TRUE (index.existsAsFile());
    const auto kept = index.loadFileAsString();
    ASSERT_TRUE (index.replaceWithText (kept + "../../etc/passwd\tEVIL\n\x01\x02\n\tNO NAME\n"
                                               "localSynthPatches.backup-gone.xml\tGONE\n"));
    const auto history = library->getHistory();
    // Only the one genuine entry from the rename survives the filtering.
    ASSERT_EQ (history.size(), 1u);
    EXPECT_EQ (history[0].change, "RENAME BANK 1 ONE");
}
