/*
 * Runs a Host under program control, one frame() at a time. Clicks, drags, typing and key presses
 * are queued as input events and then played by running frames, while the text and visibility
 * checks read the host's draw list. Opened addresses and announcements are recorded in lists. Once
 * the network is tied, each frame first waits for running requests, so results do not depend on
 * how fast a transfer happens to be.
 */
#include "host/headless/HeadlessHost.hpp"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "host/Http.hpp"
#include "host/Platform.hpp"
#include "host/Slider.hpp"

namespace host::headless {

namespace {
// A wait of exactly n frames of 1/60 s runs n frames, whatever the float sums make of it.
constexpr double kClockSlack = 1e-4 * HeadlessHost::kFrameTime;

// Only differences between two readings mean anything; the steady clock does not jump when the
// system time is set.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// mkdtemp makes the folder atomically and readable by this user only: settings may hold a token.
std::filesystem::path makeTemporaryFolder() {
    // mkdtemp overwrites the six X's in place, so this buffer must be writable and holds the
    // finished path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "fraction-shake-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    return pattern;
}
}  // namespace

HeadlessHost::HeadlessHost(HostOptions options) {
    if (options.dataFolder.empty()) {
        options.dataFolder = makeTemporaryFolder();
        ownsDataFolder_ = true;
    }
    // Copied before the options are moved away, since the destructor needs the path.
    dataFolder_ = options.dataFolder;
    host_ = std::make_unique<Host>(std::move(options));
    host_->platform().setUrlOpener([this](const std::string& url) {
        openedUrls_.push_back(url);
        return true;
    });
    host_->announcer().setVoice([this](const std::string& text, bool) { said_.push_back(text); });
}

HeadlessHost::~HeadlessHost() {
    // The Host goes first, while the data folder and the lists its callbacks write to still exist.
    host_.reset();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor. A folder
    // named by the caller stays.
    if (ownsDataFolder_) std::filesystem::remove_all(dataFolder_, ignored);
}

void HeadlessHost::tieNetwork(std::weak_ptr<NetworkPeer> peer) {
    // Set even for an expired peer: frames then still wait for requests, with none held back.
    networkTied_ = true;
    if (!peer.expired()) peers_.push_back(std::move(peer));
}

void HeadlessHost::settleNetwork() {
    std::erase_if(peers_, [](const auto& peer) { return peer.expired(); });
    // Requests held by a peer are left out of the wait, or the loop would never end: with 3
    // running and 1 held it stops once 1 is left. The count is taken afresh on each check, as
    // peers may go away.
    const auto held = [this] {
        std::size_t count = 0;
        for (const auto& peer : peers_)
            if (const auto tied = peer.lock()) count += tied->heldRequests();
        return count;
    };
    Http& http = host_->http();
    while (http.running() > held()) {
        http.poll();
        // The second check skips the nap when the poll has just finished the last request.
        if (http.running() > held()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void HeadlessHost::setFrameTimes(std::vector<float> seconds) {
    // The negated test also refuses NaN. All lengths are checked before any is stored, so a throw
    // leaves the old list in use.
    for (const float s : seconds)
        if (!(s > 0)) throw std::invalid_argument("a frame lasts a positive time");
    frameTimes_ = std::move(seconds);
    nextFrameTime_ = 0;
}

void HeadlessHost::frame() {
    float length = kFrameTime;
    if (!frameTimes_.empty()) {
        length = frameTimes_[nextFrameTime_];
        // The list repeats: three lengths are used in the order 0, 1, 2, 0.
        nextFrameTime_ = (nextFrameTime_ + 1) % frameTimes_.size();
    }
    if (networkTied_) settleNetwork();
    if (paced_) {
        // Measured from when the last frame really began, so a late frame shifts the following
        // ones instead of making them hurry to catch up.
        const double due = lastFrameWall_ + length;
        const double now = wallSeconds();
        if (now < due) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
        lastFrameWall_ = wallSeconds();
    }
    host_->step(length);
    for (const auto& peer : peers_)
        if (const auto tied = peer.lock()) tied->advanced(length);
}

void HeadlessHost::advance(float seconds) {
    // Counts unscaled time, so the loop also ends while the time scale is 0.
    const double end = host_->time().unscaledTime() + seconds - kClockSlack;
    while (host_->time().unscaledTime() < end) frame();
}

// The condition is tested before each frame and once more after the last. If it holds at the
// start, no frame runs.
bool HeadlessHost::advanceUntil(const std::function<bool()>& condition, float maxSeconds) {
    const double end = host_->time().unscaledTime() + maxSeconds - kClockSlack;
    while (host_->time().unscaledTime() < end) {
        if (condition()) return true;
        frame();
    }
    return condition();
}

const Element* HeadlessHost::findVisible(std::string_view name, bool byTag) const {
    for (const auto& item : host_->drawList().items()) {
        const Element* e = item.element;
        if (e && (byTag ? e->tag() == name : e->name() == name)) return e;
    }
    // A widget may draw nothing itself (a button of child images): take the active element.
    return byTag ? host_->findByTag(name) : host_->findByName(name);
}

// Only queues the event; the caller must run a frame for it to take effect.
bool HeadlessHost::pointerAt(Vec2 point, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
    e.position = point;
    host_->input().push(e);
    return true;
}

bool HeadlessHost::clickAt(Vec2 canvasPoint) {
    // The move is queued ahead of the press, so the pointer is already at the spot when it goes
    // down. All three events share one frame.
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.position = canvasPoint;
    host_->input().push(move);
    pointerAt(canvasPoint, true);
    pointerAt(canvasPoint, false);
    frame();
    return true;
}

bool HeadlessHost::clickElement(const Element& element) {
    if (!element.activeInHierarchy()) return false;
    // True means that the click was sent, not that the element took it.
    return clickAt(element.worldRect().center());
}

bool HeadlessHost::click(std::string_view name) {
    const Element* e = findVisible(name, false);
    return e && clickElement(*e);
}

bool HeadlessHost::clickTag(std::string_view tag) {
    const Element* e = findVisible(tag, true);
    return e && clickElement(*e);
}

bool HeadlessHost::dragSlider(std::string_view name, float value) {
    const Element* e = findVisible(name, false);
    if (!e) return false;
    const Slider* slider = e->get<Slider>();
    // An empty range would make the division below divide by zero.
    if (!slider || slider->maxValue() <= slider->minValue()) return false;
    // The pointer travels along the slider's middle line, as a finger would.
    const Rect r = e->worldRect();
    // For a range of 0 to 10, a value of 2.5 gives 0.25, which is x = 150 on a slider starting at
    // 100 and 200 wide. Values outside the range go to the nearer end.
    const float t = std::clamp((value - slider->minValue()) / (slider->maxValue() - slider->minValue()), 0.0f, 1.0f);
    const Vec2 from{r.x + r.w * slider->normalizedValue(), r.y + r.h / 2};
    const Vec2 to{r.x + r.w * t, r.y + r.h / 2};
    // Press, move and release each get a frame of their own.
    pointerAt(from, true);
    frame();
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.position = to;
    host_->input().push(move);
    frame();
    pointerAt(to, false);
    frame();
    return true;
}

bool HeadlessHost::type(std::string_view fieldName, std::string_view text) {
    const Element* e = findVisible(fieldName, false);
    // The click gives the field the focus first and takes a frame itself, so typing runs two in
    // total.
    if (!e || !clickElement(*e)) return false;
    InputEvent t;
    t.kind = InputEvent::Kind::Text;
    t.text = std::string(text);
    host_->input().push(t);
    frame();
    return true;
}

void HeadlessHost::pressKey(Key key, bool shift) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = key;
    down.shift = shift;
    // Copied after key and shift are set, so the release matches the press.
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    host_->input().push(down);
    host_->input().push(up);
    frame();
}

std::vector<std::string> HeadlessHost::visibleTexts() const {
    std::vector<std::string> out;
    for (const auto& item : host_->drawList().items())
        if (item.kind == DrawItem::Kind::Text && !item.text.empty() && item.visible()) out.push_back(item.text);
    return out;
}

bool HeadlessHost::isTextVisible(std::string_view text) const {
    for (const auto& t : visibleTexts())
        if (t == text) return true;
    return false;
}

// Unlike isTextVisible, a part of a text is enough; an empty fragment matches as soon as one text
// is visible.
bool HeadlessHost::isTextShown(std::string_view fragment) const {
    for (const auto& t : visibleTexts())
        if (t.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<const Element*> HeadlessHost::visibleElements() const {
    std::vector<const Element*> out;
    // Only repeats in a row are dropped: items of A, A, B, A give A, B, A.
    for (const auto& item : host_->drawList().items())
        if (item.element && item.visible() && (out.empty() || out.back() != item.element)) out.push_back(item.element);
    return out;
}

bool HeadlessHost::isVisible(std::string_view elementName) const {
    for (const Element* e : visibleElements())
        if (e->name() == elementName) return true;
    return false;
}

}  // namespace host::headless
