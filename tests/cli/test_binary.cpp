// A few runs of the real program: exit status, standard streams, help, and eval over a pipe.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// status stays -1 unless the program exited normally, so a run killed by a signal never matches an
// expected exit code.
struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the program with `args` (already shell-quoted) and `input` on standard input.
Result runProgram(const std::string& args, const std::string& input = "") {
    // Names of their own, since CTest may run the cases of this program side by side.
    static int calls = 0;
    // The process id separates concurrent test processes and the static counter separates calls
    // within one, so no two runs share a file.
    const std::string base = ::testing::TempDir() + "caelora_sky_" + std::to_string(::getpid()) + "_" +
                             std::to_string(++calls);
    const std::string in = base + "_in", out = base + "_out", err = base + "_err";
    std::ofstream(in) << input;
    // The binary path and each file name go inside single quotes, while args is pasted in
    // unquoted; standard input, output and error are all redirected to files so each stream can be
    // checked on its own.
    const std::string cmd = std::string("'") + CAELORA_SKY_BIN + "' " + args + " <'" + in + "' >'" + out +
                            "' 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not the exit code, so it is unpacked with WIFEXITED and
    // WEXITSTATUS.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    // The three files are removed after reading, whatever the result.
    for (const std::string& f : {in, out, err}) std::remove(f.c_str());
    return r;
}

} // namespace

TEST(CliBinary, ExitStatusAndStreams) {
    struct Case {
        const char* args;
        int status;
        const char* out;  // expected part of standard output ("" = empty)
        const char* err;  // expected part of standard error ("" = empty)
    };
    // Status 0 goes with help, version and good runs, and 2 with every usage error; an empty
    // expected text demands that stream be empty.
    static constexpr Case CASES[] = {
        {"--help", 0, "Usage: caelora-sky eval", ""},
        {"eval --help", 0, "conjunctions      A B jd0 jd1", ""},
        {"calendar --help", 0, "--rule RULE", ""},
        {"--version", 0, "caelora-sky ", ""},
        {"", 2, "", "Usage:"},
        {"bogus", 2, "", "unknown command 'bogus'"},
        {"calendar 2024 --rule nope", 2, "", "--rule: unknown rule 'nope'"},
        {"calendar 2024 --place Atlantis", 2, "", "'Atlantis'"},
        {"calendar 20x4", 2, "", "'20x4'"},
        {"calendar 2024 --place 31.78,35.23", 0, "Nisan", ""},
        {"calendar 2024 --place jerusalem --json", 0, "\"label\":\"Jerusalem\"", ""},
    };
    for (const Case& c : CASES) {
        const Result r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        if (*c.out) EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
        else EXPECT_TRUE(r.out.empty()) << c.args << "\n" << r.out;
        if (*c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        else EXPECT_TRUE(r.err.empty()) << c.args << "\n" << r.err;
    }
}

TEST(CliBinary, EvalAnswersEachLineInOrderAndExitsZero) {
    // The garbage line and the one missing lon each get an error object on their own line, yet the
    // run goes on and exits 0; setMonthRule answers null and the next line already sees the new
    // rule.
    const Result r = runProgram("eval",
                                "{\"fn\":\"jdFromCal\",\"args\":{\"Y\":2000,\"M\":1,\"D\":1,\"hours\":12}}\n"
                                "{\"fn\":\"sunsetOnDay\",\"args\":{\"N\":2460390,\"lat\":31.78}}\n"
                                "garbage\n"
                                "{\"fn\":\"setMonthRule\",\"args\":{\"rule\":\"fixed\"}}\n"
                                "{\"fn\":\"getMonthRule\"}\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(r.out,
              "{\"result\":2451545}\n"
              "{\"error\":\"missing argument 'lon'\"}\n"
              "{\"error\":\"malformed JSON at column 1: unexpected 'g'\"}\n"
              "{\"result\":null}\n"
              "{\"result\":\"fixed\"}\n");
}
