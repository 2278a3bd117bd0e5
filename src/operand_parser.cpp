#include "operand_parser.h"

bool parse_operand(Parser* parser, Operand& op) {
    op.kind = OPND_NONE;
    op.expr.clear();

    if (eat_char(parser, '#')) {
        if (eat_number(parser, op.value)) {
            op.kind = OPND_IMM;
            return true;
        }
        if (eat_symbol_expr(parser, op.expr)) {
            op.kind = OPND_IMM;
            return true;
        }
        parser_error(parser, "Expected integer or symbol");
        return false;
    }

    if (eat_char(parser, ',')) {
        if (eat_xysp(parser, op.reg)) {
            op.value = 0;
            op.kind = OPND_IDX;
            return true;
        }
        parser_error(parser, "Expected register {X,Y,SP,PC}");
        return false;
    }

    if (eat_abd(parser, op.reg)) {
        if (!eat_char(parser, ',')) {
            parser_error(parser, "Illegal register");
            return false;
        }
        if (!eat_xysp(parser, op.reg2)) {
            parser_error(parser, "Unexpected input");
            return false;
        }
        op.kind = OPND_ACCIDX;
        return true;
    }

    if (eat_number(parser, op.value)) {
        size_t after_number = parser->ptr;
        if (!eat_char(parser, ',')) {
            op.kind = OPND_ADDR;
            return true;
        }
        if (eat_char(parser, '+')) {
            if (!eat_xysp(parser, op.reg)) {
                parser_error(parser, "Expected register {X,Y,SP,PC}");
                return false;
            }
            op.kind = OPND_PREINC;
            return true;
        }
        if (eat_char(parser, '-')) {
            if (!eat_xysp(parser, op.reg)) {
                parser_error(parser, "Expected register {X,Y,SP,PC}");
                return false;
            }
            op.kind = OPND_PREDEC;
            return true;
        }
        if (eat_xysp(parser, op.reg)) {
            if (eat_char(parser, '+')) op.kind = OPND_POSTINC;
            else if (eat_char(parser, '-')) op.kind = OPND_POSTDEC;
            else op.kind = OPND_IDX;
            return true;
        }
        parser->ptr = after_number;
        op.kind = OPND_ADDR;
        return true;
    }

    if (eat_symbol_expr(parser, op.expr)) {
        op.kind = OPND_ADDR;
        return true;
    }

    if (eat_char(parser, '[')) {
        if (eat_char(parser, 'd')) {
            op.reg = REG_D;
            if (eat_char(parser, ',') && eat_xysp(parser, op.reg2) && eat_char(parser, ']')) {
                op.kind = OPND_IND_D;
                return true;
            }
            parser_error(parser, "Unexpected input");
            return false;
        }
        if (eat_number(parser, op.value) && eat_char(parser, ',') && eat_xysp(parser, op.reg) &&
            eat_char(parser, ']')) {
            op.kind = OPND_IND16;
            return true;
        }
        parser_error(parser, "Unexpected input");
        return false;
    }

    parser_error(parser, "Unexpected input");
    return false;
}

