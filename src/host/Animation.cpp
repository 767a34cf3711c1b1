/*
 * Keeps named clips and one playback position, and writes the playing clip's values to the element
 * each frame. onUpdate feeds the frame time to advance, which fires the events passed, samples the
 * clip and, at its end, stops or starts the next queued name. Each start or stop changes
 * generation_, which is how advance notices that an event callback changed playback under it.
 */
#include "host/Animation.hpp"

#include <cmath>
#include <functional>
#include <vector>

#include "host/Host.hpp"

namespace host {

void Animation::addClip(AnimationClip clip) {
    if (defaultClip_.empty() && clips_.empty()) defaultClip_ = clip.name();
    // Copied out first, because the clip itself is moved into the map in the same call.
    std::string name = clip.name();
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

AnimationClip* Animation::find(std::string_view name) {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

bool Animation::play(std::string_view name) {
    if (!find(name)) return false;
    queue_.clear();
    start(std::string(name));
    return true;
}

bool Animation::playQueued(std::string_view name) {
    if (!find(name)) return false;
    if (playing_)
        queue_.emplace_back(name);
    else
        start(std::string(name));
    return true;
}

void Animation::stop() {
    playing_ = false;
    queue_.clear();
    ++generation_;
}

const std::string& Animation::currentClip() const {
    static const std::string none;
    return playing_ ? current_ : none;
}

float Animation::time() const {
    const AnimationClip* c = playing_ ? clip(current_) : nullptr;
    return c ? c->timeAt(elapsed_, c->wrapMode() == WrapMode::Loop) : 0;
}

bool Animation::setWrapMode(std::string_view name, WrapMode mode) {
    AnimationClip* c = find(name);
    if (!c) return false;
    c->setWrapMode(mode);
    return true;
}

void Animation::start(const std::string& name) {
    current_ = name;
    elapsed_ = 0;
    playing_ = true;
    atStart_ = true;
    ++generation_;
    // Dereferenced unchecked: callers pass only names that were already found, and no method
    // removes a clip.
    find(name)->sample(element(), 0);
}

void Animation::onEnable() {
    if (playAutomatically_ && find(defaultClip_)) play(defaultClip_);
}

void Animation::onUpdate() { advance(host().time().deltaTime()); }

void Animation::advance(double seconds) {
    if (!playing_) return;
    const AnimationClip* c = find(current_);
    const bool loop = c->wrapMode() == WrapMode::Loop;
    const double len = c->length();
    const double from = elapsed_;
    const double to = from + seconds;

    // Where this clip hands over (to the queue, or stops), if it does so this frame.
    double endAt = -1;
    // A loop of length 0 ends like a Once clip, which also keeps the division by len below from
    // dividing by zero. With clips queued, a loop ends at its next cycle boundary: 2.5 s into a 1
    // s clip, floor(2.5) + 1 gives 3. A ClampForever clip already past its end hands over at once.
    if (c->wrapMode() == WrapMode::Once || (loop && len <= 0))
        endAt = len;
    else if (!queue_.empty())
        endAt = loop ? (std::floor(from / len) + 1) * len : std::max(from, len);
    const bool ends = endAt >= 0 && to >= endAt;

    std::vector<std::function<void()>> due;
    c->collectEvents(from, ends ? endAt : to, atStart_, loop, due);
    // Cleared before the callbacks run, since one that starts a clip sets it again for that clip.
    atStart_ = false;
    elapsed_ = ends ? endAt : to;
    const std::uint64_t generation = generation_;
    for (auto& action : due) {
        if (action) action();
        if (generation_ != generation) return;  // the callback played or stopped a clip
    }

    c = find(current_);
    if (!ends) {
        c->sample(element(), c->timeAt(elapsed_, loop));
        return;
    }
    // Samples at len directly, because timeAt would wrap the end of a loop back to 0.
    c->sample(element(), static_cast<float>(len));
    if (queue_.empty()) {
        playing_ = false;
        ++generation_;
        return;
    }
    const std::string next = queue_.front();
    queue_.pop_front();
    start(next);
    // The rest of the frame goes to the next clip: an end at 1.0 s reached with to at 1.3 s starts
    // it 0.3 s in. One long frame can run through several queued clips this way.
    advance(to - endAt);
}

}  // namespace host
