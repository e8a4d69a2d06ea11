// Qt-free.
#include "Json.h"

#include <cstdint>

namespace {

// Parses JSON text into a tree of JsonValue and writes such a tree back as indented text. Run
// starts a recursive descent: value looks at the first character and hands over to object, array,
// string or number, and objects and arrays call value again one level deeper. They share one
// reading position, whose line and column advance keeps in step. A problem is thrown by fail as a
// JsonParse and caught in Run, so it reaches the caller of ParseJson as a result. For writing,
// JsonText walks the tree and passes names and strings through JsonQuoted.
class Reader {
public:
    // Holds a reference, not a copy, so the text must outlive the reader.
    explicit Reader(const std::string& text) : s_(text) {}

    JsonParse Run() {
        JsonParse result;
        // A text shorter than three bytes just compares unequal. The position is set directly
        // rather than through advance, so the first character after the mark is still column 1.
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            pos_ = 3;
        }
        try {
            skipBlanks();
            // Without this test a blank text would reach value and be reported as UnexpectedEnd,
            // like a cut-off file.
            if (pos_ == s_.size()) {
                fail(JsonProblem::Empty);
            }
            result.value = value(0);
            skipBlanks();
            // The one value may be followed by blanks alone: "{} x" fails here at column 4 with
            // "x" as the detail.
            if (pos_ != s_.size()) {
                fail(JsonProblem::TrailingText, here());
            }
        } catch (const JsonParse& failure) {
            // The thrown result carries a default Null value, so a half-read tree does not get
            // out.
            return failure;
        }
        return result;
    }

private:
    // Reports the current line and column. A caller that means an earlier place must set line_ and
    // column_ back first, as object does for a repeated name.
    [[noreturn]] void fail(JsonProblem problem, std::string detail = std::string()) {
        JsonParse failure;
        failure.problem = problem;
        failure.line = line_;
        failure.column = column_;
        failure.detail = std::move(detail);
        throw failure;
    }
    // The character at the reading position as printable text, for messages.
    std::string here() const {
        // Needs a character at pos_, so callers rule out the end of the text first. A line feed
        // comes out as \x0A, and a byte of a longer UTF-8 sequence as its own hex value.
        const auto c = static_cast<unsigned char>(s_[pos_]);
        if (c >= 0x20 && c < 0x7F) {
            return std::string(1, static_cast<char>(c));
        }
        static const char kHex[] = "0123456789ABCDEF";
        return std::string("\\x") + kHex[c >> 4] + kHex[c & 0x0F];
    }
    bool atEnd() const { return pos_ >= s_.size(); }
    // The NUL returned at the end matches none of the characters callers compare it with. A real
    // NUL byte looks the same, so code that must recognise the end asks atEnd.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    // Moves one byte and must not be called at the end of the text. UTF-8 continuation bytes
    // (10xxxxxx) do not count as columns: the two bytes C3 A9 move pos_ by 2 but column_ by 1.
    void advance() {
        if (s_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(s_[pos_]) & 0xC0) != 0x80) {
            ++column_;
        }
        ++pos_;
    }
    void expect(char c) {
        if (atEnd()) {
            fail(JsonProblem::UnexpectedEnd);
        }
        if (s_[pos_] != c) {
            fail(JsonProblem::UnexpectedChar, here());
        }
        advance();
    }
    void skipBlanks() {
        while (!atEnd() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
            advance();
        }
    }

    JsonValue value(int depth) {
        // The outermost value has depth 0, so 64 nested levels pass and the 65th fails. This also
        // bounds the recursion, which a long run of "[" could otherwise drive until the stack is
        // exhausted.
        if (depth >= kJsonMaxDepth) {
            fail(JsonProblem::TooDeep);
        }
        if (atEnd()) {
            fail(JsonProblem::UnexpectedEnd);
        }
        JsonValue v;
        // Taken before anything is consumed, so the position is where the value starts, not where
        // it ends.
        v.line = line_;
        v.column = column_;
        const char c = s_[pos_];
        if (c == '{') {
            object(v, depth);
        } else if (c == '[') {
            array(v, depth);
        } else if (c == '"') {
            v.type = JsonValue::Type::String;
            v.text = string();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.type = JsonValue::Type::Number;
            v.text = number();
        } else if (word("true")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
        } else if (word("false")) {
            v.type = JsonValue::Type::Bool;
        } else if (!word("null")) {
            fail(JsonProblem::UnexpectedChar, here());
        }
        return v;
    }

    // Consumes w when it stands at the reading position. What follows is not looked at: "truex"
    // matches "true", and the x is then refused by whoever reads next.
    bool word(const char* w) {
        std::size_t n = 0;
        while (w[n] != '\0') {
            if (pos_ + n >= s_.size()) {
                // "tr" at the end of a cut-off file
                if (s_.compare(pos_, std::string::npos, w, s_.size() - pos_) == 0) {
                    fail(JsonProblem::UnexpectedEnd);
                }
                return false;
            }
            if (s_[pos_ + n] != w[n]) {
                return false;
            }
            ++n;
        }
        // Goes through advance only after the whole word has matched, which keeps the column right
        // and leaves a failed match without effect.
        for (std::size_t i = 0; i < n; ++i) {
            advance();
        }
        return true;
    }

    void object(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Object;
        advance();  // {
        skipBlanks();
        if (peek() == '}') {
            advance();
            return;
        }
        for (;;) {
            skipBlanks();
            if (atEnd()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            // After a comma the loop comes back here, so the trailing comma in {"a":1,} is
            // refused: a name must follow, not "}".
            if (s_[pos_] != '"') {
                fail(JsonProblem::UnexpectedChar, here());
            }
            const std::size_t nameLine = line_;
            const std::size_t nameColumn = column_;
            std::string name = string();
            if (v.Member(name) != nullptr) {
                line_ = nameLine;
                column_ = nameColumn;
                fail(JsonProblem::DuplicateName, name);
            }
            skipBlanks();
            expect(':');
            skipBlanks();
            JsonValue member = value(depth + 1);
            v.members.emplace_back(std::move(name), std::move(member));
            skipBlanks();
            if (atEnd()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            if (s_[pos_] == '}') {
                advance();
                return;
            }
            expect(',');
        }
    }

    void array(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Array;
        advance();  // [
        skipBlanks();
        if (peek() == ']') {
            advance();
            return;
        }
        for (;;) {
            skipBlanks();
            // In "[1,]" value meets the "]" and fails with UnexpectedChar, so a trailing comma
            // needs no test of its own.
            v.items.push_back(value(depth + 1));
            skipBlanks();
            if (atEnd()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            if (s_[pos_] == ']') {
                advance();
                return;
            }
            expect(',');
        }
    }

    // Checks the form and returns the literal as written; nothing is converted, so "1.50" keeps
    // its zero and a huge number cannot overflow.
    std::string number() {
        const std::size_t start = pos_;
        const auto digits = [this] {
            std::size_t n = 0;
            while (!atEnd() && s_[pos_] >= '0' && s_[pos_] <= '9') {
                advance();
                ++n;
            }
            return n;
        };
        // Tells a cut-off number from a wrong one: "1." at the end of the text is UnexpectedEnd,
        // while "1.x" is BadNumber at the x.
        const auto need = [this](std::size_t n) {
            if (n == 0) {
                fail(atEnd() ? JsonProblem::UnexpectedEnd : JsonProblem::BadNumber);
            }
        };
        if (peek() == '-') {
            advance();
        }
        if (peek() == '0') {
            advance();
            if (peek() >= '0' && peek() <= '9') {
                fail(JsonProblem::BadNumber);  // no leading zeros
            }
        } else {
            need(digits());
        }
        if (peek() == '.') {
            advance();
            need(digits());
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-') {
                advance();
            }
            need(digits());
        }
        return s_.substr(start, pos_ - start);
    }

    // Exactly four hex digits, in either case: "00E9" gives 14 * 16 + 9 = 233. Four digits cannot
    // exceed 0xFFFF, so u does not overflow.
    unsigned hex4() {
        unsigned u = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            const char c = s_[pos_];
            unsigned d = 0;
            if (c >= '0' && c <= '9') {
                d = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = static_cast<unsigned>(c - 'A' + 10);
            } else {
                fail(JsonProblem::BadString, here());
            }
            u = u * 16 + d;
            advance();
        }
        return u;
    }

    // Splits the code point into groups of six bits behind a lead byte: U+00E9 becomes C3 A9,
    // U+20AC becomes E2 82 AC. Surrogates are not checked here; string has to rule them out before
    // the call.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence copied as it is; anything else is refused (overlong forms, surrogates,
    // beyond U+10FFFF).
    void utf8(std::string& out) {
        const auto b0 = static_cast<unsigned char>(s_[pos_]);
        std::size_t n = 0;
        unsigned cp = 0;
        unsigned min = 0;
        // The lead byte gives the number of continuation bytes, its own payload bits and the
        // smallest code point that needs this length. 80..C1 and F5..FF cannot start a valid
        // sequence.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            n = 1, cp = b0 & 0x1F, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            n = 2, cp = b0 & 0x0F, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            n = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            fail(JsonProblem::BadUtf8, here());
        }
        // Looks ahead without moving pos_, so an error in a later byte is still reported at the
        // lead byte.
        for (std::size_t i = 1; i <= n; ++i) {
            if (pos_ + i >= s_.size()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            const auto b = static_cast<unsigned char>(s_[pos_ + i]);
            if ((b & 0xC0) != 0x80) {
                fail(JsonProblem::BadUtf8, here());
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // E0 9F BF decodes to 0x7FF, which fits in two bytes and so falls below min; ED A0 80
        // decodes to the surrogate 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            fail(JsonProblem::BadUtf8, here());
        }
        out.append(s_, pos_, n + 1);
        for (std::size_t i = 0; i <= n; ++i) {
            advance();
        }
    }

    // Reads a member name or a string value from its opening quote and returns it decoded, as
    // UTF-8 without the quotes.
    std::string string() {
        advance();  // "
        std::string out;
        for (;;) {
            if (atEnd()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            const auto c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                advance();
                return out;
            }
            if (c < 0x20) {
                fail(JsonProblem::BadString, here());
            }
            if (c >= 0x80) {
                utf8(out);
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                advance();
                continue;
            }
            advance();
            if (atEnd()) {
                fail(JsonProblem::UnexpectedEnd);
            }
            const char e = s_[pos_];
            static const std::string kEscapes = "\"\\/bfnrt";
            static const std::string kMeanings = "\"\\/\b\f\n\r\t";
            // The two strings run in parallel: the escape letter at index k stands for the
            // character at index k of the other, so "n" at 5 gives a line feed. An added escape
            // needs an entry at the same place in both.
            const std::size_t k = kEscapes.find(e);
            if (k != std::string::npos) {
                out += kMeanings[k];
                advance();
                continue;
            }
            if (e != 'u') {
                fail(JsonProblem::BadString, here());
            }
            advance();
            unsigned cp = hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF) {
                fail(JsonProblem::BadString, "\\u");  // a low surrogate alone
            }
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (!word("\\u")) {
                    fail(atEnd() ? JsonProblem::UnexpectedEnd : JsonProblem::BadString, "\\u");
                }
                const unsigned low = hex4();
                if (low < 0xDC00 || low > 0xDFFF) {
                    fail(JsonProblem::BadString, "\\u");
                }
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, cp);
        }
    }

    const std::string& s_;
    // A byte offset, unlike column_, which counts characters.
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
};

}  // namespace

