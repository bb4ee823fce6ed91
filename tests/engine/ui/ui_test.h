// Shared helpers of the canvas UI suites: a fresh engine per test with the UI types registered,
// objects with rectangles, and vector matchers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/engine_test.h"

namespace uitest {

inline constexpr float kEps = 1e-3f;

#define EXPECT_VEC2_NEAR(a, bx, by)        \
  do {                                     \
    const engine::Vector2 v_ = (a);        \
    EXPECT_NEAR(v_.x, (bx), uitest::kEps); \
    EXPECT_NEAR(v_.y, (by), uitest::kEps); \
  } while (0)

#define EXPECT_VEC3_NEAR(a, bx, by, bz)    \
  do {                                     \
    const engine::Vector3 v_ = (a);        \
    EXPECT_NEAR(v_.x, (bx), uitest::kEps); \
    EXPECT_NEAR(v_.y, (by), uitest::kEps); \
    EXPECT_NEAR(v_.z, (bz), uitest::kEps); \
  } while (0)

#define EXPECT_RECT_NEAR(r, ex, ey, ew, eh)     \
  do {                                          \
    const engine::Rect r_ = (r);                \
    EXPECT_NEAR(r_.x, (ex), uitest::kEps);      \
    EXPECT_NEAR(r_.y, (ey), uitest::kEps);      \
    EXPECT_NEAR(r_.width, (ew), uitest::kEps);  \
    EXPECT_NEAR(r_.height, (eh), uitest::kEps); \
  } while (0)

class UITest : public qvtest::EngineTest {
 protected:
  UITest() { engine::SetUpEngineUI(); }

  // A root overlay canvas over a screen of `width` x `height` pixels.
  engine::Canvas* MakeCanvas(int width = 64, int height = 64) {
    engine().mutable_app().screenWidth = width;
    engine().mutable_app().screenHeight = height;
    engine::GameObject* go = engine().CreateGameObject("Canvas");
    return go->AddComponent<engine::Canvas>();
  }
  // A new object with a component T (and the rectangle it needs) of `size` under `parent`.
  template <class T>
  T* Make(const std::string& name, engine::Transform* parent, engine::Vector2 size = {100, 100}) {
    engine::RectTransform* rt = MakeRect(name, parent, size);
    return rt->gameObject()->AddComponent<T>();
  }
  // A new object with a rectangle of `size` (anchors and pivot at the centre) under `parent`.
  engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent = nullptr,
                                  engine::Vector2 size = {100, 100}) {
    engine::GameObject* go = engine().CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->set_sizeDelta(size);
    return rt;
  }
};

}  // namespace uitest
