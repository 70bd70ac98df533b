// Command dispatch and the start-up thread.
#include "host/command_registry.h"
#include "host/start_thread.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace caelora;

// Names are matched byte for byte: a change of case, a space at either end, a shorter prefix and
// the empty string all miss, and a miss gives a false result rather than a reply.
TEST(CommandRegistry, NamesMatchExactly) {
    CommandRegistry r;
    r.add("save_download", [](const CommandRequest&) { return CommandReply{true, "/x/y"}; });
    const CommandRequest req;
    const auto ok = r.dispatch("save_download", req);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text, "/x/y");
    for (const char* other : {"Save_download", "SAVE_DOWNLOAD", "save_download ", " save_download", "save_downloa", ""})
        EXPECT_FALSE(r.dispatch(other, req)) << '"' << other << '"';
}

// A placeholder is still a registered command, so dispatch finds it and answers with ok false and
// some text, unlike an unknown name, which gives no reply at all.
TEST(CommandRegistry, PlaceholderAnswersWithAnError) {
    CommandRegistry r;
    r.add("later", notYetAvailable("later"));
    const auto reply = r.dispatch("later", {});
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(reply->text.empty());
}

// registerHostCommands installs save_download, and its own check on the request answers here: the
// one-byte body has no x-name header, so the reply fails with this exact text.
TEST(CommandRegistry, SaveDownloadIsRegisteredAndReportsItsErrors) {
    CommandRegistry r;
    registerHostCommands(r);
    CommandRequest req;  // no x-name header
    const std::byte b{42};
    req.body = std::span(&b, 1);
    const auto reply = r.dispatch("save_download", req);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->text, "missing file name");
}

TEST(StartThread, RunsOnItsOwnBigStackAndReportsFailures) {
    // A 4 MiB local array fits only on the 8 MiB stack, not on a default 2 MiB thread.
    bool ran = false;
    // No stack size is passed, so the default one is used; writing both ends of the array makes
    // the whole 4 MiB be reached.
    const ThreadOutcome ok = runOnContextThread([&ran] {
        volatile char big[4 * 1024 * 1024];
        big[0] = 1;
        big[sizeof big - 1] = 1;
        ran = big[0] == 1;
    });
    EXPECT_EQ(ok.kind, ThreadOutcome::Kind::ok);
    EXPECT_TRUE(ran);

    // A job that throws comes back as buildFailed, carrying the exception's text unchanged in
    // detail.
    const ThreadOutcome failed = runOnContextThread([] { throw std::runtime_error("catalogue: stars: missing"); });
    EXPECT_EQ(failed.kind, ThreadOutcome::Kind::buildFailed);
    EXPECT_EQ(failed.detail, "catalogue: stars: missing");

    // A stack of half the largest size_t cannot be had, so thread creation fails and is returned
    // as threadFailed with an explanation, not thrown.
    const ThreadOutcome noThread = runOnContextThread([] {}, std::numeric_limits<std::size_t>::max() / 2);
    EXPECT_EQ(noThread.kind, ThreadOutcome::Kind::threadFailed);
    EXPECT_FALSE(noThread.detail.empty());
}
