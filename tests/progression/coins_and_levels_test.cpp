// The wallet and the level system: counts, texts, saved keys, restarts and level maths.
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::CoinSystem;
using Quorvik::LevelUpSystem;
using Quorvik::SavedData;

class CoinsTest : public Test {};

TEST_F(CoinsTest, AddingAndSpendingChangeTheCountAtOnceAndSaveIt) {
  // branch is the expected total of earnings alone: adding 50 and then -30 leaves a count of 20
  // but a branch total of 50. A count may go below zero, as the last case shows.
  struct Case {
    std::vector<int> adds;
    int count;
    float branch;
  };
  const Case cases[] = {{{0}, 0, 0}, {{50}, 50, 50}, {{50, -30}, 20, 50}, {{10, 20, 30}, 60, 60}, {{-30}, -30, 0}};
  for (const Case& c : cases) {
    // The saved key and the static total outlive the wallet object, so both are cleared before
    // each case.
    SavedData::DeleteKey("coins");
    CoinSystem::totalEarnedCoinsInBranch = 0;
    Manager({});
    CoinSystem* w = Coins();
    Step();
    for (int v : c.adds) w->AddCoins(v, {1, -2, 0});
    EXPECT_EQ(w->Coins(), c.count);
    EXPECT_FLOAT_EQ(CoinSystem::totalEarnedCoinsInBranch, c.branch);
    // Saved at once, before any coin has arrived.
    EXPECT_EQ(SavedData::GetInt("coins", 0), c.count);
    // Gives the shown number time to catch up with the count, which was already final above.
    Seconds(2.5f);
    EXPECT_EQ(w->currentCoinsText->text, std::to_string(c.count));
    EXPECT_EQ(SavedData::GetInt("coins", 0), c.count);
    // The next case builds its own manager and wallet, so both objects and the manager's statics
    // must be gone first.
    kiln::DestroyImmediate(w->gameObject());
    kiln::DestroyImmediate(Vellum::GameManager::instance()->gameObject());
    Vellum::GameManager::ResetStatics();
  }
}

TEST_F(CoinsTest, PayingNeedsTheWholePrice) {
  Manager({});
  CoinSystem* w = Coins();
  Step();
  w->AddCoins(40, {});
  EXPECT_FALSE(w->TryPayingCoins(41));
  EXPECT_EQ(w->Coins(), 40);
  EXPECT_TRUE(w->TryPayingCoins(40));
  EXPECT_EQ(w->Coins(), 0);
  // The default of -1 tells a saved 0 from a missing key.
  EXPECT_EQ(SavedData::GetInt("coins", -1), 0);
  EXPECT_EQ(w->currentCoinsText->text, "0");
}

TEST_F(CoinsTest, ARedAmountShowsLikeAGreenOne) {
  for (int v : {30, -30}) {
    Manager({});
    CoinSystem* w = Coins();
    Step();
    w->AddCoins(v, {});
    // Keeps the colour of the most opaque frame out of 90, since the amount fades and its final
    // colour would say nothing about how visible it was.
    kiln::Color most{0, 0, 0, 0};
    for (int i = 0; i < 90; ++i) {
      Step();
      if (w->addedCoinsText->color.a > most.a) most = w->addedCoinsText->color;
    }
    EXPECT_EQ(w->addedCoinsText->text, std::to_string(v));
    EXPECT_GE(most.a, 0.9f) << v;
    EXPECT_FLOAT_EQ(v < 0 ? most.r : most.g, 0.65f) << "red for a payment, green for a gain";
    EXPECT_FLOAT_EQ(w->addedCoinsText->color.a, 0) << "ends invisible";
    kiln::DestroyImmediate(w->gameObject());
    kiln::DestroyImmediate(Vellum::GameManager::instance()->gameObject());
    Vellum::GameManager::ResetStatics();
  }
}

TEST_F(CoinsTest, CoinsSurviveARestartAndAKillInTheMiddleOfAPulse) {
  Manager({});
  CoinSystem* w = Coins();
  Step();
  w->AddCoins(70, {});
  Seconds(2);
  kiln::Time::SetTimeScale(0);  // the next pulse never ends
  w->AddCoins(25, {});
  Step(30);
  // The kill: the store as written to disk so far is all the next run sees.
  SavedData::Save();
  // The write has to finish before the in-memory state is dropped, because Init below reads the
  // store back for the second run.
  Quorvik::SavedDataFiles::WaitForPendingSaves(10);
  kiln::PlayerLoop::ResetAll();
  Vellum::GameManager::ResetStatics();
  SavedData::ResetForTests();
  SavedData::Init();
  // The scale was set to 0 above; left there, time would stand still for the second run too.
  kiln::Time::SetTimeScale(1);
  MainCamera();
  Manager({});
  CoinSystem* again = Coins();
  Step();
  // 70 + 25: the second amount counts although its pulse never finished.
  EXPECT_EQ(again->Coins(), 95);
  EXPECT_EQ(again->currentCoinsText->text, "95");
}

TEST_F(CoinsTest, WithCoinsOffTheCountChangesInMemoryOnly) {
  Settings s;
  s.coins = false;
  // The wallet is created before the manager here, so that it already exists when the settings
  // switch it off. AddCoins still works on the inactive object.
  CoinSystem* w = Coins();
  Manager(s);
  EXPECT_FALSE(w->gameObject()->activeSelf());
  w->AddCoins(30, {});
  EXPECT_EQ(w->Coins(), 30);
  EXPECT_FALSE(SavedData::HasKey("coins"));
}

