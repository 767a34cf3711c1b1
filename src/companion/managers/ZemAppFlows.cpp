// The companion manager's flows: start-up, game sessions, save data, trophies and
// recommendations.

#include <stdexcept>
#include <utility>

#include "companion/managers/CompanionLog.hpp"
#include "companion/managers/PluginWrapper.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemComunications.hpp"
#include "companion/managers/ZemDebug.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/ui/ActiveSessionPanel.hpp"
#include "companion/ui/GameRecommendationsPanel.hpp"
#include "companion/ui/GameRecommendationsReceived.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "companion/ui/VersionUpdatePanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::Managers {

namespace {

// Must stay equal to the id that playerData() gives the player it makes, or that player would be
// treated as a real one by the flush and load paths.
constexpr const char* kDefaultPlayerId = "0";
constexpr float kFirstSplashLook = 0.25f;
constexpr float kVersionPanelDelay = 0.5f;

UI::ZemAppUI* ui() { return UI::ZemAppUI::Instance(); }

void console(const std::string& line) { ZemDebug::Log(line); }

void debugConsole(const std::string& line) {
    // The flag is tested only here, so callers build their text even when debugging is off.
    if (ZemApp::debugEnabled()) ZemDebug::Log(line);
}

// The recommendation views: GameRecommendationsReceived for the service's list, with the offline
// PluginWrapper on its element, and GameRecommendationsPanel. A companion without them answers as
// one that has nothing to recommend.
bool onlineAvailable(UI::GameRecommendationsReceived* online) {
    return online && online->AvailableRecommendationsOnline();
}
void activateOnline(UI::GameRecommendationsReceived* online) {
    if (online) online->ActiveObjects();
}
void uploadOnline(UI::GameRecommendationsReceived* online) {
    if (online) online->UploadRecommendations();
}
void fillOnline(UI::GameRecommendationsReceived* online, const ZemApp::RecommendationsOnlineData& data) {
    // Unlike the helpers above, a missing view is an error here: an answer has arrived and there
    // is nowhere to put it.
    if (!online) throw std::runtime_error("no recommendations view");
    online->GetRecommendations(data);
}
PluginWrapper* offlineBeside(UI::GameRecommendationsReceived* online) {
    return online ? online->element().get<PluginWrapper>() : nullptr;
}
void showPanel(UI::GameRecommendationsPanel* panel) {
    if (panel) panel->Show(0);
}
bool panelShowing(UI::GameRecommendationsPanel* panel) { return panel && panel->element().activeInHierarchy(); }

bool isDefaultPlayer(const std::string& id) { return id == kDefaultPlayerId; }

}  // namespace

// ---- hooks and start-up --------------------------------------------------------------------

void ZemApp::onEnable() {
    // Joined on enable and left in onDisable, so scene loads are followed only while the component
    // is enabled.
    join(host().sceneLoaded, [this](int scene, int mode) { OnLevelFinishedLoading(scene, mode); });
}

void ZemApp::onDisable() { leaveAll(); }

void ZemApp::OnLevelFinishedLoading(int /*scene*/, int /*mode*/) { element().setAsLastSibling(); }

void ZemApp::onStart() { startTask(StartUp()); }

// Start-up is a chain of callbacks: splash, connection check, version request, StartUpdated, then
// a panel or Initialize. Each link must call the next one, or no session begins and
// isInitialized() stays false.
host::Task ZemApp::StartUp() {
    if (UI::ZemAppUI* root = ui(); root && root->loginPanel && root->loginPanel->versionLabel)
        root->loginPanel->versionLabel->setText(VERSION_INFO);
    // The version label is set before this test, so it is filled in even when start-up has already
    // been completed.
    if (isInitialized()) co_return;
    co_await host::seconds(kFirstSplashLook);
    // A companion without a splash has nothing to wait for.
    co_await host::until([] {
        // The UI is looked up inside the condition rather than captured before the wait, so no
        // pointer from before the suspension is used.
        UI::ZemAppUI* root = ui();
        return !root || !root->splashScreen || root->splashScreen->donePlaying;
    });
    startTask(ZemComunications::CheckInternetConnection([this] { CheckVersionInternetConnectionOKDelegate(); },
                                                        [this] { CheckVersionInternetConnectionFailedDelegate(); }));
}

void ZemApp::CheckVersionInternetConnectionOKDelegate() {
    debugConsole("Internet available, checking version request");
    GameVersionUpdate(
        [this](std::optional<GameVersionUpdateData> loadedData) { DownloadVersionDelegate(std::move(loadedData)); });
}

