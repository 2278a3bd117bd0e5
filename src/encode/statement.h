// The statement loop: reads the lines of a source, cuts comments, defines
// labels, handles the directives (equ, org, rmb, fcb, fdb, end), reads the
// operands each instruction class needs and hands them to its encoder.
#pragma once

struct Parser;
struct Source;

// Assembles every line the source hands out, until its end or an "end" line.
void assemble_source(Parser* parser, Source* source);
