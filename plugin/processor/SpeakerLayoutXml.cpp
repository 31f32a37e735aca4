#include "SpeakerLayoutXml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "Utf8Prefix.h"

namespace SpeakerLayoutXml {
namespace {

// Our documents nest three deep (bank, layout, speaker); the parser recurses once per level,
// so a hostile document could otherwise exhaust the stack.
constexpr int maxNesting = 8;

const char* skipPast(const char* p, const char* terminator) {
  const char* end = std::strstr(p, terminator);
  return end == nullptr ? nullptr : end + std::strlen(terminator);
}

bool startsWith(const char* p, const char* prefix) {
  return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

bool isNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }

// Walks the markup of a document without building it: refuses document type declarations,
// whose entities the parser would expand without limit, and nesting beyond maxNesting.
bool isMarkupAcceptable(const char* p) {
  int depth = 0;
  while ((p = std::strchr(p, '<')) != nullptr) {
    if (startsWith(p, "<!--")) {
      p = skipPast(p + 4, "-->");
    } else if (startsWith(p, "<![CDATA[")) {
      p = skipPast(p + 9, "]]>");
    } else if (startsWith(p, "<?")) {
      p = skipPast(p + 2, "?>");
    } else if (p[1] == '!') {
      return false;
    } else if (p[1] == '/') {
      depth = std::max(depth - 1, 0);
      ++p;
    } else if (isNameStart(static_cast<unsigned char>(p[1]))) {
      if (++depth > maxNesting) return false;
      char quote = 0;
      for (++p; *p != '\0' && (quote != 0 || *p != '>'); ++p) {
        if (quote == 0 && (*p == '"' || *p == '\''))
          quote = *p;
        else if (*p == quote)
          quote = 0;
      }
      if (*p == '\0') return true;  // unterminated: the parser reports it
      if (p[-1] == '/') --depth;
      ++p;
    } else {
      ++p;
    }
    if (p == nullptr) return true;  // unterminated comment or section: the parser reports it
  }
  return true;
}

double decibelsToWeight(double decibels) {
  return decibels < -120.0 ? 0.0 : std::pow(10.0, decibels / 20.0);
}

double weightToDecibels(float weight) {
  return weight == 0.0f ? -120.0 : 20.0 * std::log10(static_cast<double>(weight));
}

juce::String cutName(const juce::String& name, size_t maxBytes) {
  const char* raw = name.toRawUTF8();
  return juce::String::fromUTF8(raw, static_cast<int>(utf8PrefixLength(raw, maxBytes)));
}

juce::String speakerName(const speakerPoint& speaker) {
  const size_t length = strnlen(speaker.name, sizeof(speaker.name));
  return juce::String::fromUTF8(speaker.name, static_cast<int>(length));
}

}  // namespace

std::unique_ptr<juce::XmlElement> parse(const juce::String& text) {
  if (text.getNumBytesAsUTF8() > maxTextBytes || !isMarkupAcceptable(text.toRawUTF8()))
    return nullptr;
  return juce::XmlDocument(text).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseFile(const juce::File& file) {
  if (!file.existsAsFile() || file.getSize() > static_cast<juce::int64>(maxTextBytes))
    return nullptr;
  juce::MemoryBlock bytes;
  if (!file.loadFileAsData(bytes)) return nullptr;
  const auto* data = static_cast<const char*>(bytes.getData());
  const int size = static_cast<int>(bytes.getSize());
  if (std::memchr(data, 0, bytes.getSize()) != nullptr ||
      !juce::CharPointer_UTF8::isValidString(data, size))
    return nullptr;
  return parse(juce::String::fromUTF8(data, size));
}

std::unique_ptr<juce::XmlElement> layoutToXml(const SpeakerSets& set, const juce::String& name) {
  auto layout = std::make_unique<juce::XmlElement>("Speakers");
  layout->setAttribute("name", name);
  const int count = std::clamp(set.count, 0, static_cast<int>(SpeakerSets::maxSpeakers));
  for (int i = 0; i < count; ++i) {
    const speakerPoint& speaker = set.speakers[i];
    auto* element = layout->createNewChildElement("S");
    element->setAttribute("x", 2.0 * speaker.x - 1.0);
    element->setAttribute("y", 2.0 * speaker.y - 1.0);
    element->setAttribute("z", 2.0 * speaker.z - 1.0);
    element->setAttribute("weight", weightToDecibels(speaker.weight));
    element->setAttribute("name", speakerName(speaker));
  }
  // An empty text child makes the writer close the element with "</Speakers>", which the
  // clipboard's layout texts are cut at.
  if (count == 0) layout->addTextElement({});
  return layout;
}

juce::String layoutToText(const SpeakerSets& set, const juce::String& name) {
  return layoutToXml(set, name)->toString();
}

int countSpeakerElements(const juce::XmlElement& element) {
  int count = 0;
  for (const auto* child : element.getChildIterator())
    if (!child->isTextElement()) ++count;
  return count;
}

std::optional<NamedSpeakerSet> readLayout(const juce::XmlElement& element, const SpeakerSets& base,
                                          const ReadRules& rules) {
  NamedSpeakerSet result{base, {}};
  int count = 0;
  for (const auto* child : element.getChildIterator()) {
    if (child->isTextElement()) continue;
    if (count == SpeakerSets::maxSpeakers) break;
    const auto coordinate = [child](const char* attribute) {
      return (child->getDoubleAttribute(attribute, 0.0) + 1.0) / 2.0;
    };
    const double x = coordinate("x"), y = coordinate("y"), z = coordinate("z");
    const double weight =
        child->hasAttribute("weight") ? decibelsToWeight(child->getDoubleAttribute("weight")) : 1.0;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(weight) ||
        !std::isfinite(static_cast<float>(weight)))
      return std::nullopt;
    speakerPoint& speaker = result.set.speakers[count];
    speaker.x = static_cast<float>(std::clamp(x, 0.0, 1.0));
    speaker.y = static_cast<float>(std::clamp(y, 0.0, 1.0));
    speaker.z = static_cast<float>(std::clamp(z, 0.0, 1.0));
    speaker.weight = static_cast<float>(weight);
    speaker.flag = 0;
    const juce::String name =
        child->hasAttribute("name") ? child->getStringAttribute("name") : juce::String(count + 1);
    setSpeakerName(speaker, name.toRawUTF8(), rules.speakerNameBytes);
    ++count;
  }
  result.set.count = count;
  if (element.hasAttribute("name"))
    result.name = cutName(element.getStringAttribute("name"), slotNameBytes);
  else if (rules.nameFromCountWhenMissing)
    result.name = juce::String(count);
  return result;
}

}  // namespace SpeakerLayoutXml
