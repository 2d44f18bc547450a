// The coin store as a player reaches it: the round button of each shipped menu screen,
// tapped where it is drawn, opens the one store of the run, also after scene changes.
#include <gtest/gtest.h>

#include <string>

#include "MenuScreen.h"
#include "menus/LUD_StoreManager.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

using namespace menus_test;

namespace {

class StoreButtonTest : public MenuTest {
 protected:
  void Visit(const std::string& scene) {
    world->LoadScene(scene);
    Frame();
  }
  // A tap at the middle of the button on screen, as a finger makes it.
  void TapStoreButton() {
    engine::GameObject* o = Find("Canvas/StoreButton");
    ASSERT_NE(o, nullptr) << "no store button in " << world->activeScene().name();
    ui::UiSystem::Get().Layout();
    ui::UiSystem::Get().Tap(o->GetComponent<ui::RectTransform>()->screenRect().center());
    Frame();
  }
  static bool StoreShown() {
    LUD_StoreManager* s = LUD_StoreManager::Instance().get();
    return s && s->StorePanel->activeInHierarchy();
  }
};

TEST_F(StoreButtonTest, EachMenuScreenOpensTheStoreOfTheRun) {
  Save();
  LUD_StoreManager* first = nullptr;
  for (const char* scene : {"MainMenu", "LevelSelection", "PlayerSelection"}) {
    SCOPED_TRACE(scene);
    Visit(scene);
    if (!first) first = LUD_StoreManager::Instance().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LUD_StoreManager::Instance().get(), first);  // the later screens' copies went
    EXPECT_FALSE(StoreShown());
    TapStoreButton();
    EXPECT_TRUE(StoreShown());
    first->CloseStore();
    EXPECT_FALSE(StoreShown());
  }
}

}  // namespace
