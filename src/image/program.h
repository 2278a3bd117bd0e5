// The program image: 64 KiB of bytes with their used flags, the location counter,
// the per-address source map and its file list; label definition and reference
// recording at the location counter; resolution, S-record output.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/text.h"

struct SymTab;
struct OutputTarget;

enum SourceKind : uint8_t { SRC_NONE = 0, SRC_CODE = 99, SRC_DATA = 100 };

struct SourceInfo {
    uint16_t line = 0;
    uint8_t filenum = 0;
    uint8_t kind = 0;
};

struct FileToken {
    std::string name;
    int32_t filenum = 0;
    int32_t token = 0;
};

// The three 64 KiB arrays of an image, zero when created.
struct ProgramPlanes {
    std::array<uint8_t, 65536> image;
    std::array<uint8_t, 65536> used;
    std::array<SourceInfo, 65536> source_info;
};
struct FreePlanes {
    void operator()(ProgramPlanes* planes) const;
};

struct Program {
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    SymTab* symtab = nullptr;
    Diagnostics* diag = nullptr;  // the table's
    // Taken zeroed from the system rather than cleared here: fresh pages are
    // zero already, and a page no address of the program falls in is never
    // touched.
    std::unique_ptr<ProgramPlanes, FreePlanes> planes;
    std::array<uint8_t, 65536>& image;
    std::array<uint8_t, 65536>& used;
    std::array<SourceInfo, 65536>& source_info;
    // A bit for each 1 KiB of addresses where a byte may be used: the output
    // reads only those, and never touches the pages of the others. The block
    // of the location counter is marked whenever the counter enters it.
    static constexpr unsigned USED_BLOCK_SHIFT = 10;
    uint64_t used_blocks = 1;
    std::vector<FileToken> files;  // oldest first; the visible order is the reverse
    uint16_t pc = 0;
    int32_t last_filenum = 0;  // the file number handed out last
    // The entry of files that program_note_source used last (none while past the end).
    size_t recent_entry = 0;
    // The times the location counter passed $FFFF (to $0000) since the
    // statement noted last, whose line and file entry these are: judged at
    // the next statement, org or the end (see program_judge_wrap).
    uint32_t wraps = 0;
    int32_t noted_line = 0;
    size_t noted_entry = 0;
};

std::unique_ptr<Program> program_new(SymTab* symtab);
void program_reset(Program* image);
// The small calls every statement makes are inline.
inline uint16_t program_pc(const Program* image) { return image->pc; }
void program_set_pc(Program* image, uint32_t address);
void program_advance_pc(Program* image, int32_t count);
// Marks the block of that address as one that may hold used bytes.
inline void program_mark_block(Program* image, uint16_t address) {
    image->used_blocks |= uint64_t{1} << (address >> Program::USED_BLOCK_SHIFT);
}
// False when no byte of the block of that address is used.
inline bool program_block_marked(const Program* image, uint32_t address) {
    return image->used_blocks >> ((address & 0xFFFF) >> Program::USED_BLOCK_SHIFT) & 1;
}
inline void program_emit_byte(Program* image, int32_t byte) {
    image->used[image->pc] = 1;
    image->image[image->pc] = static_cast<uint8_t>(byte);
    image->pc = static_cast<uint16_t>(image->pc + 1);
    if ((image->pc & ((1u << Program::USED_BLOCK_SHIFT) - 1)) == 0) [[unlikely]] {
        program_mark_block(image, image->pc);
        image->wraps += image->pc == 0;
    }
}
// After the counter passed $FFFF: the warning that it wrapped, at the
// statement whose bytes (or reserved space) crossed the top, or else at the
// next statement (`next_line` of the recent file entry; 0: none, at an org or
// the end), which starts at $0000. A statement that ends exactly at the top
// (the reset vector at $FFFE) is no wrap.
void program_judge_wrap(Program* image, int32_t next_line);
void program_emit_word(Program* image, int32_t value);
void program_emit_string(Program* image, const std::string& text);
void program_define_label(Program* image, const std::string& name, int32_t line, const std::string& file);
void program_reference_byte(Program* image, const std::string& name, int32_t line, const std::string& file);
void program_reference_word(Program* image, const std::string& name, int32_t line, const std::string& file);
// Makes the entry of that file name the recent one, adding it when new.
void program_note_file(Program* image, const std::string& file);
// Records the source line, file and kind of the byte at the location counter.
[[gnu::always_inline]] inline void program_note_source(Program* image, int32_t line, const std::string& file, uint8_t kind) {
    if (image->recent_entry >= image->files.size() ||
        !same_bytes(image->files[image->recent_entry].name, file))
        program_note_file(image, file);
    if (image->wraps != 0) [[unlikely]] program_judge_wrap(image, line);
    image->noted_line = line;
    image->noted_entry = image->recent_entry;
    SourceInfo& info = image->source_info[image->pc];
    info.line = static_cast<uint16_t>(line);
    info.filenum = static_cast<uint8_t>(image->files[image->recent_entry].filenum);
    info.kind = kind;
}
void program_patch_byte(Program* image, uint32_t address, int32_t byte);
uint8_t program_byte_at(const Program* image, uint32_t address);

// The queries of the source map and the file tokens below serve the tests and
// tools that map addresses back to statements; the assembler itself only
// records the map.
void program_set_file_token(Program* image, const std::string& name, int32_t token);
int32_t program_get_file_token(Program* image, const std::string& name);
int32_t program_addr_to_filetoken(Program* image, uint32_t address);
int32_t program_line_to_addr(const Program* image, int32_t line, uint32_t start);
int32_t program_addr_to_line(const Program* image, uint32_t address);
int32_t program_addr_to_kind(const Program* image, uint32_t address);

void program_resolve(Program* image);
// Writes the S-record text of the image (used by program_write_s19 and tests).
std::string program_s19_text(const Program* image);
// Returns false when the file could not be created or written (already reported).
// target (may be null: a plain file) says where outputs go and what they must
// not overwrite.
bool program_write_s19(Program* image, const std::string& first_name, OutputTarget* target = nullptr);

// The name of an output: the first source's name (its first 90 characters) with
// the extension after its last '.' replaced by `extension`.
std::string output_file_name(const std::string& first_name, const std::string& extension);
