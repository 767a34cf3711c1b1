#pragma once
// The host without a window: a virtual clock at 60 frames per second, input injected by
// element name or tag, and questions about what the last frame drew.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.hpp"
#include "host/headless/NetworkPeer.hpp"

namespace host::headless {

class HeadlessHost {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // With no data folder given, a fresh temporary one is made and removed at the end.
    explicit HeadlessHost(HostOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Host& host() { return *host_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Frames of virtual time. In wall-clock-paced mode each frame also waits for real time to
    // catch up, for a program that talks to servers far away.
    void frame();
    // Seconds as the game's unscaled clock counts them: a frame longer than the host's longest
    // counts only that much.
    void advance(float seconds);
    // Runs frames until the condition holds or `maxSeconds` of virtual time passed.
    bool advanceUntil(const std::function<bool()>& condition, float maxSeconds);
    // From now on frames last these lengths in turn, as on a slow or uneven device; none gives
    // 1/60 s again. Every length must be positive.
    void setFrameTimes(std::vector<float> seconds);
    void setWallClockPaced(bool paced) { paced_ = paced; }
    // Frames in step with the network, for tests against local servers: no frame starts while a
    // request is on its way, except one a tied peer holds back, and each frame moves the peers'
    // virtual clocks on. Without a peer, every request is waited for.
    void tieNetwork(std::weak_ptr<NetworkPeer> peer = {});

    // Input, as a player gives it; each call runs one frame. False when there is nothing
    // visible by that name or tag to act on.
    bool click(std::string_view name);
    bool clickTag(std::string_view tag);
    bool clickElement(const Element& element);
    bool clickAt(Vec2 canvasPoint);
    bool dragSlider(std::string_view name, float value);
    bool type(std::string_view fieldName, std::string_view text);
    void pressKey(Key key, bool shift = false);

    // What the last frame drew.
    std::vector<std::string> visibleTexts() const;
    bool isTextVisible(std::string_view text) const;
    bool isTextShown(std::string_view fragment) const;  // any visible text containing it
    std::vector<const Element*> visibleElements() const;
    bool isVisible(std::string_view elementName) const;

    std::vector<std::string> openedUrls() const { return openedUrls_; }
    // Every text the announcer was given, in order.
    const std::vector<std::string>& said() const { return said_; }

private:
    const Element* findVisible(std::string_view name, bool byTag) const;
    bool pointerAt(Vec2 point, bool down);
    void settleNetwork();

    std::filesystem::path dataFolder_;
    bool ownsDataFolder_ = false;
    std::unique_ptr<Host> host_;
    bool paced_ = false;
    std::vector<float> frameTimes_;
    std::size_t nextFrameTime_ = 0;
    double lastFrameWall_ = 0;
    bool networkTied_ = false;
    std::vector<std::weak_ptr<NetworkPeer>> peers_;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> said_;
};

}  // namespace host::headless
