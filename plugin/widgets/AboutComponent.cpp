/*
 * Builds, shows and removes the About window. The constructor creates the child components and
 * pictures and sets the size once; show() fills in the version, puts the window on the desktop,
 * makes it modal and starts the timer. From then on two fields decide its life: expiryTime, set by
 * show(), and clickedOutside, set by inputAttemptWhenModal(). timerCallback() polls both and
 * deletes the object, so the window has to be on the heap.
 */
#include "AboutComponent.h"

#include <VortaneResources.h>

#include "MyArialFont.h"
#include "WidgetClock.h"

const char* AboutComponent::about_jpg = VortaneResources::about_jpg;
const int AboutComponent::about_jpgSize = VortaneResources::about_jpgSize;
const char* AboutComponent::logoVadoZelt_jpg = VortaneResources::logoVadoZelt_jpg;
const int AboutComponent::logoVadoZelt_jpgSize = VortaneResources::logoVadoZelt_jpgSize;

namespace {

const char* const kBuildIdentifier = "260";
// The maker's addresses are not settled; the reserved example domain keeps the links harmless.
const char* const kWebSiteAddress = "https://www.vado-zelt.example/";
const char* const kShopAddress = "https://shop.vado-zelt.example/";
const char* const kFrameworkAddress = "https://juce.com/";

// The first argument of juce::Label is the component name, left empty here; the shown text is the
// second.
std::unique_ptr<juce::Label> makeLabel(const juce::String& text, juce::Justification justification,
                                       juce::Colour colour) {
  auto label = std::make_unique<juce::Label>(juce::String(), text);
  label->setFont(MyArialFont::sShared.getArialFont(11.0f, false));
  label->setJustificationType(justification);
  label->setEditable(false, false, false);
  label->setColour(juce::Label::textColourId, colour);
  label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
  label->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
  return label;
}

std::unique_ptr<juce::HyperlinkButton> makeLink(const juce::String& text, const char* address) {
  auto link = std::make_unique<juce::HyperlinkButton>(text, juce::URL(address));
  // The false keeps the font at 11 pixels instead of scaling it to the button's height.
  link->setFont(MyArialFont::sShared.getArialFont(11.0f, false), false,
                juce::Justification::centred);
  link->setTooltip(address);
  return link;
}

}  // namespace

AboutComponent::AboutComponent() {
  creditsLabel = makeLabel(
      "HRTF rendering, higher-order Ambisonics\nand the head-tracker client\nby the Tessaro "
      "engine team.",
      juce::Justification::topLeft, juce::Colours::white);
  secondCreditsLabel = makeLabel(
      "Vortane places up to 64 loudspeakers of a\nlayout around your head and renders them "
      "to\nheadphones.\n\nDesign and development: Vado-Zelt.\nThanks to everyone who tested "
      "early builds.",
      juce::Justification::topLeft, juce::Colours::white);
  // Both labels start empty; show() writes the version into the first.
  versionLabel = makeLabel({}, juce::Justification::centredLeft, juce::Colour(0xFFFCFCFC));
  emptyLabel = makeLabel({}, juce::Justification::centredLeft, juce::Colour(0xFFFCFCFC));
  frameworkLink = makeLink("Powered by JUCE", kFrameworkAddress);
  webSiteLink = makeLink("vado-zelt", kWebSiteAddress);
  shopLink = makeLink("Shop", kShopAddress);
  // The casts give the braced list one element type, which the loop needs because labels and links
  // differ. Adding a child does not pass ownership: the unique_ptr members keep it.
  for (juce::Component* child :
       {(juce::Component*)creditsLabel.get(), (juce::Component*)secondCreditsLabel.get(),
        (juce::Component*)versionLabel.get(), (juce::Component*)emptyLabel.get(),
        (juce::Component*)frameworkLink.get(), (juce::Component*)webSiteLink.get(),
        (juce::Component*)shopLink.get()})
    addAndMakeVisible(child);

  // ImageCache can hand back an already decoded picture when the window is opened again soon.
  background = juce::ImageCache::getFromMemory(about_jpg, about_jpgSize);
  logo = juce::ImageCache::getFromMemory(logoVadoZelt_jpg, logoVadoZelt_jpgSize);
  // Has to come after the children are built, because setSize() calls resized(), which
  // dereferences all of them.
  setSize(528, 370);
}

