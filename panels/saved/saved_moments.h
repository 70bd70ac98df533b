// Saved moments: the user's own places and moments, newest first, two of which may carry the
// roles "birth" and "turn" that My Days counts from. Plain data and the rules of the list
// (insert, rename, remove, roles), with its JSON form under "velmora.saved" and the one-time
// carry-over of the two dates an older version kept under "velmora.story".
//
// Nothing the user did not remove is ever lost: a list longer than SAVED_MAX is kept whole
// (the list says so), and an entry that cannot be read (out of range, damaged, written by
// another version) is not shown but written back exactly as it was stored.
#pragma once

#include "sky/state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

// Beyond this many moments the list tells the user it is long; none is ever dropped.
inline constexpr std::size_t SAVED_MAX = 200;
inline constexpr int SAVED_NAME_MAX = 80;  // characters, after a rename

enum class Role { birth, turn };

struct RoleInfo {
    Role role;
    std::string_view key;    // the persisted value
    std::string_view symbol;
    std::string_view name;
    std::string_view shortName;
};

inline constexpr std::array<RoleInfo, 2> ROLES = {{
    {Role::birth, "birth", "●", "My birthday", "Birthday"},
    {Role::turn, "turn", "◆", "The day things shifted", "The turn"},
}};
const RoleInfo& roleInfo(Role r);
std::optional<Role> roleFromKey(std::string_view key);

struct SavedMoment {
    std::string name;
    std::string place;
    std::string when;  // "15 Oct AD 2026, 04:30"
    std::string yr;    // "AD 2026"
    double lat = 0, lon = 0, tz = 0;
    std::optional<std::string> zone;
    TzMode tzmode = TzMode::clock;
    double jd = 0;
    Proj proj = Proj::camera;
    double az = 180, alt = 45, fov = 100;
    std::optional<Role> role;
};

// The local reading as the list writes it: day, month abbreviation, the year as fmtYear writes
// it, a comma, then hours and minutes ("15 Oct AD 2026, 04:30").
std::string whenText(int Y, int M, int D, double hours);

// A new moment of the view shown: the state's place, moment and view, named `name`.
SavedMoment momentOf(const ViewState& s, const std::string& name, int Y, int M, int D, double hours);

class SavedList {
public:
    const std::vector<SavedMoment>& list() const { return list_; }
    std::size_t size() const { return list_.size(); }
    const SavedMoment& operator[](std::size_t i) const { return list_.at(i); }

    // A new moment goes first; nothing falls off.
    void insertFront(SavedMoment m);
    // Trimmed and cut to SAVED_NAME_MAX characters; a blank answer changes nothing. Returns
    // whether the name changed.
    bool rename(std::size_t i, std::string_view answer);
    void remove(std::size_t i);
    // Tags moment i with the role and takes it from every other moment; a moment that already
    // carries the role loses it instead (a toggle).
    void setRole(std::size_t i, Role r);
    // The moment carrying the role, if any.
    const SavedMoment* withRole(Role r) const;
    bool anyRole() const;
    // Where `m` is in this list, judged by what a moment keeps from its saving (its place,
    // moment and view; not its name or role, which change): of several equal ones the one
    // nearest to `hint`. None when it is not in the list (removed in another window).
    std::optional<std::size_t> find(const SavedMoment& m, std::size_t hint) const;

    // The JSON text stored under "saved": the moments shown and, where they stood among
    // them, the entries that could not be read, each as its stored text.
    std::string toJson() const;
    // Parses a stored text; none gives an empty list. An entry is shown only when it has a
    // finite lat (|lat| <= 90), lon (|lon| <= 180) and jd (JD_FIRST .. JD_LAST) and an offset
    // tz, when it has one, in -12 .. 14 hours (a heading is wrapped to 0 .. 360, altitude and
    // field are held in their ranges); any other entry is kept unread. Of a list cut short or
    // damaged part-way, or a text that is no list, the whole entries before the fault are read
    // and the rest is kept as one text entry, so that a write loses none of it.
    static SavedList fromJson(const std::optional<std::string>& text);
    // How many stored entries the reading above could not show (kept as stored).
    std::size_t unreadable() const { return unread_.size(); }

    // The older "story" record's dates become tagged moments at the front, when it holds a
    // birth or turn date and no moment has a role yet (a date outside the range shown, or at
    // an impossible place, is not carried). Returns the rewritten "story" text (only its `on`
    // flag), or none when there was nothing to carry over.
    std::optional<std::string> carryOverStory(const std::optional<std::string>& storyText);

private:
    // An entry kept as stored, before the moment list_[before] (after the last when
    // `before` == size()).
    struct Unread {
        std::size_t before;
        std::string json;
    };
    std::vector<SavedMoment> list_;
    std::vector<Unread> unread_;  // in stored order, `before` never decreasing
};

} // namespace caelora
