/*
 * Turns library patches, banks and the whole library into UTF-8 XML text, and reads such text back
 * into a SoundFileImport. Export builds elements through patchElement and bankElement and
 * serialises them with toText. Reading parses with UntrustedXmlReader and picks the kind of file
 * by the root tag. It then fills PatchContent or BankContent through readBank, readPatch and
 * readNamed, each of which returns an empty string when the input is good, or a message that
 * refuse turns into a rejection. write replaces the target only after the temporary copy has been
 * checked.
 */
#include "presets/PatchFile.h"

#include "common/SoundName.h"
#include "common/UntrustedXmlReader.h"
#include "presets/LocalPatchManager.h"

#include <memory>

namespace
{
const juce::String patchTag { "patch" };
const juce::String bankTag { "bank" };
const juce::String libraryTag { "localPatches" };
const juce::String nameAttribute { "name" };

// Controller 16 gives the attribute "cc:16".
juce::String valueAttribute (int controller) { return "cc:" + juce::String (controller); }

std::unique_ptr<juce::XmlElement> patchElement (const LocalPatchManager& library, int bank, int patch,
                                                const juce::String& tag)
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    element->setAttribute (nameAttribute, SoundFileImport::printableName (library.getPatchName (bank, patch)));
    const auto values = library.getPatchValues (bank, patch);
    for (size_t i = 0; i < values.size(); ++i)
        element->setAttribute (valueAttribute (PatchParameters::patchParameterList[i]), (int)values[i]);
    return element;
}

std::unique_ptr<juce::XmlElement> bankElement (const LocalPatchManager& library, int bank, const juce::String& tag)
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    element->setAttribute (nameAttribute, SoundFileImport::printableName (library.getBankName (bank)));
    for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        element->addChildElement (patchElement (library, bank, p, "patch_" + juce::String (p)).release());
    return element;
}

juce::String toText (const juce::XmlElement& element)
{
    juce::XmlElement::TextFormat format;
    // The declared encoding matches the UTF-8 bytes that write stores.
    format.customEncoding = "UTF-8";
    return element.toString (format);
}

bool hasTag (const juce::XmlElement& element, const juce::String& tag)
{
    const auto name = element.getTagName();
    // Accepts the bare tag or the tag with a digit suffix: "bank" and "bank_7" match bankTag, but
    // "banks" and "bank_x" do not. This lets an element taken from a library file, named by
    // position, read as a patch or bank.
    return name == tag ||
           (name.startsWith (tag + "_") && name.fromFirstOccurrenceOf ("_", false, false).containsOnly ("0123456789"));
}

// Reads one element's name and values; an empty text when they are good, else what is wrong.
juce::String readNamed (const juce::XmlElement& element, const juce::String& where, juce::String& name)
{
    if (!element.hasAttribute (nameAttribute))
        return where + " has no name";
    // Longer names are cut to what the library keeps before anything looks at them.
    name = SoundName::cut (element.getStringAttribute (nameAttribute));
    // The check runs on the cut name, so an unprintable character beyond the kept length does not
    // refuse the file.
    if (const auto bad = SoundFileImport::firstUnprintable (name); bad.isNotEmpty())
        return "the name of " + where + " holds the character " + bad + ", outside printable ASCII";
    return {};
}

// A missing value reads as 0, as the library reads it (its factory patches carry no cc:86).
juce::String readPatch (const juce::XmlElement& element, const juce::String& where, PatchContent& patch)
{
    if (auto problem = readNamed (element, where, patch.name); problem.isNotEmpty())
        return problem;

    for (size_t i = 0; i < patch.values.size(); ++i)
    {
        const auto attribute = valueAttribute (PatchParameters::patchParameterList[i]);
        if (!element.hasAttribute (attribute))
            continue;
        const auto text = element.getStringAttribute (attribute).trim();
        // Signs, inner spaces, decimals and hex are refused; the echoed text is cut to 12
        // characters so a huge attribute cannot make a huge message.
        if (text.isEmpty() || !text.containsOnly ("0123456789"))
            return "value \"" + text.substring (0, 12) + "\" of " + attribute + " in " + where +
                   " is not a number 0..127";
        const auto digits = text.trimCharactersAtStart ("0");
        // Leading zeros go first, so "0000127" reads 127 and "000" leaves an empty string that
        // reads 0. More than three digits left means at least 1000, so getIntValue never sees a
        // number that could overflow: "99999999999" is refused as outside 0..127.
        const int value = digits.length() > 3 ? 1000 : digits.getIntValue();
        if (value > 127)
            return "value " + text.substring (0, 12) + " of " + attribute + " in " + where + " is outside 0..127";
        patch.values[i] = (juce::uint16)value;
    }
    return {};
}

juce::String readBank (const juce::XmlElement& element, const juce::String& where, bool exactlySixteen,
                       BankContent& bank)
{
    if (auto problem = readNamed (element, where, bank.name); problem.isNotEmpty())
        return problem;

    const int count = element.getNumChildElements();
    // Fewer than 16 children are refused in every case; more are allowed only when exactlySixteen
    // is false. For example, 17 children pass inside a library but refuse a bank file.
    if (count < LocalPatchManager::patchesPerBank || (exactlySixteen && count != LocalPatchManager::patchesPerBank))
        return where + " holds " + juce::String (count) + " patches, not 16";

    // By position, as the library reads its own file; patches past the 16th are not shown there either.
    for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
    {
        PatchContent patch;
        // The count check above makes child p exist. Its tag is not checked: whatever element
        // stands at position p is read as patch p.
        if (auto problem =
                readPatch (*element.getChildElement (p), "patch " + juce::String (p) + " of " + where, patch);
            problem.isNotEmpty())
            return problem;
        bank.patches.push_back (std::move (patch));
    }
    return {};
}
} // namespace

