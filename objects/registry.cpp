#include "objects/registry.h"

#include "engine/convert.h"

namespace basil {

void CreateScalarObjects(Runtime&, int, int) {}
void DeclareObjectArray(Runtime&, int, int, const Bounds&) {}
void ResizeObjectArray(Runtime&, int, int, const Bounds&) {}

int32_t ResolveObjectElement(Runtime& rt, int code, int number) {
  const Descriptor* d = nullptr;
  if (code == kVariant) d = &rt.VariantArray(number);
  else if (code == kRefRecord) d = &rt.RecordArray(number);
  else Fail("Object array %d of class %d was never declared", number, code);
  return TruncInt32(FloatElement(rt, *d));
}

void MemberStatement(Runtime&, int, int32_t, int) {}
void MemberQuery(Runtime&, int, int32_t, int, EvalStack&) {}

}  // namespace basil
