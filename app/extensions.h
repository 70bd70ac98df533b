// How features reach each other: typed services and ordered hook chains.
//
// A feature provides the objects others may use (the Skies to Visit panel, the saved moments,
// the glide, the note card, the music chip) under their own type, and asks for what it needs
// by type. A hook that several features share is a chain: handlers run in their stated order
// and the first that returns true consumes the event. GUI thread only.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace caelora {

class Services {
public:
    // Registers `obj` as the one T of the program (a later provide replaces it).
    template <class T>
    void provide(T* obj) {
        map_[std::type_index(typeid(T))] = obj;
    }
    // The T provided, or null.
    template <class T>
    T* find() const {
        const auto it = map_.find(std::type_index(typeid(T)));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The T a feature cannot work without. A missing one is a wiring fault of the program:
    // debug builds stop at once, naming the type; release builds throw.
    template <class T>
    T& need(const char* who) const {
        if (T* p = find<T>()) return *p;
        const std::string what = std::string(who) + " needs " + typeid(T).name() + ", which no feature provides";
        Q_ASSERT_X(false, "Services::need", what.c_str());
        throw std::logic_error(what);
    }

private:
    std::map<std::type_index, void*> map_;
};

// Stated positions in a chain; lower runs first. Overlays over the stage come before the
// cards they cover, cards before the story, the star card's pin last.
namespace order {
inline constexpr int overlay = 100;   // Today, What holds up, the Guide
inline constexpr int tourCard = 200;
inline constexpr int card = 300;      // the season card, the note card
inline constexpr int story = 400;
inline constexpr int glide = 500;
inline constexpr int starCard = 900;
} // namespace order

// The order of the frame loop's tickers: the glide moves the view, then the story looks at
// it, then the layout's idle fade.
namespace tick {
inline constexpr int glide = 10;
inline constexpr int story = 20;
inline constexpr int layout = 30;
} // namespace tick

// An ordered chain of handlers that may consume the event (return true).
template <class... Args>
class HookChain {
public:
    using Handler = std::function<bool(Args...)>;

    void add(int position, Handler h) {
        const auto at = std::upper_bound(handlers_.begin(), handlers_.end(), position,
                                         [](int p, const Entry& e) { return p < e.position; });
        handlers_.insert(at, Entry{position, std::move(h)});
    }
    // Runs the handlers in order until one consumes the event; true when one did.
    bool run(Args... args) const {
        // A copy: a handler may add another while the chain runs.
        const auto copy = handlers_;
        for (const Entry& e : copy)
            if (e.handler(args...)) return true;
        return false;
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        int position;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

// The same for notifications every handler sees (a user's aim, a glide's cancellation).
template <class... Args>
class Broadcast {
public:
    void add(int position, std::function<void(Args...)> h) {
        chain_.add(position, [h = std::move(h)](Args... a) {
            h(a...);
            return false;
        });
    }
    void run(Args... args) const { chain_.run(args...); }

private:
    HookChain<Args...> chain_;
};

} // namespace caelora
