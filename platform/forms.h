// Forms and the controls placed on them.
//
// A form is a top-level window with a menu bar and a scrolling client area
// (its surface). Labels and images are drawn by the surface itself, in their
// order of creation, and the canvas layer over them; an edit box is a real
// child widget. Positions are client coordinates at 96 dpi: Left/Top follow
// scrolling, as the controls move with the client area.
#pragma once

#include "graphics/graphics.h"

#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QMainWindow>
class ElidedLabel;
class QScrollArea;
class QWidget;
class TForm;
class TMainMenu;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
// The mouse pointer moved to (X, Y), client coordinates.
using TMouseMoveEvent = std::function<void(TObject* Sender, int X, int Y)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

private:
    std::vector<TComponent*> owned_;
};

struct TBounds {
    int left, top, width, height;
};

class TControl : public TComponent {
public:
    TControl(TForm* form, TBounds bounds);
    int Left() const;
    int Top() const;
    int Width() const { return SurfaceBounds().width; }
    int Height() const { return SurfaceBounds().height; }
    // Where the control sits on the form's surface (unscrolled).
    const TBounds& SurfaceBounds() const
    {
        settle();
        return bounds_;
    }
    virtual void Paint(QPainter& painter) { (void)painter; }
    // Called as the form is first shown: a control that needs a widget of
    // its own makes it then.
    virtual void Realise() {}

protected:
    // Brings bounds_ up to date: a label measures its caption only when its
    // size is wanted, so that a form nobody sees never loads a font.
    virtual void settle() const {}
    void Invalidate();
    TForm* form_;
    mutable TBounds bounds_;
};

class TLabel : public TControl {
public:
    // Labels size their width to their caption.
    TLabel(TForm* form, int left, int top, std::string caption);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    void Paint(QPainter& painter) override;

private:
    void settle() const override;
    std::string caption_;
    mutable bool measured_ = false; // bounds_.width fits caption_
};

class TImage : public TControl {
public:
    TImage(TForm* form, TBounds bounds) : TControl(form, bounds) {}
    TPicture* Picture() { return &picture_; }
    // Shows picture from the top-left corner at its own size and hands back
    // the one shown until now.
    QImage Show(QImage picture);
    void Paint(QPainter& painter) override;

private:
    TPicture picture_;
};

class TEdit : public TControl {
public:
    TEdit(TForm* form, TBounds bounds, const std::string& text);
    std::string Text() const;
    void SetText(const std::string& text);
    // The line edit, made on first need (a form nobody sees never makes it,
    // and so never loads a font); the text is kept here until then.
    QLineEdit* Widget();
    void Realise() override;

private:
    std::string text_;
    bool realised_ = false;
    QPointer<QLineEdit> edit_;
};

class TForm : public TComponent {
public:
    TForm(const std::string& caption, QRect outer, QSize clientRange);
    ~TForm() override;

    TCanvas* Canvas() { return &canvas_; }
    // Repaints the whole form from its controls; what the canvas drew is gone.
    void Refresh();
    void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }
    bool DoubleBuffered() const { return doubleBuffered_; }
    // Defined with the menus (platform/menus.cpp), which sit above the forms.
    void SetMenu(TMainMenu* menu);
    void Show();
    // Whether the form is on screen (its controls need repainting).
    bool Showing() const;
    const QFont& Font() const { return font_; }

    QMainWindow* Window() const { return window_; }
    QWidget* Surface() const { return surface_; }
    QScrollArea* ScrollArea() const { return scroll_; }
    // Offset that turns client coordinates into surface coordinates.
    QPoint ScrollOffset() const { return scrollOffset_; }
    void AddControl(TControl* control);
    void InvalidateSurface(const TBounds& area);
    void PaintSurface(QPainter& painter, const QRect& area);
    // The client surface as shown: controls and canvas layer, no child widgets.
    QImage RenderSurface();

    // Pointer moves over the client surface go to handler (none: the surface
    // does not track the pointer).
    void SetOnMouseMove(TMouseMoveEvent handler);
    // Called by the surface: the pointer is at surface point at.
    void MouseMoved(QPoint at);
    // A tooltip beside the pointer's last position; an empty text hides it.
    void ShowHint(const std::string& text);
    // The status bar at the foot of the window, outside the client area
    // (made on first use): the whole text, which it shows cut in the middle
    // where the window is too narrow, and as its tooltip.
    void SetStatusText(const std::string& text);
    std::string StatusText() const;

private:
    QPointer<QMainWindow> window_;
    QScrollArea* scroll_ = nullptr;
    QWidget* surface_ = nullptr;
    QFont font_;
    TCanvas canvas_;
    std::vector<TControl*> controls_;
    bool doubleBuffered_ = false;
    QPoint scrollOffset_; // kept up to date from the scroll bars
    TMouseMoveEvent onMouseMove_;
    QPoint pointer_; // the pointer's last surface point
    ElidedLabel* status_ = nullptr;
};
