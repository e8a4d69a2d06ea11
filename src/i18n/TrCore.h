// Qt-free. Texts of the Qt-free code that a user reads go through TrCore(context, text): lupdate
// finds them there (it is told TrCore spells QCoreApplication::translate), and a program that
// loaded its translations installs the hook that translates them; without a hook the text stays
// as written. QT_TRANSLATE_NOOP marks texts in tables that are translated later with their
// context.
#pragma once

#include <initializer_list>
#include <string>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

// context and text in UTF-8; returns the translation in UTF-8, or text itself.
using TranslateHook = std::string (*)(const char* context, const char* text);

// Installs the hook (nullptr removes it). Set once by a program before it prints or shows text.
void SetTranslateHook(TranslateHook hook);

// The translation of text in context, or text.
std::string TrCore(const char* context, const char* text);

// pattern with %1, %2, ... replaced by the arguments (a translation may reorder them).
std::string TextArgs(const std::string& pattern, std::initializer_list<std::string> args);
