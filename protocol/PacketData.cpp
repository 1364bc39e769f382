/*
 * Stores keyed, typed values in an ordered map and converts them to and from a compact binary
 * form. Encoding visits each map entry with EntryWriter, which calls back into WriteRecord for
 * nested records; decoding mirrors this with RecordReader, whose Record and Entry call each other.
 * Both directions carry one entry count through all nesting levels, so the entry limit covers the
 * whole tree and not each record alone. The encoder reports a broken limit by throwing, the
 * decoder by returning none with an optional reason.
 */
#include "protocol/PacketData.h"

#include <cstdio>
#include <stdexcept>

#include "protocol/Bytes.h"
#include "protocol/Utf8.h"

namespace protocol {
namespace {

// Looks a key up and copies the value out only if the variant currently holds T. No conversion
// takes place, so an integer entry read as a float gives none.
template <typename T, typename V>
std::optional<T> GetAs(const std::map<std::uint32_t, V>& entries, std::uint32_t key) {
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

// "%g" keeps six significant digits: 0.5 prints as "0.5" and 1234567 as "1.23457e+06". Different
// floats can therefore print alike, so this suits logs and not comparison.
std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void Throw(const std::string& what) { throw std::length_error("packet data: " + what); }

// Visitor that writes one entry's type byte and value; WriteRecord has already written the key.
// The literal type bytes must equal the values of PacketData::Type, which the decoder switches on.
// The entries member refers to the counter of the whole encoding, so nested records add to the
// same total.
struct EntryWriter {
    bytes::Writer& out;
    int depth;
    std::size_t& entries;

    void operator()(const std::string& v) { out.U8(1); out.Text(v); }
    void operator()(std::int32_t v) { out.U8(2); out.I32(v); }
    void operator()(float v) { out.U8(3); out.F32(v); }
    void operator()(const Vector3& v) { out.U8(4); out.F32(v.x); out.F32(v.y); out.F32(v.z); }
    void operator()(const Vector4& v) {
        out.U8(5); out.F32(v.x); out.F32(v.y); out.F32(v.z); out.F32(v.w);
    }
    void operator()(const std::shared_ptr<const PacketData>& v);
};

// Decodes one whole record tree from a single reader. Use a fresh instance for each top-level
// record, since the entry count builds up and is not reset.
class RecordReader {
public:
    RecordReader(bytes::Reader& in, std::string* error) : in_(in), error_(error) {}

    std::optional<PacketData> Record(int depth);

private:
    bool Entry(PacketData& data, std::uint32_t key, int depth);
    // Keeps the first reason only, so an outer record cannot overwrite the more precise one from a
    // nested record. The caller's string must be empty at the start to receive it; a null pointer
    // means no reason is wanted.
    bool Fail(const char* why) {
        if (error_ && error_->empty()) *error_ = why;
        return false;
    }
    std::nullopt_t Refuse(const char* why) {
        Fail(why);
        return std::nullopt;
    }

    bytes::Reader& in_;
    std::string* error_;
    std::size_t entries_ = 0;
};

}  // namespace

// --- the record -----------------------------------------------------------------------------

PacketData& PacketData::SetString(std::uint32_t key, std::string value) {
    entries_[key] = std::move(value);
    return *this;
}
PacketData& PacketData::SetInt(std::uint32_t key, std::int32_t value) {
    entries_[key] = value;
    return *this;
}
PacketData& PacketData::SetFloat(std::uint32_t key, float value) {
    entries_[key] = value;
    return *this;
}
PacketData& PacketData::SetVector3(std::uint32_t key, Vector3 value) {
    entries_[key] = value;
    return *this;
}
PacketData& PacketData::SetVector4(std::uint32_t key, Vector4 value) {
    entries_[key] = value;
    return *this;
}
PacketData& PacketData::SetData(std::uint32_t key, PacketData value) {
    // The record is frozen here and shared by later copies of this one. To change a nested record,
    // take it with GetData, edit that copy and set it again.
    entries_[key] = std::make_shared<const PacketData>(std::move(value));
    return *this;
}

std::optional<std::string> PacketData::GetString(std::uint32_t key) const {
    return GetAs<std::string>(entries_, key);
}
std::optional<std::int32_t> PacketData::GetInt(std::uint32_t key) const {
    return GetAs<std::int32_t>(entries_, key);
}
std::optional<float> PacketData::GetFloat(std::uint32_t key) const {
    return GetAs<float>(entries_, key);
}
std::optional<Vector3> PacketData::GetVector3(std::uint32_t key) const {
    return GetAs<Vector3>(entries_, key);
}
std::optional<Vector4> PacketData::GetVector4(std::uint32_t key) const {
    return GetAs<Vector4>(entries_, key);
}
std::optional<PacketData> PacketData::GetData(std::uint32_t key) const {
    auto nested = GetAs<std::shared_ptr<const PacketData>>(entries_, key);
    if (!nested) return std::nullopt;
    return **nested;
}

std::optional<PacketData::Type> PacketData::TypeOf(std::uint32_t key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    // Relies on the variant's alternatives standing in the same order as Type: a string has index
    // 0 and gives 1, a nested record has index 5 and gives 6. Reordering either one breaks this.
    return static_cast<Type>(it->second.index() + 1);
}

std::vector<std::uint32_t> PacketData::Keys() const {
    std::vector<std::uint32_t> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) keys.push_back(key);
    return keys;
}

// Equal sizes let both maps be walked in step, in key order, without the first iterator running
// past its end. Floats compare by value, so a record holding NaN is not equal even to itself.
bool PacketData::operator==(const PacketData& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    auto a = entries_.begin();
    for (auto b = other.entries_.begin(); b != other.entries_.end(); ++a, ++b) {
        if (a->first != b->first || a->second.index() != b->second.index()) return false;
        // Nested records need their own branch because comparing the variants would compare the
        // pointers, and two equal records built separately would then differ.
        const auto* left = std::get_if<std::shared_ptr<const PacketData>>(&a->second);
        if (left) {
            if (!(**left == *std::get<std::shared_ptr<const PacketData>>(b->second))) return false;
        } else if (a->second != b->second) {
            return false;
        }
    }
    return true;
}

// Texts are inserted without quotes or escapes, so the result is meant for reading and cannot be
// parsed back reliably.
std::string PacketData::ToString() const {
    std::string text = "{";
    const char* separator = "";
    for (const auto& [key, value] : entries_) {
        text += separator;
        separator = ", ";
        const std::string k = std::to_string(key);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) text += "s" + k + " " + v;
                else if constexpr (std::is_same_v<T, std::int32_t>) text += "i" + k + " " + std::to_string(v);
                else if constexpr (std::is_same_v<T, float>) text += "f" + k + " " + FloatText(v);
                else if constexpr (std::is_same_v<T, Vector3>)
                    text += "v" + k + " (" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
                else if constexpr (std::is_same_v<T, Vector4>)
                    text += "w" + k + " (" + FloatText(v.x) + ", " + FloatText(v.y) + ", " +
                            FloatText(v.z) + ", " + FloatText(v.w) + ")";
                else text += "d" + k + " " + v->ToString();
            },
            value);
    }
    return text + "}";
}

