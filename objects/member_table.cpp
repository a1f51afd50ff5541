#include "objects/member_table.h"

namespace basil {

const MemberTable::ByCode& MemberTable::Build() const {
  auto* index = new ByCode;
  for (std::span<const Member> part : Parts())
    for (const Member& m : part) {
      if (m.stmt) index->stmt[m.code] = &m;
      if (m.query) index->query[m.code] = &m;
    }
  index_ = index;
  return *index;
}

}  // namespace basil
