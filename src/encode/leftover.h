// The message for what is left on a line after a complete statement, in words
// that fit what was left: a number that ran into letters, an expression the
// reader stopped in, a comma without an operand, an operand of an instruction
// that takes none, or text after the statement.
#pragma once

struct MnemonicEntry;
struct Parser;

// Reports what is left at the scan position (entry: the instruction, or null
// after a directive). Only the error path calls it.
void report_leftover(Parser* parser, const MnemonicEntry* entry);
