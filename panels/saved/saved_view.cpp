/*
 * Shows the saved list as rows with role, rename and remove buttons, and applies a chosen moment
 * to the view model. Every change goes through edit(), which, with a store, re-reads the stored
 * "saved" text, applies the change to that fresh list and writes it back in one update, leaving
 * list_ equal to what was written. The row buttons capture the row index of the list as drawn, so
 * setRole, rename and remove first copy the shown moment and find it again with SavedList::find
 * before changing it. After each change renderSaved rebuilds all rows and changed() is emitted.
 */
#include "panels/saved/saved_view.h"

#include "panels/skies/scene_row.h"
#include "app/calm_store.h"
#include "sky/local_time.h"
#include "sky/moment_range.h"
#include "app/view_model.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace caelora {

std::string placeNameForSave(const std::string& placeLabel, const std::string& searchText, double lat, double lon) {
    const QString label = QString::fromStdString(placeLabel);
    const QString search = QString::fromStdString(searchText).trimmed();
    // A searched place is named by the search text up to its first comma: "Paris, France" gives
    // "Paris".
    if (label == SEARCHED_PLACE && !search.isEmpty()) return search.section(',', 0, 0).trimmed().toStdString();
    // An unnamed or custom place is named by its coordinates to two decimals, such as "48.86°,
    // 2.35°".
    if (label.isEmpty() || label.startsWith("Custom"))
        return (QString::number(lat, 'f', 2) + "°, " + QString::number(lon, 'f', 2) + "°").toStdString();
    return placeLabel;
}

QString savedNote(std::size_t shown, std::size_t unreadable) {
    // English grouping, so 1234 is written "1,234".
    const QLocale en(QLocale::English);
    QStringList parts;
    if (shown > SAVED_MAX)
        parts << en.toString(static_cast<qulonglong>(shown)) +
                     " saved moments, more than 200: all of them are kept. Remove the ones you no longer need.";
    if (unreadable == 1)
        parts << "1 saved moment is not shown because its date, place or time offset is out of range or it is "
                 "damaged (dates run from 13,001 BC to AD 12,800); it stays in your settings as it was.";
    else if (unreadable > 1)
        parts << en.toString(static_cast<qulonglong>(unreadable)) +
                     " saved moments are not shown because their dates, places or time offsets are out of range or "
                     "they are damaged (dates run from 13,001 BC to AD 12,800); they stay in your settings as they were.";
    // An empty result means neither note applies, and renderSaved then hides the label.
    return parts.join(' ');
}

void applySaved(ViewModel& vm, const SavedMoment& m) {
    vm.setPlaceKeepUT(m.lat, m.lon, m.tz, m.zone, m.tzmode);
    // The custom entry is the default; a listed place is chosen only when its coordinates equal
    // the moment's exactly.
    vm.placeIndex = vm.places.customIndex();
    for (std::size_t i = 0; i < vm.places.size(); ++i) {
        const PlaceEntry& e = vm.places[i];
        if (e.hasCoords() && *e.lat == m.lat && *e.lon == m.lon) {
            vm.placeIndex = i;
            break;
        }
    }
    const auto offered = vm.offeredViews();
    // A projection the view model does not offer at present is skipped and the current one stays.
    if (m.proj != vm.state().proj && std::find(offered.begin(), offered.end(), m.proj) != offered.end())
        vm.setProj(m.proj);
    vm.setLook(m.az, m.alt, m.fov);
    vm.setJd(m.jd);
    // Playback stops so the restored moment is not carried forward at once.
    vm.setPlay(false, 1);
    vm.markDirty();
    vm.syncControls(true);
    vm.requestRelayout();
}

SavedView::SavedView(ViewModel& vm, CalmStore* store, QWidget* parent)
    : QWidget(parent), vm_(vm), store_(store) {
    setObjectName("savedlist");
    setStyleSheet(SCENE_ROW_STYLE);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    empty_ = new QLabel(SAVED_EMPTY_TEXT);
    empty_->setObjectName("savedempty");
    empty_->setWordWrap(true);
    empty_->setStyleSheet("color:#8f9ab8;font-size:12px;");
    lay->addWidget(empty_);
    // Above the rows: a long list's note must not sit two hundred rows down.
    note_ = new QLabel;
    note_->setObjectName("savednote");
    note_->setWordWrap(true);
    note_->setStyleSheet("color:#8f9ab8;font-size:12px;");
    note_->hide();
    lay->addWidget(note_);
    auto* rowsBox = new QWidget;
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(2);
    lay->addWidget(rowsBox);
    // Asks for the new name in a dialog; a cancel gives nullopt, which rename treats as no change.
    askName = [this](const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString s = QInputDialog::getText(window(), "Rename", "Name this moment", QLineEdit::Normal, current, &ok);
        return ok ? std::optional(s) : std::nullopt;
    };
}

void SavedView::load() {
    list_ = SavedList::fromJson(store_ ? store_->get("saved") : std::nullopt);
    if (store_) {
        const auto story = store_->get("story");
        std::optional<std::string> rest;
        // A dry run on a copy decides whether there is anything to carry; only then is the stored
        // list re-read and changed through edit, and the story text rewritten.
        if (SavedList(list_).carryOverStory(story)) edit([&](SavedList& l) { rest = l.carryOverStory(story); });
        if (rest) store_->set("story", *rest);
    }
    renderSaved();
}

void SavedView::save() {
    if (store_) store_->set("saved", list_.toJson());
}

