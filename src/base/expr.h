// Expressions of the source language as postfix code over 32-bit signed
// values: numbers, names (labels, looked up when evaluated) and the operators
// of C with its precedence. Evaluation wraps on overflow and defines every
// shift; division or remainder by zero is reported to the caller. A leaf: it
// includes nothing of ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ExprOp : uint8_t {
    EXPR_NUMBER,  // pushes value
    EXPR_NAME,    // pushes the value of names[value]
    EXPR_NEG,
    EXPR_NOT,
    EXPR_MUL,
    EXPR_DIV,
    EXPR_MOD,
    EXPR_ADD,
    EXPR_SUB,
    EXPR_SHL,
    EXPR_SHR,
    EXPR_LT,
    EXPR_LE,
    EXPR_GT,
    EXPR_GE,
    EXPR_EQ,
    EXPR_NE,
    EXPR_AND,
    EXPR_XOR,
    EXPR_OR,
    EXPR_LOGICAL_AND,  // 1 when both are not 0 (both are evaluated)
    EXPR_LOGICAL_OR,   // 1 when either is not 0 (both are evaluated)
    EXPR_HERE,         // pushes value, the location counter where '*' was read
};

struct ExprStep {
    ExprOp op;
    int32_t value;
};

struct Expression {
    std::vector<ExprStep> code;      // postfix
    std::vector<std::string> names;  // in order of first appearance
};

enum class EvalStatus { OK, UNDEFINED, DIVISION_BY_ZERO, CIRCULAR, TOO_DEEP };

// Evaluates with value_of(index, out) giving the value of names[index] (false
// when it has none); on UNDEFINED, undefined is the index of the first name
// without a value.
template <typename ValueOf>
EvalStatus expression_evaluate(const Expression& expr, ValueOf&& value_of, int32_t& result, size_t& undefined);

// An expression without names.
EvalStatus expression_constant(const Expression& expr, int32_t& result);

// The binary operation as the language defines it; false for a division or
// remainder by zero.
bool expression_apply(ExprOp op, int32_t left, int32_t right, int32_t& result);

template <typename ValueOf>
EvalStatus expression_evaluate(const Expression& expr, ValueOf&& value_of, int32_t& result, size_t& undefined) {
    std::vector<int32_t> stack;
    stack.reserve(expr.code.size());
    for (const ExprStep& step : expr.code) {
        switch (step.op) {
        case EXPR_NUMBER:
        case EXPR_HERE: stack.push_back(step.value); break;
        case EXPR_NAME: {
            int32_t value = 0;
            if (!value_of(static_cast<size_t>(step.value), value)) {
                undefined = static_cast<size_t>(step.value);
                return EvalStatus::UNDEFINED;
            }
            stack.push_back(value);
            break;
        }
        case EXPR_NEG: stack.back() = static_cast<int32_t>(0u - static_cast<uint32_t>(stack.back())); break;
        case EXPR_NOT: stack.back() = ~stack.back(); break;
        default: {
            const int32_t right = stack.back();
            stack.pop_back();
            if (!expression_apply(step.op, stack.back(), right, stack.back())) return EvalStatus::DIVISION_BY_ZERO;
        }
        }
    }
    result = stack.empty() ? 0 : stack.back();
    return EvalStatus::OK;
}
