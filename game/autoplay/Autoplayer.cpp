/*
 * Plays the game unattended through its own windows and writes a report line per level. On each
 * update the game's visible window is reduced to one screen, and that screen's handler decides
 * whether to wait or to press a button through the UI driver. A level runs from the press on the
 * main screen, through the race and its result, back to the main screen, where it is reported. The
 * result arrives by a session event rather than by polling, so handlers work from stored state.
 * Starting requires a world and an output stream; finishing freezes the totals and asks the world
 * to quit.
 */
#include "game/autoplay/Autoplayer.h"

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/G.h"
#include "game/core/Level.h"
#include "game/core/PlayerProgress.h"
#include "game/core/Session.h"
#include "game/persist/Save.h"
#include "game/race/Character.h"
#include "game/race/RaceAutopilot.h"
#include "game/ui/UI.h"
#include "game/ui/windows/DeveloperAdsWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/SwitchWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"

namespace game {
namespace {

// A player looks at a new screen a moment before pressing anything on it.
constexpr double kLookSeconds = 0.3;
// How long the rewarded button may take to come back before the player presses skip instead.
constexpr double kRewardPatienceSeconds = 4.0;
// Longer than any screen or race of the game lasts: the game is stuck.
constexpr double kStuckSeconds = 300.0;
// Chance of going for the multiplied reward on a won level, drawn once per visit to the win
// screen.
constexpr float kTakeMultiplierShare = 0.5F;
constexpr float kSkipLostLevelShare = 0.3F;
// With 2, the second loss in a row goes for the level skip without a draw.
constexpr uint32_t kLossesBeforeSkipping = 2;
// Mixed into the world's seed, so this generator starts from a different value than the seed
// itself while still repeating from run to run.
constexpr uint32_t kSeedSalt = 0xA070'91A7U;

// Fixed(12.34, 1) gives "12.3". A text longer than 31 characters is cut, not overrun.
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The driver's path of target: the window's name, then the names down to target.
std::string PathOf(const Window& window, const engine::GameObject& target) {
    // Collected from target upwards and read backwards below: a button C inside B in window W
    // gives "W/B/C". If target is the window's own object the chain stays empty and the path is
    // just the window's name.
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* o = &target; o != nullptr && o != &window.gameObject();
         o = o->parent()) {
        chain.push_back(o);
    }
    std::string path = window.gameObject().name();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += "/" + (*it)->name();
    }
    return path;
}

int64_t Coins() {
    return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
}

}  // namespace

// The object is kept across scene loads because the run spans many of them. Only the address of
// out is stored, so the stream must outlive the component.
Autoplayer& Autoplayer::Start(engine::World& world, AutoplayOptions options, std::ostream& out) {
    engine::GameObject& object = world.CreateGameObject("Autoplayer");
    world.DontDestroyOnLoad(object);
    Autoplayer& player = object.AddComponent<Autoplayer>();
    player.Configure(options, out);
    return player;
}

void Autoplayer::Configure(AutoplayOptions options, std::ostream& out) {
    _options = options;
    _out = &out;
    _random.InitState(world().seed() ^ kSeedSalt);
    _wallStart = std::chrono::steady_clock::now();
}

// The game clock, used for race times and switch presses. Waits on screens use unscaledTime
// instead, so a changed time scale does not stretch them.
double Autoplayer::Now() const {
    return time().time;
}

double Autoplayer::WallNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
}

void Autoplayer::OnUpdate() {
    if (_done || _out == nullptr || !GameReady()) {
        return;
    }
    const Screen screen = CurrentScreen();
    const double now = time().unscaledTime;
    // A change of screen restarts the waiting time and forgets what was pressed or decided.
    // Returning from an advertisement counts as a change too, so the result screen is then looked
    // at afresh.
    if (screen != _screen) {
        _screen = screen;
        _screenSince = now;
        _acted = false;
        _takeReward.reset();
    }
    if (now - _screenSince > kStuckSeconds) {
        Error("nothing happened for " + Fixed(kStuckSeconds, 0) + " s on the screens " +
              UI::Controller().ReportWindowStack());
        Finish();
        return;
    }
    Act(screen);
}

const G* Autoplayer::Root() {
    if (!_root) {
        _root = world().FindObjectOfType<G>(true);
    }
    return _root.get();
}

