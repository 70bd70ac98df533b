// caelora: the desktop program. Builds the application context on a thread with an 8 MiB
// stack, then runs the one window (or, with --screenshot, paints it once off screen).
#include "data/catalogue.h"
#include "host/cli_options.h"
#include "host/command_registry.h"
#include "host/features.h"
#include "host/start_thread.h"
#include "panels/layout/layout_install.h"
#include "panels/picture/picture_facts.h"
#include "view/fonts.h"
#include "app/error_boundary.h"
#include "app/file_commit.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "panels/story/story_mode.h"
#include "app/sky_app.h"
#include "app/startup_trace.h"
#include "app/view_model.h"

#include <QApplication>

#include <cstdio>
#include <exception>
#include <optional>

using namespace caelora;

namespace {

// Status for failures once the options have parsed: the context thread not starting, a failed
// catalogue build, an exception, or an event loop ending non-zero.
constexpr int EXIT_HOST_FAILURE = 101;
// Status for bad input: a command line that does not parse, or screenshot options that
// applyShotOptions rejects.
constexpr int EXIT_BAD_ARGUMENT = 2;

// Prints the reason to stderr and returns 101, so every failure path in runProgram and main can be
// a single return.
int runFailed(const std::string& what) {
    std::fprintf(stderr, "error while running Caelora: %s\n", what.c_str());
    return EXIT_HOST_FAILURE;
}

// Builds the SkyApp over the catalogue and starts it, then takes one of three paths: print the id
// listing, paint one picture off screen and write it, or show the window and run the event loop.
// Headless covers both the listing and the screenshot.
int runProgram(GuardedApplication& app, const CliOptions& opts, const Catalogue& cat, CommandRegistry& commands) {
    const bool shot = opts.mode == CliOptions::Mode::screenshot;
    const bool headless = shot || opts.mode == CliOptions::Mode::listIds;
    SkyApp sky(cat, AppOptions{opts.settingsDir, headless});
    startupMark("window, panel and controls");
    // The interface's commands go to the registry that main owns; it outlives sky because
    // runProgram returns before main ends. The span only views the QByteArray's bytes, so it is
    // valid just for the dispatch call. An unknown name answers false with "command NAME not
    // found"; otherwise the reply's text and ok flag pass through.
    sky.hostCommand = [&commands](const std::string& name, const QByteArray& body,
                                  const std::map<std::string, std::string>& headers, std::string& result) {
        CommandRequest req;
        req.body = std::as_bytes(std::span(body.constData(), static_cast<std::size_t>(body.size())));
        req.headers = headers;
        const auto reply = commands.dispatch(name, req);
        if (!reply) {
            result = "command " + name + " not found";
            return false;
        }
        result = reply->text;
        return reply->ok;
    };
    setTvOption(opts.tv);
    installFeatures(sky, programFeatures());
    // The boundary belongs to sky, which lives in this frame, so the pointer stays valid through
    // the event loop below.
    app.setBoundary(&sky.boundary());
    // Features are installed before start, because features.h has them attach to the window before
    // start-up.
    sky.start();
    startupMark("start (place, moment, choices)");

    if (opts.mode == CliOptions::Mode::listIds) {
        std::fputs(listIds(sky).toUtf8().constData(), stdout);
        return 0;
    }
    if (shot) {
        // A rejected option is the user's mistake, so it exits with 2 rather than 101.
        if (auto err = applyShotOptions(sky, opts.shot)) {
            std::fprintf(stderr, "caelora: %s\n", err->toUtf8().constData());
            return EXIT_BAD_ARGUMENT;
        }
        sky.window().resize(opts.shot.size);
        // The story needs a first render so the window is laid out at its final size before
        // showStep aims for it. The camera projection is used only when the view option is exactly
        // "camera"; an absent or other value gives the dome.
        if (opts.story) {
            auto* story = sky.services().find<StoryMode>();
            if (!story) return runFailed("story mode is not installed");
            renderWindow(sky);  // lays the window out at its size, so the story aims for it
            story->showStep(*opts.story, opts.shot.view && *opts.shot.view == "camera" ? Proj::camera : Proj::dome);
        }
        startupMark("picture options");
        // The render that is kept: it comes after any story step, so the step shows in the
        // picture.
        QImage img = renderWindow(sky);
        startupMark("layout and picture");
        // The caption area is passed only when a caption was asked for; an empty QRect means none.
        stampPicture(img, pictureFacts(sky), opts.shot.caption ? skyArea(sky) : QRect(), sky.vm().wide().redNight);
        if (const auto err = writeScreenshot(img, opts.shot.file, diskWriteOps())) return runFailed(err->toStdString());
        startupMark("PNG written");
        return 0;
    }

    // The first-frame watch is set before show, so it sees the first paint.
    startupWatchFirstFrame(sky);
    sky.window().show();
    if (opts.story) {
        auto* story = sky.services().find<StoryMode>();
        if (!story) return runFailed("story mode is not installed");
        story->startAt(*opts.story);
    }
    startupMark("window shown (first layout)");
    // A non-zero end of the event loop is reported as a host failure (101).
    const int rc = QApplication::exec();
    if (rc != 0) return runFailed("the event loop ended with status " + std::to_string(rc));
    return 0;
}

} // namespace

