// The operand parser: classifies the operand at the scan position into one of
// the CPU12 addressing forms of an Operand record, or reports why it cannot.
#pragma once

#include "Operand.h"
#include "Parser.h"

bool parse_operand(Parser* parser, Operand& op);