// Latches once the root, its session and the window controller all exist; until then each update
// checks again. A start-up error ends the run at once.
bool Autoplayer::GameReady() {
    if (_ready) {
        return true;
    }
    const G* root = Root();
    if (root != nullptr && !root->StartUpError().empty()) {
        Error("the game did not start: " + root->StartUpError());
        Finish();
        return false;
    }
    if (root == nullptr || !root->StartUpDone() || root->Session() == nullptr ||
        !UI::HasController()) {
        return false;
    }
    // Reached once, because _ready is set right after, so a level's end is heard through a single
    // subscription.
    _endToken = root->Session()->OnLevelEnded.Subscribe(
        *this, [this](EnumLevelResult result) { OnLevelEnded(result); });
    _ready = true;
    return true;
}

// The order of the tests is the priority when several windows are visible: an advertisement hides
// the result screen beneath it, and a result hides the race.
Autoplayer::Screen Autoplayer::CurrentScreen() const {
    const WindowsController& ui = UI::Controller();
    if (ui.IsWindowVisible<DeveloperAdsWindow>()) {
        return Screen::Advertisement;
    }
    if (ui.IsWindowVisible<WinWindow>()) {
        return Screen::Win;
    }
    if (ui.IsWindowVisible<LoseWindow>()) {
        return Screen::Lose;
    }
    if (ui.IsWindowVisible<SwitchWindow>()) {
        return Screen::Race;
    }
    if (ui.IsWindowVisible<MainWindow>()) {
        return Screen::Main;
    }
    return Screen::None;
}

void Autoplayer::Act(Screen screen) {
    switch (screen) {
        case Screen::Main:
            OnMain();
            return;
        case Screen::Race:
            OnRace();
            return;
        case Screen::Win:
            OnWin();
            return;
        case Screen::Lose:
            OnLose();
            return;
        // Nothing is pressed here, but the stuck timer keeps running, so an advertisement that
        // never closes still ends the run.
        case Screen::Advertisement:
        case Screen::None:
            return;
    }
}

// Closes the books on the previous level first, then starts the next one after the look delay. The
// report may end the run, hence the second check of _done.
void Autoplayer::OnMain() {
    if (_playing && _result) {
        ReportLevel();  // the result screen was answered: the next level is up
        if (_done) {
            return;
        }
    }
    if (_acted || time().unscaledTime - _screenSince < kLookSeconds) {
        return;
    }
    auto* main = UI::Controller().GetWindow<MainWindow>();
    auto* play = main != nullptr ? main->transform().Find("PlayButton") : nullptr;
    if (play == nullptr) {
        Error("the main screen has no play button");
        Finish();
        return;
    }
    // Id, wallet and wall clock are noted before the press, so the report covers everything from
    // play until the return to this screen.
    _levelId = Save::Progress().LevelId();
    _coinsAtPlay = Coins();
    _wallAtPlay = WallNow();
    _result.reset();
    _answer.clear();
    // The next race may have another player object, so the advisor is looked up again.
    _advisor.reset();
    _wanted.reset();
    _acted = Click(*main, play->gameObject());
    // A failed click leaves both flags alone, and the press is tried again on the next update.
    if (_acted) {
        _playing = true;
        _raceStart = Now();
    }
}

// Ignores results of levels this player did not start and any second result of the same level.
void Autoplayer::OnLevelEnded(EnumLevelResult result) {
    if (!_playing || _result) {
        return;
    }
    _result = result;
    _raceTime = Now() - _raceStart;
    // Both racers stop at the finish: the other one's share of the course is what it made.
    const G* root = Root();
    const game::Level* level = root != nullptr ? root->Level() : nullptr;
    _otherProgress = level == nullptr                 ? 0.0F
                     : result == EnumLevelResult::WIN ? level->BotProgress()
                                                      : level->PlayerProgress();
}

