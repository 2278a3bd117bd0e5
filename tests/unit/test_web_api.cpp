// The C entry point of the browser playground gives what `cpu12asm -l FIRST`
// writes for the same files, and sums up the image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_util.h"
#include "app/web_api.h"

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

struct Result {
    int status = -1;
    std::string s19, sym, listing, diagnostics;
    uint32_t bytes = 0, low = 0, high = 0;
};

Result assemble(const Files& files) {
    std::vector<Cpu12asmFile> in;
    for (const auto& [name, text] : files) in.push_back({name.c_str(), text.data(), text.size()});
    Cpu12asmResult out;
    Result r;
    r.status = cpu12asm_assemble(in.data(), in.size(), &out);
    EXPECT_EQ(r.status, out.status);
    auto text = [](const Cpu12asmText& t) { return t.data ? std::string(t.data, t.size) : std::string(); };
    r.s19 = text(out.s19);
    r.sym = text(out.sym);
    r.listing = text(out.listing);
    r.diagnostics = text(out.diagnostics);
    r.bytes = out.image_bytes;
    r.low = out.image_low;
    r.high = out.image_high;
    cpu12asm_result_free(&out);
    EXPECT_EQ(out.s19.data, nullptr);
    return r;
}

std::string fixture(const std::string& path) { return read_file(fs::path(CPU12ASM_TEST_DIR) / path); }

struct Case {
    const char* what;
    Files files;
};

class WebApi : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cpu12asm-web-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

TEST_F(WebApi, GivesWhatTheProgramWrites) {
    const std::vector<Case> cases = {
        {"the README's example", {{"blink.asm", fixture("../examples/blink.asm")},
                                  {"regs.inc", fixture("../examples/regs.inc")}}},
        {"errors with carets, in an include reached as ./name",
         {{"bad.asm", "\t$include ./defs.inc\n\tldaa #300\n\tbra nowhere\n\tfcb VALUE\n"},
          {"defs.inc", "VALUE\tequ 7\n\tfoo\n"}}},
        {"a missing include, a file never included", {{"m.asm", "\tinclude \"gone.inc\"\n\tnop\n"}, {"x.inc", "\tswi\n"}}},
        {"a macro that calls itself", {{"macro_self.asm", fixture("hostile/macro_self.asm")}}},
        {"a case warning only", {{"w.asm", "DELAY\trts\n\tjsr Delay\n"}}},
        {"an empty source", {{"empty.asm", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.files) write_file(dir / name, text);
        const RunResult program = run_assembler({.args = {"-l", c.files.front().first}, .cwd = dir});
        const fs::path base = dir / fs::path(c.files.front().first).replace_extension();
        const Result r = assemble(c.files);
        EXPECT_EQ(r.status, program.status);
        EXPECT_EQ(r.diagnostics, program.err);
        EXPECT_EQ(r.s19, read_file(fs::path(base).concat(".s19")));
        EXPECT_EQ(r.sym, read_file(fs::path(base).concat(".sym")));
        EXPECT_EQ(r.listing, read_file(fs::path(base).concat(".lst")));
        for (const auto& [name, text] : c.files) fs::remove(dir / name);
    }
}

TEST(WebApiImage, SizeAndAddressRange) {
    const Result example = assemble({{"blink.asm", fixture("../examples/blink.asm")},
                                     {"regs.inc", fixture("../examples/regs.inc")}});
    EXPECT_EQ(example.status, 0);
    EXPECT_EQ(example.bytes, 24u + 87u + 2u);  // $8000-$8017, $C000-$C056, the reset vector
    EXPECT_EQ(example.low, 0x8000u);
    EXPECT_EQ(example.high, 0xFFFFu);

    const Result reserved = assemble({{"r.asm", "\torg $100\n\trmb 16\n"}});
    EXPECT_EQ(reserved.bytes, 0u);
    EXPECT_EQ(reserved.low, 0u);
    EXPECT_EQ(reserved.high, 0u);
    EXPECT_EQ(reserved.s19, "S9030000FC\n");

    const Result wrapped = assemble({{"w.asm", "\torg $FFFF\n\tfcb 1,2\n"}});  // past the top to $0000
    EXPECT_EQ(wrapped.bytes, 2u);
    EXPECT_EQ(wrapped.low, 0u);
    EXPECT_EQ(wrapped.high, 0xFFFFu);

    const Result one = assemble({{"one.asm", "\torg $1234\n\tnop\n"}});
    EXPECT_EQ(one.bytes, 1u);
    EXPECT_EQ(one.low, 0x1234u);
    EXPECT_EQ(one.high, 0x1234u);
}

TEST(WebApiImage, NoFileGivesTheUsageLine) {
    const Result r = assemble({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.diagnostics, "Syntax: cpu12asm file.asm ...\n");
    EXPECT_EQ(r.s19, "");
}

}  // namespace

namespace {
TEST(WebApiCpu, TheDirectiveSwitchesTheCpu) {
    const Result r = assemble({{"x.asm", "\tcpu s12x\n\torg $1000\n\tclrx\n\tgldaa $1234\nCPU HCS12\n\tinx\n"}});
    EXPECT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(r.s19, "S10A1000188718B61234082A\nS9030000FC\n");
    EXPECT_NE(r.listing.find("; CPU S12X"), std::string::npos) << r.listing;
}
}  // namespace
