// The engine as the game's targets need it, the way the tests' fixture
// sets it up: a private data folder for the process (removed at exit), a
// quiet log (MORVELITH_FUZZ_LOG=1 echoes it), a fixed seed and wall clock,
// the null audio backend, the app configuration read. A GameInput held for
// each input puts every subsystem back before it (Engine::Reset and its
// hooks, the preference store emptied), so an input's outcome never depends
// on the inputs before it and a crash input replays alone, and ends what
// the input started after it (routines, objects), as the tests' fixture does.
#pragma once
#include <string>
#include <string_view>

namespace fuzz {

void FreshGame();

class GameInput {
public:
    GameInput() { FreshGame(); }
    ~GameInput();
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;
};
// The process's data folder (engine::Application::persistentDataPath).
const std::string& DataFolder();
// Writes `bytes` to `name` in the data folder (replaced whole).
std::string WriteDataFile(const std::string& name, std::string_view bytes);
// A folder searched before resources/, for inputs that stand in for a resource.
const std::string& ResourceFolder();
std::string WriteResource(const std::string& path, std::string_view bytes);
// Runs frames of 1/60 s.
void Frames(int n);

}  // namespace fuzz