void Autoplayer::OnRace() {
    if (_result) {
        return;
    }
    // Set up on the first race update that finds a player character; before that the method just
    // returns and tries again.
    if (!_advisor) {
        const G* root = Root();
        game::Level* level = root != nullptr ? root->Level() : nullptr;
        Character* player = level != nullptr ? level->Player.get() : nullptr;
        if (player == nullptr) {
            return;
        }
        RaceAutopilot* advisor = player->gameObject().GetComponent<RaceAutopilot>();
        if (advisor == nullptr) {
            advisor = &player->gameObject().AddComponent<RaceAutopilot>();
        }
        // The autopilot must only advise: the switches have to go through the buttons.
        advisor->SetDriving(false);
        _advisor = advisor;
    }
    const std::optional<CharacterAction> want = _advisor->Choose();
    const double now = Now();
    if (!want) {
        // A wish that goes away cancels its pending late press.
        _wanted.reset();
        return;
    }
    if (now < _pauseUntil) {
        return;
    }
    // The skill draw happens once per new wish, not per frame; otherwise a long wait would almost
    // surely turn into a mistake. With skill 0.9 about one wish in ten goes wrong, half of those
    // late and half on the wrong button.
    if (_wanted != want) {
        _wanted = want;
        _pressAt = now;
        if (_random.Value() >= _options.skill) {
            if (_random.Value() < 0.5F) {
                _pressAt = now + _random.Range(0.4F, 1.2F);  // late
            } else {
                // The wrong button, and a moment to notice it.
                const int wrong = (static_cast<int>(*want) + _random.Range(1, 3)) % 3;
                // An offset of 1 or 2 modulo 3 lands on one of the other two actions: action 2
                // with offset 2 gives 4 % 3 = 1.
                PressSwitch(static_cast<CharacterAction>(wrong));
                _pauseUntil = now + _random.Range(0.3F, 0.9F);
                // Forgotten so that after the pause the same wish counts as new and is drawn
                // again.
                _wanted.reset();
                return;
            }
        }
    }
    // A wish met on time has _pressAt equal to now and is pressed in the same update.
    if (now >= _pressAt) {
        PressSwitch(*want);
        _wanted.reset();
    }
}

// The action's numeric value is the button's index. A missing button is counted as an error but
// does not end the run.
void Autoplayer::PressSwitch(CharacterAction action) {
    auto* window = UI::Controller().GetWindow<SwitchWindow>();
    engine::Button* button =
        window != nullptr ? window->ButtonAt(static_cast<size_t>(action)) : nullptr;
    if (button == nullptr) {
        Error("the switch screen has no button for " + std::string(CharacterActionName(action)));
        return;
    }
    Click(*window, button->gameObject());
}

// Driver failures become a counted error and false, so callers can leave _acted unset and retry.
bool Autoplayer::Click(const Window& window, const engine::GameObject& target) {
    try {
        engine::UiDriver driver(world());
        driver.Click(PathOf(window, target));
        return true;
    } catch (const engine::UiDriverError& e) {
        Error(e.what());
        return false;
    }
}

// Accepts a null button, which simply counts as not ready.
bool Autoplayer::RewardReady(const Window& window, const engine::Component* rewardButton) const {
    const auto* button = rewardButton != nullptr
                             ? rewardButton->gameObject().GetComponent<engine::Button>()
                             : nullptr;
    return button != nullptr && window.IsVisible() && button->IsInteractable();
}

void Autoplayer::OnWin() {
    if (_acted || time().unscaledTime - _screenSince < kLookSeconds) {
        return;
    }
    // The item reward has no screen of its own in CurrentScreen, so it is handled here and goes
    // before the win window's buttons.
    if (auto* item = UI::Controller().GetWindow<ItemRewardWindow>();
        item != nullptr && item->IsVisible()) {
        AnswerItemReward(*item);
        return;
    }
    auto* win = UI::Controller().GetWindow<WinWindow>();
    TimerRewardButtonsSection* section = win->RewardButtons();
    if (section == nullptr || !section->gameObject().activeInHierarchy()) {
        return;  // the level reward is still filling
    }
    if (!_takeReward) {
        // Kept for the whole visit: drawing again each frame would soon turn a decision to wait
        // into a skip.
        _takeReward = _random.Value() < kTakeMultiplierShare;
    }
    const engine::Component* reward = section->RewardButton();
    // A wanted reward whose button is not ready is waited for until 4 seconds after the screen
    // appeared, then skipped; an unwanted one is skipped without waiting.
    const bool patient = time().unscaledTime - _screenSince < kRewardPatienceSeconds;
    if (*_takeReward && RewardReady(*win, reward)) {
        _answer = "multiplied";
        ++_summary.multiplied;
        _acted = Click(*win, reward->gameObject());
    } else if (!*_takeReward || !patient) {
        _answer = "";
        _acted = Click(*win, section->skipButton()->button()->gameObject());
    }
}

void Autoplayer::AnswerItemReward(const ItemRewardWindow& item) {
    // A filled level reward is always worth its advertisement; it is refused only when none
    // comes.
    const RewardButtonsSection* section = item.RewardButtonsSection();
    if (section == nullptr) {
        return;
    }
    const engine::Component* reward = section->RewardButton();
    if (RewardReady(item, reward)) {
        // _acted stays unset on purpose of the flow: the win window still has to be answered once
        // this one closes.
        Click(item, reward->gameObject());
    } else if (time().unscaledTime - _screenSince >= kRewardPatienceSeconds) {
        Click(item, section->skipButton()->button()->gameObject());
    }
}

