/*
 * Builds each table's rows once, on first use, by joining its stored data and function arrays on
 * the heap. It then adds per-part spans and the by-code index that Statement and QueryOf read.
 */
#include "objects/member_table.h"

namespace basil {

const MemberTable::Rows& MemberTable::Build() const {
  auto* built = new Rows;
  size_t total = 0;
  for (size_t p = 0; p < count_; ++p) total += parts_[p]->count;
  built->rows.reserve(total);  // the spans below point into it
  for (size_t p = 0; p < count_; ++p) {
    const StoredRows& part = *parts_[p];
    const size_t first = built->rows.size();
    for (size_t i = 0; i < part.count; ++i) {
      const MemberData& d = part.data[i];
      const MemberRefs& r = part.refs[i];
      // An empty stored name becomes nullptr, which the name lookup skips.
      built->rows.push_back(Member{d.code, d.name[0] ? d.name : nullptr, r.stmt, d.stmtOps, r.query, d.queryOps, d.arg});
    }
    built->parts[p] = std::span<const Member>(built->rows.data() + first, part.count);
  }
  for (const Member& m : built->rows) {
    // Should two rows share a code, the later one is the one indexed.
    if (m.stmt) built->stmt[m.code] = &m;
    if (m.query) built->query[m.code] = &m;
  }
  built_ = built;
  return *built;
}

}  // namespace basil
