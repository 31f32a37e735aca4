// libFuzzer target: any bytes, as a layout file or bank file would hold them, go through the
// layout XML reader. Whatever it accepts must be a safe layout, and writing it and reading it
// again must give the same layout.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "SpeakerLayoutXml.h"

namespace {

// The trap kills the process at once, which libFuzzer reports as a crash together with the input.
void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The count is checked first because it bounds the loop over the fixed array; speakers from
// set.count on are not looked at.
bool isSafe(const NamedSpeakerSet& layout, size_t nameBytes) {
  const SpeakerSets& set = layout.set;
  if (set.count < 0 || set.count > SpeakerSets::maxSpeakers) return false;
  if (layout.name.getNumBytesAsUTF8() > SpeakerLayoutXml::slotNameBytes) return false;
  for (int i = 0; i < set.count; ++i) {
    const speakerPoint& s = set.speakers[i];
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too.
    for (float v : {s.x, s.y, s.z})
      if (!(v >= 0.0f && v <= 1.0f)) return false;
    if (!std::isfinite(s.weight) || s.weight < 0.0f || s.flag != 0) return false;
    // strnlen stops at the field's size, so a name filling it without a zero is measured without
    // reading on.
    const size_t length = strnlen(s.name, sizeof s.name);
    if (length > nameBytes ||
        !juce::CharPointer_UTF8::isValidString(s.name, static_cast<int>(length)))
      return false;
  }
  return true;
}

// The allowed difference grows with the weight: 1e-6 at 0, 1.1e-5 at 1, about 1e-3 at 100.
bool sameWeight(float a, float b) { return std::abs(a - b) <= 1e-6f + 1e-5f * std::max(a, b); }

bool isSameLayout(const NamedSpeakerSet& a, const NamedSpeakerSet& b) {
  if (a.set.count != b.set.count || a.name != b.name) return false;
  for (int i = 0; i < a.set.count; ++i) {
    const speakerPoint& p = a.set.speakers[i];
    const speakerPoint& q = b.set.speakers[i];
    // Coordinates must survive the round trip exactly; only the weight has a tolerance.
    if (p.x != q.x || p.y != q.y || p.z != q.z || !sameWeight(p.weight, q.weight) ||
        std::strncmp(p.name, q.name, sizeof p.name) != 0)
      return false;
  }
  return true;
}

// Both readings use the same zeroed base and the same rules, so the comparison tests the text
// between them. A refused element ends the check, since only accepted layouts have to meet the
// conditions.
void checkLayout(const juce::XmlElement& element, const SpeakerLayoutXml::ReadRules& rules) {
  SpeakerSets base{};
  const auto layout = SpeakerLayoutXml::readLayout(element, base, rules);
  if (!layout) return;
  require(isSafe(*layout, rules.speakerNameBytes));
  const auto written =
      SpeakerLayoutXml::parse(SpeakerLayoutXml::layoutToText(layout->set, layout->name));
  require(written != nullptr);
  const auto again = SpeakerLayoutXml::readLayout(*written, base, rules);
  require(again.has_value() && isSameLayout(*layout, *again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto element = SpeakerLayoutXml::parseBytes(data, size);
  if (element == nullptr) return 0;
  if (element->hasTagName("Speakers")) {
    checkLayout(*element, SpeakerLayoutXml::singleLayoutRules);
  } else if (element->hasTagName("SpeakerSet")) {
    // Children are passed on whatever their tag; only text nodes are left out.
    for (const auto* child : element->getChildIterator())
      if (!child->isTextElement()) checkLayout(*child, SpeakerLayoutXml::bankRules);
  }
  return 0;
}
