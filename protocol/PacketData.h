#pragma once

// The keyed record a real-time packet carries: unsigned 32-bit keys, each holding a text, a
// 32-bit integer, a float, a 3- or 4-vector of floats or a nested record. Written in logs as
// {s1 text, i2 5, f3 0.5, v4 (1, 2, 3), w5 (1, 2, 3, 4), d6 {...}}.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace protocol {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

// Limits of an encoded record; the decoder refuses anything beyond them and the encoder throws
// std::length_error rather than produce it.
inline constexpr int kMaxPacketDepth = 16;                // nested records below the top one
inline constexpr std::size_t kMaxPacketEntries = 4096;     // entries of all records together
inline constexpr std::size_t kMaxPacketDataSize = 60 * 1024;  // encoded bytes

class PacketData {
public:
    // The type byte of an entry on the wire.
    enum class Type : std::uint8_t {
        kString = 1, kInt = 2, kFloat = 3, kVector3 = 4, kVector4 = 5, kData = 6
    };

    // Setting a key replaces whatever it held. Each returns *this so records read as literals.
    PacketData& SetString(std::uint32_t key, std::string value);
    PacketData& SetInt(std::uint32_t key, std::int32_t value);
    PacketData& SetFloat(std::uint32_t key, float value);
    PacketData& SetVector3(std::uint32_t key, Vector3 value);
    PacketData& SetVector4(std::uint32_t key, Vector4 value);
    PacketData& SetData(std::uint32_t key, PacketData value);

    // None when the key is missing or holds another type.
    std::optional<std::string> GetString(std::uint32_t key) const;
    std::optional<std::int32_t> GetInt(std::uint32_t key) const;
    std::optional<float> GetFloat(std::uint32_t key) const;
    std::optional<Vector3> GetVector3(std::uint32_t key) const;
    std::optional<Vector4> GetVector4(std::uint32_t key) const;
    std::optional<PacketData> GetData(std::uint32_t key) const;

    std::optional<Type> TypeOf(std::uint32_t key) const;
    bool Has(std::uint32_t key) const { return entries_.count(key) != 0; }
    void Remove(std::uint32_t key) { entries_.erase(key); }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    std::vector<std::uint32_t> Keys() const;  // ascending

    bool operator==(const PacketData& other) const;
    std::string ToString() const;

private:
    friend class PacketDataCodec;
    // A nested record is shared and immutable, so copying a record stays cheap and safe.
    using Value = std::variant<std::string, std::int32_t, float, Vector3, Vector4,
                               std::shared_ptr<const PacketData>>;
    std::map<std::uint32_t, Value> entries_;
};

std::string EncodePacketData(const PacketData& data);
// Refuses truncated or trailing bytes, unknown types, keys not strictly ascending, texts that
// are not UTF-8, and anything beyond the limits above.
std::optional<PacketData> DecodePacketData(std::string_view bytes, std::string* error = nullptr);

namespace bytes { class Writer; class Reader; }

// The codec's entry points for frames that embed a record after their own fields.
class PacketDataCodec {
public:
    static void Write(const PacketData& data, bytes::Writer& out);
    // Reads a record that runs to the end of the reader.
    static std::optional<PacketData> Read(bytes::Reader& in, std::string* error);
    // Writes one record at a nesting depth, counting the entries written so far.
    static void WriteRecord(const PacketData& data, bytes::Writer& out, int depth,
                            std::size_t& entries);
};

}  // namespace protocol
