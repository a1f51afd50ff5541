/*
 * Turns a non-finite arithmetic result into an error unless an operand was already infinite or
 * NaN.
 */
#include "eval/fpcheck.h"

#include <cmath>

#include "engine/error.h"

namespace basil {

double FloatResult(double result, double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return result;
  if (std::isnan(result)) Fail("Invalid floating point operation");
  Fail("Floating point overflow");
}

}  // namespace basil
