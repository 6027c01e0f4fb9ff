// The functions and operators that an `Expression` can call.
#pragma once

#include "base/expression.h"

namespace talvo {

struct ExpressionFunction {
    int fewestArguments;
    int mostArguments;
    Expression::Function apply;
};

/// Null when there is none of that name or sign.
const ExpressionFunction* findExpressionFunction(const QString& name);

}  // namespace talvo