// Help, version and the off-screen choice are settled from the raw arguments before any Qt object
// exists.
int main(int argc, char** argv) {
    startupMark("process start to main");
    // Before Qt starts: help needs no display, and a render or a listing runs off screen.
    const EarlyOptions early = earlyOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (early.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (early.version) {
        std::printf("caelora %s\n", CAELORA_VERSION);
        return 0;
    }
    // The platform variable is set before the application object below is created, because Qt
    // reads it at start.
    if (early.offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");

    // The catalogue is read on its own thread while Qt starts and the fonts load.
    std::optional<Catalogue> cat;
    // The thread fills cat; main reads cat only after the join below. A build that throws leaves
    // cat empty.
    ContextThread catalogueThread([&cat] { cat.emplace(loadEmbeddedCatalogue()); });

    // Qt takes its own arguments (-platform, -style, -stylesheet, ...); ours are what is left.
    GuardedApplication app(argc, argv);
    startupMark("Qt start");
    QApplication::setApplicationName("Caelora");
    QApplication::setApplicationVersion(CAELORA_VERSION);
    QApplication::setOrganizationDomain("caelora.app");
    // The installed desktop entry's name, so that a desktop matches the window to its entry and icon.
    QGuiApplication::setDesktopFileName("app.caelora.Caelora");
    // Index 0 is the program name; what is left after it has already had Qt's own options removed.
    std::vector<std::string> ours;
    const QStringList left = QApplication::arguments();
    for (qsizetype i = 1; i < left.size(); ++i) ours.push_back(left[i].toStdString());
    const CliParse parsed = parseCli(ours);
    if (!parsed.options) {
        std::fprintf(stderr, "caelora: %s\nTry 'caelora --help'.\n", parsed.error.c_str());
        return EXIT_BAD_ARGUMENT;
    }
    const CliOptions& opts = *parsed.options;
    startupMark("options");

    CommandRegistry commands;
    registerHostCommands(commands);

    loadFonts();
    startupMark("fonts");

    // On threadFailed the build never ran. buildFailed, or an ok outcome that left cat empty, both
    // exit with 101 before the catalogue is used.
    const ThreadOutcome built = catalogueThread.join();
    if (built.kind == ThreadOutcome::Kind::threadFailed) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", built.detail.c_str());
        return EXIT_HOST_FAILURE;
    }
    if (built.kind == ThreadOutcome::Kind::buildFailed || !cat) {
        std::fprintf(stderr, "caelora: the generated application context failed during creation: %s\n",
                     built.detail.c_str());
        return EXIT_HOST_FAILURE;
    }

    startupMark("catalogue (the rest of its reading)");
    // Any exception escaping runProgram becomes a printed reason and status 101 instead of ending
    // the process uncaught.
    try {
        return runProgram(app, opts, *cat, commands);
    } catch (const std::exception& e) {
        return runFailed(e.what());
    } catch (...) {
        return runFailed("unknown error");
    }
}
