// A one-line label that shows as much of its text as its width holds, cut
// in the middle ("DS · /data/de…/I (31).bmp'"), with the whole text as its
// tooltip; it never widens its window.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
public:
    ElidedLabel();
    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide(); // the shown text from the whole and the width now
    QString full_;
};
