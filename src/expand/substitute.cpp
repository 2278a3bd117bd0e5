// Substitution of equ names and macro calls over one physical line.
//
// The rule visits every symbol, newest first, over the whole buffer, which would
// make a line cost time in the number of symbols. The fast path gets the same
// text from the line itself:
// - a word run can only be rewritten by the symbol of exactly that name;
// - a value text inserted by a symbol is rewritten only by older symbols, so
//   the buffer is walked as a stack of frames (the line and the value texts
//   being inserted), each frame carrying the serial of the symbol that inserted
//   it (its level);
// - a macro is called only at the first non-blank character, so only the front
//   of the buffer is followed in time order (from the newest symbol down) to
//   find which macro, if any, expands; the rest of the line is rewritten at the
//   end, or, up to the end of the call, at the moment of the call.
// After an expansion the whole buffer is rewritten only by the macro itself and
// older symbols, and the walk starts again over the new buffer.
// Equ names are always word runs; a macro name may hold other characters and is
// then kept on a small side list checked at the front of the buffer. A name the
// index cannot follow (an equ or empty name that is no word run) switches the
// table to the direct rule.
// Most lines take a shorter way: the line is scanned once (16 bytes at a time,
// where it is when the bytes after it can be read, else over a padded copy)
// for runs that name a symbol; when the first is not the front, no macro
// expands, and when every equ found has a value that no older equ rewrites
// (noted per equ until the index changes), the result is the line with those
// values put in, written once. A line that keeps its text is only copied.
// A line with a macro at its front, unless a macro of another name may start
// there, is taken a round at a time over a padded text: the call's tokens are views into it, and
// a body without "%%" has its markers listed when the macro is noted, so that
// an expansion is one pass over the body when no token holds a '%'.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "expand/substitute.h"
#include "base/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int64_t NOT_INSERTED = INT64_MAX;  // level of text that no symbol inserted
constexpr size_t MARKER_DIGITS = 10;         // %0 to %9

// 0xFF for a word character, 0 otherwise.
constexpr std::array<unsigned char, 256> make_word_mask() {
    std::array<unsigned char, 256> mask{};
    for (int c = 0; c < 256; c++) mask[c] = IDENT_CHAR_TABLE[c] ? 0xFF : 0;
    return mask;
}
constexpr std::array<unsigned char, 256> WORD_MASK = make_word_mask();

#if defined(__SSE2__)
// 0xFF in each byte of v that is a word character.
inline __m128i word_bytes(__m128i v) {
    // Unsigned ranges as signed comparisons: x - low - 128 < count - 128.
    const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_cmplt_epi8(_mm_sub_epi8(folded, _mm_set1_epi8(static_cast<char>('a' + 128))),
                                          _mm_set1_epi8(static_cast<char>(26 - 128)));
    const __m128i digit = _mm_cmplt_epi8(_mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>('0' + 128))),
                                         _mm_set1_epi8(static_cast<char>(10 - 128)));
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
    return _mm_or_si128(_mm_or_si128(letter, digit), other);
}
#endif

// Bit i set when p[i] is a word character, for the 16 characters at p.
inline unsigned word_bits(const char* p) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(word_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))));
#else
    unsigned bits = 0;
    for (unsigned i = 0; i < 16; i++) bits |= static_cast<unsigned>(is_ident_char(p[i])) << i;
    return bits;
#endif
}

// For the 16 characters at p: bit i of `word` set when p[i] is a word
// character, and of `first` when it is also one a name can start with, as far
// as the range of the first bytes of the names tells.
struct Bits {
    unsigned word;
    unsigned first;
};
struct FirstRange {
    unsigned char low = 255;
    unsigned char high = 0;  // empty while low > high
};
#if defined(__SSE2__)
struct RangeTest {
    __m128i low;    // low + 128 in every byte
    __m128i count;  // high - low + 1 - 128 in every byte
};
inline RangeTest range_test(FirstRange range) {
    if (range.low > range.high) return {_mm_setzero_si128(), _mm_set1_epi8(static_cast<char>(-128))};
    return {_mm_set1_epi8(static_cast<char>(range.low + 128)),
            _mm_set1_epi8(static_cast<char>(range.high - range.low + 1 - 128))};
}
inline Bits classified_bits(const char* p, const RangeTest& range) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i word = word_bytes(v);
    // The first bytes of names are word characters: their range is under 128 wide.
    const __m128i first = _mm_and_si128(word, _mm_cmplt_epi8(_mm_sub_epi8(v, range.low), range.count));
    return {static_cast<unsigned>(_mm_movemask_epi8(word)), static_cast<unsigned>(_mm_movemask_epi8(first))};
}
#else
using RangeTest = FirstRange;
inline RangeTest range_test(FirstRange range) { return range; }
inline Bits classified_bits(const char* p, const RangeTest& range) {
    Bits bits{0, 0};
    for (unsigned i = 0; i < 16; i++) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (!is_ident_char(c)) continue;
        bits.word |= 1u << i;
        if (c >= range.low && c <= range.high) bits.first |= 1u << i;
    }
    return bits;
}
#endif

// Zero bytes after every text the padded scans read: a 16-byte block load or an
// 8-byte piece at any position before the end stays inside them.
constexpr size_t PAD = 16;

inline uint64_t load8(const char* p) {
    uint64_t piece;
    std::memcpy(&piece, p, 8);
    return piece;
}

// The first `count` bytes (0 to 8) of an 8-byte piece, in memory order; the others zero.
inline uint64_t keep_bytes(uint64_t piece, size_t count) {
    if (count >= 8) return piece;
    const uint64_t low = (uint64_t{1} << (8 * count)) - 1;
    if constexpr (std::endian::native == std::endian::little) return piece & low;
    else return piece & ~(~uint64_t{0} >> (8 * count));
}

// The key of a run's front for the pair filter: its first character and the
// second one, or 0 for a run of one character.
inline unsigned pair_key(unsigned char first, unsigned char second) {
    return static_cast<unsigned>(first) << 8 | (second & WORD_MASK[second]);
}

// A name as the scans find it: a word run, with any '$' after its first
// character for an equ. A macro is called right before a '$' (NAME$10), as it
// always was: its name with a '$' is one of another kind.
bool is_word_run(const std::string& name, int32_t kind) {
    if (name.empty()) return false;
    if (kind == SYM_EQU) return name_end(name.data(), name.size(), 0) == name.size();
    return std::all_of(name.begin(), name.end(), [](char c) { return is_ident_char(c); });
}

std::string_view value_of(const Symbol* symbol) {
    // An empty text still ends in a terminator, as the scans expect.
    return symbol->value ? std::string_view(*symbol->value) : std::string_view("", 0);
}

int64_t serial_of(const Symbol* symbol) { return static_cast<int64_t>(symbol->serial); }

// The end of the word run at pos (a '$' after its first character goes on with it).
inline size_t scan_run(const char* text, size_t pos, size_t end) {
    if (pos < end && is_ident_char(text[pos])) pos++;
    while (pos < end && continues_name(text[pos])) pos++;
    return pos;
}

// The word run at `start` of text goes on from a name in front of it over
// '$'s (the B of A$B): it is no name of its own.
inline bool inside_longer_name(const char* text, size_t start) {
    while (start > 0 && text[start - 1] == '$') start--;
    return start > 0 && text[start] == '$' && is_ident_char(text[start - 1]);
}

// A cheap class of a name (first and last character, length) for the filter.
inline size_t name_class(const char* text, size_t length) {
    const size_t first = static_cast<unsigned char>(text[0]);
    const size_t last = static_cast<unsigned char>(text[length - 1]);
    return (first * 131 + last * 17 + length * 7919) & 0xFFFF;
}

