#pragma once

// A keyed reply tree: the script data, errors record or message of the backend, read the way
// the app's handlers read them. Texts, records and lists are optional (a missing or mistyped
// entry reads as none); numbers and flags are required: reading one that is missing or of
// another type throws MalformedData. The client catches it around every callback and
// listener, so a handler that meets a malformed reply stops at that point, as if it had
// returned there.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/Json.h"

namespace backend {

class MalformedData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Data {
public:
    Data();  // an empty record
    explicit Data(protocol::Json json);

    bool Has(const std::string& key) const;
    bool IsEmpty() const;

    std::optional<std::string> GetString(const std::string& key) const;

    // Required numbers. GetNumber and GetDouble give the value as it is; GetInt and GetLong
    // truncate a fractional value toward zero and throw when it does not fit.
    double GetNumber(const std::string& key) const;
    double GetDouble(const std::string& key) const { return GetNumber(key); }
    std::int32_t GetInt(const std::string& key) const;
    std::int64_t GetLong(const std::string& key) const;
    // A required flag: JSON true or false.
    bool GetBoolean(const std::string& key) const;

    std::optional<Data> GetData(const std::string& key) const;
    // A list whose entries are all of the type asked for; none otherwise.
    std::optional<std::vector<Data>> GetDataList(const std::string& key) const;
    std::optional<std::vector<std::string>> GetStringList(const std::string& key) const;
    std::optional<std::vector<double>> GetNumberList(const std::string& key) const;

    const protocol::Json& Json() const { return json_; }
    // Compact JSON text, for the diagnostic log.
    std::string ToJson() const;

private:
    const protocol::Json* Find(const std::string& key) const;
    const protocol::Json& Require(const std::string& key, bool flag) const;

    protocol::Json json_;
};

}  // namespace backend
