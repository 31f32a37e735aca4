// The product bundle as a host sees it: its 13 parameters with their names, kinds and automation
// flags, texts from the value utilities, a finite tail and one latency whatever the rate.
// The plug-in's data folders point at a temporary folder, never the user's, and its update check
// at a closed local port.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HostedPlugin.h"
#include "PrivateDataFolder.h"

namespace {

using vortane::testhost::HostedPlugin;

class ProductBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    plugin = HostedPlugin::load(VORTANE_BUNDLE, &error);
    ASSERT_NE(plugin, nullptr) << error;
  }

  // Declared first, so that the plug-in is gone before its folder is.
  PrivateDataFolder data{"vortane_product_"};
  std::unique_ptr<HostedPlugin> plugin;
};

TEST_F(ProductBundle, HostsSeeTheThirteenParametersWithTheirNamesKindsAndFlags) {
  struct Expected {
    const char* name;
    bool discrete;
    bool automatable;
  };
  const Expected expected[] = {{"Head selected", true, false},
                               {"Speakers layout", true, false},
                               {"Reset position", true, false},
                               {"Scan headset", true, false},
                               {"Listener X position", false, true},
                               {"Listener Y position", false, true},
                               {"Listener Z position", false, true},
                               {"Distance control", false, true},
                               {"Frequency control", false, true},
                               {"Listener Pitch", false, true},
                               {"Listener Yaw", false, true},
                               {"Listener Roll", false, true},
                               {"HRTF", true, false}};
  ASSERT_EQ(plugin->numParameters(), 14) << "13 of the product and the wrapper's Bypass";
  for (int i = 0; i < 13; ++i) {
    const auto info = plugin->parameterInfo(i);
    EXPECT_EQ(info.name, expected[i].name) << i;
    EXPECT_EQ(info.discrete, expected[i].discrete) << info.name;
    EXPECT_EQ(info.automatable, expected[i].automatable) << info.name;
    EXPECT_FALSE(info.isBypass) << info.name;
  }
  EXPECT_EQ(plugin->parameterInfo(1).numSteps, 32);
  EXPECT_EQ(plugin->parameterInfo(0).numSteps, 2);
  EXPECT_TRUE(plugin->parameterInfo(13).isBypass);
}

TEST_F(ProductBundle, ParameterTextsComeFromTheValueUtilities) {
  EXPECT_EQ(plugin->parameterTextFor(4, 1.0f), " 1.00");
  EXPECT_EQ(plugin->parameterTextFor(9, 0.75f), "90.00");
  EXPECT_EQ(plugin->parameterTextFor(7, 0.25f), " 25 %");
  EXPECT_FLOAT_EQ(plugin->parameterValueForText(9, "-90"), 0.25f);
  const float before = plugin->parameter(7);
  EXPECT_FLOAT_EQ(plugin->parameterValueForText(7, "nan"), before) << "garbage keeps the value";
}

TEST_F(ProductBundle, TheTailIsFiniteAndTheLatencyIsTheSameAtEveryPrepare) {
  // JUCE's hosting reads the latency while it prepares, before it activates the plug-in.
  ASSERT_TRUE(plugin->prepare(48000, 512));
  const int latency = plugin->latencySamples();
  EXPECT_GE(latency, 0);
  plugin->release();
  ASSERT_TRUE(plugin->prepare(44100, 64));
  EXPECT_EQ(plugin->latencySamples(), latency);
  const double tail = plugin->tailSeconds();
  EXPECT_TRUE(std::isfinite(tail)) << tail;
  EXPECT_GE(tail, 0.0);
  EXPECT_LT(tail, 60.0);
}

}  // namespace
