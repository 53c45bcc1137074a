/*
 * Keeps the whole text in full_ and cuts a copy to the present width whenever the text or the size
 * changes.
 */
#include "platform/elided_label.h"

#include <QResizeEvent>

#include <algorithm>

// Ignored lets the layout give the label whatever width is left, regardless of its size hint.
ElidedLabel::ElidedLabel() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

void ElidedLabel::setFullText(const QString& text)
{
    full_ = text;
    setToolTip(text);
    elide();
}

// Any width will do: the text is cut to it.
QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }
QSize ElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(0, contentsRect().width()));
    if (shown != text()) setText(shown);
}
