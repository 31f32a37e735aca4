/*
 * Creates the shared typeface for the first user, drops it after the last, and builds fonts from
 * it. The registration below ties the count to the processors' lifetimes; font requests do not
 * change the count.
 */
#include "MyArialFont.h"

#include "ProcessorScopedResources.h"

MyArialFont MyArialFont::sShared;

namespace {
// Every processor counts itself as a user of the shared typeface, from its construction to its
// destruction.
const bool countedByProcessors = ProcessorScopedResources::add(
    [] { MyArialFont::sShared.initFont(); }, [] { MyArialFont::sShared.releaseFont(); });
}  // namespace

int MyArialFont::initCount = 0;

juce::String MyArialFont::familyName() {
  // Looked up once per process, so a font installed later is not noticed.
  static const juce::String family = [] {
    const auto installed = juce::Font::findAllTypefaceNames();
    for (const char* preferred : {"Liberation Sans", "DejaVu Sans"})
      if (installed.contains(preferred)) return juce::String(preferred);
    return juce::Font::getDefaultSansSerifFontName();
  }();
  return family;
}

void MyArialFont::initFont() {
  const std::lock_guard<std::mutex> lock(mutex);
  if (initCount++ == 0) {
    auto created = std::make_unique<MyTypeFace>();
    created->typeface =
        juce::Typeface::createSystemTypefaceFor(juce::Font(familyName(), 12.0f, juce::Font::plain));
    holder = std::move(created);
  }
}

void MyArialFont::releaseFont() {
  const std::lock_guard<std::mutex> lock(mutex);
  // A surplus release stops here; going to -1 would make the next initFont() skip creating the
  // typeface.
  if (initCount == 0) return;
  if (--initCount == 0) holder.reset();
}

bool MyArialFont::hasSharedTypeface() {
  const std::lock_guard<std::mutex> lock(mutex);
  return holder != nullptr;
}

juce::Font MyArialFont::getArialFont(float height, bool bold, bool) {
  juce::Typeface::Ptr shared;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    // Copying the reference under the lock keeps the typeface alive for this font even if another
    // thread releases the last user right afterwards.
    if (holder != nullptr) shared = holder->typeface;
  }
  juce::Font font =
      shared != nullptr ? juce::Font(shared) : juce::Font(familyName(), height, juce::Font::plain);
  if (bold) font.setBold(true);
  // Needed for the shared case, where the font was built from a typeface without a height.
  font.setHeight(height);
  return font;
}
