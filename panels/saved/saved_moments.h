// Saved moments: the user's own places and moments, newest first, at most 200, two of which may carry
// the roles "birth" and "turn" that My Days counts from. Plain data and the rules of the list
// (insert, rename, remove, roles), with its JSON form under "velmora.saved" and the one-time
// carry-over of the two dates an older version kept under "velmora.story".
#pragma once

#include "sky/state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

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

    // A new moment goes first; the oldest beyond SAVED_MAX fall off.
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

    // The JSON text stored under "saved".
    std::string toJson() const;
    // Parses a stored text: none or anything but a list gives an empty list; at most SAVED_MAX
    // are kept. Of a list cut short or damaged part-way, the whole moments before the fault
    // are kept. An entry is dropped unless it has a finite lat (|lat| <= 90), lon (|lon| <= 180)
    // and jd (JD_FIRST .. JD_LAST) and an offset tz, when it has one, in -12 .. 14 hours; a
    // heading is wrapped to 0 .. 360, altitude and field are held in their ranges.
    static SavedList fromJson(const std::optional<std::string>& text);
    // How many entries the reading above dropped.
    std::size_t dropped() const { return dropped_; }

    // The older "story" record's dates become tagged moments at the front, when it holds a
    // birth or turn date and no moment has a role yet (a date outside the range shown, or at
    // an impossible place, is not carried). Returns the rewritten "story" text (only its `on`
    // flag), or none when there was nothing to carry over.
    std::optional<std::string> carryOverStory(const std::optional<std::string>& storyText);

private:
    std::vector<SavedMoment> list_;
    std::size_t dropped_ = 0;
};

} // namespace caelora
