#include "platform/menus.h"

#include "platform/application.h"

#include <QAction>
#include <QMainWindow>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

TMenuItem::TMenuItem(TComponent* owner, std::string caption, TNotifyEvent onClick)
    : TComponent(owner), caption_(std::move(caption)), onClick_(std::move(onClick))
{
}

void TMenuItem::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (action_) action_->setText(QString::fromStdString(caption_));
}

void TMenuItem::Add(TMenuItem* item)
{
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Click()
{
    if (onClick_) Application->Dispatch(this, [this] { onClick_(this); });
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    if (checked && radioItem_ && parent_) {
        for (TMenuItem* sibling : parent_->items_)
            if (sibling != this && sibling->radioItem_ && sibling->checked_) {
                sibling->checked_ = false;
                sibling->showChecked();
            }
    }
    showChecked();
}

void TMenuItem::showChecked()
{
    if (!action_) return;
    action_->setCheckable(checked_ || radioItem_);
    action_->setChecked(checked_);
}

namespace {

// The radio items of one menu share an action group, which gives them the
// round marks of a choice of one.
QActionGroup* radioGroup(QMenu* menu)
{
    const QString name = QStringLiteral("radio group");
    QActionGroup* group = menu->findChild<QActionGroup*>(name, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(menu);
        group->setObjectName(name);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group;
}

} // namespace

void TMenuItem::Build(QMenuBar* bar)
{
    QMenu* menu = bar->addMenu(QString::fromStdString(caption_));
    for (TMenuItem* item : items_) item->Build(menu);
}

void TMenuItem::Build(QMenu* menu)
{
    // A caption of "-" makes a separator line.
    if (caption_ == "-") {
        action_ = menu->addSeparator();
        return;
    }
    // An item holding items is a submenu.
    if (!items_.empty()) {
        QMenu* sub = menu->addMenu(QString::fromStdString(caption_));
        action_ = sub->menuAction();
        for (TMenuItem* item : items_) item->Build(sub);
        return;
    }
    action_ = menu->addAction(QString::fromStdString(caption_));
    if (radioItem_) radioGroup(menu)->addAction(action_);
    showChecked();
    // Qt flips a checkable action (and its group) before it reports the
    // choice; the items' own state is what counts, so the marks are put back
    // until the handler sets them.
    QObject::connect(action_, &QAction::triggered, [this] {
        if (parent_)
            for (TMenuItem* sibling : parent_->items_) sibling->showChecked();
        else
            showChecked();
        Click();
    });
}

void TMainMenu::AttachTo(QMenuBar* bar)
{
    for (TMenuItem* item : items_) item->Build(bar);
}

void TForm::SetMenu(TMainMenu* menu) { menu->AttachTo(Window()->menuBar()); }
