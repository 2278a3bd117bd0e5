// The reader of physical lines, its work off the per-line path: reading a
// block (and waiting for a pipe), finding binary data, the DOS end-of-file
// byte, counting the statements left, closing.
#include "input/physical_lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/diag.h"

namespace {

constexpr size_t READ_BLOCK = size_t{1} << 16;
// This many NUL bytes in a row make an input binary data, not text. A stray
// NUL in a line is only an odd character.
constexpr size_t BINARY_NUL_RUN = 4;

static_assert(BINARY_NUL_RUN <= 8);
constexpr std::string_view NUL_RUN("\0\0\0\0\0\0\0\0", BINARY_NUL_RUN);

// Where the line that holds the first run of BINARY_NUL_RUN NUL bytes in
// [0, size) starts, npos when there is no such run. `before` NUL bytes ended
// the text in front of it: a run may begin there.
size_t binary_line_start(const char* data, size_t size, size_t before) {
    const std::string_view text(data, size);
    if (before > 0 && before + std::min(text.find_first_not_of('\0'), size) >= BINARY_NUL_RUN) return 0;
    const size_t run = text.find(NUL_RUN);
    if (run == std::string_view::npos) return run;
    const size_t newline = run == 0 ? std::string_view::npos : text.find_last_of("\r\n", run - 1);
    return newline == std::string_view::npos ? 0 : newline + 1;
}

// Whether a read of fd would return at once (data, its end, or an error).
bool input_ready(int fd) {
    struct pollfd wanted = {fd, POLLIN, 0};
    int result;
    do {
        result = ::poll(&wanted, 1, 0);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

// Counts the statements of a text read in pieces: lines that hold more than
// blanks and control characters and are no comment (';' first, or '*' in the
// first column). Line ends as the reader's: "\n", "\r\n", "\r" (the "\n" of
// "\r\n" ends an empty line here, which does not count).
struct StatementCounter {
    size_t statements = 0;
    bool decided = false;  // the line so far holds a statement or a comment, or is a piece of one
    bool statement = false;
    bool first_column = true;

    void add(const char* text, size_t size) {
        for (size_t i = 0; i < size; i++) {
            const char c = text[i];
            if (c == '\n' || c == '\r') {
                end_line();
                continue;
            }
            if (!decided && static_cast<unsigned char>(c) > ' ') {
                decided = true;
                statement = c != ';' && !(first_column && c == '*');
            }
            first_column = false;
        }
    }
    void end_line() {
        if (statement) statements++;
        decided = statement = false;
        first_column = true;
    }
};

}  // namespace

void physical_end_binary(PhysicalInput& input, const PhysicalContext& context) {
    input.binary_pending = false;
    input.read_end = true;
    input.read_failed = true;
    report(context.diag, context.file, context.line_no + 1,
           "Binary data (a run of NUL bytes): the rest of the file is not read.");
}

void physical_find_text_limit(PhysicalInput& input) {
    const std::string& text = *input.text;
    const size_t binary_at = binary_line_start(text.data(), text.size(), 0);
    input.binary_pending = binary_at != std::string_view::npos;
    input.text_limit = input.binary_pending ? binary_at : text.size();
}

bool physical_fill_block(PhysicalInput& input, const PhysicalContext& context, bool report_binary) {
    if (input.binary_pending) {
        if (report_binary) physical_end_binary(input, context);
        return false;
    }
    if (!input.stream || input.read_end) return false;
    // Room after the block: a line cut from it is substituted where it is.
    if (input.read_buf.empty()) input.read_buf.resize(READ_BLOCK + PHYSICAL_LINE_SLACK);
    // A pipe or a terminal may keep us waiting: what was reported is shown first.
    if (input.may_block && !input_ready(fileno(input.stream))) diag_before_wait(context.diag);
    // One read call, not fread: a pipe hands out what it has, and the lines
    // already written to it are assembled while the writer is still busy.
    ssize_t result;
    do {
        result = ::read(fileno(input.stream), input.read_buf.data(), READ_BLOCK);
    } while (result < 0 && errno == EINTR);
    if (result <= 0) {
        input.read_end = true;
        if (result < 0) {
            // A read that fails (an input/output error) ends the file, with the
            // system's reason.
            report_system_error(context.diag, context.file, errno);
            input.read_failed = true;
        }
        return false;
    }
    size_t got = static_cast<size_t>(result);
    const char* data = input.read_buf.data();
    if (context.kept) context.kept->append(data, got);
    const size_t binary_at = binary_line_start(data, got, input.trailing_nuls);
    size_t nuls = 0;
    while (nuls < got && data[got - 1 - nuls] == '\0') nuls++;
    input.trailing_nuls = nuls == got ? input.trailing_nuls + nuls : nuls;
    if (binary_at != std::string_view::npos) {
        input.read_end = true;
        input.binary_pending = true;
        got = binary_at;
        if (got == 0) {
            if (report_binary) physical_end_binary(input, context);
            return false;
        }
    }
    input.read_pos = 0;
    input.read_len = got;
    input.next_cr_known = false;
    input.next_star_known = false;
    input.next_special_known = false;
    return true;
}

bool physical_drop_end_of_file_bytes(const PhysicalInput& input, std::string& buf, std::string_view& line, bool in_buf) {
    const bool at_end = input.text ? input.text_pos >= input.text_limit.value_or(0)
                                   : input.read_end && input.read_pos == input.read_len && !input.read_failed;
    if (!at_end || input.binary_pending) return true;
    size_t length = line.size();
    while (length > 0 && line[length - 1] == DOS_END_OF_FILE) length--;
    if (in_buf) buf.resize(length);
    line = line.substr(0, length);
    return length > 0;
}

size_t physical_statements_left(PhysicalInput& input, const PhysicalContext& context) {
    StatementCounter counter;
    if (input.may_block) return 0;
    if (input.text) {
        const size_t limit = input.text_limit.value_or(input.text->size());
        const size_t pos = std::min(input.text_pos, limit);
        // The piece of a long line that was read last ends only at its line end.
        const char last = pos > 0 ? (*input.text)[pos - 1] : '\n';
        if (last != '\n' && last != '\r') counter.decided = true;
        counter.add(input.text->data() + pos, limit - pos);
        input.text_pos = limit;
    } else if (input.stream) {
        if (input.read_pos > 0 && input.read_pos <= input.read_len) {
            const char last = input.read_buf[input.read_pos - 1];
            if (last != '\n' && last != '\r') counter.decided = true;
        }
        for (;;) {
            if (input.read_pos < input.read_len)
                counter.add(input.read_buf.data() + input.read_pos, input.read_len - input.read_pos);
            input.read_pos = input.read_len;
            if (!physical_fill_block(input, context, false)) break;
        }
    }
    counter.end_line();
    return counter.statements;
}

void physical_close(PhysicalInput& input) {
    if (input.stream) {
        std::fclose(input.stream);
        input.stream = nullptr;
    }
    input.read_buf.clear();
    input.read_buf.shrink_to_fit();
}

void physical_read_to_end(std::FILE* stream, std::string& text) {
    char block[1 << 16];
    ssize_t got = 0;
    const int fd = fileno(stream);
    while ((got = ::read(fd, block, sizeof block)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(block, static_cast<size_t>(got));
}
