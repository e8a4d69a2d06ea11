// Qt-free. One result of counterctl as ordered fields, and its forms: human-readable lines
// (aligned, one fact a line), one line per poll, one JSON object, CSV. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "OptionParser.h"

class ResultRecord {
public:
    ResultRecord& Text(const std::string& key, const std::string& value);
    ResultRecord& Number(const std::string& key, long long value);
    ResultRecord& Flag(const std::string& key, bool value);
    // A value from a fixed set of words ("open", "door"): a text in JSON and CSV, translated in
    // the human-readable forms.
    ResultRecord& Word(const std::string& key, const std::string& value);
    // A list of such words joined by ", " ("delay, mode"): one text in JSON, each word
    // translated in the human-readable forms.
    ResultRecord& Words(const std::string& key, const std::string& value);
    // A percentage, one decimal: a number in JSON (95.2), "95.2 %" in the human-readable forms;
    // without a value null in JSON, "n/a" (translated) in the human-readable forms.
    ResultRecord& Percent(const std::string& key, std::optional<double> value);

    // "key:   value" lines, values aligned; device texts as plain text (control characters
    // shown as \xNN, never sent to the terminal). Keys and words are translated in the two
    // human-readable forms, never in JSON or CSV.
    std::string Human() const;
    // One line: "value-of-time  key value  key value ..." (watch).
    std::string Line() const;
    // One JSON object on one line, keys in their order.
    std::string Json() const;

    bool Empty() const { return fields_.empty(); }

private:
    enum class Type { Text, Number, Flag, Word, Words, Percent };
    struct Field;
    static std::string HumanValue(const Field& f);
    struct Field {
        std::string key;
        std::string value;  // as text; Number, Flag and Percent already in JSON form
        Type type;
    };
    std::vector<Field> fields_;
};

// A JSON string literal: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& utf8);

// A value's word ("open", "door") as the human-readable forms show it, in the chosen language.
std::string ShownWord(const std::string& word);
// PlainText (a text safe for a terminal) is the option reader's, shared by the three programs.
