// Source files as bundle assets: which kind a file is stored as, reading a source folder, and
// the checks a file must pass before it goes into a bundle.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace qvcontent {

// The stored kind of a file, by its extension: .png, .jpg and .jpeg are "texture", .ttf and .otf
// "font", .prefab is "template", .asset is "data" (a JSON object), anything else is "text".
std::string KindOfFile(std::string_view path);

// An asset of `bytes` at `path`, named after its file without the last extension.
engine::BundleAssetSource MakeAsset(std::string path, std::vector<uint8_t> bytes);

// Every file under sourceRoot/folder, as assets whose paths are their paths relative to
// `sourceRoot` with "/" separators ("Assets/Game/UI/icon.png"). False (with `error`) when the
// folder is missing or a file cannot be read.
bool CollectFolder(const std::filesystem::path& sourceRoot, std::string_view folder,
                   std::vector<engine::BundleAssetSource>& out, std::string& error);

// Whether the asset decodes as its kind: templates, data and sprite records are JSON objects,
// textures are PNG or JPG images within the texture limits, fonts are files FreeType reads.
bool CheckAsset(const engine::BundleAssetSource& asset, std::string& error);

}  // namespace qvcontent
