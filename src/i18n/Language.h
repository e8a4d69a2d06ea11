// Qt-free. Which language a program speaks: the command line's --lang, then the settings file's
// Language key, then the locale of the environment.
#pragma once

#include <optional>
#include <string>

enum class Language { Russian, English };

// What the environment says about the language of messages, as the C library reads it.
struct LocaleEnvironment {
    std::string language;    // LANGUAGE: a colon-separated list, the first entry wins
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// The process's own environment.
LocaleEnvironment CurrentLocaleEnvironment();

// "ru" or "en" (any letter case) as a language; anything else gives nullopt.
std::optional<Language> ParseLanguage(const std::string& name);

// The two-letter code of a language ("ru", "en"): the suffix of its translation files.
const char* LanguageCode(Language language);

// The language of the environment: LC_ALL, else LC_MESSAGES, else LANG names the locale; none of
// them, or C / POSIX, means no language was chosen and gives `unset`. With a real locale,
// LANGUAGE (when set) names the language, as gettext reads it. A locale whose language is Russian
// ("ru", "ru_RU.UTF-8", "ru_UA@...") gives Russian; any other language gives English.
Language EnvironmentLanguage(const LocaleEnvironment& env, Language unset);

// The whole rule: --lang (optionValue, "" when not given), else the settings file's Language key
// (configValue, nullopt when missing; a value other than ru/en is ignored), else the
// environment.
Language ChooseLanguage(const std::string& optionValue,
                        const std::optional<std::string>& configValue, const LocaleEnvironment& env,
                        Language unset);
