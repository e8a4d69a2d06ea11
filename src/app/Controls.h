// Small widgets the main window is built from: a panel with a centred caption that reports
// clicks, a link label that reports press, release and click, and the opener of web addresses.
#pragma once

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <functional>
#include <utility>

// A flat panel: background colour, optional centred caption, may hold children.
class TPanel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override {
        pressed_ = e->button() == Qt::LeftButton;
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
        pressed_ = false;
        QLabel::mouseReleaseEvent(e);
        if (click) {
            emit clicked();
        }
    }

private:
    bool pressed_ = false;
};

// A label that acts as a web link: mouseDown / mouseUp for any button, clicked for a left-button
// press and release over the label.
class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void mouseDown();
    void mouseUp();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override {
        leftPressed_ = e->button() == Qt::LeftButton;
        emit mouseDown();
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool click =
            leftPressed_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
        leftPressed_ = false;
        // As with a native control: the click comes before the button-up notification.
        if (click) {
            emit clicked();
        }
        emit mouseUp();
        e->accept();
    }

private:
    bool leftPressed_ = false;
};

// Hands web addresses to the desktop (the default browser). Tests put a recorder in its place so
// that no browser starts.
class TUrlOpener {
public:
    using Function = std::function<void(const QUrl&)>;

    // The result is not examined: an address the desktop cannot open changes nothing.
    static void Open(const QUrl& url) {
        if (replacement()) {
            replacement()(url);
        } else {
            QDesktopServices::openUrl(url);
        }
    }
    // nullptr restores the desktop.
    static void SetForTests(Function function) { replacement() = std::move(function); }

private:
    static Function& replacement() {
        static Function instance;
        return instance;
    }
};
