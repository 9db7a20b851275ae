/*
 * Runs Expat over a whole buffer in one call and turns its callbacks into a JUCE element tree. The
 * callbacks reach the builder through the user data pointer; text collects in a buffer until a tag
 * or CDATA boundary turns it into a child of the innermost open element. A refusal sets a flag and
 * stops the parser, and the tree is handed over only when the parse succeeded and nothing was
 * refused.
 */
#include "UntrustedXml.h"

#include <expat.h>

#include <climits>
#include <vector>

namespace dravik
{
namespace
{
// Builds the element tree as the framework's reader does: text between tags
// becomes a text element unless it is only whitespace, comments inside text are
// skipped, and each CDATA section is a text element of its own.
class TreeBuilder
{
public:
    explicit TreeBuilder (XML_Parser p) : parser (p) {}

    std::unique_ptr<juce::XmlElement> root;
    bool refused = false;

    void refuse()
    {
        refused = true;
        // XML_FALSE makes the stop final, so XML_Parse returns an error; a callback may still
        // arrive before it does.
        XML_StopParser (parser, XML_FALSE);
    }

    void startElement (const XML_Char* name, const XML_Char** attributes)
    {
        flushText();
        // With 64 elements open, a 65th level is refused before anything is built for it.
        if ((int) open.size() >= maxXmlDepth)
        {
            refuse();
            return;
        }
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        for (auto** a = attributes; a[0] != nullptr; a += 2)
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1]));

        // The raw pointer stays valid after ownership moves to root or to the parent; the stack
        // only borrows.
        auto* raw = element.get();
        if (open.empty())
            root = std::move (element);
        else
            open.back()->addChildElement (element.release());
        open.push_back (raw);
    }

    void endElement()
    {
        flushText();
        if (! open.empty())
            open.pop_back();
    }

    // Expat may deliver one run of text in several pieces without a terminating null, so they are
    // joined by length.
    void characters (const XML_Char* s, int length) { text.append (s, (size_t) length); }

    void startCdata()
    {
        // Flushed before the flag is set, since flushText() does nothing inside a section: text
        // "a", a section holding " b " and text "c" give three elements.
        flushText();
        inCdata = true;
    }

    void endCdata()
    {
        // No whitespace test here: a section of blanks, or an empty one, still becomes an element.
        if (! open.empty())
            open.back()->addChildElement (juce::XmlElement::createTextElement (juce::String::fromUTF8 (text.data(), (int) text.size())));
        text.clear();
        inCdata = false;
    }

private:
    void flushText()
    {
        if (! inCdata && ! open.empty() && ! isWhitespace())
            open.back()->addChildElement (juce::XmlElement::createTextElement (juce::String::fromUTF8 (text.data(), (int) text.size())));
        if (! inCdata)
            text.clear();
    }

    bool isWhitespace() const
    {
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                return false;
        return true;
    }

    XML_Parser parser;
    std::vector<juce::XmlElement*> open;
    std::string text;
    bool inCdata = false;
};

TreeBuilder& builderOf (void* userData)
{
    return *static_cast<TreeBuilder*> (userData);
}

struct ParserDeleter
{
    void operator() (XML_Parser p) const { XML_ParserFree (p); }
};
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t size)
{
    // XML_Parse takes the length as an int.
    if (data == nullptr || size == 0 || size > (size_t) INT_MAX)
        return {};

    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate (nullptr));
    if (parser == nullptr)
        return {};

    TreeBuilder builder (parser.get());
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (
        parser.get(),
        [] (void* u, const XML_Char* name, const XML_Char** attributes) { builderOf (u).startElement (name, attributes); },
        [] (void* u, const XML_Char*) { builderOf (u).endElement(); });
    XML_SetCharacterDataHandler (parser.get(), [] (void* u, const XML_Char* s, int length) { builderOf (u).characters (s, length); });
    XML_SetCdataSectionHandler (
        parser.get(), [] (void* u) { builderOf (u).startCdata(); }, [] (void* u) { builderOf (u).endCdata(); });
    // Our formats hold no document type; refusing it refuses every entity declaration too.
    XML_SetStartDoctypeDeclHandler (parser.get(),
                                    [] (void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) { builderOf (u).refuse(); });
    XML_SetEntityDeclHandler (parser.get(),
                              [] (void* u, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                                  const XML_Char*, const XML_Char*) { builderOf (u).refuse(); });

    // XML_TRUE marks the buffer as the whole document, so an element left open is an error.
    const auto status = XML_Parse (parser.get(), static_cast<const char*> (data), (int) size, XML_TRUE);
    if (status != XML_STATUS_OK || builder.refused)
        return {};
    return std::move (builder.root);
}
} // namespace dravik
