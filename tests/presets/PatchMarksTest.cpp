/*
 * Checks the marks a patch place can carry (a star, tags and a chosen category) from the pure
 * helpers up to a whole library. SoundCategory guesses a category from a name, and PatchMarks
 * cleans typed tags and reads and writes the marks as XML attributes. The fixture tests run a
 * LocalPatchManager on a scratch folder. They follow marks through saves, reopening, restore from
 * history, export and import, and SoundSearch filtering.
 */
#include "presets/PatchMarks.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/SoundCategory.h"
#include "presets/SoundFileReader.h"
#include "presets/SoundSearch.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST (SoundCategory, IsGuessedFromTheLastWordOfTheNameThatTellsOne)
{
    // Matching is by whole word and ignores case, and the last word that names a category wins:
    // "BASS + LEAD" gives LEAD, but "LEAD+BASS" gives BASS, and "+" splits words even without
    // spaces.
    const std::vector<std::pair<const char*, const char*>> table {
        { "FAT SAW BASS", "BASS" }, { "SUB BASS", "BASS" },  { "SAW LEAD", "LEAD" },
        { "MONO GLIDE", "LEAD" },   { "STRING PAD", "PAD" }, { "DRONE", "PAD" },
        { "E-PIANO", "KEYS" },      { "ORGAN", "KEYS" },     { "MAJOR CHORDS", "KEYS" },
        { "SAW PLUCK", "PLUCK" },   { "MARIMBA", "PLUCK" },  { "BELL", "BELL" },
        { "BRASS", "BRASS" },       { "horns", "BRASS" },    { "STRINGS", "STRINGS" },
        { "LASER ZAP", "FX" },      { "NOISE SWEEP", "FX" }, { "STEEL DRUM", "DRUM" },
        { "BASS + LEAD", "LEAD" },  { "LEAD+BASS", "BASS" }, { "PADS + KEYS", "KEYS" },
        { "INIT", "OTHER" },        { "", "OTHER" },         { "BASSOON", "OTHER" }, // whole words only
        { "PADDLE", "OTHER" },      { "HATE", "OTHER" },
    };
    for (const auto& [name, category] : table)
        EXPECT_EQ (SoundCategory::guess (name), category) << name;
    // Every category that all() lists must also pass isCategory, so the two cannot drift apart.
    for (const auto& category : SoundCategory::all())
        EXPECT_TRUE (SoundCategory::isCategory (category));
}

TEST (PatchMarks, TagsAreCleanedAsTypedAndMarksReadAsTheyCan)
{
    // Cleaning trims spaces and tabs, uppercases, drops empty pieces and repeats, and keeps
    // first-seen order.
    EXPECT_EQ (PatchMarks::cleanTags (" warm, Analog ,,warm, \t"), juce::StringArray ({ "WARM", "ANALOG" }));
    // Ten tags go in and exactly maxTags come out, so the cap is applied by count rather than by
    // total length.
    EXPECT_EQ (PatchMarks::cleanTags ("a,b,c,d,e,f,g,h,i,j").size(), PatchMarks::maxTags);
    EXPECT_EQ (PatchMarks::cleanTags (juce::String::repeatedString ("x", 100))[0].length(), PatchMarks::maxTagLength);
    // The accented letter and the control byte are both removed, leaving only "CAF".
    EXPECT_EQ (PatchMarks::cleanTags (juce::String::fromUTF8 ("caf\xc3\xa9\x01")), juce::StringArray ({ "CAF" }));
    // A long run of separators must give no tags at all, not a list of empty ones.
    EXPECT_TRUE (PatchMarks::cleanTags (juce::String::repeatedString (",", 100000)).isEmpty());

    juce::XmlElement patch ("patch_0");
    patch.setAttribute ("favourite", "yes");
    patch.setAttribute ("category", "NONSENSE");
    patch.setAttribute ("tags", "dark,,  ");
    // Reading rejects what it does not recognise rather than failing: "yes" is not taken as a
    // star, an unknown category is read as none, and tags go through the same cleaning.
    const auto read = PatchMarks::readFrom (patch);
    EXPECT_FALSE (read.favourite);
    EXPECT_TRUE (read.category.isEmpty());
    EXPECT_EQ (read.tags, juce::StringArray ({ "DARK" }));

    PatchMarks none;
    // Writing empty marks removes the attributes rather than writing default values, which keeps
    // unmarked patches plain.
    none.writeTo (patch);
    EXPECT_FALSE (patch.hasAttribute ("favourite") || patch.hasAttribute ("tags") || patch.hasAttribute ("category"));
}

