/*
 * A collapsible panel block: a checkable header button shows or hides the body. Builders queued
 * with buildOnFirstOpen wait in pending_ until the header is first checked or buildNow is called.
 * The free buildOnFirstOpen finds the enclosing Section by walking up the parents.
 */
#include "app/section.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace caelora {

Section::Section(const QString& id, const QString& title, bool open, QWidget* parent) : QWidget(parent) {
    setObjectName(id);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    head_ = new QToolButton(this);
    head_->setObjectName(id + "_head");
    head_->setText(title);
    head_->setCheckable(true);
    head_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    head_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    head_->setProperty("role", "sectionhead");
    body_ = new QWidget(this);
    body_->setObjectName(id + "_body");
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(6, 2, 2, 8);
    bodyLayout_->setSpacing(6);
    lay->addWidget(head_);
    lay->addWidget(body_);
    connect(head_, &QToolButton::toggled, this, [this](bool on) {
        if (on) buildNow();
        body_->setVisible(on);
        head_->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        emit toggled(on);
    });
    head_->setChecked(open);
    // setChecked emits toggled only on a change, so a section that starts closed never reaches the
    // lambda; its visibility and arrow are therefore set here directly.
    body_->setVisible(open);
    head_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
}

bool Section::isOpen() const { return head_->isChecked(); }
void Section::setOpen(bool open) { head_->setChecked(open); }

void Section::buildOnFirstOpen(std::function<void()> build) {
    if (isOpen()) return build();
    pending_.push_back(std::move(build));
}

void Section::buildNow() {
    // A builder may add another: run until none waits.
    while (!pending_.empty()) {
        // The builder is taken out and erased before it runs, so a builder that pushes another
        // onto pending_ leaves this step undisturbed.
        auto build = std::move(pending_.front());
        pending_.erase(pending_.begin());
        build();
    }
}

void buildOnFirstOpen(QWidget* inside, std::function<void()> build) {
    // The nearest enclosing Section takes the builder. With a null `inside` the loop does not run
    // and the build happens at once.
    for (QWidget* w = inside; w; w = w->parentWidget())
        if (auto* sec = qobject_cast<Section*>(w)) return sec->buildOnFirstOpen(std::move(build));
    build();
}

} // namespace caelora
