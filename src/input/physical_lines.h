// The reader of physical lines: a file read in large blocks, or a supplied
// text, cut into lines where they were read. It owns the line ends ("\n",
// "\r\n", "\r" alone), lines that two blocks share (put together in a buffer
// of the caller's), the pieces of PHYSICAL_LINE_MAX characters an overlong
// line is read in, binary data (a run of NUL bytes ends the input, with one
// report), the DOS end-of-file byte, the look-ahead for carriage returns and
// '*' that lets most lines skip their repair, the text a kept input appends,
// and the wait before a read of a pipe or a terminal. It knows nothing of
// substitution or directives: the preprocessor (input/source.h) reads through it.
// The per-line path is inline here, called where the preprocessor reads.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Diagnostics;

inline constexpr size_t PHYSICAL_LINE_MAX = 999;  // longer lines are read in pieces of this size
// A line read in place can be read on for this many characters after its
// end (substitution scans that far ahead without bounds checks).
inline constexpr size_t PHYSICAL_LINE_SLACK = 16;
// The leading blanks of a line read, when the reader did not find their end.
inline constexpr size_t PHYSICAL_LEAD_UNKNOWN = SIZE_MAX;
// Ends a file written by some DOS editors: dropped where it ends the input.
inline constexpr char DOS_END_OF_FILE = '\x1a';

// The reading state of one input: a stream read in blocks (file mode) or a
// supplied text (supplied-text mode).
struct PhysicalInput {
    std::FILE* stream = nullptr;
    const std::string* text = nullptr;  // supplied-text mode: the whole text, lines cut from it in place
    size_t text_pos = 0;                // supplied-text mode: next character
    // File mode: the stream is read in large blocks, lines are cut from them
    // in place (a line that two blocks share is put together in the caller's buffer).
    std::vector<char> read_buf;
    size_t read_pos = 0;
    size_t read_len = 0;
    bool read_end = false;     // no more blocks: end of file or read error
    bool read_failed = false;  // a read error (already reported) ended the file
    bool may_block = false;    // not a regular file: a read may wait for a writer
    bool standard_input = false;
    // Binary data: the input holds a run of NUL bytes. The lines before the
    // line that holds it are read; there the input ends, with one report.
    bool binary_pending = false;
    size_t trailing_nuls = 0;          // file mode: NUL bytes at the end of the last block
    std::optional<size_t> text_limit;  // supplied-text mode: where the text ends (once searched)
    // The first carriage return at or after the part of the block (file mode)
    // or text already searched, or its size: lines before it need no repair.
    size_t next_cr = 0;
    bool next_cr_known = false;
    bool line_has_cr = false;  // the physical line last read holds a carriage return
    // File mode: the line read last ended in a carriage return that was the
    // last character read; a '\n' right after it is part of its line end.
    bool newline_may_follow = false;
    // The same for '*', which only a line with an old trailing comment needs.
    size_t next_star = 0;
    bool next_star_known = false;
    bool line_has_star = false;  // the physical line last read holds a '*'
    // The nearer of the two, which most lines end before.
    size_t next_special = 0;
    bool next_special_known = false;
};

// What the reader needs of the source it reads for: where binary data and a
// failed read are reported (the name and the line read last), and where the
// text of a kept input goes (null: it is not kept).
struct PhysicalContext {
    Diagnostics& diag;
    const std::string& file;
    int32_t line_no;
    std::string* kept;
};

// Reads the next block. Binary data ends the input, reported unless
// report_binary is false (the rest of an input that its reader left is only
// counted).
bool physical_fill_block(PhysicalInput& input, const PhysicalContext& context, bool report_binary = true);
// Supplied-text mode: where the text ends, the binary data in it found (once).
void physical_find_text_limit(PhysicalInput& input);
// Ends an input that turned out to be binary data, with one report at the
// line that holds the NUL bytes.
void physical_end_binary(PhysicalInput& input, const PhysicalContext& context);

// The physical line last read (line, in buf when in_buf) ends in a DOS
// end-of-file byte (Ctrl-Z): where a run of them ends the input, they are
// dropped (the file ends there). False when nothing is left of the line,
// which is then no line.
bool physical_drop_end_of_file_bytes(const PhysicalInput& input, std::string& buf, std::string_view& line, bool in_buf);

