// The plug-in's data folders for one bundle test process: a temporary folder named after the
// process that VORTANE_DATA_DIR points at while the object lives, whose settings point the update
// check at a closed port on 127.0.0.1, so that a loaded plug-in never asks the maker's server.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class PrivateDataFolder {
 public:
  explicit PrivateDataFolder(const std::string& prefix)
      : path(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {
    std::filesystem::create_directories(path / "config" / "Zelt");
    std::ofstream(path / "config" / "Zelt" / "Zelt Tools Version.settings")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
           "  <VALUE name=\"versionServer\" val=\"http://127.0.0.1:9\"/>\n</PROPERTIES>\n";
    setenv("VORTANE_DATA_DIR", path.c_str(), 1);
  }
  ~PrivateDataFolder() {
    unsetenv("VORTANE_DATA_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  PrivateDataFolder(const PrivateDataFolder&) = delete;
  PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

  const std::filesystem::path path;
};
