// The desktop's reduced-motion setting: gsettings' answer read, a source asked in the background,
// and only real answers applied.
#include "app/reduce_motion.h"

#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace caelora;

// gsettings reports whether animations are enabled, so the answer is inverted: false means reduce
// motion. Surrounding whitespace is tolerated, but quotes, extra letters, error text or empty
// output give no answer.
TEST(ReduceMotion, ReadsGsettingsAnswer) {
    struct Case {
        const char* output;
        std::optional<bool> reduce;
    };
    const Case cases[] = {
        {"true\n", false},  // animations on: no reduced motion
        {"false\n", true},
        {" false \r\n", true},
        {"", std::nullopt},
        {"'false'", std::nullopt},
        {"No such schema \u201corg.gnome.desktop.interface\u201d\n", std::nullopt},
        {"truely", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(reduceMotionFromGsettings(c.output), c.reduce) << c.output;
}

// The source callback receives a MotionAnswer to call later. The test keeps it in pending and
// answers by hand, so it decides when each answer arrives.
TEST(ReduceMotion, ReaderAppliesAnswersOnlyAndAsksOneQuestionAtATime) {
    int asked = 0;
    MotionAnswer pending;
    std::vector<bool> applied;
    ReduceMotionReader reader(
        [&](MotionAnswer a) {
            ++asked;
            pending = std::move(a);
        },
        [&](bool reduce) { applied.push_back(reduce); });
    reader.read();
    // While one question is outstanding, a further read asks nothing new, so asked stays at 1.
    reader.read();  // still open
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(applied.empty()) << "nothing until the answer comes";
    pending(true);
    EXPECT_EQ(applied, std::vector<bool>{true});
    reader.read();
    EXPECT_EQ(asked, 2);
    // An empty answer is not applied, but it still closes the question: the following read asks
    // again, and its answer is applied.
    pending(std::nullopt);  // no answer: nothing changes
    EXPECT_EQ(applied, std::vector<bool>{true});
    reader.read();
    pending(false);
    EXPECT_EQ(applied, (std::vector<bool>{true, false}));
}

// Writes an executable script that prints false only for the exact animations query, then passes
// its path as the program to run.
TEST(ReduceMotion, GsettingsSourceRunsInTheBackground) {
    QTemporaryDir dir;
    const QString fake = dir.filePath("gsettings");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n[ \"$1 $2 $3\" = \"get org.gnome.desktop.interface enable-animations\" ] && echo false\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QObject owner;
    QEventLoop events;
    std::optional<std::optional<bool>> got;
    gsettingsMotionSource(&owner, fake)([&](std::optional<bool> v) {
        got = v;
        events.quit();
    });
    EXPECT_FALSE(got) << "the answer comes later, not during start-up";
    QTimer::singleShot(10000, &events, &QEventLoop::quit);  // a guard only: the answer ends the loop
    events.exec();  // the child process answers through the event loop
    ASSERT_TRUE(got);
    // The script printed false, which becomes true for reduce motion.
    EXPECT_EQ(*got, std::optional<bool>(true));

    std::optional<std::optional<bool>> missing;
    // A program that cannot be started gives its empty answer at once, inside the call, while the
    // script's answer needed the event loop.
    gsettingsMotionSource(&owner, dir.filePath("no-such-program"))([&](std::optional<bool> v) { missing = v; });
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
}
