#include "objects/member_table.h"

namespace basil {

void MemberTable::Index() const {
  if (indexed_) return;
  for (auto part : parts_)
    for (const Member& m : part) {
      if (m.stmt) stmt_[m.code] = &m;
      if (m.query) query_[m.code] = &m;
    }
  indexed_ = true;
}

}  // namespace basil