// The markers of a macro body that holds no "%%": every '%' followed by a
// digit, in order, and how many there are of each digit.
struct Markers {
    std::array<size_t, MARKER_DIGITS> count{};
    std::vector<std::pair<size_t, unsigned>> places;  // position of the '%', digit

    // Lists the markers of body; false (nothing listed) when it holds "%%".
    bool list(std::string_view body) {
        count.fill(0);
        places.clear();
        if (body.find("%%") != std::string_view::npos) return false;
        for (size_t at = body.find('%'); at != std::string_view::npos; at = body.find('%', at + 1)) {
            if (at + 1 >= body.size()) break;
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(body[at + 1]) - '0');
            if (digit >= MARKER_DIGITS) continue;
            places.emplace_back(at, digit);
            count[digit]++;
        }
        return true;
    }
};

// An equ or macro symbol as the index keeps it: what a line's scan reads,
// copied out of the symbol when it is noted (a change of the symbol notes it again).
struct Entry {
    uint64_t head[2] = {0, 0};  // the first 16 bytes of the name, zero-padded
    const Symbol* symbol = nullptr;
    int64_t serial = 0;
    std::string_view value;
    size_t length = 0;  // of the name
    int32_t kind = SYM_UNDEFINED;
    // The value holds no run that an older equ rewrites, as found at
    // final_generation (0: not yet looked at).
    bool final = false;
    uint64_t final_generation = 0;
    // A macro whose body holds no "%%", and its markers. Found when noted.
    bool markers_plain = false;
    Markers markers;
};

// Equ and macro symbols by name, with two bit filters in front of the index.
class NameTable {
public:
    size_t size() const { return index_.size(); }

    // The first position in [at, end) where a word run starts whose first two
    // characters begin some name in the table, or end. A position starts a run
    // when its character is a word character and the one before it is not;
    // the one at `at` always does. text[0] to text[end] must be readable.
    size_t next_candidate(const char* text, size_t at, size_t end) const {
#if defined(__SSE2__)
        unsigned carry = 0;  // 1 when the character before the block is a word character
        for (; at < end; at += 16) {
            const size_t left = end - at;
            unsigned bits = 0;
            if (left >= 16) {
                bits = word_bits(text + at);
            } else if (end >= 16) {
                // The last 16 characters, shifted down to the ones left.
                bits = word_bits(text + end - 16) >> (16 - left);
            } else {
                for (size_t i = 0; i < left; i++) bits |= static_cast<unsigned>(is_ident_char(text[at + i])) << i;
            }
            for (unsigned starts = bits & ~(bits << 1 | carry); starts != 0; starts &= starts - 1) {
                const size_t start = at + static_cast<size_t>(std::countr_zero(starts));
                if (pair_present(static_cast<unsigned char>(text[start]), static_cast<unsigned char>(text[start + 1])) &&
                    !(start > 0 && text[start - 1] == '$' && inside_longer_name(text, start)))
                    return start;
            }
            carry = bits >> 15 & 1;
        }
        return end;
#else
        unsigned before = 0;  // WORD_MASK of the previous character
        for (; at < end; at++) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            const unsigned here = WORD_MASK[c];
            if (here & ~before && pair_present(c, static_cast<unsigned char>(text[at + 1])) &&
                !(at > 0 && text[at - 1] == '$' && inside_longer_name(text, at)))
                return at;
            before = here;
        }
        return end;
#endif
    }

    // The first word run in text[at, end) that names an entry, or none; at is
    // 0 or the end of a run. The run is [start, stop). PAD bytes after end are
    // read, whatever they hold.
    Entry* next_name(const char* text, size_t at, size_t end, size_t& start, size_t& stop) const {
        unsigned carry = 0;  // 1 when the character before the block is a word character
        const RangeTest range = range_;
        for (; at < end; at += 16) {
            Bits classified = classified_bits(text + at, range);
            if (end - at < 16) {
                // Nothing past the end counts.
                const unsigned inside = (1u << (end - at)) - 1;
                classified.word &= inside;
                classified.first &= inside;
            }
            const unsigned bits = classified.word;
            for (unsigned starts = classified.first & ~(bits << 1 | carry); starts != 0; starts &= starts - 1) {
                const size_t offset = static_cast<size_t>(std::countr_zero(starts));
                const size_t run = at + offset;
                const unsigned char second = run + 1 < end ? static_cast<unsigned char>(text[run + 1]) : 0;
                if (!pair_present(static_cast<unsigned char>(text[run]), second)) continue;
                size_t run_end = run + static_cast<size_t>(std::countr_one(bits >> offset));
                if (run_end == at + 16) run_end = run_end_after(text, run_end, end);
                // An equ's name with a '$' in it is read whole, and so is the
                // one the run goes on from; a macro is called before a '$'.
                if ((run_end < end && text[run_end] == '$') || (run > 0 && text[run - 1] == '$')) [[unlikely]] {
                    if (inside_longer_name(text, run)) continue;
                    const size_t word = run_end;
                    run_end = scan_run(text, run, end);
                    if (run_end != word && !lookup_padded(text + run, run_end - run)) {
                        Entry* macro = lookup_padded(text + run, word - run);
                        if (macro && macro->kind == SYM_MACRO) run_end = word;
                    }
                }
                if (Entry* entry = lookup_padded(text + run, run_end - run)) {
                    start = run;
                    stop = run_end;
                    return entry;
                }
            }
            carry = bits >> 15 & 1;
        }
        return nullptr;
    }

    // The entry named by the word run at `at` (a word character that starts
    // a run), or none; stop is the end of the run. PAD bytes after end are read.
    Entry* run_at(const char* text, size_t at, size_t end, size_t& stop) const {
        size_t run_end = at + static_cast<size_t>(std::countr_one(word_bits(text + at)));
        if (run_end >= at + 16) run_end = run_end_after(text, run_end, end);
        stop = std::min(run_end, end);
        return probe_padded(text + at, stop - at);
    }

    // False when no name of that text can be in the table.
    bool may_hold(const char* text, size_t length) const {
        const size_t cls = name_class(text, length);
        return filter_[cls >> 6] >> (cls & 63) & 1;
    }

    // The entry of a name in any text (read within [text, text + length]).
    Entry* find(const char* text, size_t length) const {
        if (!may_hold(text, length)) return nullptr;
        const std::string_view name(text, length);
        return index_.find(hash_name(text, length),
                           [name](const Entry& entry) { return entry.symbol->name == name; });
    }

    void insert(const Symbol* symbol) {
        const std::string& name = symbol->name;
        Entry* entry;
        if (free_.empty()) {
            entry = &entries_.emplace_back();
        } else {
            entry = free_.back();
            free_.pop_back();
        }
        *entry = Entry{};
        entry->symbol = symbol;
        entry->serial = serial_of(symbol);
        entry->kind = symbol->kind;
        entry->value = value_of(symbol);
        entry->length = name.size();
        std::memcpy(entry->head, name.data(), std::min(name.size(), sizeof entry->head));
        if (entry->kind == SYM_MACRO) entry->markers_plain = entry->markers.list(entry->value);
        index_.insert(hash_name(name.data(), name.size()), entry);
        const size_t cls = name_class(name.data(), name.size());
        filter_[cls >> 6] |= uint64_t{1} << (cls & 63);
        const unsigned key = pair_key(static_cast<unsigned char>(name[0]),
                                      name.size() > 1 ? static_cast<unsigned char>(name[1]) : 0);
        pairs_[key >> 6] |= uint64_t{1} << (key & 63);
        const unsigned char first = static_cast<unsigned char>(name[0]);
        first_range_.low = std::min(first_range_.low, first);
        first_range_.high = std::max(first_range_.high, first);
        range_ = range_test(first_range_);
    }

    void erase(const Symbol* symbol) {
        const std::string& name = symbol->name;
        const uint64_t hash = hash_name(name.data(), name.size());
        Entry* entry = index_.find(hash, [symbol](const Entry& e) { return e.symbol == symbol; });
        if (!entry) return;
        index_.erase(hash, entry);
        free_.push_back(entry);
    }