struct PatchMarksFixture : ::testing::Test
{
    ~PatchMarksFixture() override
    {
        // The manager is destroyed before the folder it uses is deleted.
        library.reset();
        folder.deleteRecursively();
    }

    static void noNotice (const juce::String&, const juce::String&) {}
    // Each call builds a new manager on the same folder, which is how these tests reopen the
    // library from disk.
    std::unique_ptr<LocalPatchManager> open() { return std::make_unique<LocalPatchManager> (folder, noNotice); }

    static PatchMarks marks (bool favourite, juce::StringArray tags, juce::String category)
    {
        PatchMarks m;
        m.favourite = favourite;
        m.tags = std::move (tags);
        m.category = std::move (category);
        return m;
    }

    // Declared before library, because open() reads folder while library is being initialised.
    juce::File folder { testing_support::makeScratchFolder ("pelto-patch-marks-test") };
    std::unique_ptr<LocalPatchManager> library = open();
    const PatchMarks starred = marks (true, { "WARM", "ANALOG" }, "PAD");
};

TEST_F (PatchMarksFixture, MarksSurviveEverySaveAndAReopening)
{
    ASSERT_TRUE (library->setPatchMarks (0, 1, starred));
    // A chosen category overrides the name guess, while an unmarked place still falls back to
    // guess.
    EXPECT_EQ (library->getCategory (0, 1), "PAD");
    EXPECT_EQ (library->getCategory (0, 2), "BASS") << "unmarked: as the name says";

    const auto sound = library->getPatchValues (2, 0);
    // Marks belong to the place, not the sound: saving over it and renaming keep them, and a save
    // into another place adds none.
    library->storePatch (0, 1, sound, "NEW SOUND"); // a sound saved over the place
    library->setPatchName (0, 1, "RENAMED");
    library->storePatch (0, 3, sound, "ELSEWHERE"); // another place saved
    library->setBankName (0, "MY BANK");
    EXPECT_EQ (library->getPatchMarks (0, 1), starred);
    EXPECT_TRUE (library->getPatchMarks (0, 3).isEmpty());

    library = open();
    EXPECT_EQ (library->getPatchMarks (0, 1), starred);
    EXPECT_EQ (library->getPatchValues (0, 1), sound);
    EXPECT_EQ (library->getPatchName (0, 1), "RENAMED");
    EXPECT_FALSE (library->isErrorDialogPending()) << "the file keeps the shape every reader checks";

    // A star alone keeps no backup: the kept backups are for changes of sound.
    const auto backups = library->getBackups().size();
    // Changing only marks must not add a backup.
    library->setPatchMarks (0, 2, starred);
    EXPECT_EQ (library->getBackups().size(), backups);
}

TEST_F (PatchMarksFixture, ARestoredLibraryHasTheMarksItHadThen)
{
    library->setPatchMarks (1, 5, starred);
    // This save takes a history entry that holds the marks as they are now, so the later mark
    // changes are not in it.
    library->storePatch (4, 0, library->getPatchValues (0, 0), "A CHANGE"); // keeps the library with its marks
    library->setPatchMarks (1, 5, {});
    library->setPatchMarks (1, 6, starred);

    const auto history = library->getHistory();
    ASSERT_FALSE (history.empty());
    ASSERT_TRUE (library->restore (history.front()));
    EXPECT_EQ (library->getPatchMarks (1, 5), starred);
    EXPECT_TRUE (library->getPatchMarks (1, 6).isEmpty());
    // A fresh manager sees the restored marks, so restore also writes them to disk.
    EXPECT_EQ (open()->getPatchMarks (1, 5), starred);
}

