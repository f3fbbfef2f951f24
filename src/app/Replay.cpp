/*
 * Turns a Replay into bytes and back. WriteReplay lays down the magic, the format version, the
 * header fields, the party, the input and the checkpoints, then a checksum of everything before
 * it. ReadReplay takes them in the same order, so the two must change together, and the format
 * version with them. Frame numbers are stored as distances from the entry before. Reading goes
 * through Reader, which remembers the first fault, and a replay is handed out only once structure,
 * ranges and checksum have held.
 */
#include "app/Replay.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'Q', 'M', 'R', 'P'};
constexpr size_t kChecksumSize = 8;

// Decides an event's layout for both directions: pointer kinds carry an id and a position, the
// others a key name.
bool IsPointer(qm::InputEventKind kind) {
    return kind == qm::InputEventKind::PointerDown || kind == qm::InputEventKind::PointerMove ||
           kind == qm::InputEventKind::PointerUp;
}

class Writer {
public:
    std::vector<uint8_t> bytes;

    // The width in the file is that of T, so changing the type of a field passed in changes the
    // format.
    template <class T> void Fixed(T value) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));  // the formats we run on are little-endian
        bytes.insert(bytes.end(), b, b + sizeof(T));
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02
    // in hex.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    void String(const std::string& s) {
        // The length has a single byte, so a longer string is cut to its first 255 bytes.
        const size_t n = s.size() < 255 ? s.size() : 255;
        Fixed(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<long>(n));
    }
};