AboutComponent::~AboutComponent() {
  stopTimer();
  // The window can be destroyed while still open, so it leaves the modal state here. The false
  // asks whether it is modal at all, not just whether it is the frontmost modal component.
  if (isCurrentlyModal(false)) exitModalState(0);
}

juce::String AboutComponent::versionText(const juce::String& buildIdentifier) {
  auto build = buildIdentifier;
  // The test matters: without a colon fromFirstOccurrenceOf() would return an empty string.
  // "12:260a" becomes "260a" here and "260" on the next line.
  if (build.containsChar(':')) build = build.fromFirstOccurrenceOf(":", false, false);
  build = build.retainCharacters("0123456789");
  return juce::String("Version  ") + VORTANE_VERSION_STRING + "   (Build " + build + ")";
}

void AboutComponent::show(MyEffect*) {
  versionLabel->setText(versionText(kBuildIdentifier), juce::dontSendNotification);
  for (auto* link : {frameworkLink.get(), webSiteLink.get(), shopLink.get()})
    link->setColour(juce::HyperlinkButton::textColourId, juce::Colours::white);

  setAlwaysOnTop(true);
  setVisible(true);
  centreWithSize(getWidth(), getHeight());
  addToDesktop(juce::ComponentPeer::windowHasDropShadow);
  toFront(false);
  // The window is drawn by the host's own message loop; JUCE 7 here has no nested loops.
  expiryTime = WidgetClock::now() + juce::RelativeTime::milliseconds(10000);
  clickedOutside = false;
  // Returns at once. The last argument leaves deletion to timerCallback() rather than to the end
  // of the modal state.
  enterModalState(true, nullptr, false);
  startTimer(50);
}

// A click on the window's own surface does not close it.
void AboutComponent::mouseDown(const juce::MouseEvent&) {}

void AboutComponent::resized() {
  const int h = getHeight();
  creditsLabel->setBounds(328, 225, 192, 79);
  // This label reaches down to y 366, over the row of links at y 347 to 364. The web site and shop
  // links were added after it, so they lie in front and receive the clicks.
  secondCreditsLabel->setBounds(15, 192, 264, 174);
  versionLabel->setBounds(161, 52, 150, 16);
  emptyLabel->setBounds(160, 67, 240, 16);
  frameworkLink->setBounds(416, h - 23, 106, 17);
  webSiteLink->setBounds(16, h - 23, 96, 17);
  shopLink->setBounds(112, h - 23, 104, 17);
}

void AboutComponent::paint(juce::Graphics& g) {
  g.fillAll(juce::Colours::black);
  // The picture spans x -1 to 529, one pixel past each side of the 528-wide window, and ends at y
  // 300; the strip below stays black. The logo goes there, at x 264 - 23 = 241 and y 370 - 56 =
  // 314.
  g.drawImage(background, -1, 0, 530, 300, 0, 0, background.getWidth(), background.getHeight());
  g.drawImage(logo, juce::roundToInt(getWidth() / 2.0) - 23, getHeight() - 56, 46, 46, 0, 0,
              logo.getWidth(), logo.getHeight());
}

// JUCE calls this when the modal state blocks input meant for another component. Only the flag is
// set; the window goes on the next tick.
void AboutComponent::inputAttemptWhenModal() { clickedOutside = true; }

void AboutComponent::timerCallback() {
  // Nothing may touch a member after the delete. At exactly 10000 ms the window still stands, as
  // the comparison is strict.
  if (WidgetClock::now() > expiryTime || clickedOutside) delete this;
}
