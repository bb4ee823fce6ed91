#include "services/files/game_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <system_error>
#include <vector>

#include "engine/stress/stress.h"
#include "services/files/bom_text.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The most one write call is handed: all of it, or a few bytes in the stress build.
constexpr size_t kWriteSlice = engine::IoChunk(size_t{1} << 30);

[[noreturn]] void ThrowIoError(const char* what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Closes the descriptor when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

void WriteAll(const FileHandle& file, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file.fd(), bytes.data(), std::min(bytes.size(), kWriteSlice));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIoError("cannot write file", path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string ReadAll(const FileHandle& file, const fs::path& path) {
  std::string bytes;
  struct stat info {};
  if (::fstat(file.fd(), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd(), buffer, engine::IoChunk(sizeof buffer));
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIoError("cannot read file", path, errno);
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// '*' matches any run of characters, '?' any one character; "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  size_t n = 0;
  size_t p = 0;
  size_t star = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starName = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// `path` made absolute with every symbolic link on it resolved, dangling ones included: a write
// through a link whose target is missing creates that target, so it must be checked as well.
fs::path ResolveLinks(const fs::path& path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own bound on link chains
  const fs::path absolute = fs::absolute(path);
  const fs::path relative = absolute.relative_path();
  std::deque<fs::path> rest(relative.begin(), relative.end());
  fs::path resolved = absolute.root_path();
  int links = 0;
  while (!rest.empty()) {
    const fs::path part = std::move(rest.front());
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      resolved = resolved.parent_path();  // `resolved` holds no link, so this is its real parent
      continue;
    }
    fs::path next = resolved / part;
    if (!fs::is_symlink(fs::symlink_status(next))) {
      resolved = std::move(next);
      continue;
    }
    if (++links > kMaxLinks) ThrowIoError("too many levels of symbolic links", path, ELOOP);
    const fs::path target = fs::read_symlink(next);
    if (target.is_absolute()) resolved = target.root_path();
    const fs::path targetParts = target.relative_path();
    rest.insert(rest.begin(), targetParts.begin(), targetParts.end());
  }
  return resolved;
}

// Whether `path`, once every link on it is resolved, lies inside the resolved folder `root`.
bool ResolvesInside(const fs::path& root, const fs::path& path) {
  const fs::path resolved = ResolveLinks(path);
  return std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end()).first == root.end();
}

}  // namespace

bool GameIO::FileExist(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

void GameIO::WriteFile(const fs::path& path, std::string_view contents) {
  const FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.fd() < 0) ThrowIoError("cannot create file", path, errno);
  WriteAll(file, kUtf8Mark, path);
  WriteAll(file, contents, path);
}

void GameIO::AppendFile(const fs::path& path, std::string_view content) {
  // Opening without O_CREAT makes "only when it exists" one step, with no window between.
  const FileHandle file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (file.fd() < 0) {
    if (errno == ENOENT) return;
    ThrowIoError("cannot open file", path, errno);
  }
  WriteAll(file, content, path);
}

std::string GameIO::ReadFile(const fs::path& path) {
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd() < 0) {
    if (errno == ENOENT) return {};
    ThrowIoError("cannot open file", path, errno);
  }
  return DecodeTextWithBom(ReadAll(file, path));
}

void GameIO::CopyDirectoryFiles(const fs::path& srcDir, const fs::path& dstDir, std::string_view filePattern,
                                bool isAll) {
  // Everything is listed before anything is written, so a destination inside the source does
  // not feed the walk.
  std::vector<fs::path> folders;
  std::vector<fs::path> files;
  auto note = [&](const fs::directory_entry& entry) {
    if (entry.is_directory()) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file() && MatchesPattern(entry.path().filename().string(), filePattern)) {
      files.push_back(entry.path());
    }
  };
  if (isAll) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(srcDir)) note(entry);
  } else {
    for (const fs::directory_entry& entry : fs::directory_iterator(srcDir)) note(entry);
  }

  fs::create_directories(dstDir);
  const fs::path root = ResolveLinks(dstDir);
  // Targets come from the path relative to the source folder, never from text replacement, and
  // must still lie inside the destination once links on the way are resolved.
  auto targetOf = [&](const fs::path& source) {
    fs::path target = dstDir / source.lexically_relative(srcDir);
    if (!ResolvesInside(root, target)) {
      throw fs::filesystem_error("target lies outside the destination folder", source, target,
                                 std::make_error_code(std::errc::permission_denied));
    }
    return target;
  };
  for (const fs::path& folder : folders) fs::create_directories(targetOf(folder));
  for (const fs::path& file : files) fs::copy_file(file, targetOf(file), fs::copy_options::overwrite_existing);
}

}  // namespace qv
