// Feeds arbitrary text to the version-package parser: it must never crash or throw, and the
// look-ups of every package it accepts must work (it refuses repeated bundle names).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/version/version_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto package = qv::VersionPackage::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!package) return 0;
  for (const qv::ManifestItem& manifest : package->Manifests) {
    (void)package->GetManifestHash(manifest.Name);
    (void)package->GetManifestUrls(manifest.Name);
    (void)package->GetResHashes(manifest.Name);
    (void)package->GetResUrls(manifest.Name);
  }
  return 0;
}