// --- encoding -------------------------------------------------------------------------------

void PacketDataCodec::Write(const PacketData& data, bytes::Writer& out) {
    std::size_t entries = 0;
    WriteRecord(data, out, 0, entries);
}

void PacketDataCodec::WriteRecord(const PacketData& data, bytes::Writer& out, int depth,
                                  std::size_t& entries) {
    // The whole record is counted before any of it is written. With 100 entries here and 3997 in a
    // nested record the total is 4097, one above the limit of 4096, and the nested call throws.
    entries += data.entries_.size();
    if (entries > kMaxPacketEntries) Throw("more entries than the limit");
    out.Varint(static_cast<std::uint32_t>(data.entries_.size()));
    // Map order gives the strictly ascending keys that the decoder insists on.
    for (const auto& [key, value] : data.entries_) {
        out.Varint(key);
        std::visit(EntryWriter{out, depth, entries}, value);
    }
}

namespace {

void EntryWriter::operator()(const std::shared_ptr<const PacketData>& v) {
    // The top record has depth 0, so a record at depth 16 is still written and one at 17 throws.
    if (depth + 1 > kMaxPacketDepth) Throw("nested deeper than the limit");
    out.U8(6);
    PacketDataCodec::WriteRecord(*v, out, depth + 1, entries);
}

}  // namespace

