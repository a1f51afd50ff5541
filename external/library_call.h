// The library-call executor: reads one call's operands at the read position
// (starting with the library name), calls the function and stores the
// arguments into the next frame for a copy-back block.
#pragma once
#include "engine/runtime.h"

namespace basil {

// The statement form has no result-kind byte, checks the library before it
// reads the function name and discards the result; the expression form
// leaves the result in `number` or `text` (0 and "" when nothing was called).
enum class CallForm { kStatement, kExpression };
void RunLibraryCall(Runtime& rt, CallForm form, double& number, Str& text);

// The library-call statements (sub-opcodes 19 and 20), and the expression
// token 17 with the library-handle (108) and callback-address (106)
// functions.
void RegisterLibraryStatements();
void RegisterLibraryTokens();

}  // namespace basil
