#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A folder of its own under the system's temporary directory, removed with
// everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The full path of name (UTF-8), in UTF-8.
    std::string path(const std::string& name) const;

private:
    std::filesystem::path root_;
};

// Bytes that differ from one position to the next and from one seed to
// another, so that a misplaced or stale byte shows.
Bytes pattern(std::size_t size, std::uint8_t seed);

// Paths are UTF-8, as the file layer takes them.
std::filesystem::path fromUtf8(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);
