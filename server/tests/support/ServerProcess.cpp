/*
 * Runs a server executable as a child process for tests and learns its address from its stdout.
 * Both constructors end in Start, which spawns the child, waits for the announcing line and fills
 * in the URL and port. Stop and Kill signal the child and reap it through WaitExit. They share
 * pid_: a positive value means a child not yet reaped, and -1 turns later calls into no-ops.
 * RunToEnd needs no object and waits for a server that exits by itself.
 */
#include "server/tests/support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace morvelith::server::testing {
namespace {

namespace fs = std::filesystem;

// The duplicates on 1 and 2 survive the exec, while originals opened with O_CLOEXEC do not. The
// caller still owns both descriptors and must close them.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    std::vector<char*> argv;
    std::string exe = MORVELITH_SERVER;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    // argv needs writable pointers into strings that stay put until posix_spawn returns, hence the
    // complete local copy first.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + exe);
    return pid;
}

// Polls until the child ends or the limit passes. Exit status 3 gives 3; death by SIGKILL (9)
// gives 128 + 9 = 137.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

fs::path FolderWithRules(const fs::path& dir, const std::function<void(nlohmann::json&)>& edit) {
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    std::ifstream in(MORVELITH_SERVER_DEFAULT_RULES);
    nlohmann::json rules = nlohmann::json::parse(in);
    edit(rules);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // server is started on it.
    std::ofstream(dir / "server-config.json") << rules.dump(2);
    return dir;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "morvelith-server-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ServerProcess::ServerProcess(std::vector<std::string> args, fs::path dataDir) {
    if (dataDir.empty()) {
        ownDir_ = std::make_unique<TempDir>();
        // A subfolder, so that the log, written to its parent, stays out of the data but is still
        // removed with the temporary folder.
        dataDir = ownDir_->Path() / "data";
    }
    Start(std::move(args), std::move(dataDir));
}

void ServerProcess::Start(std::vector<std::string> args, fs::path dataDir) {
    dataDir_ = dataDir;
    logFile_ = dataDir_.parent_path() / ("server-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".log");
    std::vector<std::string> all = {"--data-dir", dataDir_.string(), "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    int err = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The parent's write end is closed right after this, so a server that dies early gives end of
    // file below instead of a full timeout.
    pid_ = Spawn(all, out[1], err);
    ::close(out[1]);
    ::close(err);

    // The first stdout line names the address; nothing else comes on stdout.
    std::string line;
    // One deadline covers all reads, since the line may arrive in pieces.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const std::string marker = "listening on ";
    auto at = line.find(marker);
    if (at == std::string::npos) {
        // A throwing constructor runs no destructor, so the child is stopped here, before its log
        // is read.
        int code = Stop();
        throw std::runtime_error("server did not start (exit " + std::to_string(code) + "): " + Log());
    }
    baseUrl_ = line.substr(at + marker.size(), line.find('\n') - at - marker.size());
    port_ = std::stoi(baseUrl_.substr(baseUrl_.rfind(':') + 1));
}

ServerProcess::ServerProcess(std::vector<std::string> args, const std::function<void(nlohmann::json&)>& edit)
    : ownDir_(std::make_unique<TempDir>()) {
    Start(std::move(args), FolderWithRules(ownDir_->Path() / "data", edit));
}

// Runs before the members are destroyed, so the server has ended when ownDir_ removes its folder.
ServerProcess::~ServerProcess() { Stop(); }

std::string ServerProcess::Log() const {
    std::ifstream in(logFile_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int ServerProcess::Stop() {
    if (pid_ <= 0) return 0;
    kill(pid_, SIGTERM);
    int code = WaitExit(pid_, std::chrono::seconds(20));
    // A reaped pid can be reused by the system, so it must not be signalled again.
    pid_ = -1;
    return code;
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    WaitExit(pid_, std::chrono::seconds(20));
    pid_ = -1;
}

// Passes args unchanged, without the data folder and port that Start adds.
int ServerProcess::RunToEnd(const std::vector<std::string>& args, std::string* errText) {
    TempDir tmp;
    fs::path log = tmp.Path() / "err.log";
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_t pid = Spawn(args, devnull, fd);
    ::close(fd);
    ::close(devnull);
    int code = WaitExit(pid, std::chrono::seconds(20));
    if (errText) {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        *errText = ss.str();
    }
    return code;
}

}  // namespace morvelith::server::testing