private:
    // The end of a word run that goes on at `at`, at most end (PAD bytes after
    // end are read).
    static size_t run_end_after(const char* text, size_t at, size_t end) {
        for (; at < end; at += 16) {
            const unsigned run = static_cast<unsigned>(std::countr_one(word_bits(text + at)));
            if (run < 16) return std::min(at + run, end);
        }
        return end;
    }

    // Out of the scan's loop, which then keeps its registers. The run passed
    // the pair filter, and mostly names a symbol then: the class filter is
    // not asked.
    [[gnu::noinline]] Entry* lookup_padded(const char* text, size_t length) const {
        return probe_padded(text, length);
    }

    Entry* probe_padded(const char* text, size_t length) const {
        const uint64_t first = load8(text);
        const uint64_t second = length > 8 ? load8(text + 8) : 0;
        const uint64_t head0 = keep_bytes(first, length);
        const uint64_t head1 = keep_bytes(second, length > 8 ? length - 8 : 0);
        return index_.find(hash_name(text, length), [=](const Entry& entry) {
            if (entry.length != length || entry.head[0] != head0 || entry.head[1] != head1) return false;
            return length <= 16 || std::memcmp(entry.symbol->name.data() + 16, text + 16, length - 16) == 0;
        });
    }

    bool pair_present(unsigned char first, unsigned char second) const {
        const unsigned key = pair_key(first, second);
        return pairs_[key >> 6] >> (key & 63) & 1;
    }

    // The index first, in the cache line every line's scan reads, not after
    // the bit arrays.
    HashIndex<Entry> index_;
    // A bit per name class, set for every name ever inserted: most runs that
    // name no symbol are turned away without hashing them.
    static constexpr size_t FILTER_WORDS = 1024;
    std::array<uint64_t, FILTER_WORDS> filter_{};
    // A bit per pair_key of every name ever inserted, so that a scan looks up
    // only the runs that begin like some name.
    std::array<uint64_t, 1024> pairs_{};
    // The range of the first bytes of every name ever inserted.
    FirstRange first_range_;
    RangeTest range_ = range_test(FirstRange{});
    // The entries, kept in place; erased ones are reused.
    std::deque<Entry> entries_;
    std::vector<Entry*> free_;
};

// A run of the line to be replaced by a value.
struct Hit {
    size_t start;
    size_t stop;
    std::string_view value;
};

struct Frame {
    const char* text;
    size_t pos;
    size_t end;
    int64_t level;  // serial of the symbol that inserted the text: only older symbols rewrite it
};

}  // namespace

struct SubstIndex {
    // The members every line reads come first, next to each other.
    size_t odd_macro_count = 0;
    // Some equ value ever noted holds a newline.
    bool newline_in_values = false;
    // Symbols the index cannot follow; while there is one, the direct rule runs.
    std::unordered_set<const Symbol*> direct_only;
    // Equ and macro symbols whose names are word runs.
    NameTable words;
    // Macros with other names, by their first byte, newest first.
    std::array<std::map<int64_t, const Symbol*, std::greater<>>, 256> odd_macros;

    // Scratch space reused from line to line.
    std::vector<Frame> frames;
    std::vector<Frame> peek_frames;
    std::string out;
    std::string work;
    std::string next;
    std::string pass;
    std::string call;
    std::string peek;
    std::vector<std::string> tokens;  // of the call, the first token_count of them
    size_t token_count = 0;
    std::string line;  // the line being rewritten, padded (PAD)
    std::vector<Hit> hits;
    std::string result;  // symtab_substitute's rewritten text
    Markers markers;     // of a body expanded on the general path

    Entry* find(const char* run, size_t length) const { return words.find(run, length); }
    bool front_replaced = false;  // find_call replaced text at the front
    // Counts the changes of the index: what an entry found about its value
    // holds while the generation is the same.
    uint64_t generation = 1;

    // The equs of table->replaced_in_strings.
    std::unordered_set<const Symbol*> in_strings_seen;
};

void symtab_subst_note(SymTab* table, Symbol* symbol) {
    if (!table->subst) table->subst = std::make_shared<SubstIndex>();
    SubstIndex& index = *table->subst;
    index.generation++;
    index.words.erase(symbol);
    if (!symbol->name.empty()) {
        auto& odd = index.odd_macros[static_cast<unsigned char>(symbol->name[0])];
        if (odd.erase(serial_of(symbol))) index.odd_macro_count--;
    }
    index.direct_only.erase(symbol);

    if (symbol->kind != SYM_EQU && symbol->kind != SYM_MACRO) return;
    if (symbol->kind == SYM_EQU && value_of(symbol).find('\n') != std::string::npos) index.newline_in_values = true;
    if (is_word_run(symbol->name, symbol->kind)) {
        index.words.insert(symbol);
    } else if (symbol->kind == SYM_MACRO && !symbol->name.empty()) {
        index.odd_macros[static_cast<unsigned char>(symbol->name[0])][serial_of(symbol)] = symbol;
        index.odd_macro_count++;
    } else {
        index.direct_only.insert(symbol);
    }
}

void text_replace(std::string& text, size_t at, size_t old_length, std::string_view replacement) {
    text.replace(at, old_length, replacement);
}

namespace {

using line_scan::is_blank;

// Where the fcc text of the line text[begin, end) opens (its delimiter), as
// the statement loop finds it: after a label, an indented label "word:" and
// the word fcc; npos on any other line.
size_t fcc_open(const char* text, size_t begin, size_t end) {
    size_t at = begin;
    while (at < end && is_ident_char(text[at])) at++;
    if (at < end && text[at] == ':') at++;
    while (at < end && is_blank(text[at])) at++;
    size_t word = at;
    while (word < end && is_ident_char(text[word])) word++;
    if (at > begin && word > at && word < end && text[word] == ':') {
        at = word + 1;
        while (at < end && is_blank(text[at])) at++;
    }
    if (end - at <= 4 || !same_ignoring_case(std::string_view(text + at, 3), "fcc") || !is_blank(text[at + 3]))
        return std::string_view::npos;
    at += 3;
    while (at < end && is_blank(text[at])) at++;
    return at < end ? at : std::string_view::npos;
}

// A ';' in single quotes (';') is a character of a macro call, not the
// start of its comment: the call ends at the first other ';' or newline.
inline bool quoted_semicolon(const char* text, size_t at, size_t begin, size_t end) {
    return at > begin && text[at - 1] == '\'' && at + 1 < end && text[at + 1] == '\'';
}
size_t call_text_end(const char* text, size_t begin, size_t end) {
    for (size_t at = begin;; at++) {
        const void* found = nullptr;
        for (size_t i = at; i < end; i++)
            if (text[i] == ';' || text[i] == '\n') {
                found = text + i;
                break;
            }
        if (!found) return end;
        at = static_cast<size_t>(static_cast<const char*>(found) - text);
        if (text[at] == '\n' || !quoted_semicolon(text, at, begin, end)) return at;
    }
}

// Calls found(at, length) for every word run inside a string of text: the
// text between a quote (single or double) and the next one of its kind on
// the same line, or between the delimiters of an fcc; a quote that does not
// close on its line is a character like any other, and a ';' outside the
// strings starts the comment, which holds none, as a line with '*' first
// does. call_only: the text is a macro call, which ends at the first ';' or
// newline, quoted or not.
template <typename Found>
void for_runs_in_strings(const char* text, size_t size, bool call_only, Found&& found) {
    if (call_only) size = call_text_end(text, 0, size);
    for (size_t begin = 0; begin < size;) {
        const void* newline = std::memchr(text + begin, '\n', size - begin);
        const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text) : size;
        const size_t fcc = fcc_open(text, begin, end);
        const size_t length = end - begin;
        const bool comment_line = begin < end && text[begin] == '*';
        if (!comment_line && (fcc != std::string_view::npos || std::memchr(text + begin, '"', length) ||
                              std::memchr(text + begin, '\'', length))) {
            for (size_t at = begin; at < end; at++) {
                const char c = text[at];
                if (c == ';') break;
                if (c != '"' && c != '\'' && at != fcc) continue;
                const void* close = std::memchr(text + at + 1, c, end - at - 1);
                if (!close) continue;
                const size_t stop = static_cast<size_t>(static_cast<const char*>(close) - text);
                // A delimiter that is a word character makes the runs at
                // either end part of longer ones, which are no names inside.
                const bool word_delimiter = is_ident_char(c);
                for (size_t run = at + 1; run < stop;) {
                    if (!is_ident_char(text[run])) {
                        run++;
                        continue;
                    }
                    const size_t run_end = scan_run(text, run, stop);
                    // A '$' delimiter right after a run goes on with it, as
                    // the line's scan reads it, and a run after '$'s goes on
                    // from a name before them: no name inside either.
                    const bool longer = (run_end == stop && c == '$') || inside_longer_name(text, run);
                    if (!longer && (!word_delimiter || (run != at + 1 && run_end != stop))) found(run, run_end - run);
                    run = run_end;
                }
                at = stop;
            }
        }
        if (call_only) return;
        begin = end + 1;
    }
}

