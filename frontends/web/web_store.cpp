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

long LocalStorageStore::formatOf(const std::string& text) {
    // Read by hand, not parsed: a newer version's value need not be anything this game can parse.
    const std::size_t key = text.find("\"format\"");
    if (key == std::string::npos || text.find_first_not_of(" \t\r\n") != text.find('{')) return 0;
    std::size_t at = text.find_first_not_of(" \t\r\n", key + 8);
    if (at == std::string::npos || text[at] != ':') return 0;
    at = text.find_first_not_of(" \t\r\n", at + 1);
    long format = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && format < 1'000'000; ++at)
        format = format * 10 + (text[at] - '0');
    return format;
}

LocalStorageStore::LocalStorageStore(StorageArea& area, LogFn log, double minInterval, bool owner)
    : area_(area), log_(std::move(log)), minInterval_(minInterval), sinceWrite_(minInterval) {
    if (!owner) stop(Saving::OtherTab, "another tab of the game is open; this one's progress will not be saved");
    load();
}

void LocalStorageStore::stop(Saving why, const std::string& line) {
    if (stopped_ != Saving::Yes && stopped_ != Saving::OtherTab) return;
    stopped_ = why;
    log_(line);
}

void LocalStorageStore::load() {
    std::optional<std::string> current = area_.read(kKey);
    read_ = current;
    engine::StoreValues values;
    if (current && formatOf(*current) > kFormat) {
        // The player's latest progress, in a form only a later game knows: neither read nor replaced.
        stop(Saving::Newer, "saved progress was saved by a newer version of the game; it is left as it is and "
                            "this game's progress will not be saved");
        return;
    }
    if (current && decode(*current, values)) {
        written_ = *current;
        replaceAll(values);
        return;
    }
    std::optional<std::string> previous = area_.read(kPreviousKey);
    bool restored = previous && decode(*previous, values);
    replaceAll(restored ? values : engine::StoreValues{});
    if (current) {
        if (stopped_ == Saving::Yes) keepDamagedAside(*current);
        log_(restored ? "saved progress restored from the copy before the last save"
                      : "no earlier saved progress to restore; starting afresh");
        markDirty();  // put a good value back under the main key at the next write-out
    }
}

void LocalStorageStore::keepDamagedAside(const std::string& text) {
    // Keep what we could not trust, so that nothing the player had is thrown away unseen; an
    // earlier damaged copy stays too.
    for (int n = 1; n <= kDamagedCopies; ++n) {
        const std::string key = std::string(kDamagedKey) + (n == 1 ? "" : "-" + std::to_string(n));
        if (area_.read(key)) continue;
        if (area_.write(key, text)) {
            log_("saved progress is damaged; kept aside under " + key);
            return;
        }
        break;
    }
    // Replaced without its copy, it would be lost: it stays under the main key.
    stop(Saving::DamagedNotKept, "saved progress is damaged and could not be kept aside; it is left as it is and "
                                 "this game's progress will not be saved");
}

bool LocalStorageStore::takeOver() {
    if (stopped_ != Saving::OtherTab) return stopped_ == Saving::Yes;
    if (area_.read(kKey) != read_) {
        stop(Saving::ChangedElsewhere, "another tab saved progress since this one read it; this one's will not be saved");
        return false;
    }
    stopped_ = Saving::Yes;
    log_("the other tab closed; this one's progress is saved from now on");
    if (read_ && written_.empty()) keepDamagedAside(*read_);  // read damaged: its copy is ours to keep now
    markDirty();
    return stopped_ == Saving::Yes;
}

void LocalStorageStore::advance(double seconds) {
    sinceWrite_ += seconds;
    if (dirty() && stopped_ == Saving::Yes && sinceWrite_ >= std::max(minInterval_, retryWait_)) writeOut();
}

void LocalStorageStore::flush() {
    if (dirty() && stopped_ == Saving::Yes) writeOut();
}

void LocalStorageStore::writeOut() {
    std::string text = encode(values());
    sinceWrite_ = 0;
    if (text == written_) {  // changed and changed back
        markClean();
        return;
    }
    // The copy before this one stays readable if the new value is ever damaged.
    if (!written_.empty() && !area_.write(kPreviousKey, written_) && !previousFailing_) {
        log_("the browser refused to keep the copy before this save");
        previousFailing_ = true;
    } else if (!written_.empty()) {
        previousFailing_ = false;
    }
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
