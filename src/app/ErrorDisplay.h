// The program's error display: the default error box, the application title, the message-box
// factory that tests intercept, and the guard that keeps exceptions out of Qt's event loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>

#include "Errors.h"

// Title from the executable's path: file name without folder, cut before its first '.', the first
// letter as it is and every letter after it in lower case ("ConfigUtil.exe" -> "Configutil",
// "CONFIG.EXE" -> "Config", "configutil" -> "configutil").
QString ApplicationTitleFromPath(const QString& executablePath);
// The application title of the running program (from QCoreApplication::applicationFilePath()).
QString ApplicationTitle();

// Text of the default error box: a full stop is appended when the message is not empty and its
// last character sorts after '.'.
QString DefaultErrorText(const QString& message);

// Every modal message box of the program goes through here.
class MessageBoxes {
public:
    struct Request {
        QWidget* parent;
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };
    using Interceptor = std::function<void(const Request&)>;

    // Shows a modal box with one OK button (or hands it to the interceptor, if one is set).
    static void Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                     const QString& text);
    // Tests install an interceptor to record boxes instead of showing them; nullptr restores.
    static void SetInterceptor(Interceptor interceptor);

    // Asks before something that cannot be undone: a warning icon, yesText and "Отмена", the
    // latter the default button and Escape's answer. True only for yesText.
    static bool Ask(QWidget* parent, const QString& caption, const QString& text,
                    const QString& yesText);
    // Tests answer questions through this instead of a box; nullptr restores the box.
    using QuestionInterceptor = std::function<bool(const Request&)>;
    static void SetQuestionInterceptor(QuestionInterceptor interceptor);

private:
    static Interceptor& interceptor();
    static QuestionInterceptor& questionInterceptor();
};

// Shows the default error box for an exception: error icon, OK, application title as caption.
void ShowDefaultError(QWidget* parent, const QString& message);

// Runs a handler body; any exception it throws is shown in the default error box and goes no
// further, so none crosses a Qt frame.
template <typename F>
void Guarded(QWidget* parent, F&& body) {
    try {
        body();
    } catch (const Exception& e) {
        ShowDefaultError(parent, QString::fromStdString(e.Message()));
    } catch (const std::exception& e) {
        ShowDefaultError(parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowDefaultError(parent, QStringLiteral("Unknown error"));
    }
}

// A slot that runs a window's handler through Guarded: connect(button, &QPushButton::clicked,
// this, GuardedHandler(this, &Window::Handler)).
template <typename W>
auto GuardedHandler(W* window, void (W::*handler)()) {
    return [window, handler] { Guarded(window, [window, handler] { (window->*handler)(); }); };
}
