/*
 * Turns a downloaded text into two rows of version numbers, one per platform. parse starts from a
 * table of zeros and hands each child element it recognises to readPlatform, which looks up every
 * product as an attribute.
 */
#include "RemoteVersionTable.h"

// The order fixes the index in both version arrays, and plexa in the header must stay the index of
// "Plexa".
const std::array<const char*, RemoteVersionTable::numProducts> RemoteVersionTable::productNames = {
    "Tarn", "Molt", "Quay", "Plexa", "Wend", "Nerith"};

namespace {

int versionAttribute(const juce::XmlElement& element, const char* name) {
  const juce::String text = element.getStringAttribute(name).trim();
  // Six digits always fit an int. "010203" reads as 10203, while "1.2.3", "-1" and the seven
  // digits of "0010203" give 0.
  if (text.isEmpty() || text.length() > 6 || !text.containsOnly("0123456789")) return 0;
  const int value = text.getIntValue();
  return value <= RemoteVersionTable::largestVersion ? value : 0;
}

void readPlatform(const juce::XmlElement& element,
                  std::array<int, RemoteVersionTable::numProducts>& versions) {
  // Writes every entry, so a repeated platform element replaces the earlier one whole, with 0 for
  // attributes it lacks.
  for (int i = 0; i < RemoteVersionTable::numProducts; ++i)
    versions[static_cast<size_t>(i)] =
        versionAttribute(element, RemoteVersionTable::productNames[static_cast<size_t>(i)]);
}

}  // namespace

RemoteVersionTable RemoteVersionTable::parse(const juce::String& text) {
  RemoteVersionTable table;
  if (text.containsIgnoreCase("<!DOCTYPE") || text.containsIgnoreCase("<!ENTITY")) return table;
  const auto document = juce::parseXML(text);
  if (document == nullptr) return table;
  for (const auto* child : document->getChildIterator()) {
    if (child->getTagName().equalsIgnoreCase("Mac"))
      readPlatform(*child, table.mac);
    else if (child->getTagName().equalsIgnoreCase("PC"))
      readPlatform(*child, table.pc);
  }
  return table;
}
