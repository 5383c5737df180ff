/*
 * Reads XML text into an XmlElement tree with a recursive-descent Reader that moves one byte
 * offset through the text and throws at the first thing it refuses. ParseXml turns that throw into
 * an error string, so a caller gets either a root or a message. Document reads an optional
 * declaration, spaces and comments, and one root element. Element reads attributes, then loops
 * over text, comments, children and the closing tag, recursing for each child. Descendants and
 * FindById then walk the finished tree depth first.
 */
#include "xml_document.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace sandbox_test {
namespace {

// Holds a reference to the text, so it must not outlive that string; at_ is never reset, so each
// instance reads one document.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    std::unique_ptr<XmlElement> Document() {
        // A declaration counts only at byte 0, and its contents are skipped unread up to "?>".
        if (text_.compare(0, 5, "<?xml") == 0) {
            Skip("?>");
        }
        Misc();
        if (!Peek('<')) {
            Fail("expected the root element");
        }
        auto root = Element();
        Misc();
        // Only one root is allowed: for "<a/><b/>", reading stops with at_ = 4 of 8 bytes, so this
        // fails at byte 4.
        if (at_ != text_.size()) {
            Fail("content after the root element");
        }
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(at_));
    }

    bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    bool Starts(const char* prefix) const {
        return text_.compare(at_, std::strlen(prefix), prefix) == 0;
    }

    void Skip(const char* end) {
        const auto found = text_.find(end, at_);
        if (found == std::string::npos) {
            Fail(std::string("missing ") + end);
        }
        at_ = found + std::strlen(end);
    }

    void Spaces() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }

    // Spaces and comments between elements.
    void Misc() {
        for (;;) {
            Spaces();
            if (Starts("<!--")) {
                Skip("-->");
            } else {
                return;
            }
        }
    }

    std::string Name() {
        const std::size_t begin = at_;
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                text_[at_] == '_' || text_[at_] == ':' || text_[at_] == '.')) {
            ++at_;
        }
        // Only a leading digit is refused, so "<1a>" fails while a name may start with '-', '.' or
        // ':'.
        if (at_ == begin || std::isdigit(static_cast<unsigned char>(text_[begin]))) {
            Fail("expected a name");
        }
        return text_.substr(begin, at_ - begin);
    }

    // Character data up to `stop`, with the entities resolved.
    std::string Characters(char stop) {
        std::string value;
        while (at_ < text_.size() && text_[at_] != stop) {
            const char c = text_[at_];
            if (c == '<') {
                Fail("'<' inside text or a value");
            }
            if (c != '&') {
                value += c;
                ++at_;
                continue;
            }
            // The ';' must lie within 10 bytes of the '&': "&amp;" has end - at_ = 4.
            const auto end = text_.find(';', at_);
            if (end == std::string::npos || end - at_ > 10) {
                Fail("'&' that starts no entity");
            }
            const std::string entity = text_.substr(at_ + 1, end - at_ - 1);
            if (entity == "amp") {
                value += '&';
            } else if (entity == "lt") {
                value += '<';
            } else if (entity == "gt") {
                value += '>';
            } else if (entity == "quot") {
                value += '"';
            } else if (entity == "apos") {
                value += '\'';
            } else if (entity.size() > 1 && entity[0] == '#') {
                // Any "&#" followed by at least one character becomes a single '?', and its digits
                // are not checked.
                value += '?'; // a character reference; its value does not matter here
            } else {
                Fail("unknown entity &" + entity + ";");
            }
            at_ = end + 1;
        }
        return value;
    }

    std::unique_ptr<XmlElement> Element() {
        // The caller has already seen '<' here: Document through Peek, or the child branch below
        // after Characters stopped at a '<'.
        ++at_; // '<'
        auto element = std::make_unique<XmlElement>();
        element->name = Name();
        for (;;) {
            Spaces();
            if (Starts("/>")) {
                at_ += 2;
                return element;
            }
            if (Peek('>')) {
                ++at_;
                break;
            }
            const std::string key = Name();
            Spaces();
            if (!Peek('=')) {
                Fail("attribute " + key + " without a value");
            }
            ++at_;
            Spaces();
            if (!Peek('"') && !Peek('\'')) {
                Fail("unquoted value of " + key);
            }
            const char quote = text_[at_++];
            std::string value = Characters(quote);
            if (!Peek(quote)) {
                Fail("unterminated value of " + key);
            }
            ++at_;
            // A repeated key makes emplace return false, so it is refused and never replaces the
            // first value.
            if (!element->attributes.emplace(key, std::move(value)).second) {
                Fail("attribute " + key + " twice");
            }
        }
        for (;;) {
            // Text on either side of children and comments is joined: "<a>x<b/>y</a>" gives the
            // text "xy".
            element->text += Characters('<');
            if (at_ >= text_.size()) {
                Fail("<" + element->name + "> is never closed");
            }
            if (Starts("<!--")) {
                Skip("-->");
            } else if (Starts("</")) {
                at_ += 2;
                const std::string closing = Name();
                Spaces();
                if (closing != element->name || !Peek('>')) {
                    Fail("</" + closing + "> closes <" + element->name + ">");
                }
                ++at_;
                return element;
            } else {
                element->children.push_back(Element());
            }
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

// Pre-order: a match is added before its own matching descendants, which gives document order; the
// starting element is never tested.
void Collect(const XmlElement& element, const std::string& name,
             std::vector<const XmlElement*>& found) {
    for (const auto& child : element.children) {
        if (child->name == name) {
            found.push_back(child.get());
        }
        Collect(*child, name, found);
    }
}

} // namespace

std::string XmlElement::Attribute(const std::string& key) const {
    const auto found = attributes.find(key);
    // A missing attribute gives the same empty string as one present with an empty value.
    return found != attributes.end() ? found->second : std::string();
}

std::vector<const XmlElement*> XmlElement::Descendants(const std::string& elementName) const {
    std::vector<const XmlElement*> found;
    Collect(*this, elementName, found);
    return found;
}

// Each child's whole subtree is searched before its next sibling, so the first match in document
// order wins.
const XmlElement* XmlElement::FindById(const std::string& id) const {
    for (const auto& child : children) {
        if (child->Attribute("id") == id) {
            return child.get();
        }
        if (const XmlElement* found = child->FindById(id)) {
            return found;
        }
    }
    return nullptr;
}

XmlParse ParseXml(const std::string& text) {
    XmlParse parse;
    try {
        // Any runtime_error from reading leaves root null and its message, with the byte offset,
        // in error.
        parse.root = Reader(text).Document();
    } catch (const std::runtime_error& error) {
        parse.error = error.what();
    }
    return parse;
}

} // namespace sandbox_test
