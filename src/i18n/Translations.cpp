/*
 * Loads a language's two translators, installs them in the application and sends the Qt-free texts
 * to the program's own one through a global pointer and the hook. The newest object whose own file
 * loaded takes the hook over, and a destructor removes the hook only while the pointer is still
 * its own. The constructor may run before there is an application; installInApplication then has
 * to be called again once one exists.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

#include "TrCore.h"

namespace {

const QTranslator* g_own = nullptr;

std::string TranslateWithOwn(const char* context, const char* text) {
    const QString translated = g_own->translate(context, text);
    // An empty result means there is no translation, so the source text is shown instead of
    // nothing.
    return translated.isEmpty() ? std::string(text) : translated.toStdString();
}

}  // namespace

Translations::Translations(Language language) : language_(language) {
    const QString code = QString::fromLatin1(LanguageCode(language));
    ownLoaded_ = own_.load(QStringLiteral(":/i18n/configutil_") + code + QStringLiteral(".qm"));
    qtLoaded_ = qt_.load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (ownLoaded_) {
        g_own = &own_;
        SetTranslateHook(&TranslateWithOwn);
    }
    installInApplication();
}

Translations::~Translations() {
    if (g_own == &own_) {
        SetTranslateHook(nullptr);
        g_own = nullptr;
    }
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(&own_);
        QCoreApplication::removeTranslator(&qt_);
    }
}

void Translations::installInApplication() {
    // Without an application installed_ stays false, so a later call can still install; after
    // that, further calls change nothing.
    if (installed_ || QCoreApplication::instance() == nullptr) {
        return;
    }
    installed_ = true;
    if (qtLoaded_) {
        QCoreApplication::installTranslator(&qt_);
    }
    if (ownLoaded_) {
        QCoreApplication::installTranslator(&own_);  // the last installed is asked first
    }
}
