#include "LocalizationFixture.h"

#include "widgets/loc/Localize.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

void LocalizationTest::TearDown()
{
    DestroyLocalization();
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-loc-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path TemporaryFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path file = root / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}