void ZemApp::CheckVersionInternetConnectionFailedDelegate() {
    debugConsole("No Internet available, skipping check Version");
    StartUpdated();
}

// The list of versions decides, not the message: kNoNewVersion only adds a log line. No record or
// an empty list goes on to StartUpdated, so a failed version request does not block the game. One
// or more entries lead to the update panel, and StartUpdated is not called.
void ZemApp::DownloadVersionDelegate(std::optional<GameVersionUpdateData> loadedData) {
    if (loadedData && loadedData->m == Localization::ServiceMessageKeys::kNoNewVersion)
        CompanionLog::debug("version updated");
    if (!loadedData || loadedData->version.empty()) {
        CompanionLog::debug("Skipping check version, start login");
        StartUpdated();
        return;
    }
    CompanionLog::debug("new version found");
    UI::ZemAppUI* root = ui();
    UI::VersionUpdatePanel* panel = root ? root->versionUpdatePanel : nullptr;
    if (!panel) return;  // the start-up stops here all the same: the game must be updated
    panel->Show(kVersionPanelDelay);
    const VersionData& newest = loadedData->version.front();
    // OperativeSystem() answers "android" for every platform it does not name, so a Linux desktop
    // gets the googleplay link.
    const std::string os = OperativeSystem();
    if (os == "android")
        panel->getLink(newest.googleplay);
    else if (os == "ios")
        panel->getLink(newest.appstore);
    else if (os == "windows")
        panel->getLink(newest.windows_store);
}

void ZemApp::StartUpdated() {
    // A user stored on the device is offered the active session panel, and the chain pauses there.
    // Without that panel, control falls through to the connection check as if nobody were stored.
    if (!ZemAppPluginBridge::GetLoggedUserInfo().empty()) {
        if (UI::ZemAppUI* root = ui(); root && root->activeSessionPanel) {
            root->activeSessionPanel->Show(0);
            return;
        }
    }
    // Checked again although start-up did so before: the first result only chose whether to ask
    // for a version, while this one sets internetAvailable.
    startTask(ZemComunications::CheckInternetConnection([this] { InternetConnectionOKDelegate(); },
                                                        [this] { InternetConnectionFailedDelegate(); }));
}

void ZemApp::InternetConnectionOKDelegate() {
    console("Internet available, initialized in online mode");
    internetAvailable = true;
    if (UI::ZemAppUI* root = ui(); root && root->loginPanel)
        root->loginPanel->Show(0);
    else
        Initialize(true);  // no login panel to choose a player: online as whoever is current
}

void ZemApp::InternetConnectionFailedDelegate() {
    debugConsole("No Internet available, initialized in offline mode");
    internetAvailable = false;
    Initialize(false);
}

// The common end of the start-up paths. A real player's cached sessions are dealt with before the
// new session starts, and the claim precedes the flush so that claimed sessions can go out in the
// same flush. _isInitialized comes last because SetGameInfo and onApplicationPause use it to
// decide whether a session may be written to the device.
void ZemApp::Initialize(bool isInternetAvailable) {
    internetAvailable = isInternetAvailable;
    // A copy, since playerData() returns a reference into state that SetPlayerData can replace.
    const std::string id = playerData().id;
    if (!isDefaultPlayer(id)) {
        ZemSaveCache::ClaimDefaultUserSessions(id);
        ZemSaveCache::FlushCache();
    }
    StartGameSession(gameID);
    _isInitialized = true;
}

// ---- trophies ------------------------------------------------------------------------------

void ZemApp::TrophiesReceived(std::optional<TrophiesData> trophiesData) {
    UI::ZemAppUI* root = ui();
    UI::TrophiesPanel* panel = root ? root->trophiesPanel : nullptr;
    // Without an answer, with 0 trophies or without a panel, the start-up is finished right here,
    // keeping the connection state found earlier. With 3 trophies and a panel, Initialize is left
    // to the panel.
    if (!trophiesData) {
        Initialize(internetAvailable);
    } else {
        CompanionLog::debug("Trophies: " + std::to_string(trophiesData->trophies));
        if (trophiesData->trophies == 0 || !panel) {
            Initialize(internetAvailable);
        } else {
            // The panel ends the start-up when it is hidden.
            panel->readTrophies(*trophiesData);
            // Shown only after readTrophies, so the panel does not appear with old contents.
            panel->Show(0);
        }
    }
    // Placed after the branches so that every outcome clears the busy icon that getTrophies turned
    // on.
    SetAccessIcon(false);
    uploadOnline(root ? root->gameRecommendationsReceived : nullptr);
}