class LevelsTest : public Test {};

TEST_F(LevelsTest, LevelMaths) {
  struct Case {
    const char* type;
    int score;
    float expo;
    int linear;
    int level, exp;           // before
    int nextScore;            // after SetSettingsValues
    int levelAfter, expAfter, scoreAfter;  // after CalculateLevel
  };
  const char* L = LevelUpSystem::TYPE_LEVEL_LINEAR;
  const char* E = LevelUpSystem::TYPE_LEVEL_EXPONENTIAL;
  // Linear, first row: level 0 costs 100 and level 1 costs 150, so 260 experience gives level 2
  // with 10 left and a next score of 200. Exponential, third row: the score is cut to a whole
  // number at each level and multiplied again, so 15 becomes 16 and then 17, not the 18 of 15 *
  // 1.21. Experience equal to the score is enough to level up. An unknown type keeps level and
  // experience as they are.
  const Case cases[] = {
      {L, 100, 0, 50, 0, 260, 100, 2, 10, 200},
      {E, 100, 1.5f, 0, 2, 0, 225, 2, 0, 225},
      {E, 15, 1.1f, 0, 1, 16, 16, 2, 0, 17},
      {L, 100, 0, 50, 0, 100, 100, 1, 0, 150},
      {"other", 100, 0, 50, 3, 500, 100, 3, 500, 100},
      // Bad settings: the score is held at 1 and the loops end.
      {L, 0, 0, 0, 0, 3, 1, 3, 0, 1},
      {E, 10, 0.05f, 0, 0, 25, 10, 16, 0, 1},
      {L, 100, 0, -200, 0, 150, 100, 51, 0, 1},
  };
  // In the last three rows the score falls to the floor of 1, so each further point buys a level:
  // 25 experience pays 10 for the first level and 15 more for the rest, giving 16.
  for (const Case& c : cases) {
    // The saved values go in before the level object is made and stepped, because it picks them up
    // from there.
    SavedData::SetInt("level", c.level);
    SavedData::SetInt("experience", c.exp);
    LevelUpSystem* l = Level();
    Step();
    l->SetSettingsValues(c.score, c.type, c.expo, c.linear);
    EXPECT_EQ(l->levelUpScore, c.nextScore) << c.type << " " << c.score;
    // This only compares experience with the score; the level itself changes in CalculateLevel,
    // which also turns the red dot off, even for the unknown type with 500 of 100.
    EXPECT_EQ(l->IsLevelIncreased(), c.exp >= c.nextScore);
    EXPECT_EQ(l->redDot->activeSelf(), c.exp >= c.nextScore);
    l->CalculateLevel();
    EXPECT_EQ(l->currentLevel, c.levelAfter) << c.type << " " << c.score;
    EXPECT_EQ(l->experience, c.expAfter);
    EXPECT_EQ(l->levelUpScore, c.scoreAfter);
    EXPECT_EQ(SavedData::GetInt("level"), c.levelAfter);
    EXPECT_EQ(SavedData::GetInt("experience"), c.expAfter);
    EXPECT_FALSE(l->redDot->activeSelf());
    kiln::DestroyImmediate(l->gameObject());
  }
}

TEST_F(LevelsTest, AfterARestartAtLevelNTheScoreIsThatOfLevelN) {
  SavedData::SetInt("level", 2);
  LevelUpSystem* l = Level();
  Settings s;
  s.type = LevelUpSystem::TYPE_LEVEL_EXPONENTIAL;
  s.expo = 1.5f;
  Manager(s);  // hands the settings over before the saved level is read
  Step();
  EXPECT_EQ(l->currentLevel, 2);
  // 100 * 1.5 * 1.5, the cost at level 2, although the settings arrived while the level was not
  // yet loaded.
  EXPECT_EQ(l->levelUpScore, 225);
}

TEST_F(LevelsTest, ExperienceIsSavedAtOnceAndFillsTheBar) {
  LevelUpSystem* l = Level();
  Manager({});
  Step();
  l->AddExp(60, {2, 2, 0});
  EXPECT_EQ(SavedData::GetInt("experience"), 60);
  Seconds(1.5f);
  EXPECT_FALSE(l->redDot->activeSelf());
  // 60 + 40 reaches the first level's 100, and the dot is expected once the bar has had time to
  // fill.
  l->AddExp(40, {});
  Seconds(1);
  EXPECT_TRUE(l->redDot->activeSelf());
  EXPECT_EQ(l->currentLevel, 0);  // the level waits for the tap
  // Without a reward scene a tap on the bar levels up and pays 100 coins.
  CoinSystem* w = Coins();
  Step();
  kiln::PointerEventData e;
  // The tap spends the full bar: the level goes up, is saved at once, and the dot goes out, so the
  // second tap below finds nothing to collect.
  l->OnPointerDown(e);
  EXPECT_EQ(l->currentLevel, 1);
  EXPECT_EQ(w->Coins(), 100);
  EXPECT_EQ(SavedData::GetInt("level"), 1);
  l->OnPointerDown(e);  // no red dot: nothing
  EXPECT_EQ(l->currentLevel, 1);
}

}  // namespace
}  // namespace ProgressionTest
