// Expressions: the arithmetic of their operators and the evaluation of a
// constant one (the operand parser compiles them into postfix code).
#include "base/expr.h"

#include <cstdint>

EvalStatus expression_constant(const Expression& expr, int32_t& result) {
    size_t unused = 0;
    return expression_evaluate(expr, [](size_t, int32_t&) { return false; }, result, unused);
}

bool expression_apply(ExprOp op, int32_t left, int32_t right, int32_t& result) {
    const uint32_t a = static_cast<uint32_t>(left), b = static_cast<uint32_t>(right);
    switch (op) {
    case EXPR_MUL: result = static_cast<int32_t>(a * b); return true;
    case EXPR_DIV:
    case EXPR_MOD: {
        if (right == 0) return false;
        // In 64 bits INT32_MIN / -1 does not overflow; the result wraps back.
        const int64_t x = left, y = right;
        result = static_cast<int32_t>(static_cast<uint32_t>(op == EXPR_DIV ? x / y : x % y));
        return true;
    }
    case EXPR_ADD: result = static_cast<int32_t>(a + b); return true;
    case EXPR_SUB: result = static_cast<int32_t>(a - b); return true;
    case EXPR_SHL: result = right < 0 || right >= 32 ? 0 : static_cast<int32_t>(a << right); return true;
    case EXPR_SHR:
        result = right < 0 || right >= 32 ? (left < 0 ? -1 : 0) : left >> right;
        return true;
    case EXPR_LT: result = left < right; return true;
    case EXPR_LE: result = left <= right; return true;
    case EXPR_GT: result = left > right; return true;
    case EXPR_GE: result = left >= right; return true;
    case EXPR_EQ: result = left == right; return true;
    case EXPR_NE: result = left != right; return true;
    case EXPR_AND: result = left & right; return true;
    case EXPR_XOR: result = left ^ right; return true;
    case EXPR_OR: result = left | right; return true;
    case EXPR_LOGICAL_AND: result = left != 0 && right != 0; return true;
    case EXPR_LOGICAL_OR: result = left != 0 || right != 0; return true;
    case EXPR_NUMBER:
    case EXPR_HERE:
    case EXPR_NAME:
    case EXPR_NEG:
    case EXPR_NOT: break;
    }
    return true;
}