void Autoplayer::OnLose() {
    if (_acted || time().unscaledTime - _screenSince < kLookSeconds) {
        return;
    }
    auto* lose = UI::Controller().GetWindow<LoseWindow>();
    RewardButtonsSection* section = lose->RewardButtons();
    if (section == nullptr) {
        return;
    }
    if (!_takeReward) {
        // _lostInARow does not include the present loss yet, since ReportLevel counts it later;
        // hence the + 1. After one earlier loss, 1 + 1 >= 2 decides without a draw.
        _takeReward =
            _lostInARow + 1 >= kLossesBeforeSkipping || _random.Value() < kSkipLostLevelShare;
    }
    const engine::Component* reward = section->RewardButton();
    const bool patient = time().unscaledTime - _screenSince < kRewardPatienceSeconds;
    if (*_takeReward && RewardReady(*lose, reward)) {
        _answer = "skipped";
        _acted = Click(*lose, reward->gameObject());
    } else if (!*_takeReward || !patient) {
        // Declining the reward here means playing the level again, and ReportLevel counts it as a
        // restart.
        _answer = "restarted";
        _acted = Click(*lose, section->skipButton()->button()->gameObject());
    }
}

// Needs _result to be set. Runs back on the main screen, so the coin difference includes what the
// result screen paid.
void Autoplayer::ReportLevel() {
    const int64_t coins = Coins() - _coinsAtPlay;
    const bool won = *_result == EnumLevelResult::WIN;
    ++_summary.levels;
    _summary.coins += coins;
    _summary.simulatedSeconds += _raceTime;
    if (won) {
        ++_summary.wins;
        _lostInARow = 0;
    } else {
        ++_summary.losses;
        ++_lostInARow;
        if (_answer == "skipped") {
            ++_summary.skips;
            // A skipped level ends the losing streak just as a win does.
            _lostInARow = 0;
        } else {
            ++_summary.restarts;
        }
    }
    *_out << "level " << _summary.levels << " id " << _levelId << ": " << (won ? "WIN" : "LOSE")
          << (_answer.empty() ? "" : " (" + _answer + ")") << ", race " << Fixed(_raceTime, 2)
          << " s simulated, " << Fixed(WallNow() - _wallAtPlay, 3) << " s wall, "
          << (won ? "bot" : "player") << " at " << Fixed(100.0 * _otherProgress, 0) << "%, coins +"
          << coins << std::endl;
    // Clearing both keeps the main screen's next update from reporting the same level again.
    _playing = false;
    _result.reset();
    if (_summary.levels >= _options.levels) {
        Finish();
    }
}

// Usable during the run as well: the clocks are read live until Finish has frozen them.
std::string Autoplayer::SummaryLine() const {
    return "autoplay: " + std::to_string(_summary.levels) + " levels, " +
           std::to_string(_summary.wins) + " won, " + std::to_string(_summary.losses) + " lost (" +
           std::to_string(_summary.restarts) + " restarted, " + std::to_string(_summary.skips) +
           " skipped), " + std::to_string(_summary.multiplied) + " multiplied, coins +" +
           std::to_string(_summary.coins) + ", " + Fixed(_summary.simulatedSeconds, 1) +
           " s simulated racing, " +
           Fixed(_done ? _summary.totalSimulatedSeconds : time().time, 1) +
           " s simulated in all, " + Fixed(_done ? _summary.wallSeconds : WallNow(), 2) +
           " s wall, " + std::to_string(_summary.errors) + " errors";
}

void Autoplayer::Finish() {
    if (_done) {
        return;
    }
    // Stops further updates and switches SummaryLine to the stored times, which are therefore
    // filled in before it is printed.
    _done = true;
    _summary.wallSeconds = WallNow();
    _summary.totalSimulatedSeconds = time().time;
    *_out << SummaryLine() << std::endl;
    // As a player leaves: the game hears it is quitting and saves.
    world().RequestQuit();
}

// Only counts and prints; a caller that cannot go on calls Finish afterwards, so the summary
// already includes the error.
void Autoplayer::Error(const std::string& what) {
    ++_summary.errors;
    *_out << "error: " << what << std::endl;
}

}  // namespace game