juce::String PatchFile::exportPatch (const LocalPatchManager& library, int bank, int patch)
{
    // The root is the bare "patch" tag, which hasTag accepts when read reads the file back.
    return toText (*patchElement (library, bank, patch, patchTag));
}

juce::String PatchFile::exportBank (const LocalPatchManager& library, int bank)
{
    return toText (*bankElement (library, bank, bankTag));
}

juce::String PatchFile::exportBank (const BankContent& bank, const juce::StringPairArray& rootAttributes)
{
    juce::XmlElement element (bankTag);
    element.setAttribute (nameAttribute, SoundFileImport::printableName (bank.name));
    // Set after the name, so a key "name" in rootAttributes replaces the bank's name.
    for (int i = 0; i < rootAttributes.size(); ++i)
        element.setAttribute (rootAttributes.getAllKeys()[i], rootAttributes.getAllValues()[i]);
    // Writes as many patches as bank holds, while read refuses a bank file that does not hold
    // exactly 16.
    for (size_t p = 0; p < bank.patches.size(); ++p)
    {
        const auto& patch = bank.patches[p];
        auto* child = element.createNewChildElement ("patch_" + juce::String ((int)p));
        child->setAttribute (nameAttribute, SoundFileImport::printableName (patch.name));
        for (size_t i = 0; i < patch.values.size(); ++i)
            child->setAttribute (valueAttribute (PatchParameters::patchParameterList[i]), (int)patch.values[i]);
    }
    return toText (element);
}

juce::String PatchFile::exportLibrary (const LocalPatchManager& library)
{
    juce::XmlElement root (libraryTag);
    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
        root.addChildElement (bankElement (library, b, "bank_" + juce::String (b)).release());
    return toText (root);
}

SoundFileImport PatchFile::read (const void* data, size_t size)
{
    if (size == 0)
        return SoundFileImport::refuse ("the file is empty");
    // The size limit comes before parsing, so the XML reader never works on more than maxFileSize
    // bytes.
    if ((juce::int64)size > SoundFileImport::maxFileSize)
        return SoundFileImport::refuse ("the file is over 1 MB, too big for a patch, bank or library file");

    UntrustedXmlReader reader;
    const auto root = reader.read (data, size);
    if (root == nullptr)
        return SoundFileImport::refuse ("not a patch, bank or library file, or cut short (" + reader.getLastError() +
                                        ")");

    // The patch tag is tried first, then the bank tag. The library tag must match exactly, with no
    // digit suffix.
    if (hasTag (*root, patchTag))
    {
        PatchContent patch;
        if (auto problem = readPatch (*root, "the patch", patch); problem.isNotEmpty())
            return SoundFileImport::refuse (problem);
        return SoundFileImport::ofPatch (std::move (patch));
    }

    if (hasTag (*root, bankTag))
    {
        BankContent bank;
        if (auto problem = readBank (*root, "the bank", true, bank); problem.isNotEmpty())
            return SoundFileImport::refuse (problem);
        return SoundFileImport::ofBank (std::move (bank));
    }

    if (root->getTagName() == libraryTag)
    {
        // Exactly numBanks banks are needed: more and fewer are both refused, unlike the patches
        // of a library's bank.
        if (root->getNumChildElements() != LocalPatchManager::numBanks)
            return SoundFileImport::refuse ("the library holds " + juce::String (root->getNumChildElements()) +
                                            " banks, not 32");
        std::vector<BankContent> banks;
        // The first faulty bank refuses the whole library, and the banks read before it are
        // dropped.
        for (int b = 0; b < LocalPatchManager::numBanks; ++b)
        {
            BankContent bank;
            // A library file may carry more than 16 patches in a bank (the factory set does); the library shows 16.
            if (auto problem = readBank (*root->getChildElement (b), "bank " + juce::String (b), false, bank);
                problem.isNotEmpty())
                return SoundFileImport::refuse (problem);
            banks.push_back (std::move (bank));
        }
        return SoundFileImport::ofLibrary (std::move (banks));
    }

    return SoundFileImport::refuse ("not a patch, bank or library file (its root element is <" +
                                    root->getTagName().substring (0, 40) + ">)");
}

bool PatchFile::write (const juce::File& target, const juce::String& text)
{
    // File::replaceWithData would rename a short file over the target when the
    // disk is full: its buffered write only fails as the stream closes, unchecked.
    const auto size = text.getNumBytesAsUTF8();
    // On any early return, the TemporaryFile's destructor deletes the partial file, so the target
    // keeps its old contents.
    juce::TemporaryFile temporary (target);
    {
        // The inner scope closes the stream before the size check and the rename.
        juce::FileOutputStream out (temporary.getFile());
        if (!out.openedOk() || !out.write (text.toRawUTF8(), size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // Comparing the size on disk with the UTF-8 byte count catches a short write that the stream
    // did not report; only then is the target replaced.
    return temporary.getFile().getSize() == (juce::int64)size && temporary.overwriteTargetFileWithTemporary();
}
