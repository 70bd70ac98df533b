/*
 * Walks a parsed answer by a path of dotted keys and bracketed array indices, and parses answer
 * lines so that bad JSON fails the test. For "months[0].start" the bracket gives index 0, the dot
 * is dropped, then find looks up "start"; a missing key or out-of-range index ends the walk with
 * nullptr.
 */
#include "json_path.h"

#include <gtest/gtest.h>

using caelora::cli::Json;

namespace clitest {

const Json* at(const Json& root, std::string_view path) {
    const Json* cur = &root;
    while (!path.empty() && cur) {
        if (path.front() == '.') path.remove_prefix(1);
        if (path.front() == '[') {
            const std::size_t close = path.find(']');
            const std::size_t i = std::stoul(std::string(path.substr(1, close - 1)));
            path.remove_prefix(close + 1);
            if (cur->kind() != Json::Kind::Array || i >= cur->asArray().size()) return nullptr;
            cur = &cur->asArray()[i];
            continue;
        }
        const std::size_t end = path.find_first_of(".[");
        cur = cur->find(path.substr(0, end));
        path.remove_prefix(end == std::string_view::npos ? path.size() : end);
    }
    return cur;
}

Json parsed(const std::string& line) {
    const auto r = caelora::cli::parseJson(line);
    EXPECT_TRUE(r.ok()) << line << ": " << r.error;
    return r.value;
}

} // namespace clitest