// False when text holds no string: no quote and no "cc" in any letter case
// (as an fcc has). PAD bytes after size are read. Most lines are turned
// away here in a few steps per 16 characters.
inline bool may_hold_string(const char* text, size_t size) {
#if defined(__SSE2__)
    const __m128i double_quote = _mm_set1_epi8('"'), single_quote = _mm_set1_epi8('\''), c = _mm_set1_epi8('c');
    const __m128i lower = _mm_set1_epi8(0x20);
    for (size_t at = 0; at < size; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 1));
        const __m128i quote = _mm_or_si128(_mm_cmpeq_epi8(v, double_quote), _mm_cmpeq_epi8(v, single_quote));
        const __m128i pair = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v, lower), c),
                                           _mm_cmpeq_epi8(_mm_or_si128(next, lower), c));
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quote, pair)));
        if (size - at < 16) bits &= (1u << (size - at)) - 1;
        if (bits != 0) return true;
    }
    return false;
#else
    for (size_t at = 0; at < size; at++) {
        const char ch = text[at];
        if (ch == '"' || ch == '\'' || ((ch | 0x20) == 'c' && at + 1 < size && (text[at + 1] | 0x20) == 'c'))
            return true;
    }
    return false;
#endif
}

// Notes the equs of serial in (above, below) whose names stand inside a
// string of text, a text that a round of substitution starts from: those
// symbols replace them (call_only: the text is a macro call that the macro
// of serial `above` expands, and only the call counts).
[[gnu::noinline]] void note_strings(SymTab* table, const char* text, size_t size, int64_t below, int64_t above,
                                    bool call_only) {
    SubstIndex& index = *table->subst;
    for_runs_in_strings(text, size, call_only, [&](size_t at, size_t length) {
        const Entry* entry = index.find(text + at, length);
        if (entry && entry->kind == SYM_EQU && entry->serial < below && entry->serial > above &&
            index.in_strings_seen.insert(entry->symbol).second)
            table->replaced_in_strings.push_back(entry->symbol);
    });
}

}  // namespace

namespace {

// Splits a call text into its tokens at runs of blanks and tabs: the first
// MARKER_DIGITS of them, the only ones a body can use, into tokens[0, count),
// count returned; the strings are reused. Token 0, the macro's name, is not
// copied: the caller puts the number of the expansion there.
size_t split_call(const std::string& call, std::vector<std::string>& tokens) {
    const char* text = call.data();
    const size_t size = call.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t count = 0;
    size_t at = 0;
    while (count < MARKER_DIGITS) {
        while (at < size && blank(text[at])) at++;
        if (at == size) break;
        size_t end = at;
        while (end < size && !blank(text[end])) end++;
        if (count == tokens.size()) tokens.emplace_back();
        if (count > 0) tokens[count].assign(text + at, end - at);
        count++;
        at = end;
    }
    return count;
}

// The call text of a macro occurrence: from the occurrence (past any ';' and
// '\n' right at it) up to the next ';' or '\n'.
template <typename NextChars>
bool collect_call(std::string& call, NextChars&& next) {
    call.clear();
    bool started = false;
    size_t semicolon = std::string::npos;  // a ';' after a quote: kept when a quote follows
    std::string_view piece;
    while (next(piece)) {
        for (char c : piece) {
            if (semicolon != std::string::npos) {
                if (c != '\'') {
                    call.resize(semicolon);
                    return true;
                }
                semicolon = std::string::npos;
                call.push_back(c);
                continue;
            }
            bool delimiter = c == ';' || c == '\n';
            if (!started) {
                if (delimiter) continue;
                started = true;
            }
            if (c == ';' && !call.empty() && call.back() == '\'') {
                semicolon = call.size();
                call.push_back(c);
                continue;
            }
            if (delimiter) return true;
            call.push_back(c);
        }
        if (call.size() > SUBST_MAX_TEXT) return false;
    }
    if (semicolon != std::string::npos) call.resize(semicolon);
    return true;
}

// One marker pass over src into dst: every %digit becomes token. The search
// goes on at the start of the inserted token, so a token that ends in '%' in
// front of that digit takes it as a marker again; a token that holds the marker
// itself is passed over, since searching inside it would never end.
bool replace_marker(const std::string& src, std::string& dst, char digit, const std::string& token) {
    dst.clear();
    const char marker_text[2] = {'%', digit};
    const std::string_view marker(marker_text, 2);
    const bool token_holds_marker = std::string_view(token).find(marker) != std::string_view::npos;
    const bool token_ends_in_percent = !token.empty() && token.back() == '%';
    size_t from = 0;
    for (;;) {
        size_t at = std::string_view(src).find(marker, from);
        if (at == std::string::npos) {
            dst.append(src, from, std::string::npos);
            return dst.size() <= SUBST_MAX_TEXT;
        }
        dst.append(src, from, at - from);
        from = at + 2;
        if (!token_holds_marker && token_ends_in_percent) {
            while (from < src.size() && src[from] == digit) {
                dst.append(token, 0, token.size() - 1);
                from++;
                if (dst.size() > SUBST_MAX_TEXT) return false;
            }
        }
        dst.append(token);
        if (dst.size() > SUBST_MAX_TEXT) return false;
    }
}

// n bytes copied between texts that do not overlap; a short piece in at most
// two overlapping moves, without a call.
[[gnu::always_inline]] inline void copy_bytes(char* to, const char* from, size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        char low[16];
        char high[16];
        std::memcpy(low, from, 16);
        std::memcpy(high, from + n - 16, 16);
        std::memcpy(to, low, 16);
        std::memcpy(to + n - 16, high, 16);
    } else if (n >= 8) {
        const uint64_t low = load8(from);
        const uint64_t high = load8(from + n - 8);
        std::memcpy(to, &low, 8);
        std::memcpy(to + n - 8, &high, 8);
    } else if (n >= 4) {
        uint32_t low;
        uint32_t high;
        std::memcpy(&low, from, 4);
        std::memcpy(&high, from + n - 4, 4);
        std::memcpy(to, &low, 4);
        std::memcpy(to + n - 4, &high, 4);
    } else if (n > 0) {
        const char first = from[0];
        const char middle = from[n / 2];
        const char last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    }
}

