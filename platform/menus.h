// The main menu: top-level items holding commands, and items holding items
// (submenus).
#pragma once

#include "platform/forms.h"

#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner, std::string caption, TNotifyEvent onClick = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    void Add(TMenuItem* item);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    // Runs the OnClick handler as a menu choice would.
    void Click();

    // A check mark beside the caption. Checking a radio item unchecks the
    // radio items among its siblings, so at most one of them is checked. A choice from the menu changes nothing by itself: the
    // handler decides (usually by SetChecked(true)).
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void SetRadioItem(bool radio) { radioItem_ = radio; }

    void Build(QMenuBar* bar);
    void Build(QMenu* menu);
    QAction* Action() const { return action_; }

private:
    void showChecked();

    std::string caption_;
    TNotifyEvent onClick_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    bool checked_ = false;
    bool radioItem_ = false;
    QPointer<QAction> action_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner) : TComponent(owner) {}
    void Add(TMenuItem* item) { items_.push_back(item); }
    void AttachTo(QMenuBar* bar);

private:
    std::vector<TMenuItem*> items_;
};
