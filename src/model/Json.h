// Qt-free. A small strict JSON reader and writer (RFC 8259) for the program's own documents: the
// whole text must be one value; no comments, no trailing commas, no duplicate member names, no
// bytes that are not UTF-8. Numbers are kept as their text, so nothing is rounded on the way.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text;              // String: the value (UTF-8); Number: the literal as written
    std::vector<JsonValue> items;  // Array
    std::vector<std::pair<std::string, JsonValue>> members;  // Object, in the document's order
    std::size_t line = 1;                                    // where the value starts, from 1
    std::size_t column = 1;  // in characters (UTF-8 sequences), from 1

    // The member so named, or nullptr (also for a value that is no object).
    const JsonValue* Member(const std::string& name) const;

    static JsonValue String(const std::string& utf8);
    static JsonValue Number(long long value);
    static JsonValue Object();
};

// Why a text is no JSON document.
enum class JsonProblem {
    None,
    Empty,           // nothing but blanks
    UnexpectedEnd,   // the text ends inside a value (a cut-off file)
    UnexpectedChar,  // a character where none of its kind may stand
    BadNumber,       // a number not written as JSON writes numbers
    BadString,       // a control character or a bad escape in a string
    BadUtf8,         // bytes that are not UTF-8
    DuplicateName,   // an object names the same member twice
    TooDeep,         // values nested more than kJsonMaxDepth deep
    TrailingText,    // more after the one value
};

constexpr int kJsonMaxDepth = 64;

struct JsonParse {
    JsonValue value;
    JsonProblem problem = JsonProblem::None;
    std::size_t line = 0;  // where the problem is
    std::size_t column = 0;
    std::string detail;  // the member named twice; the unexpected character as printable text
};

// Reads a whole document; a leading UTF-8 byte-order mark is skipped.
JsonParse ParseJson(const std::string& text);

// The value as indented JSON (members in their order, 2 blanks a level, no newline at the end).
std::string JsonText(const JsonValue& value, int indent = 0);
// A JSON string literal of UTF-8 text. Bytes that are no UTF-8 each become U+FFFD, so the
// literal is always valid JSON text that ParseJson reads back.
std::string JsonQuoted(const std::string& utf8);
