/*
 * Builds the texts and modal boxes through which errors and questions reach the user.
 * ShowDefaultError joins the pieces: the title derived from the executable's name, the message
 * with its full stop, then MessageBoxes::Show. Show and Ask first look at a stored function; when
 * one is set, it takes the call and no box is built.
 */
#include "ErrorDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

QString ApplicationTitleFromPath(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    // The cut is at the first dot, so "My.Tool.exe" gives "My" and ".hidden" gives an empty title.
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    // The first letter stays as it is; every letter after it is lowered.
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

QString DefaultErrorText(const QString& message) {
    // "Port 3" becomes "Port 3."; "Done." and "Failed!" stay as they are, since '!' sorts before
    // '.'.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

MessageBoxes::Interceptor& MessageBoxes::interceptor() {
    // Built on the first call, so the order in which source files initialise their globals does
    // not matter.
    static Interceptor instance;
    return instance;
}

void MessageBoxes::SetInterceptor(Interceptor value) {
    interceptor() = std::move(value);
}

void MessageBoxes::Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                        const QString& text) {
    if (interceptor()) {
        interceptor()(Request{parent, icon, caption, text});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Otherwise Qt guesses the format, and a message containing something like <b> would be shown
    // as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

MessageBoxes::QuestionInterceptor& MessageBoxes::questionInterceptor() {
    static QuestionInterceptor instance;
    return instance;
}

void MessageBoxes::SetQuestionInterceptor(QuestionInterceptor value) {
    questionInterceptor() = std::move(value);
}

bool MessageBoxes::Ask(QWidget* parent, const QString& caption, const QString& text,
                       const QString& yesText) {
    if (questionInterceptor()) {
        // The request does not carry yesText; the interceptor's result is the answer.
        return questionInterceptor()(Request{parent, QMessageBox::Warning, caption, text});
    }
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("question"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(yesText, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("MessageBoxes", "Отмена"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape and closing the box count as cancel, so both give false.
    return box.clickedButton() == yes;
}

void ShowDefaultError(QWidget* parent, const QString& message) {
    MessageBoxes::Show(parent, QMessageBox::Critical, ApplicationTitle(),
                       DefaultErrorText(message));
}
