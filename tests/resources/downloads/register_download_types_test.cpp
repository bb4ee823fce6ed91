/*
 * Registers the download components and creates each by its text name, as scene data would.
 */
#include "resources/downloads/register_download_types.h"

#include <gtest/gtest.h>

#include "engine/core/gameobject.h"
#include "engine/core/reflection.h"
#include "resources/downloads/game_multi_async_res.h"
#include "resources/downloads/game_res_downloader.h"
#include "resources/downloads/game_single_async_res.h"
#include "support/engine_test.h"

namespace {

class RegisterDownloadTypesTest : public qvtest::EngineTest {};

TEST_F(RegisterDownloadTypesTest, ScenesCanNameTheDownloadComponents) {
  // Must come first: the lookups below find only registered names.
  qv::RegisterResourceDownloadTypes();
  engine::GameObject* object = engine().CreateGameObject("Holder");
  for (const char* name : {"GameResDownloader", "GameSingleAsyncRes", "GameMultiAsyncRes"}) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_NE(type->Create(*object), nullptr) << name;
  }
  // Create returned something for each name; these checks prove that each name stands for the
  // right C++ type, attached to this object.
  EXPECT_NE(object->GetComponent<qv::GameResDownloader>(), nullptr);
  EXPECT_NE(object->GetComponent<qv::GameSingleAsyncRes>(), nullptr);
  EXPECT_NE(object->GetComponent<qv::GameMultiAsyncRes>(), nullptr);
}

}  // namespace
