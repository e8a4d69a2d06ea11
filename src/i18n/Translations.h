// The translations of a program for one language: its own texts (the .qm files built from
// translations/*.ts and compiled in) and Qt's own (qtbase: standard buttons, file dialogs) from
// Qt's translations folder. While an object lives, its translators are installed in the
// application (when one exists) and translate the Qt-free code's texts (TrCore).
#pragma once

#include <QTranslator>
#include <memory>

#include "Language.h"

class Translations {
public:
    explicit Translations(Language language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    Language language() const { return language_; }
    // Whether the program's own translation was found (it is compiled in, so always after a
    // correct build).
    bool loaded() const { return ownLoaded_; }

    // Installs the translators in the application created after this object.
    void installInApplication();

private:
    Language language_;
    QTranslator own_;
    QTranslator qt_;
    bool ownLoaded_ = false;
    bool qtLoaded_ = false;
    bool installed_ = false;
};
