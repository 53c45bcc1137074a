#include "platform/forms.h"

#include "platform/application.h"
#include "platform/elided_label.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    if (owner) owner->owned_.push_back(this);
}

TComponent::~TComponent()
{
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) delete *it;
}

namespace {

// The client surface: paints the form colour, the controls and the canvas.
class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(TForm* form) : form_(form) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        form_->PaintSurface(p, event->rect());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        form_->Canvas()->Resize(event->size());
        QWidget::resizeEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        form_->MouseMoved(event->position().toPoint());
        QWidget::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        form_->ShowHint({});
        QWidget::leaveEvent(event);
    }

private:
    TForm* form_;
};

} // namespace

TControl::TControl(TForm* form, TBounds bounds) : TComponent(form), form_(form), bounds_(bounds)
{
    form->AddControl(this);
}

int TControl::Left() const { return bounds_.left - form_->ScrollOffset().x(); }
int TControl::Top() const { return bounds_.top - form_->ScrollOffset().y(); }
void TControl::Invalidate() { form_->InvalidateSurface(SurfaceBounds()); }

TLabel::TLabel(TForm* form, int left, int top, std::string caption)
    : TControl(form, {left, top, 0, 13})
{
    SetCaption(std::move(caption));
}

void TLabel::SetCaption(std::string caption)
{
    if (caption == caption_ && measured_) return;
    const bool shown = form_->Showing();
    if (shown && measured_) Invalidate(); // where the old caption was
    caption_ = std::move(caption);
    measured_ = false;
    if (shown) Invalidate(); // measures the new one
}

void TLabel::settle() const
{
    if (measured_) return;
    bounds_.width = QFontMetrics(form_->Font()).horizontalAdvance(QString::fromStdString(caption_));
    measured_ = true;
}

void TLabel::Paint(QPainter& painter)
{
    painter.setPen(toQColor(clWindowText));
    painter.setFont(form_->Font());
    const QFontMetrics metrics(form_->Font());
    painter.drawText(bounds_.left, bounds_.top + metrics.ascent(), QString::fromStdString(caption_));
}

QImage TImage::Show(QImage picture)
{
    QImage old = picture_.Show(std::move(picture));
    Invalidate();
    return old;
}

void TImage::Paint(QPainter& painter)
{
    const QImage& image = picture_.Bitmap()->Image();
    if (image.isNull()) return;
    painter.drawImage(QPoint(bounds_.left, bounds_.top), image, QRect(0, 0, bounds_.width, bounds_.height));
}

TEdit::TEdit(TForm* form, TBounds bounds, const std::string& text) : TControl(form, bounds), text_(text) {}

void TEdit::Realise()
{
    if (realised_) return;
    realised_ = true;
    edit_ = new QLineEdit(form_->Surface());
    edit_->setFont(form_->Font());
    edit_->setGeometry(bounds_.left, bounds_.top, bounds_.width, bounds_.height);
    edit_->setText(QString::fromStdString(text_));
    if (form_->Showing()) edit_->show();
}

QLineEdit* TEdit::Widget()
{
    Realise();
    return edit_;
}

std::string TEdit::Text() const
{
    if (!realised_) return text_;
    return edit_ ? edit_->text().toStdString() : std::string();
}

void TEdit::SetText(const std::string& text)
{
    if (!realised_)
        text_ = text;
    else if (edit_)
        edit_->setText(QString::fromStdString(text));
}

TForm::TForm(const std::string& caption, QRect outer, QSize clientRange) : TComponent(nullptr)
{
    // Height -11 at 96 dpi: an 11-pixel font; missing glyphs (the Chinese
    // captions) come from the system's fallback fonts.
    font_.setFamilies({"MS Sans Serif", "Liberation Sans", "Noto Sans CJK TC", "sans-serif"});
    font_.setPixelSize(11);

    window_ = new QMainWindow;
    window_->setWindowTitle(QString::fromStdString(caption));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    surface_ = new SurfaceWidget(this);
    surface_->setMinimumSize(clientRange);
    surface_->setAutoFillBackground(false);
    surface_->setAttribute(Qt::WA_OpaquePaintEvent);
    scroll_->setWidget(surface_);
    window_->setCentralWidget(scroll_);
    window_->move(outer.topLeft());
    window_->resize(outer.size());
    canvas_.Resize(surface_->size().expandedTo(clientRange));
    const auto followScroll = [this] {
        scrollOffset_ = QPoint(scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value());
        canvas_.SetOrigin(scrollOffset_);
    };
    QObject::connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, window_, followScroll);
    QObject::connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, window_, followScroll);
}

TForm::~TForm()
{
    canvas_.EndPainting();
    delete window_.data();
}


void TForm::Show()
{
    for (TControl* c : controls_) c->Realise();
    window_->show();
}

bool TForm::Showing() const { return surface_ && surface_->isVisible(); }

void TForm::AddControl(TControl* control) { controls_.push_back(control); }

void TForm::InvalidateSurface(const TBounds& a) { surface_->update(a.left, a.top, a.width, a.height); }

void TForm::Refresh()
{
    canvas_.Clear();
    surface_->update();
}

void TForm::PaintSurface(QPainter& p, const QRect& area)
{
    p.fillRect(area, toQColor(clBtnFace));
    for (TControl* c : controls_) {
        const TBounds& b = c->SurfaceBounds();
        if (area.intersects(QRect(b.left, b.top, std::max(b.width, 1), std::max(b.height, 1)))) c->Paint(p);
    }
    p.drawImage(area.topLeft(), canvas_.Layer(), area);
}

QImage TForm::RenderSurface()
{
    QImage out(canvas_.Layer().size(), QImage::Format_RGB32);
    QPainter p(&out);
    PaintSurface(p, out.rect());
    return out;
}

void TForm::SetOnMouseMove(TMouseMoveEvent handler)
{
    onMouseMove_ = std::move(handler);
    surface_->setMouseTracking(bool(onMouseMove_));
}

void TForm::MouseMoved(QPoint at)
{
    pointer_ = at;
    if (!onMouseMove_) return;
    const QPoint client = at - scrollOffset_;
    Application->Dispatch(this, [this, client] { onMouseMove_(this, client.x(), client.y()); });
}

void TForm::SetStatusText(const std::string& text)
{
    if (!status_) {
        status_ = new ElidedLabel;
        window_->statusBar()->addWidget(status_, 1);
    }
    status_->setFullText(QString::fromStdString(text)); // cut in the middle where the window is too narrow
}

std::string TForm::StatusText() const { return status_ ? status_->fullText().toStdString() : std::string(); }

void TForm::ShowHint(const std::string& text)
{
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    // Qt keeps a tooltip whose text is unchanged where it is.
    QToolTip::showText(surface_->mapToGlobal(pointer_), QString::fromStdString(text), surface_);
}
