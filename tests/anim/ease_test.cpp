// Both ease families against a golden table computed by a script of their own (golden/), the
// look-up by name, ease selectors and curve eases.
#include "anim/ease_func.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "anim/custom_ease.h"
#include "anim/ease_curve.h"
#include "anim/ease_func_selector.h"
#include "anim/ease_type.h"
#include "engine/assets/resources.h"
#include "support/engine_test.h"

namespace {

using qv::UAnimation::CustomEase;
using qv::UAnimation::EaseCurve;
using qv::UAnimation::EaseFunc;
using qv::UAnimation::EaseFuncSelector;
using qv::UAnimation::EaseFunction;
using qv::UAnimation::EaseType;

// Samples the ease functions and the ways of getting one: EaseFunc by name, EaseFuncSelector by
// long name or curve, and CustomEase by curve path. A name or curve that cannot be resolved gives
// a linear function, so the tests tell a hit from a miss by sampling where linear has another
// value, or by reading the log. CustomEase keeps its cache and loader between calls, so the steps
// of its test depend on their order and end by restoring the default loader.
class EaseTest : public qvtest::EngineTest {};

// The selector is a local, so the function it hands out has to work without it.
EaseFunction CodeEase(const std::string& longName) {
  EaseFuncSelector selector;
  selector.codeImplements = true;
  selector.funcLongName = longName;
  return selector.func();
}

TEST_F(EaseTest, EveryFunctionOfBothFamiliesMatchesTheGoldenTable) {
  std::ifstream file(QV_EASE_GOLDEN);
  ASSERT_TRUE(file.good());
  const float times[] = {0, 0.25f, 0.5f, 0.75f, 1};
  int lines = 0, easeFunc = 0;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string family, name;
    fields >> family >> name;
    SCOPED_TRACE(family + "." + name);
    ++lines;
    // By name, so that the tables the scripts and selectors go through are checked as well.
    EaseFunction f;
    if (family == "EaseFunc") {
      // Checked before the look-up, because an unknown name would come back as linear and show up
      // only as wrong values, if at all.
      ASSERT_EQ(EaseFunc::AllFunctions().count(name), 1u);
      f = EaseFunc::GetFunction(name);
      ++easeFunc;
    } else {
      f = CodeEase("Quorvan/UAnimation.EaseType/" + name);
    }
    for (float t : times) {
      double expected = 0;
      // A row holds the family, the name and one value per time; a short or blank row stops the
      // test here instead of being compared with a made-up number.
      ASSERT_TRUE(static_cast<bool>(fields >> expected));
      EXPECT_NEAR(f(t), expected, 1e-6) << "at t = " << t;
    }
  }
  // The counts catch a table that is empty or cut short, which the loop alone would let pass: 45
  // rows of EaseFunc and 34 of EaseType. A new ease needs its row in the table and a new count
  // here.
  EXPECT_EQ(lines, 79);
  EXPECT_EQ(easeFunc, 45);
  EXPECT_EQ(EaseFunc::AllFunctions().size(), 45u);
}

TEST_F(EaseTest, NamedLookUpIsExactAndFallsBackToLinear) {
  EXPECT_EQ(EaseFunc::GetFunction("EaseOutCubic")(0.5f), 0.875f);
  EXPECT_EQ(EaseFunc::GetFunction("easeoutcubic")(0.5f), 0.5f) << "case matters";
  EXPECT_EQ(EaseFunc::GetFunction("")(0.3f), 0.3f);
  EXPECT_EQ(EaseFunc::GetFunction("GetFunction")(0.3f), 0.3f);
  EXPECT_TRUE(EaseFunc::GetFunction("EaseInQuad") == EaseFunc::GetFunction("EaseInQuad")) << "one function per name";
  EXPECT_FALSE(EaseFunc::GetFunction("nope") == EaseFunc::GetFunction("nope")) << "a new linear each time";
}

TEST_F(EaseTest, ExactEndsAndOvershoots) {
  EXPECT_EQ(EaseFunc::EaseOutBounce(1), 1.0f);
  EXPECT_EQ(EaseFunc::EaseInOutLinear(0.75f), 0.5f);
  EXPECT_EQ(EaseFunc::EaseInExpo(0), 0.0f);
  // The EaseType family keeps the raw powers of two at the ends: 2^-10 = 0.0009765625 for the
  // one-sided eases and half of that for the two-sided one. These fractions are exact in a float,
  // so they are compared without a tolerance.
  EXPECT_EQ(EaseType::EaseInExpo(0), 0.0009765625f);
  EXPECT_EQ(EaseType::EaseOutExpo(1), 0.9990234375f);
  EXPECT_EQ(EaseType::EaseInOutExpo(0), 0.00048828125f);
  EXPECT_EQ(EaseType::EaseInOutExpo(1), 0.99951171875f);
  EXPECT_EQ(EaseFunc::EaseInElastic(1), 1.0f);
  EXPECT_EQ(EaseFunc::EasePunch(1), 0.0f);
  EXPECT_EQ(EaseFunc::EaseShake(0), 0.0f);
  EXPECT_LT(EaseFunc::EaseInOutBack(0.1f), 0.0f);
  EXPECT_GT(EaseFunc::EaseInOutBack(0.9f), 1.0f);
}