// The body with tokens[digit] put in for each of its markers whose digit is
// below count, in one pass, into out (with PAD zero bytes after it); length
// is the result's. False when a pass marker by marker would make the text
// longer than the bound.
bool put_markers(std::string_view body, const Markers& markers, const std::string_view* tokens, size_t count,
                 std::string& out, size_t& length) {
    // The length after each pass, as the passes would check it.
    length = body.size();
    for (size_t j = 0; j < count; j++) {
        length = length - 2 * markers.count[j] + markers.count[j] * tokens[j].size();
        if (length > SUBST_MAX_TEXT) return false;
    }
    if (out.size() < length + PAD) out.resize(length + PAD);
    char* to = out.data();
    size_t copied = 0;
    for (const auto& [at, digit] : markers.places) {
        if (digit >= count) continue;
        copy_bytes(to, body.data() + copied, at - copied);
        to += at - copied;
        copy_bytes(to, tokens[digit].data(), tokens[digit].size());
        to += tokens[digit].size();
        copied = at + 2;
    }
    copy_bytes(to, body.data() + copied, body.size() - copied);
    std::memset(out.data() + length, 0, PAD);
    return true;
}

// The body with the call's tokens put in for the markers in one pass, into
// result, when that gives what the passes marker by marker give: no token holds
// a '%' and the body no "%%", so that no marker is made by putting one in.
// False when that does not hold; `fits` is then false when a pass would make
// the text longer than the bound.
bool expand_body_at_once(SubstIndex& index, std::string_view body, size_t passes, std::string& result, bool& fits) {
    fits = true;
    std::array<std::string_view, MARKER_DIGITS> tokens;
    for (size_t j = 0; j < passes; j++) {
        if (index.tokens[j].find('%') != std::string::npos) return false;
        tokens[j] = index.tokens[j];
    }
    if (!index.markers.list(body)) return false;
    size_t length = 0;
    if (!put_markers(body, index.markers, tokens.data(), passes, result, length)) {
        fits = false;
        return false;
    }
    result.resize(length);
    return true;
}

// The body with the call's tokens put in for the markers, into result.
bool expand_body(SubstIndex& index, std::string_view body, std::string& result) {
    const size_t passes = index.token_count;
    if (passes > 0 && body.find('%') != std::string::npos) {
        bool fits = true;
        if (expand_body_at_once(index, body, passes, result, fits)) return true;
        if (!fits) return false;
    }
    result = body;
    if (body.find('%') == std::string::npos) return result.size() <= SUBST_MAX_TEXT;
    for (size_t j = 0; j < passes; j++) {
        if (!replace_marker(result, index.pass, static_cast<char>('0' + j), index.tokens[j])) return false;
        result.swap(index.pass);
    }
    return result.size() <= SUBST_MAX_TEXT;
}

// Hands out, piece by piece, the text of a frame stack as it stands once every
// symbol newer than `after` has been visited: a run whose symbol is an equ newer
// than `after` and older than the text around it is replaced by its value.
// Pieces are word runs left as they are, or runs of other characters.
struct Cursor {
    const SubstIndex& index;
    int64_t after;
    std::vector<Frame>& stack;                  // top at the back
    const std::vector<Frame>* below = nullptr;  // further frames, taken from the top down
    size_t below_left = 0;

    bool next(std::string_view& piece) {
        for (;;) {
            if (stack.empty()) {
                if (below_left == 0) return false;
                stack.push_back((*below)[--below_left]);
            }
            Frame& frame = stack.back();
            if (frame.pos >= frame.end) {
                stack.pop_back();
                continue;
            }
            const char* start = frame.text + frame.pos;
            size_t end = frame.pos;
            if (is_ident_char(*start)) {
                end = scan_run(frame.text, frame.pos, frame.end);
                piece = std::string_view(start, end - frame.pos);
                frame.pos = end;
                const Entry* entry = index.find(start, piece.size());
                if (entry && entry->kind == SYM_EQU && entry->serial > after && entry->serial < frame.level) {
                    stack.push_back({entry->value.data(), 0, entry->value.size(), entry->serial});
                    continue;
                }
                return true;
            }
            while (end < frame.end && !is_ident_char(frame.text[end])) end++;
            piece = std::string_view(start, end - frame.pos);
            frame.pos = end;
            return true;
        }
    }
};

// The run at the front of the frame, [pos, end), holds a '$': a macro named
// by the word run before the '$' is called there (NAME$10), as calls always
// were, unless an equ of the whole name is visited first (is newer); end and
// entry are then the macro's.
[[gnu::noinline]] void macro_before_dollar(const SubstIndex& index, const Frame& frame, size_t& end, const Entry*& entry) {
    size_t word = frame.pos;
    while (word < end && is_ident_char(frame.text[word])) word++;
    if (word == end) return;
    const Entry* macro = index.find(frame.text + frame.pos, word - frame.pos);
    if (!macro || macro->kind != SYM_MACRO || macro->serial >= frame.level) return;
    if (entry && entry->serial < frame.level && entry->serial > macro->serial) return;
    entry = macro;
    end = word;
}

// The newest macro with another name than a word run, visited after `after` and
// before `before`, that finds its name at the front of the buffer when visited.
const Symbol* odd_macro_at_front(SubstIndex& index, char first, int64_t after, int64_t before) {
    if (index.odd_macro_count == 0) return nullptr;
    const auto& candidates = index.odd_macros[static_cast<unsigned char>(first)];
    for (auto it = candidates.upper_bound(before); it != candidates.end() && it->first > after; ++it) {
        const Symbol* macro = it->second;
        const std::string& name = macro->name;
        index.peek_frames.clear();
        Cursor cursor{index, it->first, index.peek_frames, &index.frames, index.frames.size()};
        index.peek.clear();
        const size_t wanted = name.size() + 1;
        std::string_view piece;
        while (index.peek.size() < wanted && cursor.next(piece))
            index.peek.append(piece.substr(0, wanted - index.peek.size()));
        if (index.peek.size() >= name.size() && index.peek.compare(0, name.size(), name) == 0 &&
            (index.peek.size() == name.size() || !is_ident_char(index.peek[name.size()])))
            return macro;
    }
    return nullptr;
}

// Follows the front of the buffer in index.frames from the newest symbol down and
// returns the macro that expands, or none. The blanks and tabs in front go to
// blanks; the frames are left at the first other character.
const Symbol* find_call(SubstIndex& index, int64_t now, std::string& blanks) {
    std::vector<Frame>& stack = index.frames;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.pos >= frame.end) {
            stack.pop_back();
            continue;
        }
        const char first = frame.text[frame.pos];
        if (first == ' ' || first == '\t') {
            const size_t from = frame.pos;
            while (frame.pos < frame.end && (frame.text[frame.pos] == ' ' || frame.text[frame.pos] == '\t'))
                frame.pos++;
            blanks.append(frame.text + from, frame.pos - from);
            continue;
        }
        if (is_ident_char(first)) {
            size_t end = scan_run(frame.text, frame.pos, frame.end);
            const Entry* entry = index.find(frame.text + frame.pos, end - frame.pos);
            if (std::memchr(frame.text + frame.pos, '$', end - frame.pos)) [[unlikely]]
                macro_before_dollar(index, frame, end, entry);
            if (entry && entry->serial < frame.level) {
                const int64_t serial = entry->serial;
                if (entry->kind == SYM_EQU) {
                    // Replaced when the equ is visited; until then the run stays at the front.
                    if (serial < now) {
                        if (const Symbol* odd = odd_macro_at_front(index, first, serial, now)) return odd;
                        now = serial;
                    }
                    frame.pos = end;
                    stack.push_back({entry->value.data(), 0, entry->value.size(), serial});
                    index.front_replaced = true;
                    continue;
                }
                if (serial < now) {
                    const Symbol* odd = odd_macro_at_front(index, first, serial, now);
                    return odd ? odd : entry->symbol;
                }
            }
        }
        // The front character stays as it is for good.
        return odd_macro_at_front(index, first, -1, now);
    }
    return nullptr;
}

