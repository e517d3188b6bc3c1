/*
 * Measures a font's metrics, advances and kerning through a rasterizer, and turns the resulting
 * table into bytes and back. Serialize and Parse must agree field by field, as the format carries
 * no field tags. Faces are stored without a count or a size of their own: their number follows
 * from the size range, and their place in the list, regular sizes ascending and then bold ones,
 * says which they are. Measure, Parse and FaceAt all depend on that order.
 */
#include "engine/ui/BakedFontTable.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {
constexpr char Magic[8] = {'S', 'K', 'Y', 'F', 'O', 'N', 'T', '1'};

class Writer {
public:
    template <class T> void Put(T v) {
        // Bytes go out lowest first whatever the machine's own order. Negative values are
        // sign-extended and then cut to their low bytes, so an int16_t of -2 becomes FE FF.
        for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
    }
    std::string out;
};

class Reader {
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit Reader(const std::string& b) : bytes(b) {}
    template <class T> bool Get(T& v) {
        // A read that does not fit fails whole, leaving both `v` and the position as they were.
        if (pos + sizeof(T) > bytes.size()) return false;
        uint64_t u = 0;
        // The cast to uint8_t comes first: where char is signed, a byte of 0x80 or more would
        // otherwise spread ones over the higher bytes.
        for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
        pos += sizeof(T);
        v = static_cast<T>(u);
        return true;
    }
    const std::string& bytes;
    size_t pos = 0;
};
} // namespace

BakedFontTable BakedFontTable::Measure(FontRasterizer& r, std::vector<uint32_t> codepoints, int minSize, int maxSize) {
    BakedFontTable t;
    t.m_MinSize = minSize;
    t.m_MaxSize = maxSize;
    t.m_Codepoints = std::move(codepoints);
    // Maps a code point back to its position; if one is listed twice, the later position wins.
    for (size_t i = 0; i < t.m_Codepoints.size(); ++i) t.m_Index[t.m_Codepoints[i]] = static_cast<int>(i);
    for (int bold = 0; bold < 2; ++bold)
        for (int px = minSize; px <= maxSize; ++px) {
            Face f;
            f.metrics = r.Metrics(px, bold != 0);
            std::vector<bool> has;
            for (uint32_t cp : t.m_Codepoints) {
                GlyphBitmap g;
                bool ok = r.Glyph(cp, px, bold != 0, g);
                has.push_back(ok);
                // A missing glyph still takes a slot, so that advances keep the same indices as
                // the code points.
                f.advances.push_back(ok ? static_cast<int16_t>(g.advance) : NoGlyph);
            }
            for (size_t a = 0; a < t.m_Codepoints.size(); ++a)
                for (size_t b = 0; b < t.m_Codepoints.size(); ++b) {
                    if (!has[a] || !has[b]) continue;
                    int k = r.Kerning(t.m_Codepoints[a], t.m_Codepoints[b], px, bold != 0);
                    // Limits the value to what the int8_t in the map can hold.
                    k = std::clamp(k, -127, 127);
                    if (k != 0) f.kerning[{static_cast<uint16_t>(a), static_cast<uint16_t>(b)}] = static_cast<int8_t>(k);
                }
            t.m_Faces.push_back(std::move(f));
        }
    return t;
}

std::string BakedFontTable::Serialize() const {
    Writer w;
    w.out.append(Magic, sizeof(Magic));
    w.Put<uint16_t>(static_cast<uint16_t>(m_MinSize));
    w.Put<uint16_t>(static_cast<uint16_t>(m_MaxSize));
    w.Put<uint32_t>(static_cast<uint32_t>(m_Codepoints.size()));
    for (uint32_t cp : m_Codepoints) w.Put<uint32_t>(cp);
    for (const Face& f : m_Faces) {
        w.Put<int16_t>(static_cast<int16_t>(f.metrics.ascent));
        w.Put<int16_t>(static_cast<int16_t>(f.metrics.descent));
        w.Put<int16_t>(static_cast<int16_t>(f.metrics.lineSkip));
        for (int16_t a : f.advances) w.Put<int16_t>(a);
        w.Put<uint32_t>(static_cast<uint32_t>(f.kerning.size()));
        for (auto& [pair, k] : f.kerning) {
            w.Put<uint16_t>(pair.first);
            w.Put<uint16_t>(pair.second);
            w.Put<int8_t>(k);
        }
    }
    return w.out;
}

std::optional<BakedFontTable> BakedFontTable::Parse(const std::string& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<BakedFontTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < sizeof(Magic) || std::memcmp(bytes.data(), Magic, sizeof(Magic)) != 0)
        return fail("not a baked font table");
    Reader r(bytes);
    r.pos = sizeof(Magic);
    BakedFontTable t;
    uint16_t minSize = 0, maxSize = 0;
    uint32_t count = 0;
    if (!r.Get(minSize) || !r.Get(maxSize) || !r.Get(count)) return fail("truncated header");
    if (minSize < 1 || maxSize < minSize) return fail("bad size range");
    // Checked before the loop, so a false count cannot drive it and the reads inside cannot run
    // short: 40 remaining bytes allow at most 10 code points. Dividing the remainder avoids an
    // overflow in count * 4.
    if (count > (bytes.size() - r.pos) / 4) return fail("truncated code points");
    t.m_MinSize = minSize;
    t.m_MaxSize = maxSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t cp = 0;
        r.Get(cp);
        t.m_Codepoints.push_back(cp);
        t.m_Index[cp] = static_cast<int>(i);
    }
    // Two weights for each size, both ends included: sizes 10 to 12 give 2 * 3 = 6 faces.
    size_t faces = 2u * (static_cast<size_t>(maxSize) - minSize + 1);
    for (size_t i = 0; i < faces; ++i) {
        Face f;
        int16_t ascent = 0, descent = 0, lineSkip = 0;
        if (!r.Get(ascent) || !r.Get(descent) || !r.Get(lineSkip)) return fail("truncated metrics");
        f.metrics = {ascent, descent, lineSkip};
        f.advances.resize(count);
        for (auto& a : f.advances)
            if (!r.Get(a)) return fail("truncated advances");
        uint32_t pairs = 0;
        if (!r.Get(pairs)) return fail("truncated kerning");
        for (uint32_t p = 0; p < pairs; ++p) {
            uint16_t a = 0, b = 0;
            int8_t k = 0;
            if (!r.Get(a) || !r.Get(b) || !r.Get(k)) return fail("truncated kerning");
            // Kerning refers to glyphs by index, so each index must lie inside the code point
            // list.
            if (a >= count || b >= count) return fail("kerning names a glyph the table lacks");
            f.kerning[{a, b}] = k;
        }
        t.m_Faces.push_back(std::move(f));
    }
    if (r.pos != bytes.size()) return fail("bytes after the table");
    return t;
}

const BakedFontTable::Face& BakedFontTable::FaceAt(int pixelSize, bool bold, int* measuredSize) const {
    int px = std::clamp(pixelSize, m_MinSize, m_MaxSize);
    if (measuredSize) *measuredSize = px;
    size_t perWeight = static_cast<size_t>(m_MaxSize - m_MinSize + 1);
    // With sizes 10 to 12, bold at 11 is face 3 + 1 = 4, and a request for 20 is answered with
    // size 12. The table must hold faces; a default-constructed one has none.
    return m_Faces[(bold ? perWeight : 0) + static_cast<size_t>(px - m_MinSize)];
}

int BakedFontTable::IndexOf(uint32_t codepoint) const {
    auto it = m_Index.find(codepoint);
    return it == m_Index.end() ? -1 : it->second;
}

} // namespace engine
