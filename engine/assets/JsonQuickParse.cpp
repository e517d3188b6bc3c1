#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/JsonText.h"

namespace engine::json_text {

// Reads the text straight into a document: no token buffer, no copy of plain strings, numbers read
// exactly or by from_chars (correctly rounded, as strtod is). Anything it is not sure of makes it
// give up, so the general parser decides; giving up is never an error of its own.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Document& doc) : m_Doc(doc) {}

    bool Read(std::string_view text) {
        // Lengths and places are kept in 32 bits.
        if (text.size() >= UINT32_MAX) return false;
        m_Doc.m_Text = std::make_unique<std::string>(text);
        m_At = m_Doc.m_Text->data();
        m_End = m_At + text.size();
        // About one value for every ten characters of text, pretty-printed or not.
        m_Doc.m_Values.reserve(text.size() / 10 + 8);
        SkipSpace();
        if (!Value(m_Doc.m_Root, 0)) return false;
        SkipSpace();
        if (m_At != m_End) return false;
        Link();
        return true;
    }

    // The same value as `j`, strings copied.
    void Copy(const nlohmann::json& j, json_text::Value& out) {
        using nlohmann::json;
        switch (j.type()) {
        case json::value_t::null:
        case json::value_t::discarded: out.m_Kind = Kind::Null; return;
        case json::value_t::boolean: out.m_Kind = Kind::Boolean, out.m_Boolean = j.get<bool>(); return;
        case json::value_t::number_integer: out.m_Kind = Kind::Integer, out.m_Integer = j.get<int64_t>(); return;
        case json::value_t::number_unsigned: out.m_Kind = Kind::Unsigned, out.m_Unsigned = j.get<uint64_t>(); return;
        case json::value_t::number_float: out.m_Kind = Kind::Float, out.m_Float = j.get<double>(); return;
        case json::value_t::string: {
            const std::string& s = m_Doc.m_Strings.emplace_back(j.get_ref<const std::string&>());
            out.m_Kind = Kind::String;
            out.m_String = s.data();
            out.m_Count = static_cast<uint32_t>(s.size());
            return;
        }
        case json::value_t::binary: throw std::invalid_argument("binary JSON values are not read");
        case json::value_t::array:
        case json::value_t::object: {
            const size_t first = m_Stage.size();
            for (auto it = j.begin(); it != j.end(); ++it) {
                json_text::Value v;
                Copy(*it, v);
                if (j.is_object()) {
                    const std::string& k = m_Doc.m_Strings.emplace_back(it.key());
                    v.m_Key = k.data();
                    v.m_KeyLength = static_cast<uint32_t>(k.size());
                }
                m_Stage.push_back(v);
            }
            Close(out, j.is_object() ? Kind::Object : Kind::Array, first);
            return;
        }
        }
    }

    void Link() {
        const auto link = [this](json_text::Value& v) {
            if (v.is_structured()) v.m_First = m_Doc.m_Values.data() + v.m_FirstIndex;
        };
        for (auto& v : m_Doc.m_Values) link(v);
        link(m_Doc.m_Root);
    }

private:
    using Kind = json_text::Value::Kind;

    Document& m_Doc;
    const char* m_At = nullptr;
    const char* m_End = nullptr;
    // Entries of the lists and objects being read, innermost last: each is then laid down in one block.
    std::vector<json_text::Value> m_Stage;
    std::string m_Unescaped;

    // Lays the staged entries from `first` on down as the entries of `out`.
    void Close(json_text::Value& out, Kind kind, size_t first) {
        out.m_Kind = kind;
        out.m_Count = static_cast<uint32_t>(m_Stage.size() - first);
        out.m_FirstIndex = m_Doc.m_Values.size();
        m_Doc.m_Values.insert(m_Doc.m_Values.end(), m_Stage.begin() + static_cast<std::ptrdiff_t>(first), m_Stage.end());
        m_Stage.resize(first);
    }

    bool AtEnd() const { return m_At == m_End; }

    void SkipSpace() {
        for (;;) {
            // Indentation comes in long runs of spaces: eight at a time.
            static constexpr uint64_t SPACES = 0x2020202020202020ull;
            while (m_End - m_At >= 8) {
                uint64_t chunk;
                std::memcpy(&chunk, m_At, sizeof chunk);
                if (chunk != SPACES) break;
                m_At += 8;
            }
            if (m_At == m_End) return;
            const char c = *m_At;
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++m_At;
        }
    }

