// Preprocessor directives, conditional assembly and macro recording, read
// through the Source API.
#include "test_source_fixture.h"

namespace {

// Fixture for whole-file reads. Each test feeds text through read(), then looks at the lines
// handed out, at the diagnostics and at the symbol table, where flags, equ names and macro bodies
// live side by side.
class Preprocessor : public SourceTest {
protected:
    // The live text of a main.asm made of `text`, after a fresh start with the
    // equ names E (value 1) and G (value T).
    std::string live_of(const std::string& text) {
        // A new table and budget keep the rows of a table-driven test apart; a flag set by one row
        // would otherwise be a redefinition in the next.
        table = symtab_new(sink);
        budget = std::make_shared<TextBudget>();
        // E leads to "1", which is no flag, so "$if E" is false. G leads to T, so "$if G" follows
        // whatever flag T the text sets.
        symtab_add(table.get(), "E", std::string("1"), SYM_EQU, 1, std::string("def.asm"));
        symtab_add(table.get(), "G", std::string("T"), SYM_EQU, 1, std::string("def.asm"));
        return live(read({{"main.asm", text}}));
    }
    // Null means either an unknown name or a symbol without a value. The pointer refers into the
    // table's symbol, so it must not be kept once the table is replaced.
    const std::string* value(const std::string& name) {
        const Symbol* symbol = symtab_find(table.get(), name);
        return symbol && symbol->value ? &*symbol->value : nullptr;
    }
};

TEST_F(Preprocessor, FlagsAreCreatedOnceAndNeverChanged) {
    // A mere reference already makes an entry, of kind undefined. That is enough for the later
    // "$set USED" to count as a redefinition and leave the kind alone.
    symtab_reference(table.get(), "USED", 0, REF_BYTE, 1, "x");
    read({{"main.asm", "$set A\n$setnot B ; comment\n$set A\n$setnot A\n$set USED\n$set \"Q\"\n"}});
    EXPECT_EQ(diagnostics,
              "main.asm:3: Redefinition of symbol\n"
              "main.asm:4: Redefinition of symbol\n"
              "main.asm:5: Redefinition of symbol\n");
    const Symbol* a = symtab_find(table.get(), "A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, SYM_TRUE);
    EXPECT_EQ(a->line, 1);
    EXPECT_EQ(symtab_find(table.get(), "B")->kind, SYM_FALSE);
    EXPECT_EQ(symtab_find(table.get(), "USED")->kind, SYM_UNDEFINED);
    // The quotes belong to the stored name, so "Q" with quotes and Q without are different flags.
    EXPECT_TRUE(symtab_find(table.get(), "\"Q\""));
}

// Every row runs behind the same two flag lines, T true and F false, and must produce no message.
TEST_F(Preprocessor, ConditionalRegions) {
    struct Case {
        const char* what;
        std::string text;
        std::string live;
    };
    const std::string flags = "$set T\n$setnot F\n";
    // An elseif does not test its name, it only inverts the current region: with T true, a is
    // live, b is skipped and c is live again. The inversion acts on the innermost open $if, so
    // under a false outer region both inner sides stay hidden and only d comes out.
    const std::vector<Case> cases = {
        {"true flag", "$if T\na\n$endif\nz\n", "a\nz\n"},
        {"false, unknown, equ-replaced name", "$if F\na\n$endif\n$if NONE\nb\n$endif\n$if E\nc\n$endif\n", ""},
        {"equ whose value is a true flag", "$if G\na\n$endif\n", "a\n"},
        {"elseif flips, whatever name follows", "$if T\na\n$elseif T\nb\n$elseif\nc\n$endif\n", "a\nc\n"},
        {"elseif after false", "$if F\na\n$elseif F\nb\n$endif\n", "b\n"},
        {"false outer hides both sides of the inner",
         "$if F\n$if T\na\n$elseif\nb\n$endif\nc\n$elseif\nd\n$endif\n", "d\n"},
        {"keywords ignore case", "$IF T\na\n$ElseIf\nb\n$ENDIF\n", "a\n"},
        {"quoted flag name", "$if \"T\"\na\n$endif\n", "a\n"},
        {"glued or spaced keywords are ordinary lines", "$ifdef T\n$endif;c\n$ if F\n", "$ifdef T\n$endif;c\n$ if F\n"},
        {"deep nesting", std::string(40, '\0'), ""},
    };
    // Rows are copied because the deep-nesting row is only a marker, a text of zero bytes, and its
    // real text and expectation are built here.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text[0] == '\0') {
            // 40 levels, the innermost false: only the lines outside it are live.
            c.text.clear();
            for (int i = 0; i < 39; i++) c.text += "$if T\n";
            c.text += "$if F\nhidden\n$endif\n";
            // Each l line stands after the inner $endif and before its own level's, so l0 is read
            // with 39 levels open and l38 with one. All must be live once the false innermost
            // region has closed.
            for (int i = 0; i < 39; i++) c.text += "l" + std::to_string(i) + "\n$endif\n";
            for (int i = 0; i < 39; i++) c.live += "l" + std::to_string(i) + "\n";
        }
        EXPECT_EQ(live_of(flags + c.text), c.live);
        EXPECT_EQ(diagnostics, "");
    }
}

