#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads XML that comes from outside the program (the library file, patch files)
// into an XmlElement tree, with expat underneath: JUCE's own XmlDocument is not
// made for hostile input (it recurses without end on a self-naming entity and on
// deep nesting, and has hung and read past its buffer on other files).
//
// It accepts XML 1.0 in UTF-8, whatever encoding a <?xml ...?> declaration
// names (UTF-16 only behind its byte order mark), read without namespaces, so
// names such as "cc:16" need no declaration. It refuses any DOCTYPE (so no
// entity is ever declared or expanded), elements nested deeper than the depth
// limit, more attributes on one element than the attribute limit, and anything
// that is not well-formed. Comments and processing instructions are skipped;
// text that is not all whitespace becomes a text element, as XmlDocument makes it.
class UntrustedXmlReader final
{
public:
    static constexpr int defaultMaxDepth = 64;
    static constexpr int defaultMaxAttributes = 1024;

    explicit UntrustedXmlReader (int maxDepth = defaultMaxDepth, int maxAttributes = defaultMaxAttributes);

    // The document's root element, or nullptr with getLastError() saying what is wrong and where.
    // Files come in through BoundedFileReader, which says what may be read whole.
    std::unique_ptr<juce::XmlElement> read (const void* data, size_t size);

    // Empty after a successful read; otherwise a text such as
    // "line 1, column 10: a DOCTYPE is not accepted".
    const juce::String& getLastError() const noexcept { return lastError; }

private:
    int maxDepth;
    int maxAttributes;
    juce::String lastError;
};
