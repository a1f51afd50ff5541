#include "objects/tree_nodes.h"

#include <algorithm>

#include "objects/item_lists.h"

namespace basil {

int32_t TreeNodes::SubtreeEnd(int32_t i) const {
  if (!Valid(i)) return i + 1;
  int32_t end = i + 1;
  while (end < Count() && nodes_[static_cast<size_t>(end)].level > nodes_[static_cast<size_t>(i)].level) ++end;
  return end;
}

int32_t TreeNodes::Parent(int32_t i) const {
  if (!Valid(i)) return -1;
  const int32_t level = (*this)[i].level;
  for (int32_t p = i - 1; p >= 0; --p)
    if ((*this)[p].level < level) return p;
  return -1;
}

int32_t TreeNodes::ChildCount(int32_t i) const {
  int32_t n = 0;
  for (int32_t c = i + 1, end = SubtreeEnd(i); c < end; c = SubtreeEnd(c)) ++n;
  return n;
}

int32_t TreeNodes::SiblingPosition(int32_t i) const {
  const int32_t parent = Parent(i);
  int32_t n = 0;
  for (int32_t c = parent + 1; c < i; c = SubtreeEnd(c)) ++n;
  return n;
}

bool TreeNodes::Shown(int32_t i) const {
  for (int32_t p = Parent(i); p >= 0; p = Parent(p))
    if (!(*this)[p].expanded) return false;
  return true;
}

TreeNode TreeNodes::Make(Str text, int32_t level) {
  TreeNode n;
  n.text = std::move(text);
  n.level = level;
  n.id = nextId_++;
  return n;
}

// The children of one parent lie from `first` to `end`; a new last child,
// or, sorted, one after the siblings that sort before it or equal it.
int32_t TreeNodes::Place(int32_t first, int32_t end, int32_t level, Str text, bool sorted) {
  int32_t at = end;
  if (sorted)
    for (int32_t c = first; c < end; c = SubtreeEnd(c))
      if (TextBefore(text.view(), (*this)[c].text.view())) {
        at = c;
        break;
      }
  nodes_.insert(nodes_.begin() + at, Make(std::move(text), level));
  return at;
}

int32_t TreeNodes::AddTop(Str text, bool sorted) { return Place(0, Count(), 0, std::move(text), sorted); }

int32_t TreeNodes::AddChild(int32_t parent, Str text, bool sorted) {
  const int32_t at = Place(parent + 1, SubtreeEnd(parent), (*this)[parent].level + 1, std::move(text), sorted);
  (*this)[parent].hasChildren = true;
  return at;
}

int32_t TreeNodes::InsertBefore(int32_t at, Str text) {
  nodes_.insert(nodes_.begin() + at, Make(std::move(text), (*this)[at].level));
  return at;
}

int32_t TreeNodes::Delete(int32_t at) {
  const int32_t parent = Parent(at);
  const int32_t end = SubtreeEnd(at);
  nodes_.erase(nodes_.begin() + at, nodes_.begin() + end);
  // A parent without children left shows no expand button.
  if (parent >= 0 && ChildCount(parent) == 0) (*this)[parent].hasChildren = false;
  return end - at;
}

// Sorts the siblings from `first` to `end` by moving whole subtrees.
void TreeNodes::SortSiblings(int32_t first, int32_t end) {
  std::vector<std::vector<TreeNode>> blocks;
  for (int32_t c = first; c < end; c = SubtreeEnd(c))
    blocks.emplace_back(nodes_.begin() + c, nodes_.begin() + SubtreeEnd(c));
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const auto& a, const auto& b) { return TextBefore(a[0].text.view(), b[0].text.view()); });
  int32_t at = first;
  for (auto& block : blocks)
    for (TreeNode& n : block) nodes_[static_cast<size_t>(at++)] = std::move(n);
}

// The top level first, then each node's children in display order: a
// sort moves subtrees only inside the parent's, so every node's children
// are sorted once, however deep the tree.
void TreeNodes::Sort() {
  SortSiblings(0, Count());
  for (int32_t i = 0; i < Count(); ++i) SortSiblings(i + 1, SubtreeEnd(i));
}

std::string TreeNodes::Save() const {
  std::string out;
  for (const TreeNode& n : nodes_) {
    out.append(static_cast<size_t>(n.level), '\t');
    out.append(n.text.view());
    out += "\r\n";
  }
  return out;
}

bool TreeNodes::Load(std::string_view text, TreeNodes& out, LoadError* error) {
  std::vector<TreeNode> nodes;
  int32_t previous = -1;
  for (Str& line : SplitLines(text)) {
    const std::string_view l = line.view();
    const size_t indent = l.find_first_not_of(" \t");
    if (indent == std::string_view::npos) continue;
    const auto level = static_cast<int32_t>(indent);
    if (level > previous + 1) {
      if (error) *error = LoadError{level, std::string(l.substr(indent))};
      return false;
    }
    nodes.push_back(out.Make(Str(l.substr(indent)), level));
    previous = level;
  }
  // Every node with children shows its expand button.
  for (size_t i = 0; i + 1 < nodes.size(); ++i)
    if (nodes[i + 1].level > nodes[i].level) nodes[i].hasChildren = true;
  out.nodes_ = std::move(nodes);
  return true;
}

}  // namespace basil
