#include "common/UntrustedXmlReader.h"

#include <expat.h>

#include <string>
#include <vector>

namespace
{
// Where the parser is now, as the start of a message.
juce::String position (XML_Parser parser)
{
    return "line " + juce::String ((juce::int64)XML_GetCurrentLineNumber (parser)) + ", column " +
           juce::String ((juce::int64)XML_GetCurrentColumnNumber (parser) + 1) + ": ";
}

// Builds the tree from expat's events. Children are collected per open element
// and attached when it closes: XmlElement::addChildElement walks its whole list
// for each child, so appending one by one would take quadratic time on a file of
// many siblings.
struct TreeBuilder
{
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    XML_Parser parser;
    int maxDepth;
    int maxAttributes;

    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string text;
    juce::String refusal;

    void refuse (const juce::String& why)
    {
        if (refusal.isEmpty())
            refusal = position (parser) + why;
        XML_StopParser (parser, XML_FALSE);
    }

    // Whitespace between elements is layout, as XmlDocument treats it; other text is kept.
    void flushText()
    {
        if (text.find_first_not_of (" \t\r\n") != std::string::npos && !open.empty())
            open.back().children.push_back (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (text.data(), (int)text.size()))));
        text.clear();
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        if ((int)open.size() >= maxDepth)
            return refuse ("elements are nested deeper than " + juce::String (maxDepth) + " levels");

        flushText();
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        int count = 0;
        for (auto** a = attributes; a[0] != nullptr; a += 2)
        {
            if (++count > maxAttributes)
                return refuse ("an element has more than " + juce::String (maxAttributes) + " attributes");
            element->setAttribute (juce::String::fromUTF8 (a[0]), juce::String::fromUTF8 (a[1]));
        }
        open.push_back ({ std::move (element), {} });
    }

    void end()
    {
        flushText();
        auto closed = std::move (open.back());
        open.pop_back();

        // Prepending is constant time, so the children go in from the last one.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (open.empty())
            root = std::move (closed.element);
        else
            open.back().children.push_back (std::move (closed.element));
    }

    static TreeBuilder& from (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    static void onStart (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        from (userData).start (name, attributes);
    }

    static void onEnd (void* userData, const XML_Char*)
    {
        auto& builder = from (userData);
        // After a refusal expat may still report the end of the element it stopped in.
        if (builder.refusal.isEmpty() && !builder.open.empty())
            builder.end();
    }

    static void onText (void* userData, const XML_Char* s, int length)
    {
        from (userData).text.append (s, (size_t)length);
    }

    // Refusing every DOCTYPE means no entity can be declared, so none is ever expanded.
    static void onDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        from (userData).refuse ("a DOCTYPE is not accepted");
    }

    static void onEntity (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*)
    {
        from (userData).refuse ("an entity declaration is not accepted");
    }
};

struct ParserDeleter
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};
} // namespace

UntrustedXmlReader::UntrustedXmlReader (int maxDepthToUse, int maxAttributesToUse)
    : maxDepth (maxDepthToUse)
    , maxAttributes (maxAttributesToUse)
{
}

std::unique_ptr<juce::XmlElement> UntrustedXmlReader::read (const void* data, size_t size)
{
    lastError.clear();

    // The encoding is given, so a declaration naming another one cannot change how bytes are read.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
    {
        lastError = "out of memory for the XML parser";
        return nullptr;
    }

    TreeBuilder builder { parser.get(), maxDepth, maxAttributes, {}, {}, {}, {} };
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), TreeBuilder::onStart, TreeBuilder::onEnd);
    XML_SetCharacterDataHandler (parser.get(), TreeBuilder::onText);
    XML_SetStartDoctypeDeclHandler (parser.get(), TreeBuilder::onDoctype);
    XML_SetEntityDeclHandler (parser.get(), TreeBuilder::onEntity);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // expat takes its input in pieces whose length is an int.
    const auto* bytes = static_cast<const char*> (data);
    constexpr size_t pieceSize = 1 << 20;
    size_t done = 0;
    do
    {
        const auto piece = std::min (pieceSize, size - done);
        const bool last = done + piece == size;
        if (XML_Parse (parser.get(), bytes + done, (int)piece, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
        {
            lastError = builder.refusal.isNotEmpty()
                            ? builder.refusal
                            : position (parser.get()) + XML_ErrorString (XML_GetErrorCode (parser.get()));
            return nullptr;
        }
        done += piece;
    } while (done < size);

    if (builder.root == nullptr)
    {
        lastError = "no element found";
        return nullptr;
    }
    return std::move (builder.root);
}
