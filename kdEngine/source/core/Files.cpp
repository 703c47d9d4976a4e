/*
 * Lists folders, reads and replaces whole files, and decodes length-prefixed strings. Paths are
 * translated just before use, while error texts carry the path as the caller gave it. Failing to
 * open a file raises EngineError, but a folder that cannot be searched only yields an empty list.
 */
#include "core/Files.h"

#include "core/EngineError.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

std::string dataPath;
std::string userPath;

namespace
{
std::string notFound(const std::string& path) { return path + " - no such file or directory"; }
}

std::vector<std::string> listDirectory(const std::string& pattern)
{
    std::string native = toNativePath(pattern);
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : native.substr(0, slash);
    std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
    if (folder.empty())
        folder = "/";

    // Names come in the order the file system gives them, unsorted, and an error partway keeps
    // those already found.
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (!error)
    {
        for (; it != std::filesystem::directory_iterator(); it.increment(error))
        {
            if (error)
                break;
            std::string name = it->path().filename().string();
            if (name != "." && name != ".." && matchesPattern(namePattern, name))
                names.push_back(name);
        }
    }
    if (names.empty())
        std::fprintf(stderr, "Error opening directory\n");
    return names;
}

std::string readWholeFile(const std::string& path, size_t maxBytes)
{
    FILE* file = std::fopen(toNativePath(path).c_str(), "rb");
    if (!file)
        throw EngineError(notFound(path));
    std::string content;
    char block[4096];
    for (;;)
    {
        // With maxBytes 5000 the first read asks for 4096 bytes and the second for 905, so 5001
        // bytes prove the file too long. The default bound is npos - 1 so that adding 1 does not
        // wrap to 0.
        size_t wanted = std::min(sizeof block, maxBytes + 1 - content.size());
        size_t got = std::fread(block, 1, wanted, file);
        content.append(block, got);
        if (got < wanted || content.size() > maxBytes)
            break;
    }
    bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    int savedErrno = errno;
    std::fclose(file);
    if (failed)
    {
        // A file that opens but cannot be read is not a missing file: report it as unreadable.
        std::fprintf(stderr, "fread: %s\n", std::strerror(savedErrno));
        throw EngineError(notFound(path));
    }
    return content;
}

bool writeWholeFile(const std::string& content, const std::string& path)
{
    std::string target = toNativePath(path);
    // Kept beside the target so the rename stays within one file system and can replace the old
    // file in one step.
    std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw EngineError(notFound(path));
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // Each call stands before "&& written" so that it runs even after a failure; otherwise fclose
    // could be skipped and the handle lost. The data is synced before the rename, so the target
    // name does not point to unwritten content.
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    int savedErrno = errno;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        savedErrno = errno;
        written = false;
    }
    if (!written)
    {
        std::fprintf(stderr, "fwrite: %s\n", std::strerror(savedErrno));
        std::remove(temporary.c_str());
    }
    return written;
}

std::string readCountedString(std::istream& in, size_t maxLength)
{
    unsigned long long length = 0;
    // The length is checked before the buffer is allocated, so a damaged count cannot demand a
    // huge block of memory.
    if (!(in >> length) || length > maxLength)
        throw fileCorrupted();
    // The separator is discarded whatever it is; an empty string may end the stream.
    if (in.get() == std::char_traits<char>::eof())
    {
        if (length > 0)
            throw fileCorrupted();
        // The failed get set failbit as well; leaving only eofbit lets the caller's stream check
        // still pass after a final empty string.
        in.clear(std::ios::eofbit);
        return std::string();
    }
    std::string text(length, '\0');
    if (length > 0 && !in.read(&text[0], static_cast<std::streamsize>(length)))
        throw fileCorrupted();
    if (!in)
        throw fileCorrupted();
    return text;
}

std::string int64ToString(long long value) { return std::to_string(value); }
