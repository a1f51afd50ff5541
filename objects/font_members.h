// The font members: codes 0-13 of font objects (class 34), and the same
// members as codes 200-213 on every class with a font, acting on the
// object's own font.
#pragma once
#include <span>

#include "objects/member_table.h"

namespace basil {

extern const StoredRows kFontMembersOnObjects;  // 200-213

}  // namespace basil
