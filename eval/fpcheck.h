// The floating-point errors that arithmetic reports: invalid operation,
// division by zero and overflow. Underflow and inexact results are fine.
#pragma once

namespace basil {

// Called with a result that is not finite: fails with the matching error
// unless an operand was already infinite or NaN (then the result stands).
double FloatResult(double result, double a, double b);

}  // namespace basil
