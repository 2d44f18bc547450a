// A fresh world with one 1280x720 canvas at scale 1, and helpers to place widgets.
#pragma once

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace testing_support {

class UiTest : public WorldTest {
 protected:
  UiTest() {
    sys = &ui::UiSystem::Get();
    sys->SetScreenSize({1280, 720});
    canvasObject = engine::CreateObject("Canvas");
    canvas = canvasObject->AddComponent<ui::Canvas>();
    canvasObject->AddComponent<ui::RectTransform>();
  }

  // An object with a rectangle at (x, y) of size (w, h) inside its parent, top-left based.
  engine::GameObject* Place(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
    engine::GameObject* o = engine::CreateObject(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return o;
  }
  // A plain coloured box that catches touches.
  ui::Image* Box(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
    return Place(name, parent, x, y, w, h)->AddComponent<ui::Image>();
  }
  ui::Rect ScreenRect(engine::GameObject* o) {
    sys->Layout();
    return o->GetComponent<ui::RectTransform>()->screenRect();
  }

  ui::UiSystem* sys = nullptr;
  engine::GameObject* canvasObject = nullptr;
  ui::Canvas* canvas = nullptr;
};

}  // namespace testing_support
