// Qt-free.
#include "Language.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The language part of a locale name: "ru" of "ru_RU.UTF-8@euro".
std::string LanguagePart(const std::string& locale) {
    return Lower(locale.substr(0, locale.find_first_of("_.@")));
}

bool NoLanguage(const std::string& locale) {
    const std::string language = LanguagePart(locale);
    return language.empty() || language == "c" || language == "posix";
}

}  // namespace

LocaleEnvironment CurrentLocaleEnvironment() {
    return {Env("LANGUAGE"), Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")};
}

std::optional<Language> ParseLanguage(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "ru") {
        return Language::Russian;
    }
    if (lower == "en") {
        return Language::English;
    }
    return std::nullopt;
}

const char* LanguageCode(Language language) {
    return language == Language::Russian ? "ru" : "en";
}

Language EnvironmentLanguage(const LocaleEnvironment& env, Language unset) {
    // The first of the three that is set and not empty names the locale of messages.
    std::string locale = env.lcAll;
    if (locale.empty()) {
        locale = env.lcMessages;
    }
    if (locale.empty()) {
        locale = env.lang;
    }
    if (NoLanguage(locale)) {
        return unset;  // gettext ignores LANGUAGE under the C locale, and so do we
    }
    std::string language = LanguagePart(locale);
    // LANGUAGE's first non-empty entry, when it has one, overrides the locale's language.
    std::size_t start = 0;
    while (start <= env.language.size()) {
        const std::size_t end = std::min(env.language.find(':', start), env.language.size());
        const std::string entry = env.language.substr(start, end - start);
        if (!entry.empty()) {
            if (!NoLanguage(entry)) {
                language = LanguagePart(entry);
            }
            break;
        }
        start = end + 1;
    }
    return language == "ru" ? Language::Russian : Language::English;
}

Language ChooseLanguage(const std::string& optionValue,
                        const std::optional<std::string>& configValue, const LocaleEnvironment& env,
                        Language unset) {
    if (const std::optional<Language> option = ParseLanguage(optionValue)) {
        return *option;
    }
    if (configValue) {
        if (const std::optional<Language> config = ParseLanguage(*configValue)) {
            return *config;
        }
    }
    return EnvironmentLanguage(env, unset);
}
