/*
 * Maps command names to handlers with an exact-match std::map. registerHostCommands adds
 * save_download, which writes a request body into the user's download folder, optionally under the
 * name given in the x-name header.
 */
#include "host/command_registry.h"

#include "host/downloads_dir.h"

namespace caelora {

// An empty optional means the name is unknown; a handler reports its own failure as ok false.
std::optional<CommandReply> CommandRegistry::dispatch(const std::string& name, const CommandRequest& req) const {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) return std::nullopt;
    return it->second(req);
}

CommandRegistry::Handler notYetAvailable(std::string name) {
    return [name = std::move(name)](const CommandRequest&) {
        return CommandReply{false, name + " is not available in this build"};
    };
}

namespace {
CommandReply saveDownloadCommand(const CommandRequest& req) {
    std::optional<std::string> xName;
    // Looked up by its lower-case name; when the header is absent, xName stays empty.
    if (auto it = req.headers.find("x-name"); it != req.headers.end()) xName = it->second;
    const SaveResult r = save_download(userDownloadsFolder(), xName, req.kind, req.body);
    return {r.ok, r.text};
}
} // namespace

void registerHostCommands(CommandRegistry& r) { r.add("save_download", saveDownloadCommand); }

} // namespace caelora