void SavedView::edit(const std::function<void(SavedList&)>& change) {
    // Without a store the change applies to the list in memory and nothing is persisted.
    if (!store_) {
        change(list_);
        return;
    }
    store_->update("saved", [&](const std::optional<std::string>& current) {
        // The change is applied to the stored text as it is now, so moments saved or removed in
        // another window are not overwritten.
        list_ = SavedList::fromJson(current);
        change(list_);
        return list_.toJson();
    });
}

void SavedView::renderSaved() {
    // A row may be rebuilt from inside its own button's click: delete the old ones later.
    while (QLayoutItem* it = rows_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            // Clearing the name keeps a lookup by object name from finding the old row before it
            // is deleted.
            w->setObjectName({});
            w->deleteLater();
        }
        delete it;
    }
    empty_->setVisible(list_.size() == 0);
    note_->setText(savedNote(list_.size(), list_.unreadable()));
    note_->setVisible(!note_->text().isEmpty());
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const SavedMoment& m = list_[i];
        QString sub = QString::fromStdString(m.when);
        if (m.role) {
            const RoleInfo& r = roleInfo(*m.role);
            sub += QString(" · %1 %2").arg(QString::fromUtf8(r.symbol.data(), r.symbol.size()),
                                             QString::fromUtf8(r.shortName.data(), r.shortName.size()));
        }
        auto* row = new SceneRow(QString("s%1").arg(i), QString::fromStdString(m.name), sub,
                                 QString::fromStdString(m.yr));
        row->setObjectName(QString("saved_%1").arg(i));
        // The index is checked again on activation, and the moment is copied so the jump does not
        // depend on list_, which later edits replace.
        connect(row, &SceneRow::activated, this, [this, i] {
            if (i >= list_.size()) return;
            const SavedMoment m = list_[i];
            runJump([this, m] { applySaved(vm_, m); });
        });
        for (const RoleInfo& r : ROLES) {
            auto* b = new QToolButton;
            b->setObjectName(QString("role_%1_%2").arg(QString::fromUtf8(r.key.data(), r.key.size())).arg(i));
            b->setText(QString::fromUtf8(r.symbol.data(), r.symbol.size()));
            b->setCheckable(true);
            b->setAutoRaise(true);
            const bool has = m.role == r.role;
            b->setChecked(has);
            const QString what = r.role == Role::birth ? "my birthday" : "the day things shifted";
            b->setToolTip((has ? "Not " : "Mark as ") + what);
            // Clicking a role button on a moment that already has that role takes it away, since
            // SavedList::setRole toggles.
            connect(b, &QToolButton::clicked, this, [this, i, role = r.role] { setRole(i, role); });
            row->tail()->addWidget(b);
        }
        auto* ren = new QToolButton;
        ren->setObjectName(QString("rename_%1").arg(i));
        ren->setText("✎");
        ren->setAutoRaise(true);
        ren->setToolTip("Rename");
        connect(ren, &QToolButton::clicked, this, [this, i] { rename(i); });
        row->tail()->addWidget(ren);
        auto* del = new QToolButton;
        del->setObjectName(QString("remove_%1").arg(i));
        del->setText("×");
        del->setAutoRaise(true);
        del->setToolTip("Remove from my list");
        connect(del, &QToolButton::clicked, this, [this, i] { remove(i); });
        row->tail()->addWidget(del);
        rows_->addWidget(row);
    }
}

void SavedView::saveCurrent(const std::string& searchText) {
    const ViewState& s = vm_.state();
    // fromObject would reject a moment outside the shown range, so it is not saved at all.
    if (!inShownRange(s.jdUT)) return;  // it could never be read back
    // A place index past the end of the list gives an empty label, which is then named by
    // coordinates.
    const std::string label = vm_.placeIndex < vm_.places.size() ? vm_.places[vm_.placeIndex].label : std::string();
    const std::string name = placeNameForSave(label, searchText, s.lat, s.lon);
    const sky::CivilDate c = vm_.getLocal();
    const SavedMoment m = momentOf(s, name, c.Y, c.M, c.D, c.hours);
    edit([&](SavedList& l) { l.insertFront(m); });
    renderSaved();
    emit changed();
}

void SavedView::setRole(std::size_t i, Role r) {
    if (i >= list_.size()) return;
    const SavedMoment shown = list_[i];
    edit([&](SavedList& l) {
        // The stored list may differ from the rows on screen; find locates the same moment nearest
        // to its shown index, and if it is gone nothing changes.
        if (const auto j = l.find(shown, i)) l.setRole(*j, r);
    });
    renderSaved();
    vm_.markDirty();
    emit changed();
}

void SavedView::rename(std::size_t i) {
    if (i >= list_.size() || !askName) return;
    const SavedMoment shown = list_[i];
    const auto answer = askName(QString::fromStdString(shown.name));
    // A blank answer is dropped here as well, so no store update is made for it.
    if (!answer || answer->trimmed().isEmpty()) return;
    edit([&](SavedList& l) {
        if (const auto j = l.find(shown, i)) l.rename(*j, answer->toStdString());
    });
    renderSaved();
    emit changed();
}

void SavedView::remove(std::size_t i) {
    if (i >= list_.size()) return;
    const SavedMoment shown = list_[i];
    edit([&](SavedList& l) {
        if (const auto j = l.find(shown, i)) l.remove(*j);
    });
    renderSaved();
    vm_.markDirty();
    emit changed();
}

} // namespace caelora