TEST_F(Preprocessor, DirectiveErrorsAreReportedAndConsumed) {
    struct Case {
        std::string text;
        std::string diag;
        std::string live;
    };
    const std::vector<Case> cases = {
        {"$elseif\n$endif\nx\n", "main.asm:1: ELSIF with no matching IF\nmain.asm:2: ENDIF with no matching IF\n",
         "x\n"},
        {"$macroend\nx\n", "main.asm:1: MACROEND without a corresponding MACRO\n", "x\n"},
        {"$include\n$include \"\"\nx\n", "main.asm:1: Expected file name.\nmain.asm:2: Expected file name.\n",
         "x\n"},
        {"$set\n$setnot \t\nx\n", "main.asm:1: Expected flag name.\nmain.asm:2: Expected flag name.\n", "x\n"},
        {"$if\nskipped\n$endif\nx\n", "main.asm:1: Expected flag name.\n", "x\n"},
        {"$macro\nx\n$macroend\n",
         "main.asm:1: Expected macro name.\nmain.asm:3: MACROEND without a corresponding MACRO\n", "x\n"},
        {"$set T\n$if T\n$endif", "main.asm:3: Unterminated IF at end-of-file.\n", "$endif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(live_of(c.text), c.live);
        EXPECT_EQ(diagnostics, c.diag);
    }
}

TEST_F(Preprocessor, MacroDefinitionAndCalls) {
    const std::string text =
        "$macro M\n"
        "; a comment is handed out, not recorded\n"
        "wait\tldaa %1\n"
        "\tbne WAIT ; loop2 a.wait wait.x\n"
        "\tbra %2\n"
        "$macroend\n"
        "\tM 5 out\n"
        "\tM\t6\n";
    std::vector<Line> lines = read({{"main.asm", text}});
    ASSERT_TRUE(value("M"));
    // Recording appends ".%0" to the body's own label and to words that match it in any case, so
    // WAIT becomes wait.%0. The words a.wait and wait.x stay, since the dot makes them different
    // words.
    EXPECT_EQ(*value("M"), "wait.%0\tldaa %1\n\tbne wait.%0 ; loop2 a.wait wait.x\n\tbra %2\n");
    // Expanded lines carry the line of the call, 7 or 8, not that of the body. The second call has
    // one argument, so its %2 stays as written.
    std::vector<Line> expected = {
        {"main.asm", 2, "; a comment is handed out, not recorded\n"},
        {"main.asm", 7, "wait.1\tldaa 5\n"},
        {"main.asm", 7, "\tbne wait.1 ; loop2 a.wait wait.x\n"},
        {"main.asm", 7, "\tbra out\n"},
        {"main.asm", 8, "wait.2\tldaa 6\n"},
        {"main.asm", 8, "\tbne wait.2 ; loop2 a.wait wait.x\n"},
        {"main.asm", 8, "\tbra %2\n"},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(diagnostics, "");

    read({{"main.asm", "$macro EMPTY\n$macroend\n"}});
    // A body without lines is stored as a single newline, not as an empty text.
    EXPECT_EQ(*value("EMPTY"), "\n");
}

TEST_F(Preprocessor, ExpansionNumbersCountEveryExpansionInEveryFile) {
    Files files{
        {"main.asm", "$macro N\n n%0\n$macroend\nN\n$include inc.asm\n$if OFF\nN\n$endif\nN\n"},
        {"inc.asm", "N\n$macro R\n N\n r%0\n$macroend\n R\n"},
    };
    // inc.asm records R while N expands inside it (number 3); R's call is 4,
    // the call in the skipped region 5.
    EXPECT_EQ(live(read(files)), " n1\n n2\n n3\n r4\n n6\n");
    // R's body holds the finished " n3" because N was expanded while R was being recorded. R's own
    // %0 stays open until R is called, which turns it into r4.
    EXPECT_EQ(*value("R"), " n3\n r%0\n");
    EXPECT_EQ(table->expansion_count, 6);
}

TEST_F(Preprocessor, HashSpellingsOfTheWordDirectives) {
    // A register file shared between courses: guarded, and included with #include.
    Files files{
        {"main.asm", "#include \"regs.inc\"\n\t#include regs.inc\n#if 2>1\n yes\n#else\n no\n#endif\n"},
        {"regs.inc", "#ifndef REGS\n$set REGS\n reg\n#endif\n"},
    };
    // The file is included twice but " reg" comes out once: the first pass sets REGS, and the
    // guard then hides the body.
    EXPECT_EQ(live(read(files)), " reg\n yes\n");
    EXPECT_EQ(diagnostics, "");
}

TEST_F(Preprocessor, RecordingEdgeCases) {
    struct Case {
        const char* what;
        std::string text;
        std::string live;
        std::string diag;
    };
    // In a false region inside a body, directives are recorded as plain text, so the $macroend
    // there does not close the macro, while the surrounding $if and $endif act during recording.
    // On expansion only a directive in first place is carried out: SETS F1 yields "$set F1", which
    // sets the flag, and the remaining line is dropped.
    const std::vector<Case> cases = {
        {"macro within a macro", "$macro A\n$macro B\n x\n$macroend\n\tA\n", " x\n",
         "main.asm:2: MACRO within a MACRO makes no sense\n"},
        {"skipped definition defines nothing", "$if OFF\n$macro S\nx\n$macroend\n$endif\n\tS\n", "\tS\n", ""},
        {"skipped directives inside a body are recorded",
         "$macro K\n$if OFF\n text\n$set Z\n$macroend\n$endif\n$macroend\n\tK\n", " text\n$set Z\n$macroend\n",
         ""},
        {"include inside a definition is read, not recorded", "$macro I\n$include inc.asm\n b\n$macroend\n\tI\n",
         "from inc\n b\n", ""},
        {"redefinition at macroend", "$macro D\n one\n$macroend\n$macro D\n two\n$macroend\n\tD\n", " two\n",
         "main.asm:6: Redefinition of symbol: D\n"},
        {"unfinished recording is dropped", "$macro U\nx\n", "", ""},
        {"directive as the first line of an expansion: carried out, the rest dropped",
         "$macro SETS\n$if OFF\n$set %1\n$endif\n not handed out\n$macroend\nSETS F1\n$if F1\nyes\n$endif\n",
         "yes\n", ""},
        {"odd macro name", "$macro m+x\n odd %1\n$macroend\n m+x 7\n", " odd 7\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table per row, since a macro left over from an earlier row would be expanded or
        // reported as redefined.
        table = symtab_new(sink);
        budget = std::make_shared<TextBudget>();
        EXPECT_EQ(live(read({{"main.asm", c.text}, {"inc.asm", "from inc\n"}})), c.live);
        EXPECT_EQ(diagnostics, c.diag);
    }
}

// The first l0 stands at the line start and so is a label, which makes all 150 later ones take its
// suffix. The expansion is 1260 characters long; %9 picks "nine", and the tenth argument is
// ignored.
TEST_F(Preprocessor, NoFixedLimitsOnTextsLabelsAndArguments) {
    // An expansion far over 1000 bytes, many arguments, long tokens, many labels.
    std::string body = "l0 ";
    for (int i = 0; i < 150; i++) body += "l0,";
    std::string text = "$macro BIG\n" + body + "%1%9\n$macroend\n\tBIG " + std::string(500, 'a') +
                       " 2 3 4 5 6 7 8 nine ten\n";
    std::string expected = "l0.1 ";
    for (int i = 0; i < 150; i++) expected += "l0.1,";
    expected += std::string(500, 'a') + "nine\n";
    EXPECT_EQ(live_of(text), expected);
    EXPECT_EQ(diagnostics, "");
}

// SELF calls itself, so its line is dropped and reading goes on with the next. ARG's argument is
// the text %1, which is put in once and not substituted again. Only ARG's expansion is counted.
TEST_F(Preprocessor, EndlessExpansionIsReportedAndTheLineDropped) {
    std::string text = "$macro SELF\n SELF\n$macroend\nbefore\n\tSELF\nafter\n$macro ARG\n<%1>\n$macroend\n\tARG %1\n";
    EXPECT_EQ(live_of(text), "before\nafter\n<%1>\n");
    EXPECT_EQ(diagnostics, "main.asm:5: Macro expansion does not terminate.\n");
    EXPECT_EQ(table->expansion_count, 1);
}

TEST_F(Preprocessor, BodiesTooLongForAnyUseAreReportedAndNotDefined) {
    // Labels "0" and "0." feed each other's suffixes; the body would double per pair.
    std::string text = "$macro R\n";
    for (int i = 0; i < 60; i++) text += i % 2 ? "0.\n" : "0\n";
    text += "$macroend\nafter\n";
    EXPECT_EQ(live_of(text), "after\n");
    EXPECT_EQ(diagnostics, "main.asm:62: Macro body too long.\n");
    EXPECT_EQ(symtab_find(table.get(), "R"), nullptr);

    // Five calls of a 500 kB macro recorded into another: reported once, at the fifth.
    text = "$macro A\n";
    for (int i = 0; i < 1000; i++) text += " " + std::string(498, 'x') + "\n";
    text += "$macroend\n$macro B\n A\n A\n A\n A\n A\n A\n$macroend\n B\nafter\n";
    EXPECT_EQ(live_of(text), " B\nafter\n");
    EXPECT_EQ(diagnostics, "main.asm:1008: Macro body too long.\n");
    EXPECT_EQ(symtab_find(table.get(), "B"), nullptr);
}

}  // namespace