enum class Finish { TOO_LONG, DONE, UNCHANGED };

// Appends the text of the frames once every symbol has been visited. Does
// what a Cursor does, with the text between replacements copied in one go.
// UNCHANGED: nothing was replaced in `original` (none: null), the only
// frame; out is not completed then.
Finish finish(SubstIndex& index, std::string& out, const char* original) {
    std::vector<Frame>& stack = index.frames;
    bool unchanged = original && !index.front_replaced && stack.size() == 1 && stack[0].text == original;
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        const char* text = stack[top].text;
        const size_t end = stack[top].end;
        const int64_t level = stack[top].level;
        size_t at = stack[top].pos;
        const size_t copied = at;
        const Entry* equ = nullptr;
        size_t run_start = 0;
        for (;;) {
            at = index.words.next_candidate(text, at, end);  // every frame text ends in a terminator
            if (at == end) break;
            run_start = at;
            at = scan_run(text, at, end);
            const Entry* entry = index.find(text + run_start, at - run_start);
            if (entry && entry->kind == SYM_EQU && entry->serial < level) {
                equ = entry;
                break;
            }
        }
        if (!equ) {
            if (unchanged) return Finish::UNCHANGED;
            out.append(text + copied, end - copied);
            stack.pop_back();
        } else {
            unchanged = false;
            out.append(text + copied, run_start - copied);
            stack[top].pos = at;
            stack.push_back({equ->value.data(), 0, equ->value.size(), equ->serial});
        }
        if (out.size() > SUBST_MAX_TEXT) return Finish::TOO_LONG;
    }
    return Finish::DONE;
}

// The text a round of the direct rule starts from (the line, or a macro's
// expansion) and the serial that the symbols it visits are below.
struct DirectRound {
    std::string text;
    int64_t level = NOT_INSERTED;
};

bool symbol_substitute_rounds(SymTab* table, const Symbol* symbol, std::string& buf, int& expansions,
                              DirectRound* round);

// The slow path, kept out of the line's fast one.
[[gnu::noinline]] bool substitute_direct(SymTab* table, std::string& buf) {
    int expansions = 0;
    DirectRound round{buf, NOT_INSERTED};
    for (auto it = table->symbols.rbegin(); it != table->symbols.rend(); ++it)
        if (!symbol_substitute_rounds(table, *it, buf, expansions, &round)) return false;
    if (buf.size() > SUBST_MAX_TEXT) return false;
    note_strings(table, round.text.data(), round.text.size(), round.level, -1, false);
    return true;
}

// True when no run of the equ's value is rewritten by an older equ: the value
// then goes into the line as it is. Found once per generation of the index.
[[gnu::noinline]] bool find_value_final(const SubstIndex& index, Entry& equ) {
    const char* text = equ.value.data();
    const size_t end = equ.value.size();
    bool final = true;
    for (size_t at = 0; final;) {
        at = index.words.next_candidate(text, at, end);  // the value ends in a terminator
        if (at == end) break;
        const size_t run = at;
        at = scan_run(text, at, end);
        const Entry* entry = index.find(text + run, at - run);
        final = !(entry && entry->kind == SYM_EQU && entry->serial < equ.serial);
    }
    equ.final = final;
    equ.final_generation = index.generation;
    return final;
}
inline bool value_is_final(const SubstIndex& index, Entry& equ) {
    return equ.final_generation == index.generation ? equ.final : find_value_final(index, equ);
}

// Appends an equ's value as the older symbols leave it.
bool append_value(SubstIndex& index, std::string& out, Entry& equ) {
    if (value_is_final(index, equ)) {
        out.append(equ.value);
        return out.size() <= SUBST_MAX_TEXT;
    }
    index.frames.clear();
    index.frames.push_back({equ.value.data(), 0, equ.value.size(), equ.serial});
    index.front_replaced = false;
    return finish(index, out, nullptr) == Finish::DONE;
}

// out = line, which it does not hold; no call when out was as long.
inline void put_line(std::string& out, std::string_view line) {
    // Within the capacity resize only sets the length; copy_bytes does the rest.
    if (line.size() > out.capacity()) [[unlikely]] {
        out.assign(line);
        return;
    }
    out.resize(line.size());
    copy_bytes(out.data(), line.data(), line.size());
}

// The text copied into index.line with PAD zero bytes after it.
const char* padded_copy(SubstIndex& index, std::string_view source) {
    const size_t size = source.size();
    if (index.line.size() < size + PAD) index.line.resize(size + PAD);
    char* text = index.line.data();
    std::memcpy(text, source.data(), size);
    std::memset(text + size, 0, PAD);
    return text;
}

// Rewrites text[.., size) of a padded text from the run [start, stop) of
// entry on (none: from `stop` on): every run that names an equ older than
// level is replaced by its value. Nothing is written until the first one;
// then begin(start) puts the text before it into out, and the rest follows.
template <typename Begin>
Finish rewrite_runs(SubstIndex& index, const char* text, size_t size, int64_t level, Entry* entry, size_t start,
                    size_t stop, std::string& out, Begin&& begin) {
    bool changed = false;
    size_t copied = 0;
    if (!entry) entry = index.words.next_name(text, stop, size, start, stop);
    while (entry) {
        if (entry->kind == SYM_EQU && entry->serial < level) {
            if (changed) {
                out.append(text + copied, start - copied);
            } else {
                begin(start);
                changed = true;
            }
            if (!append_value(index, out, *entry)) return Finish::TOO_LONG;
            copied = stop;
        }
        entry = index.words.next_name(text, stop, size, start, stop);
    }
    if (!changed) return Finish::UNCHANGED;
    out.append(text + copied, size - copied);
    return out.size() <= SUBST_MAX_TEXT ? Finish::DONE : Finish::TOO_LONG;
}

// Completes the text from the frames that find_call left and puts it in buf;
// index.out holds what find_call passed over.
bool finish_into(SubstIndex& index, std::string& buf) {
    Finish done;
    if (index.frames.size() == 1) {
        // The common case, a text of which only the front blanks are passed
        // over, in one scan.
        const Frame frame = index.frames[0];
        const bool original = frame.text == buf.data() && !index.front_replaced;
        const std::string_view rest(frame.text, frame.end);
        const char* text = padded_copy(index, rest);
        done = rewrite_runs(index, text, frame.end, frame.level, nullptr, 0, frame.pos, index.out,
                            [&](size_t start) { index.out.append(text + frame.pos, start - frame.pos); });
        if (done == Finish::UNCHANGED) {
            if (original) return buf.size() <= SUBST_MAX_TEXT;
            index.out.append(text + frame.pos, frame.end - frame.pos);
            done = index.out.size() <= SUBST_MAX_TEXT ? Finish::DONE : Finish::TOO_LONG;
        }
    } else {
        done = finish(index, index.out, buf.data());
        if (done == Finish::UNCHANGED) return buf.size() <= SUBST_MAX_TEXT;
    }
    if (done == Finish::TOO_LONG) return false;
    buf.swap(index.out);
    return true;
}

bool substitute_macros(SymTab* table, std::string_view line, const char* padded, std::string& buf);

enum class Common { SAME, REWRITTEN, FRONT, TOO_LONG };