// Reads with a bound check at every step. The first fault sticks: later reads return zeros, and
// the parse ends with that fault.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return bytes_.size() - at_; }
    size_t at() const { return at_; }
    void Section(const char* name) { section_ = name; }
    void Fail(const std::string& what) {
        if (ok()) error_ = what;
    }

    template <class T> T Fixed() {
        // Stays zero after a fault, and the read position does not move.
        T value{};
        if (!Need(sizeof(T))) return value;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    float Finite() {
        const float f = Fixed<float>();
        if (!std::isfinite(f)) Fail(std::string("damaged: a number in ") + section_ + " is not finite");
        return f;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        // Ten bytes cover 64 bits; if the tenth still announces another, the number is refused, so
        // damaged input cannot keep the loop going.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Fixed<uint8_t>();
            if (!ok()) return 0;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(std::string("damaged: an over-long number in ") + section_);
        return 0;
    }
    std::string String(size_t maxLength = 255) {
        const size_t n = Fixed<uint8_t>();
        // This fault also makes Need return false, so an over-long name comes back empty.
        if (n > maxLength) Fail(std::string("damaged: a name longer than ") + std::to_string(maxLength) + " in " + section_);
        if (!Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }
    // A count of items of at least `minSize` bytes each: more than the bytes left can hold
    // means the file ends early (or lies), and nothing that large is allocated.
    size_t Count(uint64_t n, size_t minSize) {
        // Divides because n * minSize could overflow: with 70 bytes left and items of 33, 70 / 33
        // = 2 items pass and 3 are refused.
        if (ok() && n > left() / minSize) Fail(std::string("truncated: the file ends inside ") + section_);
        return ok() ? static_cast<size_t>(n) : 0;
    }

private:
    bool Need(size_t n) {
        if (ok() && left() < n) Fail(std::string("truncated: the file ends inside ") + section_);
        return ok();
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    const char* section_ = "the header";
    std::string error_;
};

void ReadEvent(Reader& r, qm::InputEvent& e) {
    const uint8_t kind = r.Fixed<uint8_t>();
    // KeyUp is the highest kind accepted; a kind added after it in the enum is refused until this
    // bound moves.
    if (kind > static_cast<uint8_t>(qm::InputEventKind::KeyUp)) r.Fail("damaged: an input event of unknown kind " + std::to_string(kind));
    e.kind = static_cast<qm::InputEventKind>(kind);
    if (IsPointer(e.kind)) {
        const uint64_t z = r.Varint();
        // Undoes the writer's zigzag step, which keeps small negative ids short: -2 is stored as
        // 3, and 3 gives 1 ^ -1 = -2.
        const int64_t id = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (id < -1000000 || id > 1000000) r.Fail("damaged: a pointer id out of range");
        e.pointerId = static_cast<int>(id);
        e.position.x = r.Finite();
        e.position.y = r.Finite();
    } else {
        e.SetKey(r.String(qm::InputEvent::kMaxKeyName));
    }
}

}  // namespace

uint64_t ReplayChecksum(std::span<const uint8_t> bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a, 64 bits
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ULL;
    return h;
}

uint32_t Replay::CheckpointInterval() const {
    // A step of 1/60 gives 60 frames and 0.02 gives 50. A step of zero or below, or one so long
    // that the rate rounds to 0, gives 1, so the interval is never zero.
    const float perSecond = frameStep > 0.f ? std::round(1.f / frameStep) : 1.f;
    return perSecond >= 1.f ? static_cast<uint32_t>(perSecond) : 1u;
}

std::vector<uint8_t> WriteReplay(const Replay& replay) {
    Writer w;
    w.bytes.insert(w.bytes.end(), kMagic, kMagic + 4);
    w.Fixed(Replay::kFormatVersion);
    w.String(replay.gameVersion);
    w.Fixed(replay.contentHash);
    w.String(replay.driver);
    w.String(replay.hero);
    w.Fixed(replay.seed);
    w.Fixed(replay.frameStep);
    w.Fixed(replay.screenWidth);
    w.Fixed(replay.screenHeight);
    w.Varint(replay.party.size());
    for (const ReplayHero& h : replay.party) {
        const CharacterSpec& c = h.record;
        w.Varint(static_cast<uint64_t>(h.index));
        w.Fixed<int32_t>(c.Level), w.Fixed<int32_t>(c.Hp), w.Fixed<int32_t>(c.Atk);
        w.Fixed(c.ASPD), w.Fixed(c.Gold), w.Fixed(c.Key), w.Fixed(c.Skill), w.Fixed(c.Evasion);
    }
    w.Fixed(replay.frames);
    w.Fixed<uint8_t>(replay.battleOver ? 1 : 0);
    w.Varint(replay.input.size());
    uint32_t previous = 0;
    for (const ReplayFrame& f : replay.input) {
        // Frames must ascend strictly and start at 1 or later, because the reader refuses a
        // distance of 0: frames 3, 5 and 9 are written as 3, 2 and 4.
        w.Varint(f.frame - previous);
        previous = f.frame;
        w.Fixed<uint8_t>(f.padChanged ? 1 : 0);
        if (f.padChanged) w.Fixed(f.pad.x), w.Fixed(f.pad.y);
        w.Varint(f.events.size());
        for (const qm::InputEvent& e : f.events) {
            w.Fixed(static_cast<uint8_t>(e.kind));
            if (IsPointer(e.kind)) {
                const int64_t id = e.pointerId;
                w.Varint(static_cast<uint64_t>((id << 1) ^ (id >> 63)));
                w.Fixed(e.position.x), w.Fixed(e.position.y);
            } else {
                w.String(std::string(e.Key()));
            }
        }
    }
    w.Varint(replay.checkpoints.size());
    previous = 0;
    for (const ReplayCheckpoint& c : replay.checkpoints) {
        w.Varint(c.frame - previous);
        previous = c.frame;
        const BattleStateHash& s = c.state;
        w.Fixed(s.wave), w.Fixed(s.heroes), w.Fixed(s.monsters), w.Fixed(s.actors), w.Fixed(s.director), w.Fixed(s.random);
    }
    // The sum is worked out before Fixed appends it, so it covers all the bytes so far, magic
    // included.
    w.Fixed(ReplayChecksum(w.bytes));
    // A plain return would copy the bytes, since a member of a local object is not moved by
    // itself.
    return std::move(w.bytes);
}

ReplayReadResult ReadReplay(std::span<const uint8_t> bytes) {
    ReplayReadResult result;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        // A short file that matches the start of the magic, such as "QM" or nothing at all, counts
        // as cut off; other bytes mean another kind of file.
        result.error = bytes.size() < 4 && (bytes.empty() || std::memcmp(bytes.data(), kMagic, bytes.size()) == 0)
                           ? "truncated: the file ends inside the header"
                           : "not a replay file (it does not start with QMRP)";
        return result;
    }
    Reader r(bytes.subspan(4));
    const uint16_t version = r.Fixed<uint16_t>();
    // Checked before the other fields are read, because their layout depends on the version.
    if (r.ok() && version != Replay::kFormatVersion) {
        result.error = "replay format version " + std::to_string(version) + ": this game reads version " +
                       std::to_string(Replay::kFormatVersion);
        return result;
    }
    Replay replay;
    replay.gameVersion = r.String();
    replay.contentHash = r.Fixed<uint64_t>();
    replay.driver = r.String();
    if (r.ok() && replay.driver != "sim" && replay.driver != "autopilot" && replay.driver != "window") r.Fail("damaged: unknown driver '" + replay.driver + "'");
    replay.hero = r.String();
    replay.seed = r.Fixed<uint64_t>();
    replay.frameStep = r.Finite();
    if (r.ok() && !(replay.frameStep >= 0.001f && replay.frameStep <= 1.f)) r.Fail("damaged: a frame step out of range");
    replay.screenWidth = r.Fixed<uint16_t>();
    replay.screenHeight = r.Fixed<uint16_t>();
    if (r.ok() && (replay.screenWidth == 0 || replay.screenHeight == 0)) r.Fail("damaged: an empty screen size");

    r.Section("the party's records");
    // A hero takes at least 33 bytes: 1 for the index, 3 * 4 for the integers and 5 * 4 for the
    // floats. After a fault Count gives 0, so the list stays empty.
    replay.party.resize(r.Count(r.Varint(), 33));
    for (ReplayHero& h : replay.party) {
        const uint64_t index = r.Varint();
        if (index == 0 || index > 1000) r.Fail("damaged: a hero index out of range");
        h.index = static_cast<int>(index);
        CharacterSpec& c = h.record;
        c.Level = r.Fixed<int32_t>(), c.Hp = r.Fixed<int32_t>(), c.Atk = r.Fixed<int32_t>();
        c.ASPD = r.Finite(), c.Gold = r.Finite(), c.Key = r.Finite(), c.Skill = r.Finite(), c.Evasion = r.Finite();
    }

    r.Section("the input stream");
    replay.frames = r.Fixed<uint32_t>();
    const uint8_t ending = r.Fixed<uint8_t>();
    if (ending > 1) r.Fail("damaged: an unknown ending");
    replay.battleOver = ending == 1;
    // At least 3 bytes an entry: distance, flags and event count, one byte each.
    replay.input.resize(r.Count(r.Varint(), 3));
    uint64_t frame = 0;
    for (ReplayFrame& f : replay.input) {
        // Checked against the frames left before adding: a huge delta would wrap the sum
        // around to an earlier frame.
        const uint64_t delta = r.Varint();
        // While there is no fault, `frame` is at most `frames`, so the subtraction cannot wrap: at
        // frame 90 of 100 a distance of 10 passes and 11 fails.
        if (r.ok() && (delta == 0 || delta > replay.frames - frame)) r.Fail("damaged: input frames out of order or past the end");
        frame += delta;
        f.frame = static_cast<uint32_t>(frame);
        const uint8_t flags = r.Fixed<uint8_t>();
        if (flags > 1) r.Fail("damaged: unknown input flags");
        f.padChanged = flags == 1;
        if (f.padChanged) f.pad.x = r.Finite(), f.pad.y = r.Finite();
        // An event takes at least 2 bytes: its kind and the length byte of an empty key name.
        f.events.resize(r.Count(r.Varint(), 2));
        for (qm::InputEvent& e : f.events) ReadEvent(r, e);
        if (!r.ok()) break;
    }

    r.Section("the checkpoints");
    // At least 33 bytes each: 1 for the distance, 4 + 2 + 2 for the counts and 3 * 8 for the
    // digests.
    replay.checkpoints.resize(r.Count(r.Varint(), 33));
    frame = 0;
    for (ReplayCheckpoint& c : replay.checkpoints) {
        const uint64_t delta = r.Varint();
        if (r.ok() && (delta == 0 || delta > replay.frames - frame)) r.Fail("damaged: checkpoints out of order or past the end");
        frame += delta;
        c.frame = static_cast<uint32_t>(frame);
        BattleStateHash& s = c.state;
        s.wave = r.Fixed<int32_t>(), s.heroes = r.Fixed<uint16_t>(), s.monsters = r.Fixed<uint16_t>();
        s.actors = r.Fixed<uint64_t>(), s.director = r.Fixed<uint64_t>(), s.random = r.Fixed<uint64_t>();
    }

    // Exactly the checksum must be left; the copy of `stored` below relies on this to stay within
    // the bytes.
    if (r.ok() && r.left() < kChecksumSize) r.Fail("truncated: the file ends before its checksum");
    if (r.ok() && r.left() > kChecksumSize) r.Fail("damaged: " + std::to_string(r.left() - kChecksumSize) + " bytes after the checksum");
    if (!r.ok()) {
        result.error = r.error();
        return result;
    }
    // The reader counts from behind the magic, so its 4 bytes are added back.
    const size_t end = 4 + r.at();
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + end, kChecksumSize);
    // Compared last, so that a cut or malformed file gets the more exact message from the checks
    // above.
    if (stored != ReplayChecksum(bytes.first(end))) {
        result.error = "edited or damaged: the checksum does not match the contents";
        return result;
    }
    // Filled in only here: the failing paths above return with just the error set.
    result.replay = std::move(replay);
    return result;
}
