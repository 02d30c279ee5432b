// The clock-register file writer's file-system helper.
#pragma once

#include <string>

namespace vantor::signal {

// True when the path names an existing directory.
bool DirectoryExists(const std::string& path);

}  // namespace vantor::signal
