// Qt-free.
#include "ResultRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Json.h"
#include "TrCore.h"

namespace {

// The keys and the words of values as the human-readable forms show them, translated through
// TrCore with the key or word itself; keys and values have contexts of their own, since one word
// can be both ("door": the door's state, and the counting mode that follows the door).
[[maybe_unused]] const char* const kShownKeys[] = {
    QT_TRANSLATE_NOOP("ResultRecord", "address"),
    QT_TRANSLATE_NOOP("ResultRecord", "description"),
    QT_TRANSLATE_NOOP("ResultRecord", "in"),
    QT_TRANSLATE_NOOP("ResultRecord", "out"),
    QT_TRANSLATE_NOOP("ResultRecord", "door"),
    QT_TRANSLATE_NOOP("ResultRecord", "reset"),
    QT_TRANSLATE_NOOP("ResultRecord", "delay"),
    QT_TRANSLATE_NOOP("ResultRecord", "mode"),
    QT_TRANSLATE_NOOP("ResultRecord", "sensitivity"),
    QT_TRANSLATE_NOOP("ResultRecord", "debounce"),
    QT_TRANSLATE_NOOP("ResultRecord", "verified"),
    QT_TRANSLATE_NOOP("ResultRecord", "path"),
    QT_TRANSLATE_NOOP("ResultRecord", "by-id"),
    QT_TRANSLATE_NOOP("ResultRecord", "manufacturer"),
    QT_TRANSLATE_NOOP("ResultRecord", "serial"),
    QT_TRANSLATE_NOOP("ResultRecord", "slot"),
    QT_TRANSLATE_NOOP("ResultRecord", "state"),
    QT_TRANSLATE_NOOP("ResultRecord", "saved"),
    QT_TRANSLATE_NOOP("ResultRecord", "written"),
    QT_TRANSLATE_NOOP("ResultRecord", "equal"),
    QT_TRANSLATE_NOOP("ResultRecord", "device_address"),
    QT_TRANSLATE_NOOP("ResultRecord", "profile_delay"),
    QT_TRANSLATE_NOOP("ResultRecord", "profile_mode"),
    QT_TRANSLATE_NOOP("ResultRecord", "profile_sensitivity"),
    QT_TRANSLATE_NOOP("ResultRecord", "profile_device_address"),
    QT_TRANSLATE_NOOP("ResultRecord", "result"),
    QT_TRANSLATE_NOOP("ResultRecord", "manual_in"),
    QT_TRANSLATE_NOOP("ResultRecord", "manual_out"),
    QT_TRANSLATE_NOOP("ResultRecord", "error_in"),
    QT_TRANSLATE_NOOP("ResultRecord", "error_out"),
    QT_TRANSLATE_NOOP("ResultRecord", "error_both"),
    QT_TRANSLATE_NOOP("ResultRecord", "accuracy_in"),
    QT_TRANSLATE_NOOP("ResultRecord", "accuracy_out"),
    QT_TRANSLATE_NOOP("ResultRecord", "accuracy_both"),
    QT_TRANSLATE_NOOP("ResultRecord", "answers"),
    QT_TRANSLATE_NOOP("ResultRecord", "doors"),
    QT_TRANSLATE_NOOP("ResultRecord", "event"),
    QT_TRANSLATE_NOOP("ResultRecord", "to"),
    QT_TRANSLATE_NOOP("ResultRecord", "pushed"),
    QT_TRANSLATE_NOOP("ResultRecord", "already_there"),
    QT_TRANSLATE_NOOP("ResultRecord", "failed"),
};
// Nothing reads this array: QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for
// Qt's translation tools. ShownWord looks words up at run time, where those tools cannot see them,
// so a new word for Word, Words or Flag needs an entry here to become translatable.
[[maybe_unused]] const char* const kShownValues[] = {
    QT_TRANSLATE_NOOP("ResultValue", "true"),
    QT_TRANSLATE_NOOP("ResultValue", "false"),
    QT_TRANSLATE_NOOP("ResultValue", "open"),
    QT_TRANSLATE_NOOP("ResultValue", "closed"),
    QT_TRANSLATE_NOOP("ResultValue", "door"),
    QT_TRANSLATE_NOOP("ResultValue", "always"),
    QT_TRANSLATE_NOOP("ResultValue", "device gone"),
    QT_TRANSLATE_NOOP("ResultValue", "garbled"),
    QT_TRANSLATE_NOOP("ResultValue", "nothing"),
    QT_TRANSLATE_NOOP("ResultValue", "delay"),
    QT_TRANSLATE_NOOP("ResultValue", "mode"),
    QT_TRANSLATE_NOOP("ResultValue", "sensitivity"),
    QT_TRANSLATE_NOOP("ResultValue", "device_address"),
    QT_TRANSLATE_NOOP("ResultValue", "equal"),
    QT_TRANSLATE_NOOP("ResultValue", "applied"),
    QT_TRANSLATE_NOOP("ResultValue", "collision"),
    QT_TRANSLATE_NOOP("ResultValue", "differs"),
    QT_TRANSLATE_NOOP("ResultValue", "not-taken"),
    QT_TRANSLATE_NOOP("ResultValue", "no-answer"),
    QT_TRANSLATE_NOOP("ResultValue", "mismatch"),
    QT_TRANSLATE_NOOP("ResultValue", "port-lost"),
    QT_TRANSLATE_NOOP("ResultValue", "interrupted"),
    QT_TRANSLATE_NOOP("ResultValue", "n/a"),
    QT_TRANSLATE_NOOP("ResultValue", "manual_in"),
    QT_TRANSLATE_NOOP("ResultValue", "manual_out"),
    QT_TRANSLATE_NOOP("ResultValue", "undo_in"),
    QT_TRANSLATE_NOOP("ResultValue", "undo_out"),
};

// The context must be the one used in kShownKeys, or the lookup misses the translated label.
std::string Shown(const std::string& key) {
    return TrCore("ResultRecord", key.c_str());
}

// Characters, not bytes, of a UTF-8 text: the width of a label on a terminal.
std::size_t Width(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "für" has 4 bytes, of
        // which the second byte of ü (0xBC & 0xC0 = 0x80) does not count, so the width is 3.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

// Fields keep the order of the calls, and a repeated key is stored twice. The value is stored
// unescaped, because each output form treats it differently: PlainText for the terminal,
// JsonString for JSON.
ResultRecord& ResultRecord::Text(const std::string& key, const std::string& value) {
    fields_.push_back({key, value, Type::Text});
    return *this;
}

ResultRecord& ResultRecord::Number(const std::string& key, long long value) {
    fields_.push_back({key, std::to_string(value), Type::Number});
    return *this;
}

ResultRecord& ResultRecord::Flag(const std::string& key, bool value) {
    // These two literals serve both as JSON values and as lookup words in kShownValues, so they
    // cannot be changed for one form alone.
    fields_.push_back({key, value ? "true" : "false", Type::Flag});
    return *this;
}

ResultRecord& ResultRecord::Word(const std::string& key, const std::string& value) {
    fields_.push_back({key, value, Type::Word});
    return *this;
}

ResultRecord& ResultRecord::Words(const std::string& key, const std::string& value) {
    fields_.push_back({key, value, Type::Words});
    return *this;
}

ResultRecord& ResultRecord::Percent(const std::string& key, std::optional<double> value) {
    // Stays empty without a value; HumanValue and Json both read an empty Percent field as "no
    // value".
    std::string text;
    if (value) {
        // Tenths by integers: the C library's decimal point follows the locale, JSON's does not.
        const long long tenths = std::llround(*value * 10.0);
        // The sign is set by hand because integer division drops it: -0.5 gives -5 tenths, and -5
        // / 10 is 0. With llabs it becomes "-" + "0" + "." + "5". 95.24 gives 952 tenths and
        // "95.2".
        text = (tenths < 0 ? "-" : "") + std::to_string(std::llabs(tenths) / 10) + "." +
               std::to_string(std::llabs(tenths) % 10);
    }
    fields_.push_back({key, text, Type::Percent});
    return *this;
}

std::string ResultRecord::HumanValue(const Field& f) {
    if (f.type == Type::Percent) {
        return f.value.empty() ? ShownWord("n/a") : f.value + " %";
    }
    if (f.type == Type::Words) {
        static const std::string kComma = ", ";
        std::string shown;
        // For "delay, mode" the first pass finds the comma at 5, shows "delay" and moves start to
        // 7. The second finds none, so end becomes the size, 11, and "mode" is shown; start is
        // then 13 and the loop ends.
        for (std::size_t start = 0; start <= f.value.size();) {
            std::size_t end = f.value.find(kComma, start);
            if (end == std::string::npos) {
                end = f.value.size();
            }
            shown += (start == 0 ? "" : kComma) + ShownWord(f.value.substr(start, end - start));
            start = end + kComma.size();
        }
        return shown;
    }
    // Words and flags come from the program's own vocabulary and are translated; a Text may hold
    // anything a device sent, so it goes through PlainText.
    return f.type == Type::Word || f.type == Type::Flag ? ShownWord(f.value) : PlainText(f.value);
}

std::string ResultRecord::Human() const {
    // The width is taken from the translated labels, so a first pass over all fields has to come
    // before any line is written.
    std::size_t width = 0;
    for (const Field& f : fields_) {
        width = std::max(width, Width(Shown(f.key)));
    }
    std::string out;
    for (const Field& f : fields_) {
        const std::string key = Shown(f.key);
        // The padding brings the values to one column: with "in" and "address" the width is 7, so
        // "in:" gets 7 spaces and "address:" gets 2, and both values start after 10 characters.
        // The subtraction cannot wrap, since width is the maximum.
        out += key + ":" + std::string(width - Width(key) + 2, ' ') + HumanValue(f) + "\n";
    }
    return out;
}

std::string ResultRecord::Line() const {
    std::string out;
    for (const Field& f : fields_) {
        if (!out.empty()) {
            out += "  ";
        }
        // The "time" field stands without its label and is written as stored, bypassing
        // translation and PlainText.
        out += f.key == "time" ? f.value : Shown(f.key) + " " + HumanValue(f);
    }
    return out + "\n";
}

std::string ResultRecord::Json() const {
    std::string out = "{";
    for (const Field& f : fields_) {
        // More than the opening brace means that a field is already there; a record without fields
        // gives {}.
        if (out.size() > 1) {
            out += ",";
        }
        // Only these three types are quoted. Number, Flag and Percent already hold valid JSON, so
        // quoting them would turn 95.2 or true into text.
        const bool text = f.type == Type::Text || f.type == Type::Word || f.type == Type::Words;
        // The conditional yields a temporary string, which the const reference keeps alive to the
        // end of the loop body.
        const std::string& value = f.type == Type::Percent && f.value.empty() ? "null" : f.value;
        out += JsonString(f.key) + ":" + (text ? JsonString(f.value) : value);
    }
    return out + "}\n";
}

// Kept apart from Shown by its context, so "door" as a counting mode can be translated differently
// from "door" as a label. VehicleText uses it too, for a device's mode.
std::string ShownWord(const std::string& word) {
    return TrCore("ResultValue", word.c_str());
}

std::string JsonString(const std::string& utf8) {
    return JsonQuoted(utf8);
}
