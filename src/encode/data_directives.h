// The data directives: fcb (db, dc.b), fdb (dw, dc.w), dc.l and fcc. Every
// item of a list is read before any is emitted, so a list with an item that
// cannot be read, or with text after it, emits nothing; a value that does not
// fit its byte or word keeps its low bits, with a warning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Parser;

enum class DataSize { BYTE = 1, WORD = 2, LONG = 4 };

// An item of a data directive, read before any is emitted.
// Small, since most lines are lists of numbers.
struct DataItem {
    enum Kind : uint8_t { TEXT, NUMBER, SYMBOL, EXPRESSION } kind;
    // NUMBER: the value; EXPRESSION: the kept expression; TEXT and SYMBOL:
    // where the line holds the text, and its length.
    uint32_t at;
    uint32_t length;
};

// What the data directives keep from line to line, so that a list reuses
// the storage of the one before.
struct DataScratch {
    std::vector<DataItem> items;
    std::string text;
};

// fcb, fdb and dc.l items from the scan position: numbers, strings (bytes
// only), symbol expressions and expressions. False after reporting. emit
// false: only read (the list is then not emitted).
bool assemble_data(Parser* parser, DataScratch& scratch, DataSize size, bool emit = true);
// fcc: one text between two equal delimiters. False after reporting; emit
// false: only read.
bool assemble_fcc(Parser* parser, bool emit = true);