// The common line, found in one scan: its front stays as it is (so no macro
// expands), and every run that names an equ is replaced by the value. Runs
// that name no symbol, and macros past the front, stay. text holds size
// characters with PAD readable bytes after them. REWRITTEN: the result is in
// out (which is not text); SAME: it is the text, out untouched; FRONT: the
// front may be rewritten (substitute_macros), out untouched.
[[gnu::always_inline]] inline Common substitute_common(SubstIndex& index, const char* text, size_t size, std::string& out) {
    if (index.odd_macro_count) {
        size_t front = 0;
        while (front < size && (text[front] == ' ' || text[front] == '\t')) front++;
        if (front < size && !index.odd_macros[static_cast<unsigned char>(text[front])].empty()) return Common::FRONT;
    }
    size_t start = 0;
    size_t stop = 0;
    Entry* entry = index.words.next_name(text, 0, size, start, stop);
    if (!entry) return size <= SUBST_MAX_TEXT ? Common::SAME : Common::TOO_LONG;
    size_t before = start;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) before--;
    if (before == 0) return Common::FRONT;  // the run is the front
    // Mostly every equ found has a final value: the runs to replace are
    // gathered with the length of the result, which is then written once.
    std::vector<Hit>& hits = index.hits;
    hits.clear();
    size_t length = size;
    for (Entry* found = entry; found; found = index.words.next_name(text, stop, size, start, stop)) {
        if (found->kind != SYM_EQU) continue;
        if (!value_is_final(index, *found)) {
            const Finish done = rewrite_runs(index, text, size, NOT_INSERTED, nullptr, 0, 0, out,
                                             [&](size_t first) { out.assign(text, first); });
            if (done == Finish::TOO_LONG) return Common::TOO_LONG;
            if (done == Finish::UNCHANGED) return size <= SUBST_MAX_TEXT ? Common::SAME : Common::TOO_LONG;
            return Common::REWRITTEN;
        }
        hits.push_back({start, stop, found->value});
        length = length - (stop - start) + found->value.size();
    }
    if (length > SUBST_MAX_TEXT) return Common::TOO_LONG;
    if (hits.empty()) return Common::SAME;
    out.resize(length);
    char* to = out.data();
    size_t copied = 0;
    for (const Hit& hit : hits) {
        copy_bytes(to, text + copied, hit.start - copied);
        to += hit.start - copied;
        copy_bytes(to, hit.value.data(), hit.value.size());
        to += hit.value.size();
        copied = hit.stop;
    }
    copy_bytes(to, text + copied, size - copied);
    return Common::REWRITTEN;
}

// The first position in [at, end) whose character is a or b (MATCH) or is
// neither (!MATCH), or end; PAD bytes after end are read.
template <bool MATCH>
inline size_t find_either(const char* text, size_t at, size_t end, char a, char b) {
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(a), second = _mm_set1_epi8(b);
    for (; at < end; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        unsigned bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, first), _mm_cmpeq_epi8(v, second))));
        if constexpr (!MATCH) bits ^= 0xFFFF;
        if (bits != 0) return std::min(end, at + static_cast<size_t>(std::countr_zero(bits)));
    }
    return end;
#else
    while (at < end && (text[at] == a || text[at] == b) != MATCH) at++;
    return at;
#endif
}

// The first ';' or newline in text[at, end), or end.
inline size_t call_stop(const char* text, size_t at, size_t end) {
    const size_t begin = at;
    for (;;) {
        at = find_either<true>(text, at, end, ';', '\n');
        if (at == end || text[at] == '\n' || !quoted_semicolon(text, at, begin, end)) return at;
        at++;
    }
}

// The first position in [at, end) that is a blank or tab (BLANK) or is not
// (!BLANK), or end.
template <bool BLANK>
inline size_t find_blank(const char* text, size_t at, size_t end) {
    return find_either<BLANK>(text, at, end, ' ', '\t');
}

enum class Round { CALLED, DONE, ENDLESS, GENERAL };

// The round of a padded text in which no macro expands: the runs naming
// equs older than level are replaced, into buf.
[[gnu::noinline]] Round last_round(SymTab* table, SubstIndex& index, const char* text, size_t size, int64_t level,
                                   std::string& buf) {
    std::string& out = index.out;
    const Finish done =
        rewrite_runs(index, text, size, level, nullptr, 0, 0, out, [&](size_t first) { out.assign(text, first); });
    if (done == Finish::TOO_LONG) return Round::ENDLESS;
    if (done == Finish::UNCHANGED) {
        if (size > SUBST_MAX_TEXT) return Round::ENDLESS;
        if (text != buf.data()) buf.assign(text, size);
        return Round::DONE;
    }
    if (may_hold_string(text, size)) note_strings(table, text, size, level, -1, false);
    buf.swap(out);
    return Round::DONE;
}

// One round of substitute_macros over a padded text that is one frame of
// `level`, when no odd macro is noted. GENERAL: the round takes the general
// way (an equ rewrites the front, or the call), with nothing done. CALLED: the
// expansion is in index.work, `size` long with PAD zero bytes after it, and
// `macro` is the macro that expanded. DONE: the result is in buf.
Round fast_round(SymTab* table, SubstIndex& index, const char* text, size_t size, int64_t level, int& expansions,
                 std::string& buf, const Entry*& macro, size_t& expanded) {
    const size_t front = find_blank<false>(text, 0, size);
    // A macro of another name is looked for only under the front character.
    if (index.odd_macro_count && front < size && !index.odd_macros[static_cast<unsigned char>(text[front])].empty())
        return Round::GENERAL;
    const Entry* entry = nullptr;
    size_t name_end = front;
    if (front < size && is_ident_char(text[front])) {
        entry = index.words.run_at(text, front, size, name_end);
        // A '$' after the front run: an equ's name may go on there, or a macro
        // be called before it, whichever is newer (the general way).
        if (name_end < size && text[name_end] == '$') [[unlikely]]
            return Round::GENERAL;
        if (entry && entry->serial >= level) entry = nullptr;
    }
    if (!entry) return last_round(table, index, text, size, level, buf);
    if (entry->kind != SYM_MACRO) return Round::GENERAL;
    // The call, unless an equ newer than the macro rewrites it first.
    const size_t stop = call_stop(text, name_end, size);
    size_t start = 0;
    size_t run_stop = name_end;
    for (const Entry* found = index.words.next_name(text, name_end, stop, start, run_stop); found;
         found = index.words.next_name(text, run_stop, stop, start, run_stop))
        if (found->kind == SYM_EQU && found->serial > entry->serial && found->serial < level) return Round::GENERAL;

    if (++expansions > SUBST_MAX_EXPANSIONS || table->expansion_text_produced >= table->expansion_text_limit)
        return Round::ENDLESS;
    if (stop - front > SUBST_MAX_TEXT) return Round::ENDLESS;
    // The tokens, as views into the call; the first is the expansion's number.
    std::array<std::string_view, MARKER_DIGITS> tokens;
    size_t count = 0;
    for (size_t at = front; count < MARKER_DIGITS;) {
        at = find_blank<false>(text, at, stop);
        if (at == stop) break;
        const size_t token = at;
        at = find_blank<true>(text, at, stop);
        tokens[count++] = std::string_view(text + token, at - token);
    }
    table->expansion_count++;
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, table->expansion_count);
    tokens[0] = std::string_view(number, static_cast<size_t>(written.ptr - number));

    const std::string_view body = entry->value;
    std::string& next = index.next;
    const bool at_once =
        entry->markers_plain && (entry->markers.places.empty() || std::memchr(text + front, '%', stop - front) == nullptr);
    if (!at_once) {
        // Marker passes that may make markers: the general expansion.
        for (size_t j = 0; j < count; j++) {
            if (j == index.tokens.size()) index.tokens.emplace_back();
            index.tokens[j].assign(tokens[j]);
        }
        index.token_count = count;
        if (!expand_body(index, body, next)) return Round::ENDLESS;
        expanded = next.size();
        next.resize(expanded + PAD);
        std::memset(next.data() + expanded, 0, PAD);
    } else if (!put_markers(body, entry->markers, tokens.data(), count, next, expanded)) {
        return Round::ENDLESS;
    }
    table->expansion_text_produced += expanded;
    if (table->expansion_text_produced > table->expansion_text_limit) return Round::ENDLESS;
    index.work.swap(next);
    macro = entry;
    return Round::CALLED;
}

