// The host's command dispatch: a small table from command names to handlers. A name is
// matched exactly (byte for byte, case-sensitive); any other name is not ours and is
// rejected, as the shell would.
#pragma once

#include "host/save_download.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace caelora {

struct CommandRequest {
    BodyKind kind = BodyKind::RawBytes;
    std::span<const std::byte> body;
    std::map<std::string, std::string> headers;  // lower-case names
};

struct CommandReply {
    bool ok = false;
    std::string text;  // the result string, or the error message
};

class CommandRegistry {
public:
    using Handler = std::function<CommandReply(const CommandRequest&)>;

    void add(std::string name, Handler h) { handlers_[std::move(name)] = std::move(h); }
    bool has(const std::string& name) const { return handlers_.count(name) != 0; }

    // Runs the command synchronously; nothing when the name is not registered.
    std::optional<CommandReply> dispatch(const std::string& name, const CommandRequest& req) const;

private:
    std::map<std::string, Handler> handlers_;
};

// The program's commands: "save_download".
void registerHostCommands(CommandRegistry& r);

// Until a command's body lands: a handler that answers with an error text.
CommandRegistry::Handler notYetAvailable(std::string name);

} // namespace caelora
