/*
 * Gives tests a scratch folder, repeatable bytes and whole-file reading and writing, with paths
 * passed as UTF-8 strings.
 */
#include "TempFiles.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("varnhelm-test-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so another name is
        // tried and no earlier folder is taken over.
        if (fs::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken rights away from the folder; without them remove_all could not empty
    // it. The error_code forms report failure without throwing from the destructor.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string TempFolder::path(const std::string& name) const
{
    const std::u8string full = (root_ / fromUtf8(name)).u8string();
    return std::string(full.begin(), full.end());
}

fs::path fromUtf8(const std::string& path)
{
    // A char8_t string is read as UTF-8 whatever the system's narrow encoding.
    return fs::path(std::u8string(path.begin(), path.end()));
}

Bytes pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    // The i >> 8 term stops the pattern repeating every 256 bytes: with seed 1, position 0 gives
    // 17 and position 256 gives 18.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + std::size_t{seed} * 17 + (i >> 8)) & 0xFF);
    return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(fromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(fromUtf8(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
