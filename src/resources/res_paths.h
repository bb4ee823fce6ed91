// The texts the resource loader builds paths from: the path rule of asset look-ups and the
// check that keeps a bundle name inside the folder it is read from. Plain functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The asset path a look-up of `path` uses: `path` unchanged when it contains `folder` or
// "Assets/" anywhere (case-sensitive), else folder + "/" + path. Written into `out`, so that
// callers on hot paths can reuse one buffer. Applying the rule twice gives the same path.
void ApplyResPathRule(std::string_view path, std::string_view folder, std::string& out);
std::string ApplyResPathRule(std::string_view path, std::string_view folder);

// True for a relative path of plain segments ("ui", "ui/icons"): not empty, no empty, "." or
// ".." segment, no leading "/", no backslash, colon or control character. Only such names are
// joined to a folder.
bool IsSafeBundleName(std::string_view name);

}  // namespace qv
