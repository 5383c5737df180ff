#pragma once
// A small XML reader for checking the sandbox's pictures: it accepts only well-formed documents
// (one root, matching tags, quoted attributes each named once, known entities, no stray '<' or '&')
// and keeps the element tree, so that a test can count what the picture holds.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sandbox_test {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes; // values with the entities resolved
    std::vector<std::unique_ptr<XmlElement>> children;
    std::string text; // the element's own character data, entities resolved

    std::string Attribute(const std::string& key) const;
    // Every element below this one (not itself) that has this name, in document order.
    std::vector<const XmlElement*> Descendants(const std::string& elementName) const;
    // The first element below this one whose attribute `id` is `id`, or null.
    const XmlElement* FindById(const std::string& id) const;
};

struct XmlParse {
    std::unique_ptr<XmlElement> root; // null when the document is not well-formed
    std::string error;                // what was wrong, and at which byte
};

XmlParse ParseXml(const std::string& text);

} // namespace sandbox_test
