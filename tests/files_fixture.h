#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// A folder of its own for each case's files and nodes, and a record of everything in it, so that
// a case can show that nothing but its own target changed.
namespace files_test {

// What a path is, as far as a test can see: its kind and mode, and a regular file's bytes or a
// link's target.
struct Seen {
  mode_t mode = 0;
  dev_t device = 0;
  std::string content;
  bool operator==(const Seen&) const = default;
};

inline std::map<std::string, Seen> snapshot(const std::string& directory) {
  std::map<std::string, Seen> seen;
  for (const auto& item : std::filesystem::recursive_directory_iterator(directory)) {
    struct stat status {};
    if (::lstat(item.path().c_str(), &status) != 0) continue;
    Seen one;
    one.mode = status.st_mode;
    one.device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? status.st_rdev : 0;
    if (S_ISREG(status.st_mode)) {
      std::ifstream file(item.path(), std::ios::binary);
      one.content.assign(std::istreambuf_iterator<char>(file), {});
    } else if (S_ISLNK(status.st_mode)) {
      one.content = std::filesystem::read_symlink(item.path()).string();
    }
    seen[item.path().string()] = one;
  }
  return seen;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory, ignored);
  }

  // Public: the cases' tables make their files through these.
 public:
  std::string path(const std::string& name) const { return directory + "/" + name; }
  std::string writeText(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  static std::string readText(const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  std::string directory;
};

// The ways a test case makes the path it hands to the code under test.
inline void makeFifo(const std::string& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}
inline void makeLink(const std::string& target, const std::string& path) {
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
}

// Runs `body` in a child process with a mount namespace of its own, where it may mount and make
// device nodes without any effect on the machine: its mounts vanish with it. The child's exit
// status (0 for success); -1 when this machine does not allow a private mount namespace, with
// `why` saying so.
inline int inPrivateMountNamespace(const std::function<int()>& body, std::string& why) {
  int report[2];
  if (::pipe(report) != 0) {
    why = "no pipe";
    return -1;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    char allowed = 1;
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      allowed = 0;
    }
    [[maybe_unused]] const ssize_t sent = ::write(report[1], &allowed, 1);
    ::close(report[1]);
    ::_exit(allowed != 0 ? body() : 0);
  }
  ::close(report[1]);
  char allowed = 0;
  const bool told = ::read(report[0], &allowed, 1) == 1;
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!told || allowed == 0) {
    why = "a private mount namespace is not permitted here (unshare needs CAP_SYS_ADMIN)";
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In such a child: a tmpfs of `bytes` at `directory`; false when it cannot be mounted.
inline bool mountSmallFilesystem(const std::string& directory, int bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  return ::mount("quiventa-test", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace files_test
