/*
 * Wraps one JSON object and reads it by key, never changing it after construction. Every keyed
 * read goes through one lookup that treats JSON null as missing; texts, records and lists then
 * turn a wrong type into none, while numbers and flags pass a stricter check that throws. Integer
 * reads add a range check on top, and the three list reads share one all-or-nothing conversion.
 */
#include "platform/backend/Data.h"

#include <cmath>
#include <limits>

namespace backend {
namespace {

// Converts by how the number is stored, so that each range check is made without overflow. For
// int32, -1.9 gives -1, while 3000000000 throws.
template <typename T>
T ToInteger(const protocol::Json& value, const std::string& key) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) return static_cast<T>(v);
    } else if (value.is_number_unsigned()) {
        // Compared as unsigned: a value of 2^63 or more would turn negative if it were read as
        // int64 first.
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(v);
    } else {
        // Truncation comes before the range check, so for int32 2147483647.9 still fits, as
        // 2147483647.
        const double v = std::trunc(value.get<double>());
        // The upper bound is exclusive: 2^63 itself is the first double above int64's range.
        if (std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
            v < -static_cast<double>(std::numeric_limits<T>::min())) {
            return static_cast<T>(v);
        }
    }
    throw MalformedData("number \"" + key + "\" out of range");
}

// One entry of the wrong type rejects the whole list: ["a", 1] read as texts gives none, while []
// gives an empty list, not none.
template <typename T, typename Pred, typename Convert>
std::optional<std::vector<T>> ListOf(const protocol::Json* list, Pred accepts, Convert convert) {
    if (!list || !list->is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(list->size());
    for (const auto& entry : *list) {
        if (!accepts(entry)) return std::nullopt;
        out.push_back(convert(entry));
    }
    return out;
}

}  // namespace

Data::Data() : json_(protocol::Json::object()) {}

// Anything but an object, such as an array or null, becomes an empty record.
Data::Data(protocol::Json json) : json_(std::move(json)) {
    if (!json_.is_object()) json_ = protocol::Json::object();
}

// The pointer leads into json_, so it must not outlive this Data.
const protocol::Json* Data::Find(const std::string& key) const {
    auto it = json_.find(key);
    if (it == json_.end() || it->is_null()) return nullptr;
    return &*it;
}

const protocol::Json& Data::Require(const std::string& key, bool flag) const {
    const protocol::Json* value = Find(key);
    if (!value || !(flag ? value->is_boolean() : value->is_number())) {
        throw MalformedData(std::string("reply lacks the ") + (flag ? "flag" : "number") + " \"" +
                            key + "\"");
    }
    return *value;
}

bool Data::Has(const std::string& key) const { return Find(key) != nullptr; }

// Counts keys, not usable values: {"a": null} is not empty, although Has("a") is false.
bool Data::IsEmpty() const { return json_.empty(); }

std::optional<std::string> Data::GetString(const std::string& key) const {
    const protocol::Json* value = Find(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// Integers beyond 2^53 may be rounded here; GetLong keeps them exact.
double Data::GetNumber(const std::string& key) const { return Require(key, false).get<double>(); }

std::int32_t Data::GetInt(const std::string& key) const {
    return ToInteger<std::int32_t>(Require(key, false), key);
}

std::int64_t Data::GetLong(const std::string& key) const {
    return ToInteger<std::int64_t>(Require(key, false), key);
}

bool Data::GetBoolean(const std::string& key) const { return Require(key, true).get<bool>(); }

// The result is a copy and may outlive this Data.
std::optional<Data> Data::GetData(const std::string& key) const {
    const protocol::Json* value = Find(key);
    if (!value || !value->is_object()) return std::nullopt;
    return Data(*value);
}

std::optional<std::vector<Data>> Data::GetDataList(const std::string& key) const {
    return ListOf<Data>(
        Find(key), [](const protocol::Json& j) { return j.is_object(); },
        [](const protocol::Json& j) { return Data(j); });
}

std::optional<std::vector<std::string>> Data::GetStringList(const std::string& key) const {
    return ListOf<std::string>(
        Find(key), [](const protocol::Json& j) { return j.is_string(); },
        [](const protocol::Json& j) { return j.get<std::string>(); });
}

std::optional<std::vector<double>> Data::GetNumberList(const std::string& key) const {
    return ListOf<double>(
        Find(key), [](const protocol::Json& j) { return j.is_number(); },
        [](const protocol::Json& j) { return j.get<double>(); });
}

// Bytes that are not valid UTF-8 are replaced; the default handler would throw while a log line is
// being built.
std::string Data::ToJson() const {
    return json_.dump(-1, ' ', false, protocol::Json::error_handler_t::replace);
}

}  // namespace backend
