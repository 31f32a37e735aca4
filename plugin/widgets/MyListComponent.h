#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's base for a one-column list: it owns a JUCE list box, is its model, paints every row
// in the house style (black, grey for its own selectedRow, bold house font 11.5, text
// 0xFFFFD69C or half transparent for a disabled row) and lets a row be dragged onto another row
// of the same list. A drop sends the action message "Drag <target row>", or "Copy <target row>"
// with shift held; the dragged row is selectedRow.
//
// Subclasses supply the texts and react to clicks through the four virtual operations.
//
// Thread: message thread.
class MyListComponent : public juce::Component,
                        public juce::ListBoxModel,
                        public juce::DragAndDropContainer,
                        public juce::DragAndDropTarget,
                        public juce::ActionBroadcaster {
 public:
  explicit MyListComponent(const juce::String& name);
  ~MyListComponent() override;

  virtual juce::String getStringToPaint(int row);
  virtual bool isRowEnabled(int row);
  virtual void setItemClicked(int row);
  virtual void setItemDoubleClicked(int row);

  juce::ListBox& getListBox() { return listBox; }

  int numRows = 32;
  int selectedRow = -1;
  juce::Justification textJustification = juce::Justification::centred;

  void paint(juce::Graphics&) override;
  void resized() override;
  int getNumRows() override;
  void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
  void listBoxItemClicked(int row, const juce::MouseEvent&) override;
  void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
  void selectedRowsChanged(int lastRowSelected) override;
  juce::var getDragSourceDescription(const juce::SparseSet<int>& rowsToDescribe) override;
  bool isInterestedInDragSource(const SourceDetails&) override;
  void itemDropped(const SourceDetails&) override;

 private:
  class myLookAndFeelForList : public juce::LookAndFeel_V3 {
   public:
    int getDefaultScrollbarWidth() override { return 10; }
  };

  juce::ListBox listBox;
  myLookAndFeelForList listLookAndFeel;
};
