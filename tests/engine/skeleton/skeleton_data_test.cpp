// Reading our skeleton format and posing skeletons: the checks that refuse bad skeleton files,
// the bone hierarchy's world transforms, flips and the setup pose.
#include "engine/skeleton/skeleton.h"

#include <gmock/gmock.h>

#include <cmath>

#include "skeleton_test.h"

namespace skeletontest {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Reads skeleton documents and poses the result without drawing anything. A JSON document is
// parsed against an atlas into shared skeleton data, and a Skeleton built on that data holds the
// pose that the tests change and measure. Edits to bones or flips are local: the world values
// follow at the next UpdateWorldTransform, so the tests call it before reading them. Documents
// that cannot be used yield no object, and the reason is given in an error string.
class SkeletonDataTest : public SkeletonTest {};

// Every case spoils one thing in an otherwise good hero and looks for the matching part of the
// error.
TEST_F(SkeletonDataTest, BadSkeletonFilesAreRefusedWithWhatIsWrong) {
  // `what` labels the case in a failure message, `spoil` edits the document in place, and `error`
  // is the part of the message that must appear.
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"a parent that does not exist", [](json& s) { s["bones"][1]["parent"] = "pelvis"; },
       "bone \"hip\": parent \"pelvis\" does not exist"},
      {"parents in a cycle", [](json& s) { s["bones"][0]["parent"] = "legR"; }, "its parents form a cycle"},
      {"a bone that is its own parent", [](json& s) { s["bones"][1]["parent"] = "hip"; },
       "bone \"hip\": its parents form a cycle"},
      {"a NaN key", [](json& s) { s["animations"][0]["bones"][0]["rotate"][1]["angle"] = NAN; },
       "animation \"idle\", bone \"armR\", rotate, key 1: \"angle\" is not a finite number"},
      {"a NaN key time", [](json& s) { s["animations"][0]["bones"][0]["rotate"][1]["time"] = NAN; },
       "\"time\" is not a finite number"},
      {"a key given as text", [](json& s) { s["animations"][0]["bones"][0]["rotate"][1]["angle"] = "NaN"; },
       "\"angle\" is not a number"},
      {"keys out of order", [](json& s) { s["animations"][0]["bones"][0]["rotate"][2]["time"] = 0.5; },
       "the keys are out of order"},
      {"an event past the end", [](json& s) { s["animations"][1]["events"][0]["time"] = 0.75; },
       "animation \"wave\": event \"hit\" at 0.75 s lies past its end (0.5 s)"},
      {"a key past the end", [](json& s) { s["animations"][1]["duration"] = 0.25; },
       "animation \"wave\": a key at 0.5 s lies past its end (0.25 s)"},
      {"an unknown event", [](json& s) { s["animations"][1]["events"][0]["name"] = "boom"; },
       "event \"boom\" does not exist"},
      {"a region in no atlas", [](json& s) { s["slots"][0]["attachments"][0]["region"] = "tail"; },
       "region \"tail\" is in no atlas"},
      {"a slot on a missing bone", [](json& s) { s["slots"][0]["bone"] = "wing"; },
       "slot \"legL\": bone \"wing\" does not exist"},
      {"a setup attachment the slot lacks", [](json& s) { s["slots"][0]["attachment"] = "wing"; },
       "attachment \"wing\" does not exist"},
      {"a bone named twice", [](json& s) { s["bones"][2]["name"] = "hip"; }, "bone \"hip\" is there twice"},
      {"an animation named twice", [](json& s) { s["animations"][1]["name"] = "idle"; },
       "animation \"idle\" is there twice"},
      {"no bones", [](json& s) { s["bones"] = json::array(); }, "the skeleton has no bones"},
      {"more bones than a skeleton may have",
       [](json& s) {
         // Round brackets make this 4097 copies of one bone, one over the limit. They all share a
         // name, so the count has to be refused before the search for duplicates for this message
         // to come out.
         s["bones"] = json::array_t(engine::SkeletonLimits::kMaxBones + 1, json{{"name", "b"}});
       },
       "more than 4096 bones"},
      {"more keys than a timeline may have",
       [](json& s) {
         // As above, 65537 copies of one key, one more than a timeline may hold.
         s["animations"][0]["bones"][0]["rotate"] =
             json::array_t(engine::SkeletonLimits::kMaxKeys + 1, json{{"time", 0}, {"angle", 0}});
       },
       "more than 65536 keys"},
  };
  // If the untouched hero were refused, the cases below could fail or pass for reasons of their
  // own.
  EXPECT_EQ(ReadError(qvtest::HeroSkeleton()), "") << "the hero itself reads";
  for (const Case& c : cases) {
    // A fresh copy each time, so one case's damage does not carry over into the next.
    json skeleton = qvtest::HeroSkeleton();
    c.spoil(skeleton);
    // EXPECT and not ASSERT, so one wrong message does not hide the cases after it.
    EXPECT_THAT(ReadError(skeleton), HasSubstr(c.error)) << c.what;
  }
}

