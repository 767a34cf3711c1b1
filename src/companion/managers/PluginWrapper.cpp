/*
 * Collects the maker's other installed games, shows a random selection of them in the panel's
 * slots and launches one when its button is clicked. GetRecommendationsOffline runs the sequence:
 * a platform-specific collector fills appData, then LoadRecommendationsOffline lays it out through
 * ShowInSlot. Slots and clicks meet in downloadLink, where ShowInSlot stores a package name by
 * slot index and ShowApps reads it back. Button subscriptions are kept in bindings_ until
 * onDestroy ends them. Failures of the Java calls are caught here and logged, for a launch only
 * while the debug flag is set.
 */
#include "companion/managers/PluginWrapper.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "companion/managers/AndroidJava.hpp"
#include "companion/managers/DesktopGames.hpp"
#include "companion/managers/ZemApp.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Random.hpp"
#include "host/RawImage.hpp"

namespace Orvex::Framework::Managers {

namespace {

constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";

// Leaves this program out of its own recommendations. With an empty ownPackageName nothing is left
// out, so the desktop name has to be set before the search.
bool isMakersOtherGame(const std::string& packageName, const std::string& ownPackageName) {
    return packageName.find(PluginWrapper::kMakerPackagePrefix) != std::string::npos && packageName != ownPackageName;
}

// Lets ShowApps report its own refusals through the same catch block as errors from the Java
// calls.
struct LaunchFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

void PluginWrapper::GetRecommendationsOffline() {
    // A second search must not list every game twice.
    appData.clear();
    switch (host().platform().kind()) {
        case host::PlatformKind::Android: CollectFromAndroid(); break;
        case host::PlatformKind::LinuxDesktop:
        case host::PlatformKind::Editor: CollectFromDesktop(); break;
        default: break;  // no way to list the installed apps there
    }
    // Set whatever the outcome, also when collecting failed or the platform cannot list apps;
    // recommendationsAvailable tells whether anything was found.
    dataCollected = true;
    LoadRecommendationsOffline();
}

// Works in two stages: the calls every package depends on, where one failure ends the search, then
// a loop in which a failure costs only one package.
void PluginWrapper::CollectFromAndroid() {
    AndroidJava* java = AndroidJava::Current();
    if (!java) {
        host().log().error("PluginWrapper: no Android runtime to list the installed games");
        return;
    }
    // Declared outside the try block because the loop below still needs them.
    AndroidJava::ObjectRef packageManager, list;
    std::string ownPackageName;
    std::int32_t count = 0;
    try {
        const auto activity = java->currentActivity();
        const auto getMetaData = AndroidJava::AsInt(java->getStatic(kPackageManagerClass, "GET_META_DATA"));
        packageManager = AndroidJava::AsObject(java->call(activity, "getPackageManager", {}));
        list = AndroidJava::AsObject(java->call(packageManager, "getInstalledApplications", {getMetaData}));
        ownPackageName = AndroidJava::AsString(java->call(activity, "getPackageName", {}));
        count = AndroidJava::AsInt(java->call(list, "size", {}));
    } catch (const std::exception& e) {
        host().log().error(std::string("PluginWrapper: ") + e.what());
        // appData is still empty at this point, so the layout that follows hides all slots.
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // One unreadable package must not cost the others.
        try {
            const auto item = AndroidJava::AsObject(java->call(list, "get", {i}));
            const auto label = AndroidJava::AsString(java->call(packageManager, "getApplicationLabel", {item}));
            const auto packageName = AndroidJava::AsString(java->getField(item, "packageName"));
            // System apps and foreign packages are dropped before the icon is requested, so
            // pictures are fetched only for games that will be listed.
            if (AndroidJava::AsBool(java->callStatic(kIconPluginClass, "isSystem", {item}))) continue;
            if (!isMakersOtherGame(packageName, ownPackageName)) continue;
            auto bytes = AndroidJava::AsBytes(java->callStatic(kIconPluginClass, "getIcon", {packageManager, item}));
            std::shared_ptr<host::Picture> icon;
            // A Java null also arrives as no bytes. The icon then stays null, and ShowInSlot makes
            // the image transparent.
            if (!bytes.empty()) {
                icon = std::make_shared<host::Picture>();
                icon->bytes = std::move(bytes);
            }
            appData.emplace_back(label, packageName, std::move(icon));
        } catch (const std::exception& e) {
            host().log().error(std::string("PluginWrapper: ") + e.what());
        }
    }
}

// Takes over the strings and icons of the search result by moving them. The maker check is applied
// here because DesktopGames::Find returns every entry that carries the game key.
void PluginWrapper::CollectFromDesktop() {
    for (auto& found : DesktopGames::Find())
        if (isMakersOtherGame(found.packageName, DesktopGames::ownPackageName))
            appData.emplace_back(std::move(found.name), std::move(found.packageName), std::move(found.icon));
}

// Hides every slot first and then activates only those it fills, so a repeated layout leaves no
// old slot showing. With three games and five slots, two stay hidden.
void PluginWrapper::LoadRecommendationsOffline() {
    for (const auto& slot : game)
        if (slot.go) slot.go->setActive(false);
    if (onlyOne.go) onlyOne.go->setActive(false);
    const std::size_t links = std::max<std::size_t>(game.size(), 1);  // onlyOne uses the first
    // Grows the list before ShowInSlot writes to it by index. It has at least one place even when
    // `game` is empty, because onlyOne stores its link at index 0.
    if (downloadLink.size() < links) downloadLink.resize(links);

    if (appData.empty()) {
        recommendationsAvailable = false;
        return;
    }
    recommendationsAvailable = true;
    // A single game goes to its own slot, and the regular slots stay hidden.
    if (appData.size() == 1) {
        if (onlyOne.go) onlyOne.go->setActive(true);
        ShowInSlot(onlyOne, appData.front(), 0);
        return;
    }
    // Indices into appData not shown yet. Removing each drawn one prevents repeats: from {0, 1,
    // 2}, drawing position 1 shows app 1 and leaves {0, 2}, where position 1 then means app 2.
    std::vector<std::size_t> remaining(appData.size());
    for (std::size_t k = 0; k < remaining.size(); ++k) remaining[k] = k;
    for (std::size_t i = 0; i < game.size() && !remaining.empty(); ++i) {
        if (game[i].go) game[i].go->setActive(true);
        // The result indexes `remaining`, so this relies on range leaving out its upper bound.
        const auto drawn = static_cast<std::size_t>(host().random().range(0, static_cast<int>(remaining.size())));
        ShowInSlot(game[i], appData[remaining[drawn]], static_cast<int>(i));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
}

// `index` must lie within downloadLink, which LoadRecommendationsOffline has sized beforehand.
// Name and button are both optional in a slot.
void PluginWrapper::ShowInSlot(const Game& slot, const AppData& app, int index) {
    if (slot.name) slot.name->setText(app.gameName);
    // The click handler reads this entry at the time of the click, so a new layout changes what a
    // button launches without binding it again.
    downloadLink[static_cast<std::size_t>(index)] = app.paqName;
    if (!slot.button) return;
    Bind(slot, index);
    if (auto* image = slot.button->element().get<host::RawImage>()) {
        image->setPicture(app.icon);
        // A raw image without a picture is a plain rectangle; an icon-less game shows none.
        image->setColor(app.icon ? host::Color::white() : host::Color::clear());
    }
}

void PluginWrapper::Bind(const Game& slot, int index) {
    // Bound once: every layout binding again would launch the game once per layout.
    host::Button* button = slot.button;
    if (std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.button == button; }) !=
        bindings_.end())
        return;
    // The handler captures the slot index, not the package name. A button that is already bound
    // keeps the index of its first binding.
    const auto subscription = button->onClick.join(this, [this, index] { ShowApps(index); });
    // The element's id is stored beside the pointer so that onDestroy can find out whether the
    // button still exists without touching it.
    bindings_.push_back({button, button->element().id(), subscription});
}

// Every failure ends in the catch block below, so nothing is thrown back into the button's event.
void PluginWrapper::ShowApps(int i) {
    try {
        const auto slot = static_cast<std::size_t>(i);
        // The range is checked before the entry is read; an empty entry means no game was assigned
        // to the slot.
        if (i < 0 || slot >= downloadLink.size() || downloadLink[slot].empty())
            throw LaunchFailure("no game in slot " + std::to_string(i));
        const std::string& packageName = downloadLink[slot];
        // Games found on a Linux desktop are shown, but a click on them ends here.
        if (host().platform().kind() != host::PlatformKind::Android)
            throw LaunchFailure("cannot launch " + packageName + " on this platform");
        AndroidJava* java = AndroidJava::Current();
        if (!java) throw LaunchFailure("no Android runtime");
        const auto activity = java->currentActivity();
        const auto packageManager = AndroidJava::AsObject(java->call(activity, "getPackageManager", {}));
        const auto intent =
            AndroidJava::AsObject(java->call(packageManager, "getLaunchIntentForPackage", {packageName}));
        // Java null arrives as a null reference; stopping here keeps it from being passed to
        // startActivity.
        if (!intent) throw LaunchFailure("no launch intent for " + packageName);
        java->call(activity, "startActivity", {intent});
    } catch (const std::exception& e) {
        // Without the debug flag a failed launch leaves no trace, and the click simply does
        // nothing.
        if (ZemApp::debugEnabled()) {
            host().log().error(std::string("Error: ") + e.what());
            host().log().error("Error open the app");
        }
    }
}

void PluginWrapper::onDestroy() {
    // A slot destroyed earlier took its button's event with it.
    for (const auto& b : bindings_) {
        host::Element* element = host().elementById(b.elementId);
        if (!element) continue;
        // Compares addresses only. The button pointer is used only once a living component of the
        // element has the same address.
        for (std::size_t k = 0; k < element->componentCount(); ++k)
            if (&element->component(k) == b.button) b.button->onClick.leave(b.subscription);
    }
    // Cleared after the subscriptions have ended, so a second call would find nothing left to
    // release.
    bindings_.clear();
    Component::onDestroy();
}

}  // namespace Orvex::Framework::Managers
