#pragma once
#include <stdexcept>
#include <string>

// The one exception type of the engine: it carries the system's own error texts
// ("bad value in modifier KEY", "file corrupted", "PATH - no such file or directory").
// Callers catch it next to the call, print what() and go on with a default.
class EngineError : public std::runtime_error
{
public:
    explicit EngineError(const std::string& text) : std::runtime_error(text) {}
};

// The text readers of maps, saves, textures and language data raise on any bad input.
inline EngineError fileCorrupted() { return EngineError("file corrupted"); }
