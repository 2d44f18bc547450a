// The main menu's buttons that the project's configuration can hide: rating and more
// games (not on every store), the progress reset (test builds only) and the social links
// (only once the server has sent them).
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

struct MainMenu_UI {
  engine::Ref<engine::GameObject> RateUs;
  engine::Ref<engine::GameObject> MoreGames;
  engine::Ref<engine::GameObject> Reset;
  engine::Ref<engine::GameObject> Facebook;
  engine::Ref<engine::GameObject> Youtube;
  engine::Ref<engine::GameObject> Instagram;

  template <class V>
  void VisitFields(V& v) {
    v("RateUs", RateUs);
    v("MoreGames", MoreGames);
    v("Reset", Reset);
    v("Facebook", Facebook);
    v("Youtube", Youtube);
    v("Instagram", Instagram);
  }
};