// The lines that hold a statement (more than blanks and control characters,
// and no comment: ';' first, or '*' in the first column) in the rest of the
// input, from where it was read to its end, nothing substituted. A pipe or a
// terminal is not read on (its writer may keep it open, and the run would wait).
size_t physical_statements_left(PhysicalInput& input, const PhysicalContext& context);

// Closes the stream (if any) and gives back the block buffer.
void physical_close(PhysicalInput& input);

// Appends what is left of the stream to text, read to its end.
void physical_read_to_end(std::FILE* stream, std::string& text);

namespace physical_detail {

// The first '\n' in [from, end) of base, or end. Blocks of 16 are searched,
// the last one ending at `end` (and so beginning before `from` if need be:
// base holds at least 16 characters then). The first block also tells where
// the blanks that begin the text end, in `lead` (PHYSICAL_LEAD_UNKNOWN when
// it does not).
inline size_t find_newline(const char* base, size_t from, size_t end, size_t& lead) {
    lead = PHYSICAL_LEAD_UNKNOWN;
#if defined(__SSE2__)
    if (end >= 16) {
        const __m128i newline = _mm_set1_epi8('\n');
        auto found = [&](size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)));
        };
        size_t at = from;
        if (at + 16 <= end) {
            // A newline is no blank: the first other character is in the line.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
            const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
            const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(blanks)) & 0xffffu;
            if (others) lead = static_cast<size_t>(std::countr_zero(others));
            if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline))))
                return at + static_cast<size_t>(std::countr_zero(bits));
            at += 16;
        }
        for (; at + 16 <= end; at += 16)
            if (const unsigned bits = found(at)) return at + static_cast<size_t>(std::countr_zero(bits));
        if (at == end) return end;
        const size_t last = end - 16;
        const unsigned bits = found(last) >> (at - last);
        return bits ? at + static_cast<size_t>(std::countr_zero(bits)) : end;
    }
#endif
    const void* newline = std::memchr(base + from, '\n', end - from);
    return newline ? static_cast<size_t>(static_cast<const char*>(newline) - base) : end;
}

// Whether [from, to) of base (size characters) holds c. The search runs ahead
// to the next one (remembered in next and known), so every character is
// looked at once.
inline bool span_has(char c, size_t& next, bool& known, const char* base, size_t from, size_t to, size_t size) {
    if (!known || next < from) {
        const void* found = std::memchr(base + from, c, size - from);
        next = found ? static_cast<size_t>(static_cast<const char*>(found) - base) : size;
        known = true;
    }
    return next < to;
}
// Whether [from, to) holds a carriage return (cr) and a '*' (star): one
// comparison for the many lines with neither.
inline void span_specials(PhysicalInput& input, const char* base, size_t from, size_t to, size_t size, bool& cr,
                          bool& star) {
    if (input.next_special_known && input.next_special >= to) {
        cr = star = false;
        return;
    }
    cr = span_has('\r', input.next_cr, input.next_cr_known, base, from, to, size);
    star = span_has('*', input.next_star, input.next_star_known, base, from, to, size);
    input.next_special = std::min(input.next_cr, input.next_star);
    input.next_special_known = true;
}

// The line [pos, pos + length) of base holds a carriage return, the first at
// next_cr: one that no '\n' follows ends the line. Gives the line's length;
// has_star is made to fit it.
inline size_t carriage_return_cut(const PhysicalInput& input, const char* base, size_t pos, size_t length,
                                  bool& has_star) {
    const size_t cr = input.next_cr;
    if (cr + 1 < pos + length && base[cr + 1] != '\n') {
        length = cr + 1 - pos;
        has_star = has_star && input.next_star < pos + length;
    }
    return length;
}

