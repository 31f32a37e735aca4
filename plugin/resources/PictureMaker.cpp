// Writes the plug-in's pictures into the folder given as the only argument.
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

#include "Pictures.h"

// Draws the pictures listed by allPictures() one after another, encodes each as JPEG or PNG and
// writes it under its own file name, stopping at the first failure. The exit status is 2 for a
// wrong argument count and 1 for a folder or file that cannot be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vortane_picture_maker <output folder>\n";
    return 2;
  }
  const juce::ScopedJuceInitialiser_GUI juce;
  const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
  if (!folder.createDirectory()) {
    std::cerr << "cannot create " << folder.getFullPathName() << "\n";
    return 1;
  }
  for (const auto& picture : allPictures()) {
    const auto file = folder.getChildFile(picture.fileName);
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(0.92f);
    juce::PNGImageFormat png;
    juce::ImageFileFormat& format = picture.jpeg ? (juce::ImageFileFormat&)jpeg : png;
    // Encoding goes to memory first, so a failed encode leaves an earlier file untouched.
    juce::MemoryOutputStream encoded;
    if (!format.writeImageToStream(render(picture), encoded) ||
        !file.replaceWithData(encoded.getData(), encoded.getDataSize())) {
      std::cerr << "cannot write " << file.getFullPathName() << "\n";
      return 1;
    }
  }
  return 0;
}
