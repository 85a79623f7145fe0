/*
 * Keeps the program's settings in a juce::PropertiesFile stored as XML: each synth's transfer
 * timing and user-given name, the MIDI learn mappings, how patches are auditioned, and the window
 * scale. Values for one synth are kept under a key made of a fixed prefix and the synth's
 * identity, so every synth gets its own entries in one file. Every setter clamps what it is given,
 * stores it and calls saveIfNeeded itself, because delayed saving is turned off. Getters clamp
 * again on reading, so a hand-edited file still yields values in range.
 */
#include "settings/ProgramSettings.h"

namespace
{
// For example, identity "abc" gives the key "transferPauseMs abc"; the space keeps the prefix and
// identity apart.
juce::String pauseKey (const juce::String& identity) { return "transferPauseMs " + identity; }
juce::String timeoutKey (const juce::String& identity) { return "answerTimeoutMs " + identity; }
juce::String nameKey (const juce::String& identity) { return "synthName " + identity; }
const juce::String mappingsKey { "midiLearnMappings" };
const juce::String auditionModeKey { "auditionMode" }, auditionNoteKey { "auditionNote" },
    auditionVelocityKey { "auditionVelocity" }, auditionLengthKey { "auditionLengthMs" };
// The position in this list is the Mode value: getAudition casts the index and setAudition indexes
// by the enum, so the order must stay off, note, chord.
const juce::StringArray auditionModeNames { "off", "note", "chord" };
const juce::String uiScaleKey { "uiScalePercent" };

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay turns off timer-based saving, so nothing is written unless a setter calls
    // saveIfNeeded.
    o.millisecondsBeforeSaving = -1; // saved by each change itself
    // No inter-process lock is taken around reading or writing the file.
    o.processLock = nullptr;
    return o;
}
} // namespace

ProgramSettings::ProgramSettings (const juce::File& dataFolder)
    : file (dataFolder.getChildFile ("settings.xml"))
    , properties (std::make_unique<juce::PropertiesFile> (file, options()))
{
}

ProgramSettings::Transfer ProgramSettings::getTransfer (const juce::String& identity) const
{
    Transfer transfer;
    // A missing key reads as 0; a stored 900 comes back as 500.
    transfer.pauseMs = juce::jlimit (0, Transfer::maxPauseMs, properties->getIntValue (pauseKey (identity), 0));
    // A missing key gives 3000; a stored 200 comes back as 1000, a stored 60000 as 30000.
    transfer.answerTimeoutMs =
        juce::jlimit (Transfer::minTimeoutMs, Transfer::maxTimeoutMs,
                      properties->getIntValue (timeoutKey (identity), Transfer::defaultTimeoutMs));
    return transfer;
}

void ProgramSettings::setTransfer (const juce::String& identity, Transfer transfer)
{
    properties->setValue (pauseKey (identity), juce::jlimit (0, Transfer::maxPauseMs, transfer.pauseMs));
    properties->setValue (timeoutKey (identity),
                          juce::jlimit (Transfer::minTimeoutMs, Transfer::maxTimeoutMs, transfer.answerTimeoutMs));
    properties->saveIfNeeded();
}

juce::String ProgramSettings::getSynthName (const juce::String& identity) const
{
    return properties->getValue (nameKey (identity));
}

void ProgramSettings::setSynthName (const juce::String& identity, const juce::String& name)
{
    // An empty name removes the entry instead of storing an empty one; getSynthName returns empty
    // either way.
    if (name.isEmpty())
        properties->removeValue (nameKey (identity));
    else
        properties->setValue (nameKey (identity), name);
    properties->saveIfNeeded();
}

std::vector<MidiLearnMapping> ProgramSettings::getMappings() const
{
    std::vector<MidiLearnMapping> mappings;
    // No list comes back when the key is missing or its text is not XML; a child that fromXml
    // cannot read is skipped and the rest are kept.
    if (const auto xml = properties->getXmlValue (mappingsKey))
        for (auto* element : xml->getChildIterator())
            if (const auto mapping = MidiLearnMapping::fromXml (*element))
                mappings.push_back (*mapping);
    return mappings;
}

void ProgramSettings::setMappings (const std::vector<MidiLearnMapping>& mappings)
{
    // getMappings reads every child, whatever the root's tag is.
    juce::XmlElement xml ("MAPPINGS");
    for (const auto& mapping : mappings)
        xml.addChildElement (mapping.toXml().release());
    properties->setValue (mappingsKey, &xml);
    properties->saveIfNeeded();
}

ProgramSettings::Audition ProgramSettings::Audition::limited() const
{
    Audition a = *this;
    a.note = juce::jlimit (0, 127, note);
    a.velocity = juce::jlimit (1, 127, velocity);
    a.lengthMs = juce::jlimit (minLengthMs, maxLengthMs, lengthMs);
    return a;
}

bool ProgramSettings::Audition::operator== (const Audition& other) const
{
    return mode == other.mode && note == other.note && velocity == other.velocity && lengthMs == other.lengthMs;
}

ProgramSettings::Audition ProgramSettings::getAudition() const
{
    // Default values fill in any key that is missing; the mode's default is given as the text
    // "off".
    const Audition defaults;
    Audition audition;
    // An unknown mode (a newer program's, a damaged file) plays nothing.
    const int mode = auditionModeNames.indexOf (properties->getValue (auditionModeKey, "off"));
    audition.mode = mode < 0 ? Audition::Mode::off : (Audition::Mode)mode;
    audition.note = properties->getIntValue (auditionNoteKey, defaults.note);
    audition.velocity = properties->getIntValue (auditionVelocityKey, defaults.velocity);
    audition.lengthMs = properties->getIntValue (auditionLengthKey, defaults.lengthMs);
    // Clamping happens after reading, so a stored velocity of 0 comes back as 1 and a stored
    // length of 20 as 50.
    return audition.limited();
}

void ProgramSettings::setAudition (const Audition& audition)
{
    const auto a = audition.limited();
    // a.mode always names one of the three entries, so the index is in range.
    properties->setValue (auditionModeKey, auditionModeNames[(int)a.mode]);
    properties->setValue (auditionNoteKey, a.note);
    properties->setValue (auditionVelocityKey, a.velocity);
    properties->setValue (auditionLengthKey, a.lengthMs);
    properties->saveIfNeeded();
}

std::optional<int> ProgramSettings::getUiScale() const
{
    // Whether the key exists tells "never chosen" apart from a stored value; a stored 300 comes
    // back as 200.
    if (!properties->containsKey (uiScaleKey))
        return std::nullopt;
    return juce::jlimit (minUiScale, maxUiScale, properties->getIntValue (uiScaleKey, 100));
}

void ProgramSettings::setUiScale (int percent)
{
    properties->setValue (uiScaleKey, juce::jlimit (minUiScale, maxUiScale, percent));
    properties->saveIfNeeded();
}
