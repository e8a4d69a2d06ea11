// The language rule: --lang, then the settings file's Language key, then the locale; the window
// speaks Russian without a locale, counterctl and countersim English.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Language.h"
#include "ParamName.h"
#include "TrCore.h"

namespace {

constexpr Language ru = Language::Russian;
constexpr Language en = Language::English;

struct Case {
    std::string name;
    std::string option;                 // --lang, "" when not given
    std::optional<std::string> config;  // the Language key, nullopt when missing
    LocaleEnvironment env;              // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    Language window;                    // configutil (no locale: the designed Russian)
    Language tools;                     // counterctl, countersim (no locale: English)
};

class LanguageRule : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageRule, ChoosesTheLanguage) {
    const Case& c = GetParam();
    EXPECT_EQ(ChooseLanguage(c.option, c.config, c.env, Language::Russian), c.window);
    EXPECT_EQ(ChooseLanguage(c.option, c.config, c.env, Language::English), c.tools);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageRule,
    ::testing::Values(
        // The environment alone.
        Case{"nothing_set", "", std::nullopt, {}, ru, en},
        Case{"lang_C", "", std::nullopt, {"", "", "", "C"}, ru, en},
        Case{"lang_C_UTF8", "", std::nullopt, {"", "", "", "C.UTF-8"}, ru, en},
        Case{"lang_POSIX", "", std::nullopt, {"", "", "", "POSIX"}, ru, en},
        Case{"lang_ru_RU_UTF8", "", std::nullopt, {"", "", "", "ru_RU.UTF-8"}, ru, ru},
        Case{"lang_ru_UA_modifier", "", std::nullopt, {"", "", "", "ru_UA.KOI8-U@x"}, ru, ru},
        Case{"lang_bare_ru", "", std::nullopt, {"", "", "", "ru"}, ru, ru},
        Case{"lang_en_US", "", std::nullopt, {"", "", "", "en_US.UTF-8"}, en, en},
        Case{"lang_de_DE", "", std::nullopt, {"", "", "", "de_DE.UTF-8"}, en, en},
        Case{"lang_uk_UA", "", std::nullopt, {"", "", "", "uk_UA.UTF-8"}, en, en},
        Case{"lc_all_wins_over_lang",
             "",
             std::nullopt,
             {"", "en_GB.UTF-8", "", "ru_RU.UTF-8"},
             en,
             en},
        Case{"lc_all_C_wins_over_lang_ru", "", std::nullopt, {"", "C", "", "ru_RU.UTF-8"}, ru, en},
        Case{"lc_messages_wins_over_lang",
             "",
             std::nullopt,
             {"", "", "ru_RU.UTF-8", "en_US.UTF-8"},
             ru,
             ru},
        Case{"lc_all_wins_over_lc_messages",
             "",
             std::nullopt,
             {"", "de_DE.UTF-8", "ru_RU.UTF-8", ""},
             en,
             en},
        Case{"language_list_first_entry",
             "",
             std::nullopt,
             {"ru:en", "", "", "en_US.UTF-8"},
             ru,
             ru},
        Case{"language_list_english_first",
             "",
             std::nullopt,
             {"en_GB:ru", "", "", "ru_RU.UTF-8"},
             en,
             en},
        Case{"language_empty_entries_skipped",
             "",
             std::nullopt,
             {"::ru", "", "", "de_DE.UTF-8"},
             ru,
             ru},
        // gettext ignores LANGUAGE when the locale is C, and so does the rule.
        Case{"language_ignored_under_C", "", std::nullopt, {"ru", "", "", "C.UTF-8"}, ru, en},
        Case{"language_ignored_without_locale", "", std::nullopt, {"en", "", "", ""}, ru, en},
        // The settings file's key over the environment.
        Case{"config_en_over_russian_locale", "", "en", {"", "", "", "ru_RU.UTF-8"}, en, en},
        Case{"config_ru_over_english_locale", "", "ru", {"", "", "", "en_US.UTF-8"}, ru, ru},
        Case{"config_upper_case", "", "EN", {}, en, en},
        Case{"config_unknown_value_ignored", "", "fr", {"", "", "", "ru_RU.UTF-8"}, ru, ru},
        Case{"config_empty_value_ignored", "", "", {"", "", "", "en_US.UTF-8"}, en, en},
        // --lang over everything.
        Case{"option_en_over_config_ru", "en", "ru", {"", "", "", "ru_RU.UTF-8"}, en, en},
        Case{"option_ru_over_english_locale",
             "ru",
             std::nullopt,
             {"", "", "", "en_US.UTF-8"},
             ru,
             ru},
        Case{"option_en_without_locale", "en", std::nullopt, {}, en, en},
        Case{"option_ru_without_locale", "ru", std::nullopt, {}, ru, ru}),
    RowName());

TEST(ParseLanguage, AcceptsRuAndEnOnly) {
    EXPECT_EQ(ParseLanguage("ru"), Language::Russian);
    EXPECT_EQ(ParseLanguage("En"), Language::English);
    EXPECT_EQ(ParseLanguage(""), std::nullopt);
    EXPECT_EQ(ParseLanguage("ru_RU"), std::nullopt);
    EXPECT_EQ(ParseLanguage("english"), std::nullopt);
}

// The placeholders of a translation may come in another order; a value is never read again as
// a pattern (a device text may hold "%1").
TEST(TextArgs, ReplacesEachPlaceholderOnce) {
    EXPECT_EQ(TextArgs("%2 of %1", {"a", "b"}), "b of a");
    EXPECT_EQ(TextArgs("group %1 (usermod -aG %1)", {"dialout"}),
              "group dialout (usermod -aG dialout)");
    EXPECT_EQ(TextArgs("text %1", {"%1 %2"}), "text %1 %2");
    EXPECT_EQ(TextArgs("100% %3", {"a"}), "100% %3");
}

std::string Upper(const char* context, const char* text) {
    return std::string(context) + ":" + text;
}

TEST(TrCore, TextAsWrittenWithoutHookTranslatedWithIt) {
    EXPECT_EQ(TrCore("Ctx", "дверь закрыта"), "дверь закрыта");
    SetTranslateHook(&Upper);
    EXPECT_EQ(TrCore("Ctx", "дверь закрыта"), "Ctx:дверь закрыта");
    SetTranslateHook(nullptr);
    EXPECT_EQ(TrCore("Ctx", "дверь закрыта"), "дверь закрыта");
}

}  // namespace