TEST_F (PatchMarksFixture, ExportsCarryTheMarksAndImportsKeepThem)
{
    library->setPatchMarks (0, 4, starred);
    library->setPatchMarks (0, 7, marks (false, { "DIRTY" }, ""));

    auto readBack = [] (const juce::String& text)
    { return SoundFileReader::read (text.toRawUTF8(), text.getNumBytesAsUTF8(), "FILE"); };

    const auto patchFile = readBack (PatchFile::exportPatch (*library, 0, 4));
    ASSERT_EQ (patchFile.getKind(), SoundFileImport::Kind::patch);
    EXPECT_EQ (patchFile.getPatch().marks, starred);
    ASSERT_TRUE (library->importPatch (10, 2, patchFile.getPatch()));
    EXPECT_EQ (library->getPatchMarks (10, 2), starred);

    const auto bankFile = readBack (PatchFile::exportBank (*library, 0));
    ASSERT_EQ (bankFile.getKind(), SoundFileImport::Kind::bank);
    // A bank import copies each slot's marks, including unmarked slots as empty.
    ASSERT_TRUE (library->importBank (11, bankFile.getBank()));
    for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        EXPECT_EQ (library->getPatchMarks (11, p), library->getPatchMarks (0, p)) << p;

    const auto libraryFile = readBack (PatchFile::exportLibrary (*library));
    ASSERT_EQ (libraryFile.getKind(), SoundFileImport::Kind::library);
    library->setPatchMarks (0, 4, {});
    // Importing the library brings back the star cleared just before, and the bank 11 marks from
    // the earlier bank import.
    ASSERT_TRUE (library->importLibrary (libraryFile.getLibrary()));
    EXPECT_EQ (library->getPatchMarks (0, 4), starred);
    EXPECT_EQ (library->getPatchMarks (11, 7).tags, juce::StringArray ({ "DIRTY" }));

    // An import brings the patch's own marks: a file without any clears the place's.
    PatchContent plain { "PLAIN", library->getPatchValues (0, 0) };
    ASSERT_TRUE (library->importPatch (0, 4, plain));
    EXPECT_TRUE (library->getPatchMarks (0, 4).isEmpty());
}

TEST_F (PatchMarksFixture, SearchFiltersByTagCategoryAndStar)
{
    // The trailing comments name the sounds at those places, which matter for the name-based
    // category matches below.
    library->setPatchMarks (2, 1, marks (true, { "SHINY" }, ""));  // BELL
    library->setPatchMarks (1, 2, marks (true, {}, "BELL"));       // GLASS PAD, chosen a bell
    library->setPatchMarks (0, 5, marks (false, { "SHINY" }, "")); // FM BASS

    SoundSearch search (*library);
    auto places = [&] (const SoundSearch::Filter& filter)
    {
        std::vector<std::pair<int, int>> found;
        for (const auto& match : search.find (filter))
            found.emplace_back (match.bank, match.patch);
        return found;
    };
    using Places = std::vector<std::pair<int, int>>;
    // Text matches tags without regard to case, and results come ordered by bank, then patch.
    EXPECT_EQ (places ({ "shiny" }), (Places { { 0, 5 }, { 2, 1 } }));
    EXPECT_EQ (places ({ "", true }), (Places { { 1, 2 }, { 2, 1 } }));
    // A category filter matches a chosen category or, for unmarked places, the guess from the
    // name: bank 2, patch 1 is named BELL.
    EXPECT_EQ (places ({ "", false, "BELL" }), (Places { { 1, 2 }, { 2, 1 } }));
    EXPECT_EQ (places ({ "shiny", true }), (Places { { 2, 1 } }));
    // The chosen BELL replaces the name guess in search as well.
    EXPECT_EQ (places ({ "glass", false, "PAD" }), Places {}) << "its chosen category is no longer PAD";
    EXPECT_EQ (places ({ "", false, "BASS" }).size(), 8u);
    // A filter with no text, no star and no category finds nothing, rather than everything.
    EXPECT_TRUE (places ({}).empty());
}
} // namespace
