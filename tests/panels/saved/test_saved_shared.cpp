// Two windows on one settings folder, each with its own saved list: a moment saved in one
// survives the other's writes, and a moment removed in one is not brought back by the other.
#include "panels/saved/saved_view.h"

#include "app/calm_store.h"
#include "app/view_model.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace caelora;

namespace {

struct Window {
    CalmStore store;
    ViewModel vm{&store};
    SavedView saved{vm, &store};
    explicit Window(const QString& dir) : store(dir) { saved.load(); }

    void saveAt(const char* place) {
        vm.applyPlace(*vm.places.find(place));
        saved.saveCurrent("");
    }
};

std::vector<std::string> names(const SavedList& l) {
    std::vector<std::string> out;
    for (const SavedMoment& m : l.list()) out.push_back(m.name);
    return out;
}

std::vector<std::string> stored(const QString& dir) {
    CalmStore fresh(dir);
    return names(SavedList::fromJson(fresh.get("saved")));
}

using Names = std::vector<std::string>;

} // namespace

TEST(SavedAcrossWindows, NeitherWindowUndoesTheOther) {
    QTemporaryDir dir;
    Window a(dir.path()), b(dir.path());  // both open before anything is saved

    a.saveAt("Rome");
    b.vm.prefsReset();  // "Reset my choices" and a preferences write in the other window
    b.vm.setLayer(&LayerSet::grid, true);
    b.vm.prefsTick(0);
    EXPECT_EQ(stored(dir.path()), Names{"Rome"});
    EXPECT_TRUE(CalmStore(dir.path()).get("prefs")->find("\"grid\":true") != std::string::npos);

    b.saveAt("Jerusalem");  // b's list had no Rome: it is kept all the same
    EXPECT_EQ(names(b.saved.list()), (Names{"Jerusalem", "Rome"}));
    EXPECT_EQ(stored(dir.path()), (Names{"Jerusalem", "Rome"}));

    a.saved.remove(0);  // a still shows only Rome
    EXPECT_EQ(names(a.saved.list()), Names{"Jerusalem"});
    b.saved.setRole(0, Role::birth);  // b still shows Rome: tagging Jerusalem does not revive it
    EXPECT_EQ(names(b.saved.list()), Names{"Jerusalem"});
    EXPECT_EQ(stored(dir.path()), Names{"Jerusalem"});

    a.saved.askName = [](const QString&) { return std::optional<QString>("Home"); };
    a.saved.rename(0);  // renamed in a, tagged in b: both stay
    const SavedList last = SavedList::fromJson(CalmStore(dir.path()).get("saved"));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].name, "Home");
    EXPECT_EQ(last[0].role, Role::birth);

    // A moment the other window already removed: its buttons change nothing.
    b.saved.remove(0);
    a.saved.setRole(0, Role::turn);
    EXPECT_TRUE(stored(dir.path()).empty());
    EXPECT_EQ(a.saved.list().size(), 0u);
}