    // `depth` is the nesting of the list or object holding the value, 0 at the top.
    bool Value(json_text::Value& out, size_t depth) {
        if (AtEnd()) return false;
        switch (*m_At) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return List(out, depth + 1);
        case '"': {
            out.m_Kind = Kind::String;
            return String(out.m_String, out.m_Count);
        }
        case 't':
            return Word("true", 4) && (out.m_Kind = Kind::Boolean, out.m_Boolean = true, true);
        case 'f':
            return Word("false", 5) && (out.m_Kind = Kind::Boolean, out.m_Boolean = false, true);
        case 'n':
            return Word("null", 4) && (out.m_Kind = Kind::Null, true);
        default:
            return Number(out);
        }
    }

    bool Word(const char* word, size_t length) {
        if (static_cast<size_t>(m_End - m_At) < length || std::string_view(m_At, length) != word) return false;
        m_At += length;
        return true;
    }

    bool Object(json_text::Value& out, size_t depth) {
        if (depth > MAX_DEPTH) return false;
        ++m_At;
        SkipSpace();
        const size_t first = m_Stage.size();
        if (!AtEnd() && *m_At == '}') {
            ++m_At;
            Close(out, Kind::Object, first);
            return true;
        }
        for (;;) {
            if (AtEnd() || *m_At != '"') return false;
            const char* key;
            uint32_t keyLength;
            if (!String(key, keyLength)) return false;
            SkipSpace();
            if (AtEnd() || *m_At != ':') return false;
            ++m_At;
            SkipSpace();
            // A repeated key is kept each time; lookups find the last, the value the general parser keeps.
            if (AtEnd()) return false;
            if (*m_At == '[' || *m_At == '{') {
                json_text::Value value; // reading it stages entries of its own, which may move the staged ones
                if (!Value(value, depth)) return false;
                m_Stage.push_back(value);
            } else if (!Value(m_Stage.emplace_back(), depth)) {
                return false;
            }
            m_Stage.back().m_Key = key;
            m_Stage.back().m_KeyLength = keyLength;
            SkipSpace();
            if (AtEnd()) return false;
            if (*m_At == '}') {
                ++m_At;
                Close(out, Kind::Object, first);
                return true;
            }
            if (*m_At != ',') return false;
            ++m_At;
            SkipSpace();
        }
    }

    bool List(json_text::Value& out, size_t depth) {
        if (depth > MAX_DEPTH) return false;
        ++m_At;
        SkipSpace();
        const size_t first = m_Stage.size();
        if (!AtEnd() && *m_At == ']') {
            ++m_At;
            Close(out, Kind::Array, first);
            return true;
        }
        for (;;) {
            if (AtEnd()) return false;
            if (*m_At == '[' || *m_At == '{') {
                json_text::Value value; // reading it stages entries of its own, which may move this list's
                if (!Value(value, depth)) return false;
                m_Stage.push_back(value);
            } else if (!Value(m_Stage.emplace_back(), depth)) {
                return false;
            }
            SkipSpace();
            if (AtEnd()) return false;
            if (*m_At == ']') {
                ++m_At;
                break;
            }
            if (*m_At != ',') return false;
            ++m_At;
            SkipSpace();
        }
        Close(out, Kind::Array, first);
        return true;
    }

    // Moves past one well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool Utf8() {
        const auto byte = [this](ptrdiff_t i) { return static_cast<unsigned char>(m_At[i]); };
        const unsigned char lead = byte(0);
        unsigned char low = 0x80, high = 0xBF;
        size_t length;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else return false;
        if (static_cast<size_t>(m_End - m_At) < length) return false;
        if (byte(1) < low || byte(1) > high) return false;
        for (size_t i = 2; i < length; ++i)
            if (byte(static_cast<ptrdiff_t>(i)) < 0x80 || byte(static_cast<ptrdiff_t>(i)) > 0xBF) return false;
        m_At += length;
        return true;
    }

    // Four hex digits after a \u at m_At (which stays there).
    bool Hex4(unsigned& value) const {
        if (m_End - m_At < 6) return false;
        value = 0;
        for (int i = 2; i < 6; ++i) {
            const char c = m_At[i];
            unsigned digit;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else return false;
            value = value * 16 + digit;
        }
        return true;
    }

    // A \uXXXX escape at m_At (a surrogate pair takes two), appended as UTF-8.
    bool CodePoint(std::string& out) {
        unsigned code;
        if (!Hex4(code)) return false;
        m_At += 6;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low;
            if (m_End - m_At < 2 || m_At[0] != '\\' || m_At[1] != 'u' || !Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return false;
            m_At += 6;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) out += static_cast<char>(code);
        else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // Reads a string whose opening quote is at m_At: in place when it holds no escape, else
    // unescaped into the document's own strings.
    bool String(const char*& at, uint32_t& length) {
        ++m_At;
        const char* start = m_At;
        // Most strings are plain ASCII to the closing quote.
        while (m_At != m_End && Plain(*m_At)) ++m_At;
        if (m_At != m_End && *m_At == '"') {
            at = start;
            length = static_cast<uint32_t>(m_At - start);
            ++m_At;
            return true;
        }
        m_Unescaped.clear();
        bool escaped = false;
        if (!Unescape(start, escaped)) return false;
        if (!escaped) {
            at = start;
            length = static_cast<uint32_t>(m_At - 1 - start);
            return true;
        }
        const std::string& kept = m_Doc.m_Strings.emplace_back(m_Unescaped);
        at = kept.data();
        length = static_cast<uint32_t>(kept.size());
        return true;
    }

    // The rest of a string from m_At, past its closing quote; `escaped` says whether it held an
    // escape, and then m_Unescaped holds its value.
    bool Unescape(const char* start, bool& escaped) {
        std::string& out = m_Unescaped;
        while (!AtEnd()) {
            const auto c = static_cast<unsigned char>(*m_At);
            if (c == '"') {
                ++m_At;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!escaped) out.assign(start, m_At);
                escaped = true;
                if (m_At + 1 == m_End) return false;
                if (m_At[1] == 'u') {
                    if (!CodePoint(out)) return false;
                    continue;
                }
                ++m_At;
                switch (*m_At) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;
                }
                ++m_At;
                continue;
            }
            const char* from = m_At;
            if (c < 0x80) ++m_At;
            else if (!Utf8()) return false;
            if (escaped) out.append(from, m_At);
        }
        return false;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    // Printable ASCII other than the quote and the backslash: one look-up per character of a string.
    static bool Plain(char c) {
        static constexpr auto TABLE = [] {
            std::array<bool, 256> t{};
            for (unsigned u = 0x20; u < 0x80; ++u) t[u] = u != '"' && u != '\\';
            return t;
        }();
        return TABLE[static_cast<unsigned char>(c)];
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?  Whole numbers are kept as whole numbers, signed when
    // negative, unsigned otherwise; one that overflows 64 bits is left to the general parser.
    bool Number(json_text::Value& out) {
        const char* start = m_At;
        const bool negative = *m_At == '-';
        if (negative) ++m_At;
        if (AtEnd() || !Digit(*m_At)) return false;
        // The digits as one whole number while it fits (19 digits always do), for the exact paths below.
        uint64_t digits = 0;
        int count = 0;
        const auto take = [&](char c) {
            if (count < 19) digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (count > 0 || c != '0') ++count; // leading zeros of 0.05 are not significant
        };
        if (*m_At == '0') ++m_At;
        else
            while (!AtEnd() && Digit(*m_At)) take(*m_At++);
        int scale = 0; // the value is digits * 10^scale
        bool whole = true;
        if (!AtEnd() && *m_At == '.') {
            whole = false;
            ++m_At;
            if (AtEnd() || !Digit(*m_At)) return false;
            while (!AtEnd() && Digit(*m_At)) {
                take(*m_At++);
                --scale;
            }
        }
        bool exponent = false;
        if (!AtEnd() && (*m_At == 'e' || *m_At == 'E')) {
            whole = false;
            exponent = true;
            ++m_At;
            if (!AtEnd() && (*m_At == '+' || *m_At == '-')) ++m_At;
            if (AtEnd() || !Digit(*m_At)) return false;
            while (!AtEnd() && Digit(*m_At)) ++m_At;
        }
        if (whole) {
            if (count < 19) {
                if (negative) out.m_Kind = Kind::Integer, out.m_Integer = -static_cast<int64_t>(digits);
                else out.m_Kind = Kind::Unsigned, out.m_Unsigned = digits;
                return true;
            }
            if (negative) {
                int64_t v;
                const auto r = std::from_chars(start, m_At, v);
                if (r.ec != std::errc() || r.ptr != m_At) return false;
                out.m_Kind = Kind::Integer, out.m_Integer = v;
            } else {
                uint64_t v;
                const auto r = std::from_chars(start, m_At, v);
                if (r.ec != std::errc() || r.ptr != m_At) return false;
                out.m_Kind = Kind::Unsigned, out.m_Unsigned = v;
            }
            return true;
        }
        // A decimal of at most 15 significant digits and 22 places: both the digits and the power of
        // ten are exact doubles, so one division rounds once, to the very double strtod gives.
        static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (!exponent && count <= 15 && -scale <= 22) {
            const double v = static_cast<double>(digits) / POWERS[-scale];
            out.m_Kind = Kind::Float, out.m_Float = negative ? -v : v;
            return true;
        }
        double v;
        if (!ReadDouble(start, m_At, v)) return false;
        out.m_Kind = Kind::Float, out.m_Float = v;
        return true;
    }

    // The double nearest the decimal [from, to), as strtod reads it; false when out of range.
    static bool ReadDouble(const char* from, const char* to, double& v) {
#if defined(__cpp_lib_to_chars)
        const auto r = std::from_chars(from, to, v);
        return r.ec == std::errc() && r.ptr == to;
#else
        // A standard library without floating-point from_chars (the browser build's): strtod, as the
        // general parser does, on a terminated copy. A locale whose decimal point is not '.' stops it
        // short, and the general parser takes over.
        const std::string text(from, to);
        char* end = nullptr;
        errno = 0;
        v = std::strtod(text.c_str(), &end);
        return end == text.c_str() + text.size() && errno == 0 && std::isfinite(v);
#endif
    }
};

bool TryQuickParse(std::string_view text, Document& out) {
    out = Document();
    return DocumentBuilder(out).Read(text);
}

bool TryQuickParse(std::string_view text, nlohmann::json& out) {
    Document doc;
    if (!TryQuickParse(text, doc)) return false;
    out = doc.Root().ToJson();
    return true;
}

Document Document::FromJson(const nlohmann::json& value) {
    Document doc;
    DocumentBuilder builder(doc);
    builder.Copy(value, doc.m_Root);
    builder.Link();
    return doc;
}

} // namespace engine::json_text
