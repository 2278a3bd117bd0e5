// Placeholder until the scanner lands.
#include "Parser.h"

#include "Program.h"
#include "driver.h"
#include "source.h"

std::unique_ptr<Parser> parser_new(Program* program) {
    auto parser = std::make_unique<Parser>();
    parser->program = program;
    return parser;
}

bool assemble_source(Parser* parser, Source* source) {
    while (source_read_line(source, parser->buf, parser->line_no, parser->file)) {
    }
    return true;
}
