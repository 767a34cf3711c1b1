/*
 * Fills a fixed set of entries with recommended games: title, store link, picture and a button
 * that opens the link. UploadRecommendations asks the manager for a list and GetRecommendations
 * lays a received one out, starting one download task per picture. ActiveObjects and HideObjects
 * switch the entries' visibility separately, using the count kept from the last fill. The
 * downloads run over many frames and report through the shared `available` flag.
 */
#include "companion/ui/GameRecommendationsReceived.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "companion/managers/PluginWrapper.hpp"
#include "companion/ui/PanelBase.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Http.hpp"
#include "host/Log.hpp"
#include "host/Picture.hpp"
#include "host/Platform.hpp"
#include "host/RawImage.hpp"
#include "host/Text.hpp"
#include "host/Time.hpp"
#include "host/WebRequest.hpp"

namespace Orvex::Framework::UI {

using Managers::ZemApp;

void GameRecommendationsReceived::onCreate() { downloadLink.assign(game.size(), std::string()); }

void GameRecommendationsReceived::GetRecommendations(const ZemApp::RecommendationsOnlineData& loadedData) {
    // Scene data given after creation still gets a link per entry.
    if (downloadLink.size() < game.size()) downloadLink.resize(game.size());
    // The shorter side wins: 6 entries and 4 games fill entries 0 to 3 and clear 4 and 5, while 3
    // entries and 5 games leave the last two games out.
    filled_ = std::min(game.size(), loadedData.list_recom.size());
    for (std::size_t i = 0; i < game.size(); ++i) {
        const Entry& entry = game[i];
        if (i >= filled_) {
            // A short list: an entry without a game shows nothing and opens nothing.
            PanelBase::setActive(entry.go, false);
            if (entry.name) entry.name->setText({});
            downloadLink[i].clear();
            continue;
        }
        const ZemApp::RecommendationsOnline& recommended = loadedData.list_recom[i];
        if (entry.name) entry.name->setText(recommended.title);
        // Stored by entry index, which the button's handler looks up at click time; a later fill
        // therefore changes what the button opens without binding it again.
        downloadLink[i] = recommended.link_descarga;
        if (entry.image) startTask(DownloadGameRecommendationImage(recommended.imagename, entry.image));
        if (entry.button) Bind(*entry.button, static_cast<int>(i));
    }
}

void GameRecommendationsReceived::Bind(host::Button& button, int index) {
    // Bound once: binding at every fill would open the link once per fill.
    if (std::find(bound_.begin(), bound_.end(), &button) != bound_.end()) return;
    bound_.push_back(&button);
    // The button may outlive this view: a click finds the view again through its element.
    const std::uint64_t viewId = element().id();
    button.onClick.join(this, [viewId, index] {
        if (auto* view = PanelBase::livePanel<GameRecommendationsReceived>(viewId)) view->OpenLink(index);
    });
}

void GameRecommendationsReceived::UploadRecommendations() {
    // Drops the flag before asking, so an earlier success does not count for the new request; a
    // finished picture raises it again.
    available = false;
    if (ZemApp* manager = ZemApp::Instance()) manager->GetGameRecommendationsOnline();
}

void GameRecommendationsReceived::UpdateRecommendations() { startTask(DelayUpdateRecommendations()); }

host::Task GameRecommendationsReceived::DelayUpdateRecommendations() {
    // The wait happens inside the task, so UpdateRecommendations returns at once and its caller
    // can go on hiding the panel.
    co_await host::seconds(kRefreshDelay);
    UploadRecommendations();
}

void GameRecommendationsReceived::ActiveObjects() {
    // Entries past the last fill are switched off as well, so a short list leaves no stale game on
    // screen.
    for (std::size_t i = 0; i < game.size(); ++i) PanelBase::setActive(game[i].go, i < filled_);
    PanelBase::setActive(onlyOne, false);
    // The two views share the panel: the device's games must not show through.
    if (const auto* offline = element().get<Managers::PluginWrapper>())
        for (const auto& slot : offline->game) PanelBase::setActive(slot.go, false);
}

void GameRecommendationsReceived::HideObjects() {
    for (const Entry& entry : game) PanelBase::setActive(entry.go, false);
}

void GameRecommendationsReceived::OpenLink(int i) {
    const auto index = static_cast<std::size_t>(i);
    // A negative or too large index gives an empty link instead of reading outside the list, and
    // still goes through the open call and its warning.
    const std::string link = i >= 0 && index < downloadLink.size() ? downloadLink[index] : std::string();
    if (!host().platform().openUrl(link)) host().log().warning("Store page could not be opened: " + link);
}

// The link is taken by value because the task outlives the call that started it; a reference into
// the received list could dangle after the first wait.
host::Task GameRecommendationsReceived::DownloadGameRecommendationImage(std::string imageLink, host::RawImage* image) {
    // Taken before the first wait, while the pointer is still known to be good; afterwards the
    // image is looked up by this id.
    const std::uint64_t imageElement = image->element().id();
    const std::shared_ptr<host::WebRequest> www = host().http().getPicture(std::move(imageLink));
    float elapsed = 0;
    while (!www->isDone()) {
        // Elapsed time is the sum of frame times and is tested before each wait, so the abort
        // comes on the first frame past the limit.
        if (elapsed > TIME_OUT_IMAGES) {
            www->abort("Picture download timed out");
            break;
        }
        co_await host::nextFrame();
        elapsed += host().time().deltaTime();
    }
    // Both ways out of the loop, completion and timeout, meet here before the result is read.
    co_await www;
    if (www->error()) {
        if (ZemApp::debugEnabled()) host().log().error("Error: " + www->text());
        // A failed picture leaves the entry's image and colour untouched. The downloads share this
        // flag, so the last one to finish decides its value.
        available = false;
        co_return;
    }
    // The entry may have gone while its picture was on the way.
    image = PanelBase::livePanel<host::RawImage>(imageElement);
    if (!image) co_return;
    std::shared_ptr<host::Picture> picture;
    // An empty body without an error leaves the picture null: the image then turns transparent
    // instead of showing a blank white square.
    if (!www->bytes().empty()) {
        picture = std::make_shared<host::Picture>();
        picture->bytes = www->bytes();
    }
    // The colour must be chosen before the picture is moved from, since the pointer is null after
    // the move.
    image->setColor(picture ? host::Color::white() : host::Color::clear());
    image->setPicture(std::move(picture));
    available = true;
}

}  // namespace Orvex::Framework::UI
