// Writes the seed corpus of layout_xml_fuzzer into the folder given as argument: the built-in
// layouts as layout files and all of them as one bank.

#include <juce_core/juce_core.h>

#include <iostream>

#include "DefaultSpeakerLayouts.h"
#include "SpeakerLayoutXml.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layout_xml_fuzz_seeds <folder>\n";
    return 2;
  }
  const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
  if (!folder.createDirectory()) return 1;
  juce::XmlElement bank("SpeakerSet");
  for (int n = 0; n < 32; ++n) {
    SpeakerSets set{};
    const juce::String name = n == 5   ? buildCentredOctoSpeakerSet(set)
                              : n == 6 ? buildSideStereoSpeakerSet(set)
                                       : buildDefaultSpeakerSet(set, n);
    if (!folder.getChildFile("layout" + juce::String(n) + ".lay")
             .replaceWithText(SpeakerLayoutXml::layoutToText(set, name)))
      return 1;
    bank.addChildElement(SpeakerLayoutXml::layoutToXml(set, name).release());
  }
  return bank.writeTo(folder.getChildFile("bank.ala")) ? 0 : 1;
}