// A line whose front may be rewritten: it is followed from the newest symbol
// down, and macros expand. The result goes to buf, which may hold the line;
// padded: the line with PAD readable bytes after it, or none.
bool substitute_macros(SymTab* table, std::string_view line, const char* padded, std::string& buf) {
    SubstIndex& index = *table->subst;
    int expansions = 0;
    std::string_view text = line;
    int64_t level = NOT_INSERTED;
    for (;;) {
        if (!padded) padded = padded_copy(index, text);
        const Entry* called = nullptr;
        size_t expanded = 0;
        switch (fast_round(table, index, padded, text.size(), level, expansions, buf, called, expanded)) {
        case Round::DONE:
            return true;
        case Round::ENDLESS:
            return false;
        case Round::CALLED:
            text = std::string_view(index.work.data(), expanded);
            padded = text.data();
            level = called->serial + 1;
            continue;
        case Round::GENERAL:
            break;
        }
        index.frames.clear();
        index.frames.push_back({text.data(), 0, text.size(), level});
        index.out.clear();
        index.front_replaced = false;
        const Symbol* macro = find_call(index, level, index.out);
        // The round's text, before the buffers are reused.
        note_strings(table, text.data(), text.size(), level, macro ? serial_of(macro) : -1, macro != nullptr);
        if (!macro) return finish_into(index, buf);
        if (++expansions > SUBST_MAX_EXPANSIONS || table->expansion_text_produced >= table->expansion_text_limit) return false;
        Cursor cursor{index, serial_of(macro), index.frames};
        if (!collect_call(index.call, [&](std::string_view& piece) { return cursor.next(piece); })) return false;
        if (index.call.size() > SUBST_MAX_TEXT) return false;
        index.token_count = split_call(index.call, index.tokens);
        table->expansion_count++;
        if (index.token_count > 0) index.tokens[0] = std::to_string(table->expansion_count);
        if (!expand_body(index, value_of(macro), index.next)) return false;
        table->expansion_text_produced += index.next.size();
        if (table->expansion_text_produced > table->expansion_text_limit) return false;
        index.work.swap(index.next);
        text = index.work;
        padded = nullptr;
        // The macro itself looks for its name again, then the older symbols follow.
        level = serial_of(macro) + 1;
    }
}

}  // namespace

namespace {
bool symbol_substitute_rounds(SymTab* table, const Symbol* symbol, std::string& buf, int& expansions,
                              DirectRound* round) {
    if (symbol->kind != SYM_EQU && symbol->kind != SYM_MACRO) return true;
    const std::string& name = symbol->name;
    size_t from = 0;
    for (;;) {
        size_t at = buf.find(name, from);
        if (at == std::string::npos) return true;
        const size_t after = at + name.size();
        // Not inside a longer name: no word character before it (nor, for an
        // equ, one before the '$'s in front of it), none after it, nor a '$'
        // after an equ (a macro is called right before a '$', as it always was).
        size_t before = at;
        if (symbol->kind == SYM_EQU)
            while (before > 0 && buf[before - 1] == '$') before--;
        const bool ends = after >= buf.size() ||
                          (symbol->kind == SYM_EQU ? !continues_name(buf[after]) : !is_ident_char(buf[after]));
        const bool counts = (before == 0 || !is_ident_char(buf[before - 1])) && ends;
        if (!counts) {
            from = at + 1;
            continue;
        }
        if (symbol->kind == SYM_EQU) {
            const std::string_view value = value_of(symbol);
            text_replace(buf, at, name.size(), value);
            if (buf.size() > SUBST_MAX_TEXT) return false;
            from = at + value.size();
            continue;
        }
        if (buf.find_first_not_of(" \t") < at) return true;
        if (++expansions > SUBST_MAX_EXPANSIONS || table->expansion_text_produced >= table->expansion_text_limit) return false;
        std::string call;
        size_t start = buf.find_first_not_of(";\n", at);
        if (start != std::string::npos) call.assign(buf, start, call_text_end(buf.data(), start, buf.size()) - start);
        if (call.size() > SUBST_MAX_TEXT) return false;
        std::vector<std::string> tokens;
        const size_t token_count = split_call(call, tokens);
        table->expansion_count++;
        if (token_count > 0) tokens[0] = std::to_string(table->expansion_count);
        if (round) note_strings(table, round->text.data(), round->text.size(), round->level, serial_of(symbol), true);
        buf = value_of(symbol);
        for (size_t j = 0; j < token_count; j++) {
            const char marker[3] = {'%', static_cast<char>('0' + j), '\0'};
            const bool token_holds_marker = tokens[j].find(marker) != std::string::npos;
            size_t search = 0;
            while ((search = buf.find(marker, search)) != std::string::npos) {
                text_replace(buf, search, 2, tokens[j]);
                if (buf.size() > SUBST_MAX_TEXT) return false;
                if (token_holds_marker) search += tokens[j].size();
            }
        }
        table->expansion_text_produced += buf.size();
        if (table->expansion_text_produced > table->expansion_text_limit) return false;
        if (round) {
            round->text = buf;
            round->level = serial_of(symbol) + 1;
        }
        from = 0;
    }
}
// note_strings of a rewritten line, padded, whose every equ was replaced.
[[gnu::noinline]] void note_line_strings(SymTab* table, const char* text, size_t size) {
    if (may_hold_string(text, size)) note_strings(table, text, size, NOT_INSERTED, -1, false);
}

[[gnu::noinline]] void forget_replaced_in_strings(SymTab* table) {
    table->replaced_in_strings.clear();
    table->subst->in_strings_seen.clear();
}
}  // namespace

bool symbol_substitute(SymTab* table, const Symbol* symbol, std::string& buf, int& expansions) {
    return symbol_substitute_rounds(table, symbol, buf, expansions, nullptr);
}

bool symtab_values_one_line(const SymTab* table) { return !table->subst || !table->subst->newline_in_values; }

LineSubst symtab_substitute_line(SymTab* table, std::string_view line, bool slack, std::string& out) {
    SubstIndex* index = table->subst.get();
    if (!table->replaced_in_strings.empty()) [[unlikely]]
        forget_replaced_in_strings(table);
    if (!index || (index->words.size() == 0 && index->odd_macro_count == 0 && index->direct_only.empty())) {
        out.assign(line);
        return LineSubst::SAME;
    }
    const int count_before = table->expansion_count;
    bool done;
    if (!index->direct_only.empty()) {
        // The whole rule, over a copy of the line.
        out.assign(line);
        done = substitute_direct(table, out);
    } else {
        const char* text = slack ? line.data() : padded_copy(*index, line);
        switch (substitute_common(*index, text, line.size(), out)) {
        case Common::SAME:
            put_line(out, line);
            return LineSubst::SAME;
        case Common::REWRITTEN:
            note_line_strings(table, text, line.size());
            return index->newline_in_values ? LineSubst::LINES : LineSubst::REWRITTEN;
        case Common::TOO_LONG:
            return LineSubst::ENDLESS;
        case Common::FRONT:
            break;
        }
        done = substitute_macros(table, line, text, out);
    }
    if (!done) {
        table->expansion_count = count_before;
        forget_replaced_in_strings(table);
        return LineSubst::ENDLESS;
    }
    return table->expansion_count == count_before && !index->newline_in_values ? LineSubst::REWRITTEN
                                                                                : LineSubst::LINES;
}

void symtab_forget_replaced_in_strings(SymTab* table) { forget_replaced_in_strings(table); }

bool symtab_substitute(SymTab* table, std::string& buf) {
    if (!table->subst) return true;  // no equ or macro yet
    std::string& out = table->subst->result;
    switch (symtab_substitute_line(table, buf, false, out)) {
    case LineSubst::ENDLESS:
        return false;
    case LineSubst::SAME:
        return true;
    case LineSubst::REWRITTEN:
    case LineSubst::LINES:
        break;
    }
    buf.swap(out);
    return true;
}