void ZemApp::ShowTrophies() {
    // Only shows the panel with what it already holds; no request is sent from here.
    if (UI::ZemAppUI* root = ui(); root && root->trophiesPanel) root->trophiesPanel->Show(0);
}

bool ZemApp::isShowingTrophies() {
    UI::ZemAppUI* root = ui();
    return root && root->trophiesPanel && root->trophiesPanel->element().activeInHierarchy();
}

// ---- game sessions -------------------------------------------------------------------------

void ZemApp::StartGameSession(int gameID) {
    GameSessionData session;
    session.game_id = gameID;
    // The player is fixed when the session starts; a later SetPlayerData does not change this
    // record, and LoadGameData prefers this id over the current one.
    session.player_id = playerData().id;
    session.date_start = DateTimeToPHPString(Now());
    // The end starts out equal to the start, so the record has a valid end date until SessionSoFar
    // replaces it.
    session.date_end = session.date_start;
    currentGameSesion = std::move(session);
    // Replaces the list with an empty one, so texts of the previous session do not leak into this
    // one.
    gameInfoStrings.emplace();
    debugConsole("Session started: " + currentGameSesion->date_start);
    debugConsole("Game ID: " + std::to_string(currentGameSesion->game_id));
    debugConsole("Player ID: " + playerData().id);
}

void ZemApp::SetGameInfo(const std::string& gameInfoString) {
    if (!gameInfoStrings) return;
    // The text is stored even before initialization is complete; only the copy on the device waits
    // for it.
    gameInfoStrings->push_back(gameInfoString);
    // The game hands its texts over at every level's save: the running session is kept on the
    // device then, so that a crash or a kill loses no more than the level being played.
    if (isInitialized() && currentGameSesion) ZemSaveCache::KeepRunningSession(SessionSoFar());
}

// Works on a copy, so keeping a running session leaves currentGameSesion untouched. The full list
// of texts goes in each time, which makes each snapshot complete in itself. Both callers make sure
// a session exists; the empty fallback covers any other use.
ZemApp::GameSessionData ZemApp::SessionSoFar() {
    GameSessionData session = currentGameSesion.value_or(GameSessionData{});
    session.game_info = gameInfoStrings ? *gameInfoStrings : std::vector<std::string>{};
    host::Host* h = host::Host::current();
    session.user_agent = h ? h->platform().osDescription() : std::string();
    const std::optional<GameData>& save = ZemSaveCache::gameSaveData();
    session.game_data = save ? save->game_data : std::string();
    session.date_end = DateTimeToPHPString(Now());
    return session;
}

// The ended session stays in currentGameSesion, where onApplicationPause saves it and later takes
// its game_id. A second call moves date_end on to the new time.
void ZemApp::EndGameSession() {
    if (!currentGameSesion) return;
    currentGameSesion = SessionSoFar();
    console("Session ended: " + currentGameSesion->date_end);
}

void ZemApp::onApplicationPause(bool pauseStatus) {
    if (!isInitialized()) return;
    debugConsole(std::string("<color=cyan>Application pause ") + (pauseStatus ? "True" : "False") + "</color>");
    // A pause closes the session and a resume opens another, so time in the background is not
    // counted: started 10:00, paused 10:20 and resumed 10:45 gives one session of 20 minutes and a
    // new one from 10:45.
    if (pauseStatus) {
        EndGameSession();
        if (currentGameSesion) ZemSaveCache::SaveGameSession(*currentGameSesion);
        return;
    }
    if (!isDefaultPlayer(playerData().id)) ZemSaveCache::FlushCache();
    // Carries on with the game of the ended session, which may differ from the component's own
    // gameID.
    StartGameSession(currentGameSesion ? currentGameSesion->game_id : gameID);
}

// ---- save data -----------------------------------------------------------------------------

void ZemApp::SaveGameData(const std::string& serializedGameData) {
    // The time stamped here is what LoadGameData later compares with the server's date.
    ZemSaveCache::SaveGameData(GameData(serializedGameData, DateTimeToPHPString(Now())));
}

