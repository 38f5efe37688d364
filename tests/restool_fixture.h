/*
 * A gtest fixture that gives each test a fresh temporary directory, created by mkdtemp in SetUp
 * and removed with all its contents in TearDown. Its helpers write, read and list files by name
 * there, and the two string streams take a command's output and errors.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A directory of its own for the files a command reads and writes, removed after the test.
class ResToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "restool_XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the real name; if it fails, the
    // assertion ends SetUp before directory is set.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::string path(const std::string& name) const { return directory + "/" + name; }
  std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream file(path(name), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }
  static std::vector<uint8_t> readFile(const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  std::vector<std::string> filesInDirectory() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(directory)) {
      names.push_back(item.path().filename().string());
    }
    // Sorted, because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string directory;
  std::ostringstream out;
  std::ostringstream err;
};
