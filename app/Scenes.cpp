/*
 * Ties each scene name to the function that builds it, and links the pre-game pages to the Ludo
 * and Snooker game state. Nothing is built at registration: when the engine runs a scene's
 * builder, the persistent objects are added first and the scene's own objects after them. The
 * builders work from a copy of the settings with the picture sources filled in.
 */
#include "app/Scenes.h"

#include "app/scenes/SceneBuilders.h"
#include "core/LoadSceneManager.h"
#include "core/NotificationListObjects.h"
#include "core/ShellCalls.h"
#include "match/messages/ScriptMessageManager.h"
#include "core/ShellObjects.h"
#include "core/caches/CacheObjects.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "match/challenge/InviteObjects.h"
#include "match/main/GameTraits.h"
#include "platform/engine/Scene.h"
#include "core/AvatarPicture.h"
#include "platform/gallery/FileChooser.h"
#include "platform/webview/Browser.h"

namespace app {
namespace {
// The persistent managers come with whichever scene opens first (a build setting), and every
// later scene finds them alive, so each builder asks for them and only the first creates them.
void AddPersistentObjects(const AppConfig& config) {
    // Only the shell objects are guarded here, by the scene manager's instance; the other four
    // calls run at each scene build.
    if (!LoadSceneManager::Instance) AddShellObjects(config.shell);
    AddPushObjects();
    AddScriptMessageObjects();
    AddCacheObjects();
    AddInviteObjects();
}
// The pre-game pages reach the games' own match state through these.
void InstallPreGameHooks() {
    match_main::Hooks().ludoMatchReset = [](std::int32_t players) {
        auto& ludo = LUDO::Ludo_GameManager::Instance();
        // The reset comes first, so that it cannot wipe the player count set after it.
        ludo.resetAllData();
        ludo.requiredPlayers = players;
    };
    match_main::Hooks().snookerOpening = [](const match_main::SnookerOpening& opening) {
        auto& snooker = SNOOKER::Snooker_GameManager::Instance();
        // Reset before the three values are stored, for the same reason as in the Ludo hook.
        snooker.resetAllData();
        snooker.idMy = opening.idMy;
        snooker.idOpponent = opening.idOpponent;
        snooker.roomOwner = opening.roomOwner;
    };
}
}  // namespace

void RegisterScenes(const AppConfig& given) {
    AppConfig config = given;
    // The defaults must be in place before the first add, because each registration takes its own
    // copy of the settings. The copies share one gallery and one camera source through their
    // pointers.
    if (!config.gallery) config.gallery = std::make_shared<gallery::FileChooser>(gallery::PictureFolders(), kMaxPictureFileBytes);
    if (!config.cameras) config.cameras = camera::SystemCameras();
    auto add = [&config](const char* name, void (*build)(const AppConfig&)) {
        // The settings are captured by value because the builder runs after RegisterScenes has
        // returned and its local copy is gone.
        engine::SceneManager::Register(name, [config, build](engine::Scene&) {
            AddPersistentObjects(config);
            build(config);
        });
    };
    // Scenes are opened by these exact texts. The defaults in AppConfig repeat some of them, such
    // as "2_Splash_Start" for the scene after the first splash, so rename both together.
    add("1_Splash_Logo", scenes::BuildSplashLogo);
    add("2_Splash_Start", scenes::BuildSplashStart);
    add("3_Login&Register", scenes::BuildIntro);
    add("4_Login", scenes::BuildLogin);
    add("5_Register", scenes::BuildRegister);
    add("6_Home", scenes::BuildHome);
    add("WHOT_Main", scenes::BuildWhotMain);
    add("LUDO_Main", scenes::BuildLudoMain);
    add("DICE_Main", scenes::BuildDiceMain);
    add("SNOOKER_Main", scenes::BuildSnookerMain);
    add("SOCCER_Main", scenes::BuildSoccerMain);
    add("WHOT_Game", scenes::BuildWhotGame);
    add("DICE_Game", scenes::BuildDiceGame);
    add("DICE_RollerDemo", scenes::BuildDiceRollerDemo);
    add("LUDO_Game", scenes::BuildLudoGame);
    add("SNOOKER_Tournament", scenes::BuildSnookerTournament);
    add("SOCCER_Tournament", scenes::BuildSoccerTournament);
    add("DICE_Tournament", scenes::BuildDiceTournament);
    add("LUDO_Tournament", scenes::BuildLudoTournament);
    add("UploadBotImage", scenes::BuildBotAdmin);
    add("SNOOKER_Game", scenes::BuildSnookerGame);
    add("SOCCER_Game", scenes::BuildSoccerGame);
    InstallPreGameHooks();
}

}  // namespace app
