#include "SpeakerLayoutXml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "Utf8Prefix.h"
#include "ValueHelpers.h"
#include "ValueUnits.h"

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

// Where a document's first markup may begin: after blanks and a byte-order mark.
const char* documentStart(const char* p) {
  if (startsWith(p, "\xEF\xBB\xBF")) p += 3;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return p;
}

// Walks the markup of a document without building it. Refuses what JUCE's parser cannot be
// trusted with: document type declarations, whose entities it expands without limit; a
// processing instruction anywhere but the declaration at the start, which in an element's
// content followed by text sends it into an endless loop; nesting beyond maxNesting; and a start
// tag that the text ends inside.
bool isMarkupAcceptable(const char* text) {
  // Written documents hold no "<?" but their declaration (a '<' in a value is escaped), so
  // refusing every other one, in a tag, comment or section too, costs nothing.
  const char* const start = documentStart(text);
  const char* instruction = std::strstr(text, "<?");
  if (instruction != nullptr && instruction != start) return false;
  if (instruction != nullptr && std::strstr(instruction + 2, "<?") != nullptr) return false;
  const char* p = text;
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
      // JUCE's parser reads a start tag cut short at the end of the text as a whole empty
      // element, so a truncated file would load as a layout without speakers.
      if (*p == '\0') return false;
      if (p[-1] == '/') --depth;
      ++p;
    } else {
      ++p;
    }
    if (p == nullptr) return true;  // unterminated comment or section: the parser reports it
  }
  return true;
}

// A number attribute: the fallback when it is missing, nothing when it is not a finite number.
// Read without JUCE's number parser, whose exponent overflows on long digit runs.
std::optional<double> numberAttribute(const juce::XmlElement& element, const char* name,
                                      double fallback) {
  if (!element.hasAttribute(name)) return fallback;
  double value = 0.0;
  if (!ReadShownNumber(element.getStringAttribute(name).toRawUTF8(), value)) return std::nullopt;
  return value;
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
  return parseBytes(bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parseBytes(const void* data, size_t size) {
  if (size == 0 || size > maxTextBytes) return nullptr;
  const auto* text = static_cast<const char*>(data);
  const int length = static_cast<int>(size);
  if (std::memchr(text, 0, size) != nullptr || !juce::CharPointer_UTF8::isValidString(text, length))
    return nullptr;
  return parse(juce::String::fromUTF8(text, length));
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
    element->setAttribute("weight", static_cast<double>(linearToDB(speaker.weight)));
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
    const auto x = numberAttribute(*child, "x", 0.0);
    const auto y = numberAttribute(*child, "y", 0.0);
    const auto z = numberAttribute(*child, "z", 0.0);
    const auto decibels = numberAttribute(*child, "weight", 0.0);
    if (!x || !y || !z || !decibels) return std::nullopt;
    const float weight = dBtoLinear(static_cast<float>(*decibels));
    if (!std::isfinite(weight)) return std::nullopt;
    const auto coordinate = [](double written) {
      return static_cast<float>(std::clamp((written + 1.0) / 2.0, 0.0, 1.0));
    };
    speakerPoint& speaker = result.set.speakers[count];
    speaker.x = coordinate(*x);
    speaker.y = coordinate(*y);
    speaker.z = coordinate(*z);
    speaker.weight = weight;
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
