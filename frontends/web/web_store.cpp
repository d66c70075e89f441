// The web game's progress store in the browser's storage: encoding, the check on read, recovery
// from a damaged value and the write-out policy. Front end (frontends/web).
#include "frontends/web/web_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/checksum.h"

namespace web {
namespace {

using Json = nlohmann::json;
constexpr int kFormat = 1;

// The values as one canonical text (keys sorted, no spaces): what the checksum covers.
std::string valuesText(const engine::StoreValues& values) {
    Json j = Json::object();
    for (const auto& [key, value] : values) j[key] = value;
    return j.dump();
}

}  // namespace

std::uint32_t LocalStorageStore::checksum(const std::string& valuesText) { return engine::crc32(valuesText); }

std::string LocalStorageStore::encode(const engine::StoreValues& values) {
    std::string text = valuesText(values);
    return "{\"format\":" + std::to_string(kFormat) + ",\"values\":" + text +
           ",\"crc32\":" + std::to_string(engine::crc32(text)) + "}";
}

bool LocalStorageStore::decode(const std::string& text, engine::StoreValues& out) {
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return false;  // also a parse error (discarded)
    auto format = doc.find("format"), values = doc.find("values"), check = doc.find("crc32");
    if (format == doc.end() || values == doc.end() || check == doc.end()) return false;
    if (!format->is_number_integer() || format->get<std::int64_t>() != kFormat) return false;
    if (!values->is_object() || !check->is_number_unsigned()) return false;
    if (values->size() > engine::ProgressStore::kMaxKeys) return false;
    engine::StoreValues read;
    for (auto& [key, value] : values->items()) {
        // Only keys the store takes in: the same rule as the desktop's file.
        if (!engine::ProgressStore::validKey(key) || !value.is_number_integer()) return false;
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT32_MAX)) return false;
        std::int64_t v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        read.emplace(key, std::int32_t(v));
    }
    if (check->get<std::uint64_t>() != engine::crc32(valuesText(read))) return false;
    out = std::move(read);
    return true;
}

LocalStorageStore::LocalStorageStore(StorageArea& area, LogFn log, double minInterval)
    : area_(area), log_(std::move(log)), minInterval_(minInterval), sinceWrite_(minInterval) {
    load();
}

void LocalStorageStore::load() {
    std::optional<std::string> current = area_.read(kKey);
    engine::StoreValues values;
    if (current && decode(*current, values)) {
        written_ = *current;
        replaceAll(values);
        return;
    }
    if (current) {
        // Keep what we could not trust, so that nothing the player had is thrown away unseen.
        area_.write(kDamagedKey, *current);
        log_(std::string("saved progress is damaged; kept aside under ") + kDamagedKey);
    }
    std::optional<std::string> previous = area_.read(kPreviousKey);
    bool restored = previous && decode(*previous, values);
    replaceAll(restored ? values : engine::StoreValues{});
    if (current) {
        log_(restored ? "saved progress restored from the copy before the last save"
                      : "no earlier saved progress to restore; starting afresh");
        markDirty();  // put a good value back under the main key at the next write-out
    }
}

void LocalStorageStore::advance(double seconds) {
    sinceWrite_ += seconds;
    if (dirty() && sinceWrite_ >= std::max(minInterval_, retryWait_)) writeOut();
}

void LocalStorageStore::flush() {
    if (dirty()) writeOut();
}

void LocalStorageStore::writeOut() {
    std::string text = encode(values());
    sinceWrite_ = 0;
    if (text == written_) {  // changed and changed back
        markClean();
        return;
    }
    // The copy before this one stays readable if the new value is ever damaged.
    if (!written_.empty()) area_.write(kPreviousKey, written_);
    if (!area_.write(kKey, text)) {
        if (!failing_) log_("the browser refused to save progress; retrying");
        failing_ = true;
        // A full or switched-off storage rarely frees itself at once: try less and less often.
        retryWait_ = retryWait_ > 0 ? std::min(retryWait_ * 2, kLongestRetry) : kFirstRetry;
        return;  // still dirty: tried again after the wait, and on flush
    }
    if (failing_) log_("progress saved again");
    failing_ = false;
    retryWait_ = 0;
    written_ = std::move(text);
    ++writeOuts_;
    markClean();
}

}  // namespace web