TEST_F(EaseTest, SelectorsChooseCodeOrCurveAndOtherwiseLinear) {
  EaseCurve* curve = engine::Resources::CreateInstance<EaseCurve>();
  curve->curve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 2, 0, 0}});

  EaseFuncSelector byCurve;
  byCurve.curve = curve;
  EXPECT_TRUE(byCurve.hasFunc());
  EXPECT_EQ(byCurve.func()(1), 2.0f) << "the curve doubles the progress at the end";
  EXPECT_EQ(byCurve.func()(0), 0.0f);

  EaseFuncSelector leftover = byCurve;
  leftover.codeImplements = true;
  EXPECT_TRUE(leftover.hasFunc()) << "a leftover curve still counts";
  EXPECT_EQ(leftover.func()(0.25f), 0.25f) << "code mode does not consult the curve";

  EXPECT_FALSE(EaseFuncSelector().hasFunc());
  EXPECT_EQ(EaseFuncSelector().func()(0.4f), 0.4f);
  EXPECT_EQ(CodeEase("Quorvan/UAnimation.Tween.EaseFunc/EaseOutCubic")(0.5f), 0.875f);
  EXPECT_EQ(CodeEase("Quorvan/UAnimation.Tween.EaseFunc/NoSuchEase")(0.5f), 0.5f);
  EXPECT_FALSE(log_.Contains("ease function")) << "a missing method is linear silently";

  // Designer data comes from bundles: names that find no type are logged and linear.
  for (const char* bad : {"EaseOutCubic", "Quorvan/EaseOutCubic", "Other/UAnimation.EaseType/EaseOutCubic",
                          "Quorvan/UAnimation.Nothing/EaseOutCubic"}) {
    SCOPED_TRACE(bad);
    // Each name has to log its own message; "EaseOutCubic" is part of the other three, so a kept
    // log would make the check depend on their order.
    log_.Clear();
    EXPECT_EQ(CodeEase(bad)(0.5f), 0.5f);
    EXPECT_TRUE(log_.Contains(bad));
  }

  engine::DestroyImmediate(curve);
  EXPECT_EQ(byCurve.func()(0.3f), 0.3f) << "a destroyed curve asset chooses nothing";
}

TEST_F(EaseTest, CustomEasesLoadOnceAndAMissingCurveIsLinear) {
  engine::Resources::Register("Curves/Double", R"({"curve": {"keys": [[0, 0], [1, 2]]}})");
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Double")(1), 2.0f);

  // A curve no loader finds: the error line, then linear instead of an exception.
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Missing")(0.6f), 0.6f);
  EXPECT_TRUE(log_.Contains("Can not find a curve named: Curves/Missing at path:Curves/Missing.asset "));

  std::vector<std::string> asked;
  EaseCurve* late = engine::Resources::CreateInstance<EaseCurve>();
  // A constant curve of 1 cannot be taken for linear, which gives 0.5 at the sampled time.
  late->curve = engine::AnimationCurve({{0, 1, 0, 0}, {1, 1, 0, 0}});
  CustomEase::set_loader([&asked, late](std::string name) -> EaseCurve* {
    asked.push_back(name);
    // The request is recorded before the size is read, so the first one gets nothing and the
    // second gets the curve.
    return asked.size() >= 2 ? late : nullptr;
  });
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Late")(0.5f), 0.5f);
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Late")(0.5f), 1.0f) << "a failed load is not remembered";
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Late")(0.5f), 1.0f);
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Double")(1), 2.0f) << "already cached";
  EXPECT_EQ(asked, (std::vector<std::string>{"Curves/Late", "Curves/Late"}));

  // The loader holds a reference to the local list, so it has to be taken out before the test
  // ends, or a later load would use a dead variable.
  CustomEase::set_loader(nullptr);
  EXPECT_EQ(CustomEase::GetEaseFunc("Curves/Double")(0), 0.0f) << "none restores the default loader";
}

}  // namespace
