/*
 * Exercises materials together with the assets around them: shaders, textures, sprites and meshes.
 * Material values are set by property name, then read back from the material, from a copy and from
 * a second material that takes over the properties. Shader lookup falls back to a default for
 * unknown names. Sprites and meshes are given unfit input to show that they refuse it and keep
 * what they had.
 */
#include "engine/assets/material.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "support/engine_test.h"

namespace {

using engine::Material;

class MaterialTest : public qvtest::EngineTest {};

TEST_F(MaterialTest, PropertiesKeywordsAndCopies) {
  auto* texture = engine::NewAsset<engine::Texture2D>("tex", 2, 2);
  auto* m = engine::NewAsset<Material>("base", "UI/Default");
  EXPECT_EQ(m->color(), (engine::Color{1, 1, 1, 1}));  // "_Color" defaults to white
  EXPECT_FALSE(m->HasProperty("_GlowFactor"));
  EXPECT_EQ(m->GetFloat("_GlowFactor"), 0);
  m->SetFloat("_GlowFactor", 1.3f);
  m->SetInt("_Stencil", 3);
  m->SetColor("_Color", {1, 0, 0, 1});
  m->SetVector("_Offsets", {1, 2, 3, 4});
  m->SetTexture("_Mask", texture);
  m->SetTextureOffset("_Mask", {0.5f, 0});
  m->SetTextureScale("_Mask", {2, 2});
  m->EnableKeyword("UI_GREY");
  // Enabling a keyword again must not add it twice; the list keeps the order of first enabling.
  m->EnableKeyword("UI_GREY");
  m->EnableKeyword("UI_GLOW");
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"UI_GREY", "UI_GLOW"}));
  m->DisableKeyword("UI_GREY");
  EXPECT_FALSE(m->IsKeywordEnabled("UI_GREY"));
  EXPECT_EQ(m->GetInt("_Stencil"), 3);
  EXPECT_EQ(m->GetVector("_Offsets").z, 3);
  EXPECT_EQ(m->GetTexture("_Mask"), texture);
  EXPECT_EQ(m->GetTextureScale("_Mask").x, 2);
  // A texture property that was never set reads as scale 1, not 0.
  EXPECT_EQ(m->GetTextureScale("_Other").x, 1);

  // The copy is an asset with its own instance ID, while the shader pointer is shared with the
  // source.
  auto* copy = engine::NewAsset<Material>(*m);
  EXPECT_NE(copy->GetInstanceID(), m->GetInstanceID());
  EXPECT_EQ(copy->shader(), m->shader());
  EXPECT_EQ(copy->GetTextureOffset("_Mask").x, 0.5f);
  EXPECT_TRUE(copy->IsKeywordEnabled("UI_GLOW"));
  copy->SetFloat("_GlowFactor", 2);
  EXPECT_EQ(m->GetFloat("_GlowFactor"), 1.3f);  // a copy, not a view

  auto* other = engine::NewAsset<Material>("other", "UI/UI-Mask");
  // Values and keywords are taken over, but a material keeps its shader until set_shader replaces
  // it.
  other->CopyPropertiesFromMaterial(*copy);
  EXPECT_EQ(other->shaderName(), "UI/UI-Mask");  // the shader stays
  EXPECT_EQ(other->GetFloat("_GlowFactor"), 2);
  EXPECT_EQ(other->shaderKeywords(), copy->shaderKeywords());
  other->set_shader(engine::Shader::Find("UI/UI-Mask-2"));
  EXPECT_EQ(other->shader()->program(), engine::ShaderProgram::MultiMask);
}

TEST_F(MaterialTest, ShadersAreFoundByNameAndUnknownOnesFallBackOnce) {
  for (const char* name : {"UI/Default", "UI/Default-Advanced", "UI/DefaultETC1-Advanced", "UI/UI-Text-OutLine",
                           "UI/UI-Mask", "UI/UI-Mask-2", "Hidden/CameraBlur", "Sprites/Default"}) {
    const engine::Shader* s = engine::Shader::Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), name);
    EXPECT_TRUE(s->isSupported());
  }
  EXPECT_EQ(engine::Shader::Find("UI/Default-Advanced")->program(), engine::ShaderProgram::UIAdvanced);
  const engine::Shader* missing = engine::Shader::Find("");
  EXPECT_EQ(missing->name(), "UI/Default");
  // Looking up the same missing name again must not log a second time, which the count of 1 below
  // relies on.
  engine::Shader::Find("");
  auto* m = engine::NewAsset<Material>("m", "Custom/Nowhere");
  EXPECT_EQ(m->shaderName(), "UI/Default");
  EXPECT_EQ(log_.Count("Shader \"\" not found"), 1);
  EXPECT_EQ(log_.Count("Shader \"Custom/Nowhere\" not found"), 1);
}

TEST_F(MaterialTest, SpritesAndMeshesRefuseWhatDoesNotFit) {
  auto* texture = engine::NewAsset<engine::Texture2D>("atlas", 16, 8);
  EXPECT_EQ(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}), nullptr);
  // The rectangle would end at x = 10 + 8 = 18, past the texture's width of 16.
  EXPECT_EQ(engine::Sprite::Create(texture, {10, 0, 8, 8}, {0.5f, 0.5f}), nullptr);
  // Zero pixels per unit would leave the sprite without a finite size.
  EXPECT_EQ(engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 0), nullptr);
  engine::Sprite* s = engine::Sprite::Create(texture, {8, 0, 8, 8}, {0, 1}, 4, {2, 0, 2, 0});
  ASSERT_NE(s, nullptr);
  // The pivot goes in as a fraction and comes out in pixels: 1 times the height of 8.
  EXPECT_EQ(s->pivot().y, 8);
  EXPECT_EQ(s->bounds().center.x, 1);  // 2 x 2 units, pivot at the top-left corner
  EXPECT_EQ(s->bounds().center.y, -1);
  // In texture fractions, x is 8 / 16 = 0.5, the width 8 / 16 = 0.5 and the height 8 / 8 = 1.
  EXPECT_EQ(s->uvRect(), (engine::Rect{0.5f, 0, 0.5f, 1}));

  engine::Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.SetTriangles({0, 1, 2});
  mesh.SetTriangles({0, 1, 3});  // a missing vertex: refused, the old triangles stay
  // Two indices do not make a whole triangle, so this is refused as well.
  mesh.SetTriangles({0, 1});
  EXPECT_EQ(mesh.GetTriangles(0).size(), 3u);
  EXPECT_TRUE(log_.Contains("triangles refused"));
  // Writing submesh 2 grows the count to 3 and leaves the skipped submesh 1 empty.
  mesh.SetTriangles({2, 1, 0}, 2);
  EXPECT_EQ(mesh.subMeshCount(), 3);
  EXPECT_TRUE(mesh.GetTriangles(1).empty());
  EXPECT_EQ(mesh.bounds().size.x, 1);
}

}  // namespace
