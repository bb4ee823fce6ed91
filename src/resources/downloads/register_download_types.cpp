/*
 * Makes the downloader and the single and multi on-demand fetch components known to the engine's
 * type registry, each under its own class name as the key.
 */
#include "resources/downloads/register_download_types.h"

#include "engine/core/reflection.h"
#include "resources/downloads/game_multi_async_res.h"
#include "resources/downloads/game_res_downloader.h"
#include "resources/downloads/game_single_async_res.h"

namespace qv {

void RegisterResourceDownloadTypes() {
  engine::TypeRegistry::Register<GameResDownloader>("GameResDownloader");
  engine::TypeRegistry::Register<GameSingleAsyncRes>("GameSingleAsyncRes");
  engine::TypeRegistry::Register<GameMultiAsyncRes>("GameMultiAsyncRes");
}

}  // namespace qv
