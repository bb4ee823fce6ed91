// Source files as bundle assets: which kind a file is stored as, reading a source folder, and
// the checks a file must pass before it goes into a bundle.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace qvcontent {

// A JSON syntax error as "parse error at line L, column C: ...".
std::string JsonErrorText(const nlohmann::json::parse_error& e);

// The stored kind of a file, by its extension: .png, .jpg and .jpeg are "texture", .ttf and .otf
// "font", .prefab is "template", .asset is "data" (a JSON object), .wav is "audio", .video is
// "video" (a clip description), .atlas is "atlas" (a skeleton atlas), anything else is "text".
std::string KindOfFile(std::string_view path);

// An asset of `bytes` at `path`, named after its file without the last extension, of the kind
// of its file; a .asset whose JSON object holds a "skeleton" object is skeleton data
// ("skeleton").
engine::BundleAssetSource MakeAsset(std::string path, std::vector<uint8_t> bytes);

// A source file and the asset path it becomes: its path relative to the source root, with "/"
// separators ("Assets/Game/UI/icon.png").
struct SourceFile {
  std::filesystem::path file;
  std::string assetPath;
};

// Every file under sourceRoot/folder, in the order of their asset paths' lookup keys (the
// order a bundle's index lists them). False (with `error`) when the folder is missing or
// cannot be listed.
bool ListFolder(const std::filesystem::path& sourceRoot, std::string_view folder, std::vector<SourceFile>& out,
                std::string& error);

// The asset of one source file; a WAV file becomes the "audio" payload of its header. False
// (with `error`) when it cannot be read or a WAV file is no PCM WAV file.
bool ReadAsset(const SourceFile& source, engine::BundleAssetSource& out, std::string& error);

// Whether the asset decodes as its kind: templates, data, sprite records, atlases and skeleton
// data are JSON objects, textures are PNG or JPG images within the texture limits, video clips
// valid descriptions, fonts files FreeType reads.
bool CheckAsset(const engine::BundleAssetSource& asset, std::string& error);

}  // namespace qvcontent