// Supplied-text mode: the next physical line, cut in place. slack: the text
// goes on for PHYSICAL_LINE_SLACK characters after it; lead as find_newline.
template <class ContextOf>
inline bool read_text_line(PhysicalInput& input, const ContextOf& context_of, std::string_view& line, bool& slack,
                           size_t& lead) {
    const std::string& text = *input.text;
    if (!input.text_limit) physical_find_text_limit(input);
    const size_t pos = input.text_pos;
    if (pos >= *input.text_limit) {
        if (input.binary_pending) physical_end_binary(input, context_of());
        return false;
    }
    // The limit is where a line starts, or the end of the text.
    const size_t end = pos + std::min(*input.text_limit - pos, PHYSICAL_LINE_MAX);
    const size_t newline = find_newline(text.data(), pos, end, lead);
    size_t length = (newline < end ? newline + 1 : end) - pos;
    span_specials(input, text.data(), pos, pos + length, text.size(), input.line_has_cr, input.line_has_star);
    if (input.line_has_cr) length = carriage_return_cut(input, text.data(), pos, length, input.line_has_star);
    line = std::string_view(text.data() + pos, length);
    input.text_pos = pos + length;
    // A piece of a long line may end in a carriage return whose '\n' comes
    // next: that is its line end.
    if (input.line_has_cr && line.back() == '\r' && input.text_pos < *input.text_limit && text[input.text_pos] == '\n')
        input.text_pos++;
    slack = text.size() - input.text_pos >= PHYSICAL_LINE_SLACK;
    return true;
}

}  // namespace physical_detail

// Reads the next physical line: up to and including the next '\n' or a
// carriage return that no '\n' follows, at most PHYSICAL_LINE_MAX characters.
// It stays where it was read unless it had to be assembled from two blocks:
// then it is in buf (in_buf). slack: where it was read, PHYSICAL_LINE_SLACK
// characters after it can be read. lead: its leading blanks, or
// PHYSICAL_LEAD_UNKNOWN. line_has_cr and line_has_star tell what it holds.
// False at the end of the input. context_of() gives the PhysicalContext; it
// is called only where a block is read or the input ends, so that the lines
// cut from a block cost nothing for it.
template <class ContextOf>
inline bool read_physical_line(PhysicalInput& input, const ContextOf& context_of, std::string& buf,
                               std::string_view& line, bool& in_buf, bool& slack, size_t& lead) {
    using namespace physical_detail;
    input.line_has_cr = false;
    input.line_has_star = false;
    in_buf = false;
    slack = false;
    lead = PHYSICAL_LEAD_UNKNOWN;
    if (input.text) return read_text_line(input, context_of, line, slack, lead);
    bool assembling = false;  // the line began in an earlier block: its start is in buf
    if (input.newline_may_follow) {
        // The line before ended in a carriage return at the end of what was
        // read: a '\n' next belongs to that line's end.
        input.newline_may_follow = false;
        if (input.read_pos == input.read_len && !physical_fill_block(input, context_of())) return false;
        if (input.read_buf[input.read_pos] == '\n') input.read_pos++;
    }
    for (;;) {
        if (input.read_pos == input.read_len && !physical_fill_block(input, context_of())) {
            if (input.read_failed || !assembling) return false;
            line = buf;
            in_buf = true;
            return true;
        }
        const char* base = input.read_buf.data();
        const size_t pos = input.read_pos;
        const size_t room = PHYSICAL_LINE_MAX - (assembling ? buf.size() : 0);
        const size_t end = pos + std::min(input.read_len - pos, room);
        size_t first_lead;
        const size_t newline = find_newline(base, pos, end, first_lead);
        size_t length = (newline < end ? newline + 1 : end) - pos;
        bool has_cr = false, has_star = false;
        span_specials(input, base, pos, pos + length, input.read_len, has_cr, has_star);
        // A carriage return that no '\n' follows ends the line; where it is
        // the last character read, a '\n' may still come with the next block.
        bool cr_ends = false;
        if (has_cr) {
            length = carriage_return_cut(input, base, pos, length, has_star);
            cr_ends = base[pos + length - 1] == '\r';
            input.newline_may_follow = cr_ends;
        }
        if (has_star) input.line_has_star = true;
        input.read_pos = pos + length;
        const bool complete = newline < end || length == room || cr_ends;
        if (!assembling) {
            if (complete) {
                line = std::string_view(base + pos, length);
                input.line_has_cr = has_cr;
                slack = true;
                lead = first_lead;
                return true;
            }
            buf.assign(base + pos, length);
            assembling = true;
        } else {
            buf.append(base + pos, length);
        }
        if (has_cr) input.line_has_cr = true;
        if (complete) {
            line = buf;
            in_buf = true;
            return true;
        }
    }
}

// A line read holds a carriage return only in its line end: "\r\n" or a
// "\r" alone (old Mac line ends) both become "\n" in buf, which holds it.
inline void physical_repair_carriage_returns(std::string& buf) {
    if (buf.ends_with("\r\n")) buf.erase(buf.size() - 2, 1);
    else if (!buf.empty() && buf.back() == '\r') buf.back() = '\n';
}