std::string EncodePacketData(const PacketData& data) {
    bytes::Writer out;
    PacketDataCodec::Write(data, out);
    // The size is known only once everything is written, so this check comes last; the limit is
    // 61440 bytes.
    if (out.Out().size() > kMaxPacketDataSize) Throw("encoded size above the limit");
    return std::move(out.Out());
}

// --- decoding -------------------------------------------------------------------------------

namespace {

std::optional<PacketData> RecordReader::Record(int depth) {
    std::uint32_t count = 0;
    if (!in_.Varint(count)) return Refuse("truncated entry count");
    // Each entry takes at least three bytes, so a count the rest cannot hold is refused at once.
    if (count > in_.Remaining() / 3) return Refuse("entry count larger than the data");
    entries_ += count;
    if (entries_ > kMaxPacketEntries) return Refuse("more entries than the limit");
    PacketData data;
    // Being optional, this lets key 0 come first; a plain 0 as the starting value would refuse it.
    // Keys 2, 5 pass, while 5, 5 and 5, 2 fail, so no entry can replace an earlier one.
    std::optional<std::uint32_t> previous;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key = 0;
        if (!in_.Varint(key)) return Refuse("truncated key");
        if (previous && key <= *previous) return Refuse("keys not strictly ascending");
        previous = key;
        if (!Entry(data, key, depth)) return std::nullopt;
    }
    return data;
}

bool RecordReader::Entry(PacketData& data, std::uint32_t key, int depth) {
    std::uint8_t type = 0;
    if (!in_.U8(type)) return Fail("truncated type");
    // There is no default case: a type byte such as 0 or 7 matches nothing and reaches the refusal
    // after the switch.
    switch (static_cast<PacketData::Type>(type)) {
        case PacketData::Type::kString: {
            std::string_view text;
            if (!in_.Text(text)) return Fail("truncated text");
            if (!IsValidUtf8(text)) return Fail("text is not UTF-8");
            data.SetString(key, std::string(text));
            return true;
        }
        case PacketData::Type::kInt: {
            std::int32_t value = 0;
            if (!in_.I32(value)) return Fail("truncated integer");
            data.SetInt(key, value);
            return true;
        }
        case PacketData::Type::kFloat: {
            float value = 0;
            if (!in_.F32(value)) return Fail("truncated float");
            data.SetFloat(key, value);
            return true;
        }
        case PacketData::Type::kVector3: {
            Vector3 v;
            if (!(in_.F32(v.x) && in_.F32(v.y) && in_.F32(v.z))) return Fail("truncated vector");
            data.SetVector3(key, v);
            return true;
        }
        case PacketData::Type::kVector4: {
            Vector4 v;
            if (!(in_.F32(v.x) && in_.F32(v.y) && in_.F32(v.z) && in_.F32(v.w))) {
                return Fail("truncated vector");
            }
            data.SetVector4(key, v);
            return true;
        }
        case PacketData::Type::kData: {
            // Testing before the call bounds the recursion, however deeply the input nests.
            if (depth + 1 > kMaxPacketDepth) return Fail("nested deeper than the limit");
            // A nested record has no length of its own: it is read from the same reader and ends
            // when its count is used up. On failure Record has already stored the reason.
            std::optional<PacketData> nested = Record(depth + 1);
            if (!nested) return false;
            data.SetData(key, std::move(*nested));
            return true;
        }
    }
    return Fail("unknown entry type");
}

}  // namespace

std::optional<PacketData> PacketDataCodec::Read(bytes::Reader& in, std::string* error) {
    if (in.Remaining() > kMaxPacketDataSize) {
        if (error) *error = "packet data larger than the limit";
        return std::nullopt;
    }
    RecordReader reader(in, error);
    std::optional<PacketData> data = reader.Record(0);
    // Only a successful read is tested for leftovers, so the reason for an earlier failure stays
    // in place.
    if (data && !in.AtEnd()) {
        if (error) *error = "trailing bytes after packet data";
        return std::nullopt;
    }
    return data;
}

std::optional<PacketData> DecodePacketData(std::string_view bytes, std::string* error) {
    // The parameter hides the namespace of the same name, but a name before :: is looked up only
    // among namespaces and types, so bytes::Reader still resolves.
    bytes::Reader in(bytes);
    return PacketDataCodec::Read(in, error);
}

}  // namespace protocol
