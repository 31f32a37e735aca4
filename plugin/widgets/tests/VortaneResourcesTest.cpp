#include <VortaneResources.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace {

struct Expected {
  const char* name;
  int width, height;
};

TEST(VortaneResources, EveryPictureDecodesAtItsSizeAndIsNotBlank) {
  const Expected pictures[] = {{"about_jpg", 530, 300},
                               {"logoVadoZelt_jpg", 80, 80},
                               {"Vortane_png", 135, 24},
                               {"zelttoolsNew_png", 128, 27},
                               {"kelvorprologowhite_png", 159, 24},
                               {"boulenormalnew_png", 16, 16}};
  for (const auto& expected : pictures) {
    int size = 0;
    const char* data = VortaneResources::getNamedResource(expected.name, size);
    ASSERT_NE(data, nullptr) << expected.name;
    const auto image = juce::ImageFileFormat::loadFrom(data, (size_t)size);
    ASSERT_TRUE(image.isValid()) << expected.name;
    EXPECT_EQ(image.getWidth(), expected.width) << expected.name;
    EXPECT_EQ(image.getHeight(), expected.height) << expected.name;
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); ++y)
      for (int x = 0; x < image.getWidth(); ++x) colours.insert(image.getPixelAt(x, y).getARGB());
    EXPECT_GT(colours.size(), 20u) << expected.name << " looks blank";
  }
}

TEST(VortaneResources, LogosOnTransparentGroundLeaveTheirCornersClear) {
  for (const char* name :
       {"Vortane_png", "zelttoolsNew_png", "kelvorprologowhite_png", "boulenormalnew_png"}) {
    int size = 0;
    const char* data = VortaneResources::getNamedResource(name, size);
    const auto image = juce::ImageFileFormat::loadFrom(data, (size_t)size);
    ASSERT_TRUE(image.hasAlphaChannel()) << name;
    EXPECT_EQ(image.getPixelAt(image.getWidth() - 1, 0).getAlpha(), 0) << name;
  }
}

}  // namespace
