/*
 * Breaks text into lines and places glyphs on them. BreakLines fills a per-thread list of byte
 * ranges with their widths; MeasureText reduces that list to a size, and LayoutText walks it again
 * to position glyphs. Both step through characters with NextLayoutSlot and add the same kerning
 * and advances, so measured and placed widths agree. Line breaking works in font units: wrap
 * widths are divided by the scale on the way in, and line widths are multiplied by it on the way
 * out.
 */
#include "platform/render/TextLayout.h"

namespace engine {
namespace {

constexpr int kSpaceSlot = ' ' - FontFace::kFirstChar;
constexpr int kNoSlot = -1;

// The slot of the next character for layout: tabs are spaces, carriage returns take no room.
int NextLayoutSlot(std::string_view text, size_t& pos) {
    // pos must be inside the text; callers check it against their end first.
    char c = text[pos];
    if (c == '\r') {
        ++pos;
        return kNoSlot;
    }
    if (c == '\t') {
        ++pos;
        return kSpaceSlot;
    }
    return FontFace::NextSlot(text, pos);
}

struct Line {
    size_t begin = 0, end = 0;  // byte range, trailing wrap spaces excluded
    float width = 0;            // font units
};

// Width in font units of the bytes [begin, end), with kerning between neighbours.
float RunWidth(const FontFace& face, std::string_view text, size_t begin, size_t end) {
    float w = 0;
    int prev = kNoSlot;
    for (size_t pos = begin; pos < end;) {
        int slot = NextLayoutSlot(text, pos);
        // prev is left alone, so the characters on either side of a '\r' still kern as neighbours.
        if (slot == kNoSlot) continue;
        if (prev != kNoSlot) w += face.Kerning(prev, slot);
        w += face.Advance(slot);
        prev = slot;
    }
    return w;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Appends the lines of one paragraph (no '\n' inside) wrapped to maxWidth font units.
void WrapParagraph(const FontFace& face, std::string_view text, size_t begin, size_t end, float maxWidth,
                   std::vector<Line>& lines) {
    size_t lineBegin = begin;
    while (true) {
        // Grow the line character by character, remembering the last space after a word.
        float width = 0;
        int prev = kNoSlot;
        // lastBreak is the space to cut at, npos while there is none; fitEnd is the end of the
        // last character accepted.
        size_t pos = lineBegin, lastBreak = std::string_view::npos, fitEnd = lineBegin;
        bool seenWord = false, overflow = false;
        while (pos < end) {
            size_t charBegin = pos;
            int slot = NextLayoutSlot(text, pos);
            if (slot == kNoSlot) {
                fitEnd = pos;
                continue;
            }
            float add = face.Advance(slot) + (prev != kNoSlot ? face.Kerning(prev, slot) : 0.0f);
            // A space never overflows the line; it may run past maxWidth, since it is dropped if
            // the line wraps there. Leading spaces are not recorded as breaks, because cutting at
            // one would end the line before its first word.
            if (IsSpace(text[charBegin])) {
                if (seenWord) lastBreak = charBegin;
            } else if (width + add > maxWidth && charBegin > lineBegin) {
                // At least one character stays on every line, so this always advances.
                overflow = true;
                pos = charBegin;
                break;
            } else {
                seenWord = true;
            }
            width += add;
            prev = slot;
            fitEnd = pos;
        }
        // An empty paragraph also ends here and adds one empty line, so blank lines keep their
        // height.
        if (!overflow) {
            lines.push_back({lineBegin, end, RunWidth(face, text, lineBegin, end)});
            return;
        }
        // With maxWidth 10 and every advance 2, "ab cdef" overflows at 'e' (12 > 10). The cut goes
        // back to the space, giving "ab" and then "cdef". Without a space, "abcdefg" is cut at
        // fitEnd into "abcde" and "fg".
        size_t cut = lastBreak != std::string_view::npos ? lastBreak : fitEnd;
        size_t lineEnd = cut;
        while (lineEnd > lineBegin && IsSpace(text[lineEnd - 1])) --lineEnd;
        // The width is measured afresh, because the running one may include spaces and characters
        // that moved to the next line.
        lines.push_back({lineBegin, lineEnd, RunWidth(face, text, lineBegin, lineEnd)});
        lineBegin = cut;
        while (lineBegin < end && IsSpace(text[lineBegin])) ++lineBegin;
        if (lineBegin >= end) return;
    }
}

// Splits text into lines. maxWidth <= 0 disables wrapping. Widths are in font units.
void BreakLines(const FontFace& face, std::string_view text, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    size_t paraBegin = 0;
    while (true) {
        size_t paraEnd = text.find('\n', paraBegin);
        if (paraEnd == std::string_view::npos) paraEnd = text.size();
        if (maxWidth <= 0) lines.push_back({paraBegin, paraEnd, RunWidth(face, text, paraBegin, paraEnd)});
        else WrapParagraph(face, text, paraBegin, paraEnd, maxWidth, lines);
        if (paraEnd == text.size()) return;
        // This may equal text.size(): "a\n" then goes round once more and yields a second, empty
        // line.
        paraBegin = paraEnd + 1;
    }
}

// Reused between calls to keep its capacity, one per thread so layouts on different threads do not
// share it. The next BreakLines on the same thread overwrites it.
thread_local std::vector<Line> tLines;

}  // namespace

Vector2 MeasureText(const FontFace& face, std::string_view text, float size, float wrapWidth, float lineSpacing) {
    if (text.empty() || size <= 0) return {};
    float scale = face.ScaleForSize(size);
    BreakLines(face, text, wrapWidth > 0 ? wrapWidth / scale : 0, tLines);
    float widest = 0;
    for (const Line& l : tLines) widest = std::max(widest, l.width);
    return {widest * scale, static_cast<float>(tLines.size()) * face.LineHeight() * scale * lineSpacing};
}

// style.wrap is not consulted here; wrapWidth alone decides whether lines wrap.
Vector2 MeasureText(const FontSet& fonts, std::string_view text, const TextStyle& style, float wrapWidth) {
    const FontFace* face = fonts.Face(style.font == FontStyle::Bold);
    return face ? MeasureText(*face, text, style.size, wrapWidth, style.lineSpacing) : Vector2{};
}

void LayoutText(const FontFace& face, std::string_view text, const TextStyle& style, Rect box, TextLayout& out) {
    // out is reused by callers, so old results are cleared first. Scale and line height are set
    // even when the text is empty.
    out.glyphs.clear();
    out.lineWidths.clear();
    out.size = {};
    out.scale = face.ScaleForSize(style.size);
    out.lineHeight = face.LineHeight() * out.scale * style.lineSpacing;
    if (text.empty() || style.size <= 0) return;

    const float scale = out.scale;
    BreakLines(face, text, style.wrap && box.width > 0 ? box.width / scale : 0, tLines);

    float widest = 0;
    for (const Line& l : tLines) widest = std::max(widest, l.width * scale);
    out.size = {widest, out.lineHeight * static_cast<float>(tLines.size())};

    // Y points up, so top is the upper edge of the text block. For Middle, a box from 0 to 100
    // with 40 of text gives top 70, leaving 30 above and below; taller text overflows both ends
    // equally.
    float top = box.yMax();
    if (style.alignV == TextAlignV::Middle) top = box.y + (box.height + out.size.y) * 0.5f;
    else if (style.alignV == TextAlignV::Bottom) top = box.y + out.size.y;
    // Extra spacing is shared above and below the glyphs of each line.
    float contentHeight = face.LineHeight() * scale;
    // With line height 24, content height 20, scaled ascent 15 and scaled line gap 2, the baseline
    // lies 2 + 15 + 1 = 18 below top.
    float firstBaseline = top - (out.lineHeight - contentHeight) * 0.5f - (face.ascent() + face.lineGap() * 0.5f) * scale;

    for (size_t i = 0; i < tLines.size(); ++i) {
        const Line& l = tLines[i];
        float w = l.width * scale;
        out.lineWidths.push_back(w);
        float x = box.x;
        if (style.alignH == TextAlignH::Center) x = box.x + (box.width - w) * 0.5f;
        else if (style.alignH == TextAlignH::Right) x = box.xMax() - w;
        float baseline = firstBaseline - out.lineHeight * static_cast<float>(i);
        int prev = kNoSlot;
        for (size_t pos = l.begin; pos < l.end;) {
            int slot = NextLayoutSlot(text, pos);
            if (slot == kNoSlot) continue;
            // Kerning shifts this glyph, so it is added before placing it; the advance comes
            // after. Spaces place no glyph but still move the pen.
            if (prev != kNoSlot) x += face.Kerning(prev, slot) * scale;
            if (slot != kSpaceSlot) out.glyphs.push_back({slot, {x, baseline}});
            x += face.Advance(slot) * scale;
            prev = slot;
        }
    }
}

}  // namespace engine