// Returns the first match. The pointer leads into this value's own members, so it becomes invalid
// when they are added to or the value is destroyed.
const JsonValue* JsonValue::Member(const std::string& name) const {
    for (const auto& [key, value] : members) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// The text is taken unchecked; bytes that are not UTF-8 are replaced when JsonQuoted writes them.
JsonValue JsonValue::String(const std::string& utf8) {
    JsonValue v;
    v.type = Type::String;
    v.text = utf8;
    return v;
}

// Stored as decimal text, the same form the reader gives a number, so JsonText can write both
// alike.
JsonValue JsonValue::Number(long long value) {
    JsonValue v;
    v.type = Type::Number;
    v.text = std::to_string(value);
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.type = Type::Object;
    return v;
}

JsonParse ParseJson(const std::string& text) {
    return Reader(text).Run();
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF); 0 when the byte there starts none.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    // Accepts the same sequences as Reader::utf8, but by byte ranges instead of decoding. The two
    // must agree, or JsonQuoted could write text that ParseJson refuses.
    const auto at = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char u = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (u < 0x80) {
        return 1;
    } else if (u >= 0xC2 && u <= 0xDF) {
        length = 2;
    } else if (u >= 0xE0 && u <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate.
        low = u == 0xE0 ? 0xA0 : 0x80;
        high = u == 0xED ? 0x9F : 0xBF;
    } else if (u >= 0xF0 && u <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        low = u == 0xF0 ? 0x90 : 0x80;
        high = u == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so that at(i + 1) does not read past the end when a sequence is
    // cut short.
    if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string JsonQuoted(const std::string& utf8) {
    std::string out = "\"";
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        const auto u = static_cast<unsigned char>(c);
        const std::size_t length = Utf8Length(utf8, i);
        if (length == 0) {
            // A byte that is no UTF-8 (a file name in another encoding, a cut text): JSON holds
            // text only, so it becomes U+FFFD, the replacement character.
            out += "\xEF\xBF\xBD";
            // Skips one byte, not the length its lead promised, so good text after it survives: C3
            // 41 becomes U+FFFD followed by "A".
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(utf8, i, length);
            i += length;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    static const char kHex[] = "0123456789ABCDEF";
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// indent is the nesting level, from 0, not a number of blanks. Children stand at inner and the
// closing bracket at outer; the first line gets no indentation, since it continues the caller's
// line.
std::string JsonText(const JsonValue& value, int indent) {
    const std::string inner(static_cast<std::size_t>(indent + 1) * 2, ' ');
    const std::string outer(static_cast<std::size_t>(indent) * 2, ' ');
    switch (value.type) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return value.boolean ? "true" : "false";
        case JsonValue::Type::Number:
            // Written without a check, so whoever fills in text by hand must supply a valid JSON
            // number.
            return value.text;
        case JsonValue::Type::String:
            return JsonQuoted(value.text);
        case JsonValue::Type::Array: {
            if (value.items.empty()) {
                return "[]";
            }
            std::string out = "[\n";
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                out += inner + JsonText(value.items[i], indent + 1) +
                       (i + 1 < value.items.size() ? ",\n" : "\n");
            }
            return out + outer + "]";
        }
        case JsonValue::Type::Object: {
            if (value.members.empty()) {
                return "{}";
            }
            std::string out = "{\n";
            for (std::size_t i = 0; i < value.members.size(); ++i) {
                out += inner + JsonQuoted(value.members[i].first) + ": " +
                       JsonText(value.members[i].second, indent + 1) +
                       (i + 1 < value.members.size() ? ",\n" : "\n");
            }
            return out + outer + "}";
        }
    }
    // Each listed type returns inside the switch; this is for a type value outside the
    // enumeration.
    return "null";
}
