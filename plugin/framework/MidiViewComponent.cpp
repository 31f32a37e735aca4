/*
 * Draws the binding table and edits it through pop-up menus. A click goes through cellClicked() to
 * menuFor(), and the chosen id comes back later to menuItemChosen(), which writes into the binding
 * record and repaints. Menu ids therefore have to mean the same in both functions, with 0 kept for
 * a dismissed menu. Records are fetched by row at each use, and a row without one shows no text
 * and offers no menu.
 */
#include "MidiViewComponent.h"

#include "MyEffect.h"

namespace {

// Indexed by binding type minus 1, so the order must follow types 1 to 4: type 2 gives "Keyboard".
const char* const controlerNames[] = {"Control Change", "Keyboard", "Pitch Wheel",
                                      "Program Change"};
// Menu id that stands for type 0, since id 0 already means dismissed. It is translated before
// storing, so it never ends up as type 5 in a record.
constexpr int noControlerId = 5;

}  // namespace

MidiViewComponent::MidiViewComponent(MyEffect* effect)
    : processor(effect),
      table(std::make_unique<juce::TableListBox>("midi table", this)),
      rows(effect != nullptr ? effect->getMyNumParameters() : 0) {
  addAndMakeVisible(*table);
  table->setColour(juce::ListBox::outlineColourId, juce::Colours::grey);
  table->setOutlineThickness(1);
  auto& header = table->getHeader();
  const int flags = juce::TableHeaderComponent::defaultFlags;
  header.addColumn("Parameter", parameterColumn, 150, 30, -1, flags);
  header.addColumn("Channel", channelColumn, 60, 30, -1, flags);
  header.addColumn("Controler", controlerColumn, 100, 30, -1, flags);
  // Two columns share the title "Parameter"; code tells them apart by column id.
  header.addColumn("Parameter", numberColumn, 70, 30, -1, flags);
  setSize(418, 600);
}

MidiViewComponent::~MidiViewComponent() = default;

void MidiViewComponent::resized() { table->setBounds(getLocalBounds().reduced(8)); }

void MidiViewComponent::paintRowBackground(juce::Graphics& g, int, int, int, bool selected) {
  if (selected) g.fillAll(juce::Colours::lightgrey);
}

juce::String MidiViewComponent::cellText(int row, int column) {
  const MidiBinding* binding = processor != nullptr ? processor->getMidiBinding(row) : nullptr;
  if (binding == nullptr) return {};
  // Read once, because the worker thread may change the type meanwhile and the range test and the
  // array index below must see the same value.
  const int type = binding->type.load();
  switch (column) {
    case parameterColumn:
      return processor->getIndexedParameterName(row);
    case channelColumn:
      return type != 0 ? juce::String(binding->channel.load()) : "-";
    case controlerColumn:
      return type >= 1 && type <= 4 ? controlerNames[type - 1] : "-";
    case numberColumn:
      if (type == 1) return juce::String(binding->number.load());
      if (type == 2) return juce::String(binding->key.load());
      return "-";
    default:
      return {};
  }
}

void MidiViewComponent::paintCell(juce::Graphics& g, int row, int column, int width, int height,
                                  bool) {
  const juce::String text = cellText(row, column);
  if (text.isEmpty()) return;
  g.setColour(juce::Colours::black);
  g.setFont(juce::Font(static_cast<float>(height) * 0.7f));
  g.drawText(text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::PopupMenu MidiViewComponent::menuFor(int row, int column, int& visibleItem) {
  juce::PopupMenu menu;
  // Set before the early return, so the caller never reads a stale item.
  visibleItem = 0;
  const MidiBinding* binding = processor != nullptr ? processor->getMidiBinding(row) : nullptr;
  if (binding == nullptr) return menu;
  const int type = binding->type.load();
  if (column == channelColumn) {
    for (int channel = 1; channel <= 16; ++channel)
      menu.addItem(channel, juce::String(channel), true,
                   type != 0 && binding->channel.load() == channel);
    if (type != 0) visibleItem = binding->channel.load();
  } else if (column == controlerColumn) {
    // Type 0 is ticked here; types 5 and 6 tick nothing in this menu.
    menu.addItem(noControlerId, "No Controler", true, type == 0);
    for (int kind = 1; kind <= 4; ++kind)
      menu.addItem(kind, controlerNames[kind - 1], true, type == kind);
  } else if (column == numberColumn && (type == 1 || type == 2)) {
    // Controllers keep their value in number and keyboard bindings in key; the other types have no
    // value to choose and get an empty menu.
    const int current = type == 1 ? binding->number.load() : binding->key.load();
    for (int number = 0; number <= 127; ++number)
      menu.addItem(number + 1, juce::String(number), true, number == current);
    // Ids are the value plus 1, so that value 0 does not look like a dismissal: note 60 has id 61,
    // and 127 has id 128.
    visibleItem = current + 1;
  }
  return menu;
}

void MidiViewComponent::menuItemChosen(int row, int column, int menuId) {
  MidiBinding* binding = processor != nullptr ? processor->getMidiBinding(row) : nullptr;
  if (binding == nullptr || menuId <= 0) return;
  if (column == channelColumn && menuId <= 16) {
    binding->channel = menuId;
  } else if (column == controlerColumn && menuId <= noControlerId) {
    // Only the type changes. Channel, number and key stay, so they show again if the user returns
    // to the earlier kind.
    binding->type = menuId == noControlerId ? 0 : menuId;
  } else if (column == numberColumn && menuId <= 128) {
    // The type is read again because it may have changed while the menu was open; the choice goes
    // to the field that belongs to the type held now.
    const int type = binding->type.load();
    if (type == 1)
      binding->number = menuId - 1;
    else if (type == 2)
      binding->key = menuId - 1;
    else
      return;
  } else {
    // Reached for the name column and for ids beyond the column's range; nothing was stored, so
    // there is no repaint.
    return;
  }
  table->repaint();
}

void MidiViewComponent::cellClicked(int row, int column, const juce::MouseEvent&) {
  int visibleItem = 0;
  juce::PopupMenu menu = menuFor(row, column, visibleItem);
  if (menu.getNumItems() == 0) return;
  menu.setLookAndFeel(&menuLookAndFeel);
  auto options = juce::PopupMenu::Options().withTargetComponent(this);
  if (visibleItem > 0) options = options.withItemThatMustBeVisible(visibleItem);
  // The menu answers asynchronously, and the table may have been closed by then.
  const juce::Component::SafePointer<MidiViewComponent> alive(this);
  menu.showMenuAsync(options, [alive, row, column](int chosen) {
    if (alive != nullptr) alive->menuItemChosen(row, column, chosen);
  });
}
