/*
 * Turns a session into bytes and back. The writer builds each payload in a scratch buffer, then
 * appends tag, length and payload; callers write the magic first, then the header, then the ops.
 * ReadSession walks the same layout, giving each payload its own Reader, whose failure is sticky,
 * so the parsing functions read field after field and test the outcome at the end. The write and
 * read functions must list the same fields in the same order, as nothing in a payload names them.
 */
#include "platform/app/SessionFile.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Far above anything a session holds; a count beyond them is damage.
constexpr uint64_t kMaxPrefs = 100000;
constexpr uint64_t kMaxOps = 50'000'000;

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void putVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

template <class T>
void putRaw(std::string& out, T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof v);
    // Little-endian on disk, whatever the machine.
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof b / 2; ++i) std::swap(b[i], b[sizeof b - 1 - i]);
    out.append(reinterpret_cast<const char*>(b), sizeof b);
}

void putString(std::string& out, std::string_view s) {
    putVarint(out, s.size());
    out.append(s);
}

// Moves the sign to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3. Without it, -1 would take ten bytes.
void putInt(std::string& out, int64_t v) { putVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }

// Reads within one record's payload; every read checks what is left, and a failed read leaves
// the reader failed for good.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool ok() const { return ok_; }
    bool done() const { return pos_ == b_.size(); }
    size_t left() const { return b_.size() - pos_; }

    uint64_t varint() {
        uint64_t v = 0;
        // Ten bytes cover 64 bits. If the tenth still announces another byte, the loop ends and
        // the read fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (!ok_ || pos_ >= b_.size()) return fail();
            const auto c = static_cast<unsigned char>(b_[pos_++]);
            v |= static_cast<uint64_t>(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        return fail();
    }
    int64_t sint() {
        // Undoes putInt: 5 gives 2 ^ -1, which is -3. After a failed read u is 0, and so is the
        // result.
        const uint64_t u = varint();
        return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    }
    int32_t int32() {
        const int64_t v = sint();
        if (v < INT32_MIN || v > INT32_MAX) return static_cast<int32_t>(fail());
        return static_cast<int32_t>(v);
    }
    template <class T>
    T raw() {
        T v{};
        // A short or already failed read gives zero and leaves the position alone.
        if (!ok_ || left() < sizeof(T)) return fail(), v;
        unsigned char b[sizeof(T)];
        std::memcpy(b, b_.data() + pos_, sizeof b);
        if constexpr (std::endian::native == std::endian::big)
            for (size_t i = 0; i < sizeof b / 2; ++i) std::swap(b[i], b[sizeof b - 1 - i]);
        std::memcpy(&v, b, sizeof v);
        pos_ += sizeof(T);
        return v;
    }
    // Infinity and NaN would pass or confuse later range comparisons, so they fail here. The value
    // is still returned, and callers have to look at ok().
    float finite() {
        const float f = raw<float>();
        if (!std::isfinite(f)) fail();
        return f;
    }
    bool flag() {
        const uint64_t v = varint();
        if (v > 1) fail();
        return v == 1;
    }
    std::string string() {
        const uint64_t n = varint();
        // The length is compared with what is left, not added to the position, so a huge damaged
        // length can neither wrap around nor cause a large allocation.
        if (!ok_ || n > left()) return fail(), std::string();
        std::string s(b_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    uint64_t fail() {
        ok_ = false;
        return 0;
    }

private:
    // A view only: the bytes must outlive the reader. The strings it returns are copies.
    std::string_view b_;
    size_t pos_ = 0;
    bool ok_ = true;
};

void putScreen(std::string& out, const SessionScreen& s) {
    putInt(out, s.width);
    putInt(out, s.height);
    putRaw(out, s.dpi);
    putVarint(out, s.fullscreen ? 1 : 0);
}

SessionScreen readScreen(Reader& r) {
    SessionScreen s;
    s.width = r.int32();
    s.height = r.int32();
    s.dpi = r.finite();
    s.fullscreen = r.flag();
    // A drawable of our window, not a number that overflows the layout's arithmetic.
    if (s.width < 1 || s.height < 1 || s.width > 65536 || s.height > 65536 || s.dpi < 0 || s.dpi > 10000) r.fail();
    return s;
}

bool readHeader(Reader& r, SessionHeader& h) {
    h.build = r.string();
    const uint64_t seed = r.varint();
    if (seed > UINT32_MAX) r.fail();
    h.seed = static_cast<uint32_t>(seed);
    h.scene = r.string();
    h.screen = readScreen(r);
    h.appBackend = r.string();
    h.remoteBackend = r.string();
    h.purchaseBackend = r.string();
    const uint64_t n = r.varint();
    // Each saved value takes at least one byte, so a count above the bytes left cannot be true.
    // Refusing it here, and testing ok() in the loop, stops a damaged count from filling the list.
    if (n > kMaxPrefs || n > r.left()) r.fail();
    for (uint64_t i = 0; r.ok() && i < n; ++i) {
        std::string key = r.string();
        const int value = r.int32();
        h.prefs.emplace_back(std::move(key), value);
    }
    h.script = r.string();
    h.assets = r.raw<uint64_t>();
    return r.ok();
}

// Fills only the fields of the given type. Range faults just mark the reader failed, so the rest
// of the case still runs and the final return gives the verdict. The payload must also be used up
// exactly: a leftover byte counts as damage, so adding a field to an existing record makes this
// reader refuse it.
bool readOp(SessionOpType type, Reader& r, SessionOp& op) {
    op.type = type;
    switch (type) {
        case SessionOpType::Frame:
            op.dt = r.finite();
            op.realtime = r.raw<double>();
            if (op.dt < 0 || op.dt > 10 || !std::isfinite(op.realtime)) r.fail();
            break;
        case SessionOpType::Pointer:
            op.finger = r.int32();
            op.phase = static_cast<uint8_t>(r.varint());
            op.x = r.finite();
            op.y = r.finite();
            if (op.phase > 4) r.fail();  // Began .. Canceled
            break;
        case SessionOpType::Key:
            op.key = r.int32();
            op.flag = r.flag();
            break;
        case SessionOpType::Axis:
            op.text = r.string();
            op.value = r.finite();
            break;
        case SessionOpType::Screen: op.screen = readScreen(r); break;
        case SessionOpType::AppState: op.flag = r.flag(); break;
        case SessionOpType::Url:
        case SessionOpType::End: op.flag = r.flag(); break;
        case SessionOpType::Report: op.text = r.string(); break;
        case SessionOpType::Remote:
            op.text = r.string();
            op.reply.answered = r.flag();
            op.reply.error = r.string();
            op.reply.status = static_cast<long>(r.int32());
            op.reply.oversized = r.flag();
            op.reply.body = r.string();
            op.reply.selectPath = r.string();
            break;
        case SessionOpType::ReleaseAll:
        case SessionOpType::Full: break;
        // The header is read before any op, so a second one is damage.
        case SessionOpType::Header: return false;
    }
    return r.ok() && r.done();
}

// Tells whether a raw tag byte is one of the enum's values before ReadSession treats it as one. A
// new type has to be added here too, or its records are silently skipped.
bool known(uint8_t tag) {
    switch (static_cast<SessionOpType>(tag)) {
        case SessionOpType::Header:
        case SessionOpType::Frame:
        case SessionOpType::Pointer:
        case SessionOpType::Key:
        case SessionOpType::Axis:
        case SessionOpType::ReleaseAll:
        case SessionOpType::Screen:
        case SessionOpType::AppState:
        case SessionOpType::Remote:
        case SessionOpType::Url:
        case SessionOpType::Report:
        case SessionOpType::End:
        case SessionOpType::Full: return true;
    }
    return false;
}

}  // namespace

void SessionWriter::Magic() { bytes_.append(kSessionMagic, sizeof kSessionMagic); }

void SessionWriter::Header(const SessionHeader& h) {
    // The payload is built apart because its length goes in front of it. Clearing first drops the
    // previous record's bytes.
    payload_.clear();
    putString(payload_, h.build);
    putVarint(payload_, h.seed);
    putString(payload_, h.scene);
    putScreen(payload_, h.screen);
    putString(payload_, h.appBackend);
    putString(payload_, h.remoteBackend);
    putString(payload_, h.purchaseBackend);
    putVarint(payload_, h.prefs.size());
    for (const auto& [key, value] : h.prefs) {
        putString(payload_, key);
        putInt(payload_, value);
    }
    putString(payload_, h.script);
    putRaw(payload_, h.assets);
    bytes_.push_back(static_cast<char>(SessionOpType::Header));
    putVarint(bytes_, payload_.size());
    bytes_.append(payload_);
}

// Writes the fields that readOp expects for the type, in its order. A type without fields still
// gets its tag and a length of zero, two bytes in all.
void SessionWriter::Op(const SessionOp& op) {
    payload_.clear();
    std::string& p = payload_;
    switch (op.type) {
        case SessionOpType::Frame:
            putRaw(p, op.dt);
            putRaw(p, op.realtime);
            break;
        case SessionOpType::Pointer:
            putInt(p, op.finger);
            putVarint(p, op.phase);
            putRaw(p, op.x);
            putRaw(p, op.y);
            break;
        case SessionOpType::Key:
            putInt(p, op.key);
            putVarint(p, op.flag ? 1 : 0);
            break;
        case SessionOpType::Axis:
            putString(p, op.text);
            putRaw(p, op.value);
            break;
        case SessionOpType::Screen: putScreen(p, op.screen); break;
        case SessionOpType::AppState:
        case SessionOpType::Url:
        case SessionOpType::End: putVarint(p, op.flag ? 1 : 0); break;
        case SessionOpType::Report: putString(p, op.text); break;
        case SessionOpType::Remote:
            putString(p, op.text);
            putVarint(p, op.reply.answered ? 1 : 0);
            putString(p, op.reply.error);
            putInt(p, op.reply.status);
            putVarint(p, op.reply.oversized ? 1 : 0);
            putString(p, op.reply.body);
            putString(p, op.reply.selectPath);
            break;
        case SessionOpType::ReleaseAll:
        case SessionOpType::Full:
        case SessionOpType::Header: break;
    }
    bytes_.push_back(static_cast<char>(op.type));
    putVarint(bytes_, p.size());
    bytes_.append(p);
}

bool ReadSession(std::string_view bytes, Session& out, std::string& error) {
    // Nothing of an earlier parse survives, whether this one succeeds or fails.
    out = Session{};
    if (bytes.size() > kMaxSessionFileBytes) {
        error = "it is larger than " + std::to_string(kMaxSessionFileBytes) + " bytes";
        return false;
    }
    // The size is tested first so that memcmp does not read past a shorter input.
    if (bytes.size() < sizeof kSessionMagic || std::memcmp(bytes.data(), kSessionMagic, sizeof kSessionMagic) != 0) {
        error = "it is not a session recording of this version";
        return false;
    }
    size_t pos = sizeof kSessionMagic;
    bool haveHeader = false;
    while (pos < bytes.size()) {
        const auto tag = static_cast<uint8_t>(bytes[pos]);
        Reader lengthReader(bytes.substr(pos + 1));
        const uint64_t length = lengthReader.varint();
        // The bytes the length itself took, worked out from what its reader has left. With 100
        // bytes, pos at 10 and 87 left after the length, it took 2.
        const size_t lengthBytes = bytes.size() - pos - 1 - lengthReader.left();
        // A record cut short is where a crash stopped the writer: what came before stands.
        if (!lengthReader.ok() || length > lengthReader.left()) break;
        Reader payload(bytes.substr(pos + 1 + lengthBytes, length));
        // Moved on before the payload is parsed, so that each continue below lands on the next
        // record, whether or not this one was understood.
        pos += 1 + lengthBytes + length;
        if (!haveHeader) {
            if (tag != static_cast<uint8_t>(SessionOpType::Header) || !readHeader(payload, out.header)) {
                error = "its header is damaged";
                return false;
            }
            haveHeader = true;
            continue;
        }
        if (!known(tag)) continue;  // a later version's record
        SessionOp op;
        if (!readOp(static_cast<SessionOpType>(tag), payload, op)) {
            // What came before the damage replays as it was (a crash can leave a torn record).
            error = "record at byte " + std::to_string(pos - length) + " is damaged";
            out.damaged = true;
            break;
        }
        // End and Full become flags and not ops, and whatever follows them in the file is ignored.
        if (op.type == SessionOpType::End) {
            out.ended = true;
            out.scriptQuit = op.flag;
            break;
        }
        if (op.type == SessionOpType::Full) {
            out.full = true;
            break;
        }
        if (out.ops.size() >= kMaxOps) {
            error = "it holds more than " + std::to_string(kMaxOps) + " records";
            return false;
        }
        out.ops.push_back(std::move(op));
    }
    // Reached with just the magic present, or when the first record was cut short.
    if (!haveHeader) {
        error = "it holds no header";
        return false;
    }
    return true;
}

}  // namespace engine
