#include "game/level/LevelInit.h"

#include "game/base/GamePause.h"
#include "game/level/LevelFlow.h"

#include "game/camera/CameraFollow.h"
#include "game/base/AudioPlayer.h"
#include "game/ui/UIManager.h"
#include "game/input/InputManager.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"

namespace game {

FB_REGISTER_COMPONENT(LevelInit)

namespace {
constexpr float kMusicDelay = 1.0f;
}  // namespace

void LevelInit::describe(engine::TypeBuilder<LevelInit>& t) {
    t.field("LevelMusic", &LevelInit::LevelMusic).names("sound")
        .field("showMenuAtStart1", &LevelInit::showMenuAtStart1)
        .field("playMusic", &LevelInit::playMusic)
        .field("createInputManager", &LevelInit::createInputManager)
        .field("createUI", &LevelInit::createUI)
        .field("createAudioPlayer", &LevelInit::createAudioPlayer)
        .field("createGameCamera", &LevelInit::createGameCamera)
        .op("PlayMusic", &LevelInit::PlayMusic)
        .op("ShowMenuAtStart", &LevelInit::ShowMenuAtStart)
        .op("On", &LevelInit::On)
        .op("Off", &LevelInit::Off)
        .op("changer", &LevelInit::changer)
        .invokes("PlayMusic");
}

engine::GameObject* LevelInit::createFromTemplate(const char* name) {
    // A missing template is logged by the resource store; the scene then runs without it.
    engine::PrefabRef prefab = engine::Resources::Load<engine::Prefab>(name);
    if (!prefab) return nullptr;
    return Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
}

void LevelInit::Awake() {
    // A scene starts unpaused; only a pause panel of this scene can pause it again.
    GamePause::paused = false;
    // Which level of the list this scene plays (a scene opened on its own finds its own).
    LevelFlow::OnSceneStart(world());
    settings = GameSettings::Load();
    if (settings) {
        time().timeScale = settings->timeScale;
        time().targetFrameRate = settings->framerate;
    }
    // Each manager is made only when no active one exists anywhere in the loaded scene.
    if (!FindObjectOfType<AudioPlayer>() && createAudioPlayer) audioplayer = createFromTemplate(kAudioPlayerTemplate);
    if (!FindObjectOfType<InputManager>() && createInputManager) createFromTemplate(kInputManagerTemplate);
    if (!FindObjectOfType<UIManager>() && createUI) createFromTemplate(kUITemplate);
    if (!FindObjectOfType<CameraFollow>() && createGameCamera) createFromTemplate(kGameCameraTemplate);
    if (playMusic && createAudioPlayer) Invoke("PlayMusic", kMusicDelay);
    if (!showMenuAtStart1.empty()) ShowMenuAtStart();
}

void LevelInit::PlayMusic() {
    if (engine::GameObject* go = audioplayer.get())
        if (auto* player = go->GetComponent<AudioPlayer>()) player->playMusic(LevelMusic);
}

void LevelInit::ShowMenuAtStart() {
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(showMenuAtStart1);
}

}  // namespace game