// The parser has to sort bones whatever their order in the file, and the links between them must
// survive the move.
TEST_F(SkeletonDataTest, ParentsListedAfterTheirChildrenComeFirstAndDurationsFollowTheKeys) {
  json skeleton = qvtest::HeroSkeleton();
  std::swap(skeleton["bones"][0], skeleton["bones"][6]);  // "hand" first, "root" seventh
  engine::AtlasAsset* atlas = MakeAtlas(qvtest::HeroAtlas("hero.png"));
  std::string error;
  auto data = engine::ParseSkeletonData(skeleton, {atlas->GetAtlas()}, 1, error);
  ASSERT_TRUE(data) << error;
  // With parents first, one pass in list order can compute world transforms, since a parent is
  // done before its children. The bone at index 0 also passes only if its parent index is
  // negative, which marks it as having none.
  for (const engine::BoneData& b : data->bones) EXPECT_LT(b.parent, b.index) << b.name;
  EXPECT_EQ(data->bones[0].name, "root");
  // Parents are stored as indices, so after sorting the index must point to where armR ended up
  // and not to its place in the file.
  EXPECT_EQ(data->bones[static_cast<size_t>(data->FindBone("hand"))].parent, data->FindBone("armR"));
  EXPECT_FLOAT_EQ(data->FindAnimation("walk")->duration, 1.f) << "no duration given: up to the last key";
  EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration, 0.5f);
  // at() throws on an empty list, so a lost event fails the test instead of reading out of bounds.
  const engine::SkeletonEvent& hit = data->FindAnimation("wave")->events.at(0);
  EXPECT_EQ(hit.intValue, 7);
  EXPECT_EQ(hit.stringValue, "ouch");
  const engine::SkeletonEvent& step = data->FindAnimation("idle")->events.at(0);
  EXPECT_EQ(step.stringValue, "") << "the event's defaults";
}

TEST_F(SkeletonDataTest, BonesTakeTheirWorldTransformFromTheirParentsAndTheFlips) {
  engine::Skeleton skeleton(MakeHero()->GetSkeletonData());
  // The pointer is used through the whole test; each UpdateWorldTransform refreshes the bone it
  // points to.
  const engine::Bone* hand = skeleton.FindBone("hand");
  ASSERT_NE(hand, nullptr);
  // armR hangs at (4, 28) pointing at -80 degrees; the hand sits 10 along it.
  const float rad = -80.f * 3.14159265f / 180.f;
  // No update is called before this, so a new skeleton already has its world transforms. The hand
  // comes out at about (5.74, 18.15): 4 + 1.74 across and 28 - 9.85 up.
  EXPECT_NEAR(hand->worldX, 4 + 10 * std::cos(rad), 1e-3);
  EXPECT_NEAR(hand->worldY, 28 + 10 * std::sin(rad), 1e-3);
  EXPECT_NEAR(hand->WorldRotationX(), -80, 1e-3);
  EXPECT_NEAR(skeleton.FindBone("head")->WorldRotationX(), 0, 1e-3);

  // Mirroring turns x from about 5.74 to -5.74 and leaves y alone.
  skeleton.flipX = true;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(hand->worldX, -(4 + 10 * std::cos(rad)), 1e-3) << "mirrored";
  EXPECT_NEAR(hand->worldY, 28 + 10 * std::sin(rad), 1e-3);
  // The scale stays 1 and does not turn to -1, so it measures the axis's length, not its
  // direction.
  EXPECT_NEAR(hand->WorldScaleX(), 1, 1e-3);

  skeleton.flipX = false;
  // The head sits 14 along the torso, whose origin is at height 16. Doubling the torso's scale
  // makes that 28, so the head rises from 30 to 44.
  skeleton.FindBone("torso")->scaleX = 2;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.FindBone("head")->worldY, 16 + 28, 1e-3) << "the torso's scale carries the head";
  // Resetting the pose undoes the scale on the bone itself; the head's world position comes back
  // only with the update that follows.
  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.FindBone("head")->worldY, 30, 1e-3);
  EXPECT_TRUE(skeleton.SetAttachment("head", ""));
  EXPECT_EQ(skeleton.FindSlot("head")->attachment(), nullptr);
  // A name the slot does not have is refused with false.
  EXPECT_FALSE(skeleton.SetAttachment("head", "hat"));
  // The skeleton has no slot "tail", which also gives false and not a crash.
  EXPECT_FALSE(skeleton.SetAttachment("tail", ""));
  // Brings back the head's attachment. No world update is needed, because a slot's attachment is
  // not part of the bone transforms.
  skeleton.SetSlotsToSetupPose();
  EXPECT_NE(skeleton.FindSlot("head")->attachment(), nullptr);
}

TEST_F(SkeletonDataTest, AnAtlasRefusesRegionsOutsideItsPageAndMissingTextures) {
  std::string error;
  // Answers every texture lookup with null, like a bundle that lacks the page's image.
  auto none = [](const std::string&) -> engine::Texture2D* { return nullptr; };
  EXPECT_FALSE(engine::AtlasAsset::Make("a", qvtest::HeroAtlas("hero.png"), none, error));
  EXPECT_THAT(error, HasSubstr("texture \"hero.png\" is not in the bundle"));
  json outside = qvtest::HeroAtlas("hero.png");
  // A region 8 wide starting at x = 30 would end at 38, beyond the page's edge.
  outside["regions"][0]["rect"] = {30, 0, 8, 14};
  // This time the lookup finds the texture, so only the rectangle can be the reason for the
  // refusal.
  EXPECT_FALSE(engine::AtlasAsset::Make(
      "a", outside, [this](const std::string& p) { return HeroTexture(p); }, error));
  EXPECT_THAT(error, HasSubstr("region \"torso\" lies outside its page"));
}

}  // namespace
}  // namespace skeletontest
