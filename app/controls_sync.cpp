// syncControls: the state shown in the controls.
#include "app/controls.h"

#include "skylib/calendar.h"
#include "sky/date_inputs.h"
#include "sky/moment_range.h"
#include "sky/utc_offset.h"
#include "app/view_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace caelora {

namespace {
// A typed field: rewritten when forced or when the user is not in it, so typing is never lost.
bool mayWrite(QWidget* w, bool force) { return force || !w->hasFocus(); }

// Ten significant digits in 'g' form drop trailing zeros, so a latitude of 51.5 comes back as
// "51.5" and not padded.
QString num(double v) { return QString::number(v, 'g', 10); }

// Sets the value only when it differs, so an unchanged slider is not written.
void setSlider(QSlider* s, int v) {
    if (s->value() != v) s->setValue(v);
}
} // namespace

void Controls::syncControls(bool force) {
    // The previous flag is kept and put back at the end rather than cleared, so a sync that runs
    // inside another leaves syncing_ set for the outer one.
    const bool was = syncing_;
    syncing_ = true;
    const ViewState& s = vm_.state();

    // Date and time.
    const sky::CivilDate c = vm_.getLocal();
    // showDate splits the local civil date into what the fields show: the year field with its BC
    // flag, the slider's year, the month, the day and the minute of the day.
    const DateShown d = showDate(c);
    if (mayWrite(year_, force)) year_->setText(QString::number(d.yearField));
    // The era list holds BC at index 0 and AD at index 1.
    if (mayWrite(era_, force)) era_->setCurrentIndex(d.bc ? 0 : 1);
    ylab_->setText(QString::fromStdString(sky::fmtYear(c.Y)));
    // A slider the user is dragging is left alone, so the sync does not pull the handle from under
    // the pointer.
    if (!yslider_->isSliderDown()) setSlider(yslider_, d.sliderYear);
    // Months are counted from 1, while the list is indexed from 0.
    if (mayWrite(month_, force)) month_->setCurrentIndex(d.month - 1);
    if (mayWrite(day_, force)) day_->setText(QString::number(d.day));
    if (!tslider_->isSliderDown()) setSlider(tslider_, d.minute);
    tlabel_->setText(QString::fromStdString(timeLabel(d.minute)));
    rangenote_->setText(vm_.rangeNote());
    rangenote_->setVisible(!vm_.rangeNote().isEmpty());
    // The typed time takes the label's text; comparing first leaves a field that already agrees
    // untouched.
    if (mayWrite(time_, force) && time_->text() != tlabel_->text()) time_->setText(tlabel_->text());

    // Place and clock.
    if (mayWrite(place_, force) && place_->currentIndex() != static_cast<int>(vm_.placeIndex))
        place_->setCurrentIndex(static_cast<int>(vm_.placeIndex));
    if (mayWrite(lat_, force)) lat_->setText(num(s.lat));
    if (mayWrite(lon_, force)) lon_->setText(num(s.lon));
    // Index 1 of the clock list is local mean time; every other mode shows index 0.
    if (mayWrite(tzmode_, force)) tzmode_->setCurrentIndex(s.tzmode == TzMode::lmt ? 1 : 0);
    tzwrap_->setVisible(s.tzmode == TzMode::clock);
    // With a zone set, the offset shown is the one the view model works out for the moment, not
    // the stored s.tz.
    if (mayWrite(tz_, force)) tz_->setText(QString::fromStdString(formatUtcOffset(s.zone ? vm_.tzOffsetH() : s.tz)));

    // Ways of looking.
    if (proj_->count() != static_cast<int>(vm_.offeredViews().size())) rebuildViewList();
    // Entries carry the projection's name as item data; when the current projection is not
    // offered, findData gives -1 and the list is left as it is.
    const int pi = proj_->findData(QString::fromUtf8(projName(s.proj).data()));
    if (mayWrite(proj_, force) && pi >= 0) proj_->setCurrentIndex(pi);
    wheelRows_->setVisible(s.proj == Proj::wheel);
    viewnote_->setVisible(isDiagram(s.proj));
    // Index 2 is red night, 1 true black, 0 neither; red night wins when both are set.
    if (mayWrite(night_, force)) night_->setCurrentIndex(vm_.wide().redNight ? 2 : vm_.wide().trueBlack ? 1 : 0);
    fovl_->setText(QString::fromStdString(fieldLabel(s.fov)));
    if (!fov_->isSliderDown()) setSlider(fov_, fieldStep(s.fov));
    liml_->setText(QString::fromUtf8(darknessLabel(s.lim).data()));
    // The darkness slider counts tenths: a limit of 6.5 sits at step 65.
    if (!lim_->isSliderDown()) setSlider(lim_, static_cast<int>(std::lround(s.lim * 10)));
    // The own-frame box is optional; while it is null it is skipped.
    if (ownframe_) ownframe_->setChecked(vm_.ownFrame);
    // Each chip reads its flag through the member pointer in LAYERS, in the same order as chips_.
    for (std::size_t i = 0; i < LAYERS.size(); ++i) chips_[i]->setChecked(vm_.layers().*LAYERS[i].flag);

    // Transport.
    play_->setText(QString::fromUtf8(s.playing && s.dir == 1 ? PAUSE_LABEL : PLAY_LABEL));
    // Each button shows Pause only while time runs in its own direction, 1 forward and -1 reverse.
    rplay_->setText(QString::fromUtf8(s.playing && s.dir == -1 ? PAUSE_LABEL : REVERSE_LABEL));
    tstopped_->setVisible(!s.playing && vm_.rangeNote().isEmpty());  // the range note says it already
    const int si = speed_->findData(s.speed);
    if (si >= 0 && mayWrite(speed_, force)) speed_->setCurrentIndex(si);

    syncing_ = was;
}

} // namespace caelora
