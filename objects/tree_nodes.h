// A tree view's nodes, apart from any window. Nodes are kept in display
// order with their levels (a node's children follow it, one level
// deeper), so a node's absolute index, the number programs and events use,
// is its position in the list: the tab-indented text form of the file
// members is this list written out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/str.h"

namespace basil {

struct TreeNode {
  Str text;
  int32_t level = 0;
  int32_t imageIndex = 0, stateIndex = -1, selectedIndex = 0;
  bool hasChildren = false;  // shows the expand button
  bool expanded = false;
  uint32_t id = 0;           // a number of its own for the node's item handle
};

class TreeNodes {
 public:
  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }
  bool Valid(int32_t i) const { return i >= 0 && i < Count(); }
  TreeNode& operator[](int32_t i) { return nodes_[static_cast<size_t>(i)]; }
  const TreeNode& operator[](int32_t i) const { return nodes_[static_cast<size_t>(i)]; }

  // One past the node's last descendant.
  int32_t SubtreeEnd(int32_t i) const;
  // The parent's index, -1 for a top-level node.
  int32_t Parent(int32_t i) const;
  int32_t ChildCount(int32_t i) const;
  // The node's position among its parent's children (or the top level).
  int32_t SiblingPosition(int32_t i) const;
  // Shown when every ancestor is expanded.
  bool Shown(int32_t i) const;

  // Where a new node goes, and the node made there; `sorted` puts it among
  // its siblings in the order of sorted lists instead of last. Returns its
  // index.
  int32_t AddTop(Str text, bool sorted);
  int32_t AddChild(int32_t parent, Str text, bool sorted);
  // A new node before node `at`, at its level.
  int32_t InsertBefore(int32_t at, Str text);
  // Removes the node and its descendants; returns how many went.
  int32_t Delete(int32_t at);
  void Clear() { nodes_.clear(); }
  // Every level in the order of sorted lists (siblings keep their
  // subtrees; equal texts keep their order).
  void Sort();

  // The text form: one line a node, as many tabs as its level, then its
  // text, each line ended by CR LF.
  std::string Save() const;
  // Reads the text form (tabs or spaces before the text count one level
  // each; empty lines are skipped). A line more than one level below the
  // line before is an error, given as the line's level and text.
  struct LoadError {
    int32_t level;
    std::string text;
  };
  static bool Load(std::string_view text, TreeNodes& out, LoadError* error);

 private:
  int32_t Place(int32_t first, int32_t end, int32_t level, Str text, bool sorted);
  void SortSiblings(int32_t first, int32_t end);
  TreeNode Make(Str text, int32_t level);

  std::vector<TreeNode> nodes_;
  uint32_t nextId_ = 1;
};

}  // namespace basil
