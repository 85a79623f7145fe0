/*
 * Normalises the user's patch marks and moves them to and from the three attributes of a patch
 * element. cleanTags is the one tag rule, used both by readFrom and by cleaned. As a result,
 * cleaned gives the same marks that writeTo followed by readFrom would give.
 */
#include "presets/PatchMarks.h"

#include "presets/SoundCategory.h"

const juce::Identifier PatchMarks::favouriteAttribute { "favourite" };
const juce::Identifier PatchMarks::tagsAttribute { "tags" };
const juce::Identifier PatchMarks::categoryAttribute { "category" };

juce::StringArray PatchMarks::cleanTags (const juce::String& typed)
{
    juce::StringArray cleaned;
    // Only as much as maxTags tags can hold is looked at, whatever length the text has.
    const auto text = typed.substring (0, maxTags * (maxTagLength + 8));
    for (const auto& part : juce::StringArray::fromTokens (text, ",", {}))
    {
        juce::String tag;
        // Characters outside 0x20..0x7E are dropped after upper-casing, so a tab typed inside a
        // tag vanishes.
        for (auto c : part.trim().toUpperCase())
            if (c >= 0x20 && c < 0x7f)
                tag += juce::String::charToString (c);
        // Trimming after the cut means a 20-character cut that ends in a space keeps no trailing
        // space.
        tag = tag.trim().substring (0, maxTagLength).trim();
        if (tag.isNotEmpty() && !cleaned.contains (tag) && cleaned.size() < maxTags)
            cleaned.add (tag);
    }
    return cleaned;
}

PatchMarks PatchMarks::cleaned() const
{
    PatchMarks kept = *this;
    kept.tags = cleanTags (tags.joinIntoString (","));
    kept.category = category.trim().toUpperCase();
    if (!SoundCategory::isCategory (kept.category))
        kept.category.clear();
    return kept;
}

PatchMarks PatchMarks::readFrom (const juce::XmlElement& patch)
{
    PatchMarks marks;
    // Only "1", after trimming, marks a favourite; "true" or "yes" read as no star.
    marks.favourite = patch.getStringAttribute (favouriteAttribute).trim() == "1";
    marks.tags = cleanTags (patch.getStringAttribute (tagsAttribute));
    const auto category = patch.getStringAttribute (categoryAttribute).trim().toUpperCase();
    if (SoundCategory::isCategory (category))
        marks.category = category;
    return marks;
}

void PatchMarks::writeTo (juce::XmlElement& patch) const
{
    if (favourite)
        patch.setAttribute (favouriteAttribute, "1");
    else
        patch.removeAttribute (favouriteAttribute);

    if (tags.isEmpty())
        patch.removeAttribute (tagsAttribute);
    else
        patch.setAttribute (tagsAttribute, tags.joinIntoString (","));

    if (category.isEmpty())
        patch.removeAttribute (categoryAttribute);
    else
        patch.setAttribute (categoryAttribute, category);
}