// Chooses between the device's save and the server's. The default player, a missing connection and
// a missing manager are answered at once from the device; otherwise the answer comes later, from
// the request's callback. Each path ends in finish, which calls the delegate and then turns off
// the busy icon set here.
void ZemApp::LoadGameData(SimpleDelegate<std::string> appGameLoadDelegate) {
    SetAccessIcon(true);
    const auto finish = [](const SimpleDelegate<std::string>& callback, std::string result) {
        callback(result);
        SetAccessIcon(false);
    };
    // Reads the save when called, not when defined, so a failed request returns what the device
    // holds at that moment.
    const auto localSave = [] {
        const std::optional<GameData>& save = ZemSaveCache::gameSaveData();
        return save ? save->game_data : std::string();
    };

    // Before the first session the player and game are the current ones.
    const std::string playerId = currentGameSesion ? currentGameSesion->player_id : playerData().id;
    ZemApp* manager = Instance();
    const int gameId = currentGameSesion ? currentGameSesion->game_id : (manager ? manager->gameID : 0);

    if (isDefaultPlayer(playerId)) {
        debugConsole("Player is default");
        finish(appGameLoadDelegate, localSave());
        return;
    }
    console("Player is not default");
    if (!internetAvailable || !manager) {
        console("Internet not available");
        if (const auto& save = ZemSaveCache::gameSaveData())
            debugConsole("Cached game data found with date " + save->date_end);
        finish(appGameLoadDelegate, localSave());
        return;
    }
    console("Internet available");
    // The delegate is moved into the callback, so appGameLoadDelegate must not be used after this
    // call.
    manager->SendLoadGameRequest(
        playerId, gameId,
        [callback = std::move(appGameLoadDelegate), finish, localSave](std::optional<GameData> server) {
            if (!server) {
                finish(callback, localSave());
                return;
            }
            const std::optional<GameData> local = ZemSaveCache::gameSaveData();
            // With no save on the device there is no date to compare, so the server's progress is
            // used.
            if (!local) {
                finish(callback, server->game_data);
                return;
            }
            // An unreadable date becomes EarliestDate(), so it loses to any later readable one.
            const DateTime serverDate = PHPStringToDateTime(server->date_end);
            const DateTime localDate = PHPStringToDateTime(local->date_end);
            debugConsole("Server data date: " + DateTimeToPHPString(serverDate));
            debugConsole("Cached session date: " + DateTimeToPHPString(localDate));
            // Strictly newer: a local save of 10:00:05 beats a server save of 10:00:00, but equal
            // dates go to the server.
            if (localDate > serverDate) {
                debugConsole("Cached version is newer");
                finish(callback, local->game_data);
                return;
            }
            debugConsole("Server version is newer");
            // Passed straight to the cache with the server's own date. ZemApp::SaveGameData would
            // stamp the current time and make this copy look newer than its source.
            ZemSaveCache::SaveGameData(*server);
            finish(callback, server->game_data);
        });
}

// ---- recommendations -----------------------------------------------------------------------

bool ZemApp::RecommendationsAvailable() {
    UI::ZemAppUI* root = ui();
    UI::GameRecommendationsReceived* online = root ? root->gameRecommendationsReceived : nullptr;
    // Asking has effects. Online results win and are activated; otherwise the device is searched
    // or its earlier finds are laid out again; if that gives nothing, a request is sent. Calls
    // that get that far each send one, so this should not be polled every frame.
    if (onlineAvailable(online)) {
        activateOnline(online);
        return true;
    }
    ZemApp* manager = Instance();
    if (!manager) return false;
    manager->GetRecommendationsOffline();
    if (PluginWrapper* offline = offlineBeside(online); offline && offline->AvailableRecommendationsOffline())
        return true;
    manager->GetGameRecommendationsOnline();  // for a later read
    return false;
}

void ZemApp::GetRecommendationsOffline() {
    UI::ZemAppUI* root = ui();
    PluginWrapper* offline = offlineBeside(root ? root->gameRecommendationsReceived : nullptr);
    if (!offline) return;
    // The device is searched on the first call only; later calls lay out again what was collected.
    if (offline->DataCollected())
        offline->LoadRecommendationsOffline();
    else
        offline->GetRecommendationsOffline();
}

void ZemApp::RecommendationsOnlineReceived(std::optional<RecommendationsOnlineData> recommendationsData) {
    // Thrown rather than returned, so that an empty answer reaches the request's error log just as
    // a missing view does.
    if (!recommendationsData) throw std::runtime_error("no recommendations in the answer");
    UI::ZemAppUI* root = ui();
    fillOnline(root ? root->gameRecommendationsReceived : nullptr, *recommendationsData);
}

void ZemApp::ShowRecommendations() {
    // The first tap may show nothing: a request sent by this check can only help a later call.
    if (!RecommendationsAvailable()) return;
    if (UI::ZemAppUI* root = ui()) showPanel(root->gameRecommendationsPanel);
}

bool ZemApp::ishowingRecommendations() {
    UI::ZemAppUI* root = ui();
    return root && panelShowing(root->gameRecommendationsPanel);
}

}  // namespace Orvex::Framework::Managers
