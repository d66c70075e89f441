// The web game's progress store in the browser's storage: encoding, the check on read, recovery
// from a damaged value and the write-out policy. Front end (frontends/web).
#include "frontends/web/web_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "platform/checksum.h"
#include "platform/json_read.h"

namespace web {
namespace {

constexpr int kFormat = 1;

// The values as one canonical text (keys sorted, no spaces): what the checksum covers.
std::string valuesText(const engine::StoreValues& values) {
    std::string out = "{";
    for (const auto& [key, value] : values) {
        if (out.size() > 1) out += ',';
        engine::appendJsonString(out, key);
        out += ':' + std::to_string(value);
    }
    return out + "}";
}

}  // namespace

std::uint32_t LocalStorageStore::checksum(const std::string& valuesText) { return engine::crc32(valuesText); }

std::string LocalStorageStore::encode(const engine::StoreValues& values) {
    std::string text = valuesText(values);
    return "{\"format\":" + std::to_string(kFormat) + ",\"values\":" + text +
           ",\"crc32\":" + std::to_string(engine::crc32(text)) + "}";
}

bool LocalStorageStore::decode(const std::string& text, engine::StoreValues& out) {
    std::string copy = text;  // (parsed in place)
    engine::JsonDocument parsed;
    if (!engine::parseJsonInPlace(copy, parsed).empty() || !parsed.IsObject()) return false;
    const engine::JsonValue& doc = parsed;
    auto format = doc.FindMember("format"), values = doc.FindMember("values"), check = doc.FindMember("crc32");
    if (format == doc.MemberEnd() || values == doc.MemberEnd() || check == doc.MemberEnd()) return false;
    if (!format->value.IsInt64() || format->value.GetInt64() != kFormat) return false;
    if (!values->value.IsObject() || !check->value.IsUint64()) return false;
    if (values->value.MemberCount() > engine::ProgressStore::kMaxKeys) return false;
    engine::StoreValues read;
    for (const auto& [name, value] : values->value.GetObject()) {
        std::string key(name.GetString(), name.GetStringLength());
        // Only keys the store takes in: the same rule as the desktop's file; values that an
        // int32 holds, written as integers.
        if (!engine::ProgressStore::validKey(key) || !value.IsInt()) return false;
        read.emplace(std::move(key), std::int32_t(value.GetInt()));
    }
    if (check->value.GetUint64() != engine::crc32(valuesText(read))) return false;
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
